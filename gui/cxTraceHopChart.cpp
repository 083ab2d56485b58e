/*
 * Turns the hop rows of a result tree into bars and paints them, on screen or as an SVG picture
 * for reports. mxFollow ties the widget to a model, whose change signals lead through mxRefresh to
 * mxHopsOf; that copies the rows into mHops, and paintEvent draws from this copy. The drawing and
 * geometry functions are static and work from their arguments, so the widget and mxSvg share
 * mxPaint. Axis, labels and bars line up only when one font and one mxAsWidth value are used
 * throughout a picture.
 */
#include "gui/cxTraceHopChart.h"

#include "gui/cxChartScale.h"
#include "gui/cxChartSvg.h"
#include "gui/cxRoundTripText.h"
#include "gui/cxToolTab.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {
constexpr int Margin = 6;       // around the chart, px
constexpr int LossWidth = 36;   // the loss bar, px

const QColor TextColour(69, 69, 75);
const QColor RangeColour(31, 119, 180);
const QColor LossColour(213, 37, 48);

// Measured from a sample text, so the column keeps its width whatever the hops are and has room
// for two digits.
int labelWidth(const QFontMetrics& pxMetrics)
{
    return pxMetrics.horizontalAdvance(QStringLiteral("00."));
}

int lossTextWidth(const QFontMetrics& pxMetrics)
{
    return pxMetrics.horizontalAdvance(QStringLiteral("100%"));
}

// The 6 px beyond the text height separate neighbouring rows.
int rowHeight(const QFontMetrics& pxMetrics)
{
    return pxMetrics.height() + 6;
}
}

cxTraceHopChart::cxTraceHopChart(QWidget* pxParent)
    : QWidget(pxParent)
{
}

// Keeps plain pointers to the model and the selection without taking ownership; paintEvent reads
// the selection again at each paint.
void cxTraceHopChart::mxFollow(QAbstractItemModel* pxModel, QItemSelectionModel* pxSelection)
{
    mModel = pxModel;
    mSelection = pxSelection;
    // These two signals have the same parameters and so fit in one list; the others differ in type
    // and are connected one by one.
    for (const auto tSignal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(pxModel, tSignal, this, &cxTraceHopChart::mxRefresh);
    // A sort moves the rows the bars name.
    connect(pxModel, &QAbstractItemModel::layoutChanged, this, &cxTraceHopChart::mxRefresh);
    connect(pxModel, &QAbstractItemModel::dataChanged, this, &cxTraceHopChart::mxRefresh);
    connect(pxModel, &QAbstractItemModel::modelReset, this, &cxTraceHopChart::mxRefresh);
    // A new current row changes only the highlight, so this repaints without reading the hops
    // again.
    connect(pxSelection, &QItemSelectionModel::currentChanged, this,
            QOverload<>::of(&QWidget::update));
    // The signals report later changes only, so rows already in the model are read here.
    mxRefresh();
}

void cxTraceHopChart::mxRefresh()
{
    // Every change rereads all rows instead of patching single bars, so mHops cannot keep a stale
    // row number after a sort or removal.
    mHops = mxHopsOf(mModel);
    update();
}

QVector<sxHopBar> cxTraceHopChart::mxHopsOf(const QAbstractItemModel* pxModel)
{
    QVector<sxHopBar> tHops;
    if (!pxModel)
        return tHops;
    for (int tRow = 0; tRow < pxModel->rowCount(); ++tRow) {
        // The marker row of the route's end carries no hop.
        const QModelIndex tFirst = pxModel->index(tRow, 0);
        const QVariant tResult = tFirst.data(HopRole);
        // A row without a hop result is recognised by its missing data, not by its position, which
        // a sort can change.
        if (!tResult.canConvert<sxTraceHop>())
            continue;
        const sxTraceHop tResultHop = tResult.value<sxTraceHop>();
        const sxPingSummary& tCounts = tResultHop.mCounts;
        sxHopBar tHop;
        tHop.mRow = tRow;
        tHop.mHop = tFirst.data(cxToolTab::eRole_Id).toInt();
        tHop.mLabel = tFirst.data().toString();
        tHop.mAs = tFirst.data(AsRole).toString();
        const bool tCounted = tResultHop.mKind == sxTraceHop::eCounted;
        // A hop may be counted and still unanswered: it then has a loss value but keeps the
        // default times and is drawn as a gap.
        tHop.mAnswered = tCounted && tCounts.mReceived > 0;
        // With nothing sent there is no share to work out, and the loss stays 0.
        if (tCounted && tCounts.mSent > 0)
            tHop.mLossPercent =
                qBound(0.0, cxRoundTripText::mxLossPercent(tCounts.mReceived, tCounts.mSent), 100.0);
        if (tHop.mAnswered) {
            tHop.mMinMs = qMax(0.0, tCounts.mMinMs);
            tHop.mAverageMs = qMax(0.0, tCounts.mAverageMs);
            // The maximum is held at or above the minimum, so the range never runs backwards.
            tHop.mMaxMs = qMax(tHop.mMinMs, tCounts.mMaxMs);
            tHop.mLastMs = tResultHop.mLast == sxTraceHop::eLast_Reply ? tResultHop.mLastMs : -1;
        }
        tHops.append(tHop);
    }
    // Down the route, however the tree is sorted.
    std::stable_sort(tHops.begin(), tHops.end(), [](const sxHopBar& pxLeft, const sxHopBar& pxRight) {
        // Rows with equal hop numbers keep their tree order, because the sort is stable.
        return pxLeft.mHop < pxRight.mHop;
    });
    return tHops;
}

double cxTraceHopChart::mxTopMs(const QVector<sxHopBar>& pxHops)
{
    double tMax = 0;
    for (const sxHopBar& tHop : pxHops)
        if (tHop.mAnswered)
            tMax = qMax(tMax, qMax(tHop.mMaxMs, tHop.mLastMs));
    // The longest time gets 5 percent of headroom before rounding: 100 ms asks for at least 105.
    // Without any answer 0.1 is used, so the axis never starts from a length of zero.
    return cxChartScale::mxNiceCeiling(qMax(0.1, tMax * 1.05));
}

// The 6 px added to each label are the gap before the bar, which mxPaint takes off again when it
// draws the text.
int cxTraceHopChart::mxAsWidth(const QRect& pxRect, const QFont& pxFont, const QVector<sxHopBar>& pxHops)
{
    const QFontMetrics tMetrics(pxFont);
    int tWidest = 0;
    for (const sxHopBar& tHop : pxHops)
        if (!tHop.mAs.isEmpty())
            tWidest = qMax(tWidest, tMetrics.horizontalAdvance(tHop.mAs) + 6);
    // In a chart 300 px wide the labels get at most 100 px; longer ones are shortened when
    // painted.
    return qMin(tWidest, pxRect.width() / 3);
}

QRect cxTraceHopChart::mxBarRect(const QRect& pxRect, const QFont& pxFont, int pxIndex, int pxAsWidth)
{
    const QFontMetrics tMetrics(pxFont);
    const int tLeft = pxRect.left() + Margin + labelWidth(tMetrics) + 6 + pxAsWidth;
    // Keeps room on the right for a 10 px gap, the loss bar, its percentage and the margin.
    const int tRight = pxRect.right() - Margin - LossWidth - lossTextWidth(tMetrics) - 10;
    // The first bar starts below the axis labels. With a text height of 14, rows are 20 px high,
    // bar 0 starts 24 px down and bar 2 at 64.
    const int tTop = pxRect.top() + Margin + tMetrics.height() + 4 + pxIndex * rowHeight(tMetrics);
    // A narrow chart could put the right edge left of the left one, so the bar is kept at least 2
    // px wide. The -1 makes rows touch without overlapping, as QRect includes its bottom line.
    return QRect(QPoint(tLeft, tTop),
                 QPoint(qMax(tLeft + 1, tRight), tTop + rowHeight(tMetrics) - 1));
}

double cxTraceHopChart::mxXOf(const QRect& pxBar, double pxTopMs, double pxMs)
{
    // Times beyond the axis stop at its end. For a bar at x 100, 200 px wide, with a top of 50 ms,
    // 25 ms lies at x 200. pxTopMs must not be 0.
    return pxBar.left() + qBound(0.0, pxMs / pxTopMs, 1.0) * pxBar.width();
}

void cxTraceHopChart::mxPaint(QPainter& pxPainter, const QRect& pxRect,
                              const QVector<sxHopBar>& pxHops, int pxSelectedRow)
{
    pxPainter.fillRect(pxRect, Qt::white);
    const QFontMetrics tMetrics(pxPainter.font());
    const double tTopMs = mxTopMs(pxHops);

    const int tAsWidth = mxAsWidth(pxRect, pxPainter.font(), pxHops);

    // The ms axis along the top, with its grid down through every hop.
    const QRect tFirst = mxBarRect(pxRect, pxPainter.font(), 0, tAsWidth);
    // Without hops the grid still covers the place of a first bar, so an empty chart shows its
    // axis.
    const int tGridBottom = pxHops.isEmpty()
                                ? tFirst.bottom()
                                : mxBarRect(pxRect, pxPainter.font(), pxHops.size() - 1, tAsWidth).bottom();
    // As many labels as fit; the first starts at zero, the last ends at the axis' end.
    const int tLabelRoom = tMetrics.horizontalAdvance(QStringLiteral("000.00")) + 8;
    // The axis is cut into 1 to 4 parts by the room for labels: 200 px with 60 px per label gives
    // 3. The step is then rounded by mxNiceCeiling.
    const double tStep = cxChartScale::mxNiceCeiling(tTopMs / qBound(1, tFirst.width() / tLabelRoom, 4));
    // The tiny allowance keeps the last tick when repeated adding of the step lands a hair above
    // the top.
    for (double tMs = 0; tMs <= tTopMs * (1 + 1e-9); tMs += tStep) {
        const int tX = qRound(mxXOf(tFirst, tTopMs, tMs));
        pxPainter.setPen(QColor(232, 232, 236));
        pxPainter.drawLine(tX, tFirst.top(), tX, tGridBottom);
        pxPainter.setPen(TextColour);
        const QString tLabel = QString::number(tMs, 'g', 6);
        const int tWidth = tMetrics.horizontalAdvance(tLabel);
        int tLeft = tX - tWidth / 2;
        if (tMs == 0)
            tLeft = tX;
        else if (tMs + tStep > tTopMs * (1 + 1e-9))
            tLeft = tX - tWidth;
        pxPainter.drawText(QRect(tLeft, pxRect.top() + Margin, tWidth, tMetrics.height()),
                           Qt::AlignCenter, tLabel);
    }
    pxPainter.setPen(TextColour);
    pxPainter.drawText(QRect(pxRect.left() + Margin, pxRect.top() + Margin, labelWidth(tMetrics) + 6,
                             tMetrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ms"));
    pxPainter.drawText(QRect(tFirst.right() + 10, pxRect.top() + Margin,
                             LossWidth + lossTextWidth(tMetrics), tMetrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, tr("Loss"));

    pxPainter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < pxHops.size(); ++i) {
        const sxHopBar& tHop = pxHops.at(i);
        const QRect tBar = mxBarRect(pxRect, pxPainter.font(), i, tAsWidth);
        // Bars run downwards, so once one starts below the area the rest do too.
        if (tBar.top() > pxRect.bottom())
            break;
        // Compares the tree row, not the bar's index, since the two differ when the tree is
        // sorted. Filled first, so that the label and bar lie on top.
        if (tHop.mRow == pxSelectedRow)
            pxPainter.fillRect(QRect(pxRect.left(), tBar.top(), pxRect.width(), tBar.height()),
                               QColor(255, 236, 160));
        pxPainter.setPen(TextColour);
        pxPainter.drawText(QRect(pxRect.left() + Margin, tBar.top(), labelWidth(tMetrics),
                                 tBar.height()),
                           Qt::AlignRight | Qt::AlignVCenter, tHop.mLabel);
        if (!tHop.mAs.isEmpty()) {
            const QRect tAsRoom(tBar.left() - tAsWidth, tBar.top(), tAsWidth - 6, tBar.height());
            pxPainter.drawText(tAsRoom, Qt::AlignLeft | Qt::AlignVCenter,
                               tMetrics.elidedText(tHop.mAs, Qt::ElideRight, tAsRoom.width()));
        }
        const double tMid = tBar.center().y() + 0.5;
        if (tHop.mAnswered) {
            const double tFrom = mxXOf(tBar, tTopMs, tHop.mMinMs);
            // At least 2 px wide, so a hop whose shortest and longest times are equal remains
            // visible.
            const double tTo = qMax(tFrom + 2, mxXOf(tBar, tTopMs, tHop.mMaxMs));
            QColor tRange = RangeColour;
            tRange.setAlpha(90);
            pxPainter.fillRect(QRectF(tFrom, tMid - 4, tTo - tFrom, 8), tRange);
            pxPainter.setPen(QPen(RangeColour.darker(130), 2));
            const double tAverage = mxXOf(tBar, tTopMs, tHop.mAverageMs);
            pxPainter.drawLine(QPointF(tAverage, tMid - 6), QPointF(tAverage, tMid + 6));
            // A negative value means the newest round brought no reply, so the point is left out
            // while range and average stay.
            if (tHop.mLastMs >= 0) {
                pxPainter.setPen(Qt::NoPen);
                pxPainter.setBrush(Qt::black);
                pxPainter.drawEllipse(QPointF(mxXOf(tBar, tTopMs, tHop.mLastMs), tMid), 2.5, 2.5);
                pxPainter.setBrush(Qt::NoBrush);
            }
        } else {
            // No answer from this hop: a gap, its place marked faintly.
            pxPainter.setPen(QPen(QColor(190, 190, 196), 1, Qt::DotLine));
            pxPainter.drawLine(QPointF(tBar.left(), tMid), QPointF(tBar.right(), tMid));
        }
        const QRectF tLoss(tBar.right() + 10, tMid - 4, LossWidth, 8);
        pxPainter.setPen(QColor(200, 200, 206));
        pxPainter.setBrush(QColor(240, 240, 243));
        pxPainter.drawRect(tLoss);
        pxPainter.setBrush(Qt::NoBrush);
        // The red share is a fraction of the frame's width: 25 percent loss fills 9 of 36 px.
        pxPainter.fillRect(QRectF(tLoss.left(), tLoss.top(), tLoss.width() * tHop.mLossPercent / 100,
                                  tLoss.height()),
                           LossColour);
        pxPainter.setPen(TextColour);
        // Shown without decimals, so 12.6 reads "13%" while the red bar keeps the exact share.
        pxPainter.drawText(QRectF(tLoss.right() + 4, tBar.top(), lossTextWidth(tMetrics) + 2,
                                  tBar.height()),
                           Qt::AlignRight | Qt::AlignVCenter,
                           QString::number(tHop.mLossPercent, 'f', 0) + QLatin1Char('%'));
    }
}

QString cxTraceHopChart::mxSvg(const QAbstractItemModel* pxModel)
{
    const QVector<sxHopBar> tHops = mxHopsOf(pxModel);
    if (tHops.isEmpty())
        return QString();
    // The height is worked out with the default font, whereas mxPaint measures with the painter's,
    // so both must agree for the last row to fit.
    const QFontMetrics tMetrics{QFont()};
    // With a text height of 14, ten hops need 12 + 14 + 4 + 200 = 230 px.
    const QSize tSize(560, 2 * Margin + tMetrics.height() + 4 + tHops.size() * rowHeight(tMetrics));
    return cxChartSvg::mxInline(tSize, [&](QPainter& pxPainter, const QRect& pxRect) {
        // No row has the number -1, so a report's picture carries no highlight.
        mxPaint(pxPainter, pxRect, tHops, -1);
    });
}

void cxTraceHopChart::paintEvent(QPaintEvent*)
{
    QPainter tPainter(this);
    // Before mxFollow there is no selection, and an invalid index then leads to -1, which
    // highlights nothing.
    const QModelIndex tCurrent = mSelection ? mSelection->currentIndex() : QModelIndex();
    mxPaint(tPainter, rect(), mHops, tCurrent.isValid() ? tCurrent.row() : -1);
}
