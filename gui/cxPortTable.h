#pragma once
#include "tools/sxPortResult.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// One host's port scan results, a row per tested port in test order. Rows are only ever added:
// the row of the Port Scan tree and the pane that draws the table share one table.
class cxPortTable
{
public:
    struct sxRow {
        QString mPort;   // decimal text
        QString mStatus; // as shown: "OPEN", "CLOSED", "FILTERED", "UNREACHABLE", translated
        QString mUse;    // the port's well-known use, empty when none is known
        sxPortResult::eState mState;
        bool mTested;    // false: the probe could not open its socket
    };
    enum { eShownOpenPorts = 10 }; // open ports a summary names; the rest it counts

    void mxAppend(const sxRow& pxRow);
    int mxCount() const { return mRows.size(); }
    // Tested rows in that state.
    int mxCount(sxPortResult::eState pxState) const { return mStateCount[pxState]; }
    // The first eShownOpenPorts open ports, in test order.
    const QStringList& mxFirstOpenPorts() const { return mFirstOpenPorts; }
    const sxRow& mxRow(int pxIndex) const { return mRows.at(pxIndex); }
    // The table as text: a line per row, cells separated by tabs, the header line first.
    QString mxPlainText(const QStringList& pxHeader) const;

private:
    QVector<sxRow> mRows;
    int mStateCount[sxPortResult::eUnreachable + 1] = {};
    QStringList mFirstOpenPorts;
};

using cxPortTablePtr = std::shared_ptr<cxPortTable>;
Q_DECLARE_METATYPE(cxPortTablePtr)
