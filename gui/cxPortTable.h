#pragma once
#include <QMetaType>
#include <QString>
#include <QVector>

#include <memory>

// One host's port scan results, a row per tested port in test order. Rows are only ever added:
// the row of the Port Scan tree and the pane that draws the table share one table.
class cxPortTable
{
public:
    struct sxRow {
        QString mPort;   // decimal text
        QString mStatus; // as shown: "OPEN" or "CLOSED", translated
        QString mUse;    // the port's well-known use, empty when none is known
        bool mOpen;
    };

    void mxAppend(const sxRow& pxRow) { mRows.append(pxRow); }
    int mxCount() const { return mRows.size(); }
    const sxRow& mxRow(int pxIndex) const { return mRows.at(pxIndex); }
    // The table as text: a line per row, cells separated by tabs, the header line first.
    QString mxPlainText(const QStringList& pxHeader) const;

private:
    QVector<sxRow> mRows;
};

using cxPortTablePtr = std::shared_ptr<cxPortTable>;
Q_DECLARE_METATYPE(cxPortTablePtr)
