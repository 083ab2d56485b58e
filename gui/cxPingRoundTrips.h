#pragma once
#include <QHash>
#include <QObject>
#include <QSharedPointer>
#include <QString>

struct sxPingSample;

class cxPingTimeline;
class cxRoundTripSeries;
class QTreeView;

// The round trips of the Ping tab's runs, kept per ping id from the samples the rows receive,
// and the timeline that shows those of the selected rows.
class cxPingRoundTrips : public QObject
{
    Q_OBJECT
public:
    // pxTree's first cells carry the ping id in pxIdRole.
    cxPingRoundTrips(QTreeView* pxTree, int pxIdRole, cxPingTimeline* pxTimeline);

    void mxClear(); // a new run replaces every row
    // A request of run pxPingId, answered or lost.
    void mxAddSample(quint16 pxPingId, const sxPingSample& pxSample);
    // The samples of run pxPingId; null before its first.
    QSharedPointer<const cxRoundTripSeries> mxSeries(quint16 pxPingId) const;
    // The timeline of run pxPingId alone as an inline SVG picture, for reports; empty without
    // samples.
    QString mxSvg(quint16 pxPingId, const QString& pxHost) const;

private:
    void mxShowSelection();

    QTreeView* mTree;
    int mIdRole;
    cxPingTimeline* mTimeline;
    QHash<quint16, QSharedPointer<cxRoundTripSeries>> mSeries; // by ping id, for this run's rows
};
