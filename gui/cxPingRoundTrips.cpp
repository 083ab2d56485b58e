/*
 * Collects the round trips of each ping as a series keyed by its ping id, and draws those of the
 * selected rows in the timeline. A selection change, a model reset, a clear or the first sample of
 * a ping sets the traces anew; later samples only announce that a series grew. The series are
 * shared with the timeline, which therefore sees new samples without another hand-over.
 */
#include "gui/cxPingRoundTrips.h"

#include "gui/cxChartSvg.h"
#include "gui/cxPingTimeline.h"
#include "gui/cxRoundTripSeries.h"
#include "icmp/sxPingResult.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QTreeView>

namespace {
const QSize ReportPictureSize(560, 180);
}

cxPingRoundTrips::cxPingRoundTrips(QTreeView* pxTree, int pxIdRole, cxPingTimeline* pxTimeline)
    : QObject(pxTree)
    , mTree(pxTree)
    , mIdRole(pxIdRole)
    , mTimeline(pxTimeline)
{
    connect(mTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &cxPingRoundTrips::mxShowSelection);
    // A row that gets its ping id only now may already be selected.
    connect(mTree->model(), &QAbstractItemModel::modelReset, this,
            &cxPingRoundTrips::mxShowSelection);
}

void cxPingRoundTrips::mxClear()
{
    mSeries.clear();
    mxShowSelection();
}

void cxPingRoundTrips::mxAddSample(quint16 pxPingId, const sxPingSample& pxSample)
{
    // Looking up a new id inserts a null pointer, which marks the ping's first sample.
    QSharedPointer<cxRoundTripSeries>& tSeries = mSeries[pxPingId];
    const bool tNew = tSeries.isNull();
    if (tNew)
        tSeries = QSharedPointer<cxRoundTripSeries>::create();
    // The series holds milliseconds: 12345 µs is added as 12.345.
    if (pxSample.mAnswered)
        tSeries->mxAddReply(pxSample.mRoundTripUs / 1000.0);
    else
        tSeries->mxAddLoss();
    if (tNew)
        mxShowSelection(); // a selected row may have waited for its first sample
    else
        mTimeline->mxSeriesGrew(tSeries.data());
}

QSharedPointer<const cxRoundTripSeries> cxPingRoundTrips::mxSeries(quint16 pxPingId) const
{
    return mSeries.value(pxPingId);
}

QString cxPingRoundTrips::mxSvg(quint16 pxPingId, const QString& pxHost) const
{
    const QSharedPointer<const cxRoundTripSeries> tSeries = mxSeries(pxPingId);
    if (tSeries.isNull())
        return QString();
    const QVector<sxTimelineTrace> tTraces{{pxHost, cxPingTimeline::mxColour(0), tSeries}};
    return cxChartSvg::mxInline(ReportPictureSize, [&](QPainter& pxPainter, const QRect& pxRect) {
        cxPingTimeline::mxPaint(pxPainter, pxRect, tTraces);
    });
}

void cxPingRoundTrips::mxShowSelection()
{
    QVector<sxTimelineTrace> tTraces;
    const QModelIndexList tRows = mTree->selectionModel()->selectedRows(0);
    for (const QModelIndex& tRow : tRows) {
        const QSharedPointer<const cxRoundTripSeries> tSeries =
            mxSeries(quint16(tRow.data(mIdRole).toUInt()));
        if (tSeries.isNull())
            continue;
        // Colours count the traces, not the rows: if the second of three selected rows has no
        // samples yet, the others get colours 0 and 1.
        tTraces.append({tRow.data(Qt::DisplayRole).toString(),
                        cxPingTimeline::mxColour(tTraces.size()), tSeries});
    }
    mTimeline->mxSetTraces(tTraces);
}
