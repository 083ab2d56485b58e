#pragma once
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QRect;

// A picture drawn with a painter, as an SVG element to write straight into an HTML page: the
// reports show the same charts as the tabs, drawn by the same code.
class cxChartSvg
{
public:
    static QString mxInline(const QSize& pxSize,
                            const std::function<void(QPainter&, const QRect&)>& pxPaint);
};
