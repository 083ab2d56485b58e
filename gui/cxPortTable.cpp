#include "gui/cxPortTable.h"

#include <QStringList>

void cxPortTable::mxAppend(const sxRow& pxRow)
{
    mRows.append(pxRow);
    if (!pxRow.mTested)
        return;
    ++mStateCount[pxRow.mState];
    if (pxRow.mState == sxPortResult::eOpen && mFirstOpenPorts.size() < eShownOpenPorts)
        mFirstOpenPorts.append(pxRow.mPort);
}

QString cxPortTable::mxPlainText(const QStringList& pxHeader) const
{
    QString tText = pxHeader.join(QLatin1Char('\t'));
    for (const sxRow& tRow : mRows)
        tText += QLatin1Char('\n') + tRow.mPort + QLatin1Char('\t') + tRow.mStatus +
                 QLatin1Char('\t') + tRow.mUse;
    return tText;
}
