#pragma once
#include "icmp/sxTraceHop.h"

#include <QVector>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QPainter;

// One hop of the route as the chart draws it, from the hop result its tree row carries.
struct sxHopBar {
    int mRow = 0;          // row of the hop in the tree
    int mHop = 0;          // place on the route from 0, the row's id; bars go in this order
    QString mLabel;        // "3." as the Hop column shows it
    QString mAs;           // origin ASes of the hop's address ("AS64501, AS64502"); empty when
                           // none is known
    bool mAnswered = false; // the hop answered at least once; a gap otherwise
    double mLossPercent = 0;
    double mMinMs = 0;
    double mAverageMs = 0;
    double mMaxMs = 0;
    double mLastMs = -1;   // the newest round trip, ms; < 0 when the last round got none
};

// Beside the Traceroute tree: per hop the range from the shortest to the longest round trip,
// the average as a mark, the newest value as a point and the loss as a red share, each bar
// labelled with the hop's AS where one is known. Hops that did not answer are gaps; the selected
// hop row is highlighted.
class cxTraceHopChart : public QWidget
{
    Q_OBJECT
public:
    explicit cxTraceHopChart(QWidget* pxParent = nullptr);

    // The role of a hop row's first cell that holds its newest sxTraceHop.
    static constexpr int HopRole = Qt::UserRole + 4;
    // The role of a hop row's first cell that holds its bar's AS label (sxHopBar::mAs).
    static constexpr int AsRole = Qt::UserRole + 6;

    // The tree whose rows the chart shows; the chart follows its changes and its selection.
    void mxFollow(QAbstractItemModel* pxModel, QItemSelectionModel* pxSelection);

    // The hop rows of a Traceroute tree in route order: the marker row is left out.
    static QVector<sxHopBar> mxHopsOf(const QAbstractItemModel* pxModel);
    // The whole chart into pxRect; pxSelectedRow (or -1) is highlighted.
    static void mxPaint(QPainter& pxPainter, const QRect& pxRect, const QVector<sxHopBar>& pxHops,
                        int pxSelectedRow);
    // The chart of pxModel's hops as an inline SVG picture, for reports; empty without hops.
    static QString mxSvg(const QAbstractItemModel* pxModel);
    // The longest round trip the chart's axis reaches for pxHops, ms.
    static double mxTopMs(const QVector<sxHopBar>& pxHops);
    // The room left of the bars for pxHops' AS labels, px: the widest, at most a third of
    // pxRect; 0 when no hop has one.
    static int mxAsWidth(const QRect& pxRect, const QFont& pxFont, const QVector<sxHopBar>& pxHops);
    // Where the bar of hop pxIndex (position in pxHops) lies inside pxRect, with pxAsWidth
    // (mxAsWidth) for the AS labels.
    static QRect mxBarRect(const QRect& pxRect, const QFont& pxFont, int pxIndex, int pxAsWidth = 0);
    // The x position of pxMs inside a bar rectangle, for the axis top pxTopMs.
    static double mxXOf(const QRect& pxBar, double pxTopMs, double pxMs);

    QSize sizeHint() const override { return {280, 200}; }
    QSize minimumSizeHint() const override { return {160, 80}; }

protected:
    void paintEvent(QPaintEvent* pxEvent) override;

private:
    void mxRefresh();

    QAbstractItemModel* mModel = nullptr;
    QItemSelectionModel* mSelection = nullptr;
    QVector<sxHopBar> mHops; // read again when the rows change; a trace has a few dozen
};
