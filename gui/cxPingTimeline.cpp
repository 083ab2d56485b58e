#include "gui/cxPingTimeline.h"

#include "gui/cxChartScale.h"
#include "gui/cxRoundTripSeries.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int Margin = 6;         // around the plot, px
constexpr double PointRadius = 2.5;
constexpr int LossMarkSize = 5;   // height of a loss mark on the time axis, px
constexpr int LossMarkRows = 3;   // overlaid hosts' loss marks take turns in these rows

QString msLabel(double pxMs)
{
    return QString::number(pxMs, 'g', 6);
}

double tickStep(double pxTop)
{
    return cxChartScale::mxNiceCeiling(pxTop / 5);
}
}

cxPingTimeline::cxPingTimeline(QWidget* pxParent)
    : QWidget(pxParent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor cxPingTimeline::mxColour(int pxIndex)
{
    static const QColor tColours[] = {QColor(31, 119, 180), QColor(214, 110, 14),
                                      QColor(44, 150, 44),  QColor(148, 103, 189),
                                      QColor(140, 86, 75),  QColor(227, 119, 194),
                                      QColor(110, 110, 110), QColor(168, 170, 34),
                                      QColor(23, 170, 187)};
    return tColours[pxIndex % int(sizeof tColours / sizeof tColours[0])];
}

void cxPingTimeline::mxSetTraces(const QVector<sxTimelineTrace>& pxTraces)
{
    mTraces = pxTraces;
    mBaseValid = false;
    update();
}

void cxPingTimeline::mxSeriesGrew(const cxRoundTripSeries* pxSeries)
{
    // The next paint draws the new samples onto the kept picture, or all of it anew when the
    // scale has to grow.
    for (const sxTimelineTrace& tTrace : qAsConst(mTraces)) {
        if (tTrace.mSeries.data() == pxSeries) {
            update();
            return;
        }
    }
}

cxPingTimeline::sxScale cxPingTimeline::mxScaleFor(const QVector<sxTimelineTrace>& pxTraces)
{
    int tCount = 0;
    double tMax = 0;
    for (const sxTimelineTrace& tTrace : pxTraces) {
        tCount = qMax(tCount, tTrace.mSeries->mxCount());
        tMax = qMax(tMax, tTrace.mSeries->mxMaxMs());
    }
    sxScale tScale;
    // The time axis grows in steps of 1, 2, 5 × 10ⁿ rounds, at least 10.
    tScale.mRounds = int(cxChartScale::mxNiceCeiling(qMax(10, tCount)));
    // Headroom above the longest round trip; a fraction of a millisecond stays readable.
    tScale.mTopMs = cxChartScale::mxNiceCeiling(qMax(0.1, tMax * 1.1));
    return tScale;
}

QRect cxPingTimeline::mxPlotRect(const QRect& pxRect, const QFont& pxFont, const sxScale& pxScale)
{
    const QFontMetrics tMetrics(pxFont);
    int tLabelWidth = tMetrics.horizontalAdvance(QStringLiteral("ms"));
    const double tStep = tickStep(pxScale.mTopMs);
    for (double tMs = 0; tMs <= pxScale.mTopMs * (1 + 1e-9); tMs += tStep)
        tLabelWidth = qMax(tLabelWidth, tMetrics.horizontalAdvance(msLabel(tMs)));
    const int tLeft = pxRect.left() + Margin + tLabelWidth + 4;
    const int tTop = pxRect.top() + Margin + tMetrics.height() / 2 + tMetrics.height();
    const int tBottom = pxRect.bottom() - Margin - tMetrics.height() - LossMarkRows * LossMarkSize - 2;
    const int tRight = pxRect.right() - Margin - tMetrics.horizontalAdvance(QString::number(pxScale.mRounds)) / 2;
    return QRect(QPoint(tLeft, tTop), QPoint(qMax(tLeft + 1, tRight), qMax(tTop + 1, tBottom)));
}

QPointF cxPingTimeline::mxPointAt(const QRect& pxPlot, const sxScale& pxScale, int pxIndex,
                                  double pxMs)
{
    // Round 1 sits at the left edge, round mRounds at the right one.
    const double tX = pxPlot.left() + (pxScale.mRounds > 1
                                           ? double(pxIndex) * pxPlot.width() / (pxScale.mRounds - 1)
                                           : 0.0);
    const double tY = pxPlot.bottom() - qBound(0.0, pxMs / pxScale.mTopMs, 1.0) * pxPlot.height();
    return {tX, tY};
}

void cxPingTimeline::mxPaint(QPainter& pxPainter, const QRect& pxRect,
                             const QVector<sxTimelineTrace>& pxTraces)
{
    const sxScale tScale = mxScaleFor(pxTraces);
    mxPaintBase(pxPainter, pxRect, pxTraces, tScale);
    mxPaintOverlay(pxPainter, pxRect, mxPlotRect(pxRect, pxPainter.font(), tScale), pxTraces,
                   tScale);
}

void cxPingTimeline::mxPaintBase(QPainter& pxPainter, const QRect& pxRect,
                                 const QVector<sxTimelineTrace>& pxTraces, const sxScale& pxScale)
{
    pxPainter.fillRect(pxRect, Qt::white);
    const QRect tPlot = mxPlotRect(pxRect, pxPainter.font(), pxScale);
    const QFontMetrics tMetrics(pxPainter.font());
    const QColor tText(69, 69, 75);

    pxPainter.setPen(tText);
    pxPainter.drawText(QRect(pxRect.left() + Margin, pxRect.top() + Margin, tPlot.left(),
                             tMetrics.height()),
                       Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ms"));
    const double tStep = tickStep(pxScale.mTopMs);
    for (double tMs = 0; tMs <= pxScale.mTopMs * (1 + 1e-9); tMs += tStep) {
        const int tY = qRound(mxPointAt(tPlot, pxScale, 0, tMs).y());
        pxPainter.setPen(QColor(232, 232, 236));
        pxPainter.drawLine(tPlot.left(), tY, tPlot.right(), tY);
        pxPainter.setPen(tText);
        pxPainter.drawText(QRect(pxRect.left(), tY - tMetrics.height() / 2, tPlot.left() - 4,
                                 tMetrics.height()),
                           Qt::AlignRight | Qt::AlignVCenter, msLabel(tMs));
    }
    const int tRoundStep = int(cxChartScale::mxNiceCeiling(pxScale.mRounds / 5.0));
    const int tLabelTop = tPlot.bottom() + LossMarkRows * LossMarkSize + 2;
    for (int tRound = 0; tRound <= pxScale.mRounds; tRound += tRoundStep) {
        const int tShown = qMax(1, tRound);
        const int tX = qRound(mxPointAt(tPlot, pxScale, tShown - 1, 0).x());
        pxPainter.setPen(tText);
        pxPainter.drawLine(tX, tPlot.bottom(), tX, tPlot.bottom() + 3);
        const QString tLabel = QString::number(tShown);
        const int tWidth = tMetrics.horizontalAdvance(tLabel);
        pxPainter.drawText(QRect(tX - tWidth, tLabelTop, 2 * tWidth, tMetrics.height()),
                           Qt::AlignHCenter | Qt::AlignTop, tLabel);
    }
    pxPainter.setPen(tText);
    pxPainter.drawLine(tPlot.bottomLeft(), tPlot.bottomRight());
    pxPainter.drawLine(tPlot.bottomLeft(), tPlot.topLeft());

    for (int i = 0; i < pxTraces.size(); ++i)
        mxPaintSamples(pxPainter, tPlot, pxScale, pxTraces.at(i), i, 0,
                       pxTraces.at(i).mSeries->mxCount());
}

void cxPingTimeline::mxPaintSamples(QPainter& pxPainter, const QRect& pxPlot,
                                    const sxScale& pxScale, const sxTimelineTrace& pxTrace,
                                    int pxTraceIndex, int pxFrom, int pxTo)
{
    pxPainter.save();
    pxPainter.setRenderHint(QPainter::Antialiasing);
    pxPainter.setPen(Qt::NoPen);
    pxPainter.setBrush(pxTrace.mColour);
    const cxRoundTripSeries& tSeries = *pxTrace.mSeries;
    for (int i = pxFrom; i < pxTo; ++i) {
        if (tSeries.mxIsLost(i)) {
            // A lost request: a mark below the time axis, pointing at its round.
            const QPointF tAt = mxPointAt(pxPlot, pxScale, i, 0);
            const double tTop = pxPlot.bottom() + 1 + (pxTraceIndex % LossMarkRows) * LossMarkSize;
            QPainterPath tMark;
            tMark.moveTo(tAt.x(), tTop);
            tMark.lineTo(tAt.x() - LossMarkSize / 2.0 - 1, tTop + LossMarkSize);
            tMark.lineTo(tAt.x() + LossMarkSize / 2.0 + 1, tTop + LossMarkSize);
            tMark.closeSubpath();
            pxPainter.drawPath(tMark);
        } else {
            pxPainter.drawEllipse(mxPointAt(pxPlot, pxScale, i, tSeries.mxMs(i)), PointRadius,
                                  PointRadius);
        }
    }
    pxPainter.restore();
}

void cxPingTimeline::mxPaintOverlay(QPainter& pxPainter, const QRect& pxRect, const QRect& pxPlot,
                                    const QVector<sxTimelineTrace>& pxTraces,
                                    const sxScale& pxScale)
{
    const QFontMetrics tMetrics(pxPainter.font());
    if (pxTraces.isEmpty()) {
        pxPainter.setPen(QColor(128, 128, 128));
        pxPainter.drawText(pxPlot, Qt::AlignCenter | Qt::TextWordWrap,
                           tr("Select a host to see its round trips."));
        return;
    }
    for (const sxTimelineTrace& tTrace : pxTraces) {
        const cxRoundTripSeries& tSeries = *tTrace.mSeries;
        if (tSeries.mxReplies() == 0)
            continue;
        const double tAverage = tSeries.mxAverageMs();
        const double tDeviation = tSeries.mxDeviationMs();
        const QPointF tHigh = mxPointAt(pxPlot, pxScale, 0, tAverage + tDeviation);
        const QPointF tLow = mxPointAt(pxPlot, pxScale, 0, qMax(0.0, tAverage - tDeviation));
        QColor tBand = tTrace.mColour;
        tBand.setAlpha(36);
        pxPainter.fillRect(QRectF(QPointF(pxPlot.left() + 1, tHigh.y()),
                                  QPointF(pxPlot.right(), tLow.y())),
                           tBand);
        QColor tLine = tTrace.mColour;
        tLine.setAlpha(140);
        pxPainter.setPen(QPen(tLine, 1, Qt::DashLine));
        const double tY = mxPointAt(pxPlot, pxScale, 0, tAverage).y();
        pxPainter.drawLine(QPointF(pxPlot.left() + 1, tY), QPointF(pxPlot.right(), tY));
    }
    // The legend: one line per host, at the top right, above the plot.
    const int tSwatch = tMetrics.height() - 4;
    int tY = pxRect.top() + Margin;
    const int tRight = pxRect.right() - Margin;
    const int tMaxText = qMax(20, pxRect.width() / 2);
    for (const sxTimelineTrace& tTrace : pxTraces) {
        const QString tText = tMetrics.elidedText(tTrace.mHost, Qt::ElideMiddle, tMaxText);
        const int tWidth = tMetrics.horizontalAdvance(tText);
        const QRect tTextRect(tRight - tWidth, tY, tWidth, tMetrics.height());
        QColor tBack = Qt::white;
        tBack.setAlpha(220);
        pxPainter.fillRect(tTextRect.adjusted(-tSwatch - 6, 0, 2, 0), tBack);
        pxPainter.fillRect(QRect(tTextRect.left() - tSwatch - 4, tY + 2, tSwatch, tSwatch),
                           tTrace.mColour);
        pxPainter.setPen(QColor(69, 69, 75));
        pxPainter.drawText(tTextRect, Qt::AlignRight | Qt::AlignVCenter, tText);
        tY += tMetrics.height();
        if (tY + tMetrics.height() > pxRect.bottom())
            break;
    }
}

void cxPingTimeline::paintEvent(QPaintEvent*)
{
    const qreal tRatio = devicePixelRatioF();
    const QSize tPixels = size() * tRatio;
    const sxScale tScale = mxScaleFor(mTraces);
    if (!mBaseValid || mBase.size() != tPixels || !(tScale == mScale)) {
        mBase = QImage(tPixels, QImage::Format_ARGB32_Premultiplied);
        mBase.setDevicePixelRatio(tRatio);
        QPainter tPainter(&mBase);
        tPainter.setFont(font());
        mxPaintBase(tPainter, rect(), mTraces, tScale);
        mScale = tScale;
        mDrawn.clear();
        for (const sxTimelineTrace& tTrace : qAsConst(mTraces))
            mDrawn.append(tTrace.mSeries->mxCount());
        mBaseValid = true;
    } else {
        QPainter tPainter(&mBase);
        tPainter.setFont(font());
        const QRect tPlot = mxPlotRect(rect(), font(), mScale);
        for (int i = 0; i < mTraces.size(); ++i) {
            const int tCount = mTraces.at(i).mSeries->mxCount();
            if (tCount > mDrawn.at(i))
                mxPaintSamples(tPainter, tPlot, mScale, mTraces.at(i), i, mDrawn.at(i), tCount);
            mDrawn[i] = tCount;
        }
    }
    QPainter tPainter(this);
    tPainter.drawImage(0, 0, mBase);
    mxPaintOverlay(tPainter, rect(), mxPlotRect(rect(), font(), mScale), mTraces, mScale);
}

void cxPingTimeline::resizeEvent(QResizeEvent* pxEvent)
{
    mBaseValid = false;
    QWidget::resizeEvent(pxEvent);
}

void cxPingTimeline::changeEvent(QEvent* pxEvent)
{
    if (pxEvent->type() == QEvent::FontChange || pxEvent->type() == QEvent::PaletteChange)
        mBaseValid = false;
    QWidget::changeEvent(pxEvent);
}
