// The host history of the completions: shared by every tab.
#include "gui/cxToolsGui.h"

#include <QStringListModel>

// mHistoryHosts decides what is new, so a host repeated within pxHosts is added once.
void cxToolsGui::mxAddToHistory(const QStringList& pxHosts)
{
    QStringList tNew;
    for (const QString& tHost : pxHosts) {
        if (tHost.isEmpty() || mHistoryHosts.contains(tHost))
            continue;
        mHistoryHosts.insert(tHost);
        tNew.append(tHost);
    }
    if (tNew.isEmpty())
        return;
    // New rows follow the old ones: with 5 rows present, two new hosts fill rows 5 and 6.
    const int tFirst = mHistoryModel->rowCount();
    mHistoryModel->insertRows(tFirst, tNew.size());
    for (int tIndex = 0; tIndex < tNew.size(); ++tIndex)
        mHistoryModel->setData(mHistoryModel->index(tFirst + tIndex), tNew.at(tIndex));
}
