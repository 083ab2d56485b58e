#include "gui/cxChartSvg.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QString cxChartSvg::mxInline(const QSize& pxSize,
                             const std::function<void(QPainter&, const QRect&)>& pxPaint)
{
    QBuffer tBuffer;
    tBuffer.open(QIODevice::WriteOnly);
    QSvgGenerator tGenerator;
    tGenerator.setOutputDevice(&tBuffer);
    tGenerator.setSize(pxSize);
    tGenerator.setViewBox(QRect(QPoint(0, 0), pxSize));
    {
        QPainter tPainter(&tGenerator);
        pxPaint(tPainter, QRect(QPoint(0, 0), pxSize));
    }
    // Inline in HTML the element stands alone: no XML declaration or document type before it.
    const QString tSvg = QString::fromUtf8(tBuffer.data());
    const int tStart = tSvg.indexOf(QLatin1String("<svg"));
    return tStart < 0 ? QString() : tSvg.mid(tStart).trimmed();
}
