/*
 * Sorts a column by kSortKeyRole where its cells have such keys, else by the shown text; mxHostKey
 * makes the keys for hosts.
 */
#include "gui/cxToolTreeModel.h"

#include <QHostAddress>

void cxToolTreeModel::sort(int pxColumn, Qt::SortOrder pxOrder)
{
    if (pxColumn < 0 || pxColumn >= columnCount())
        return; // no column chosen: the rows keep their order
    bool tKeyed = false;
    for (int tRow = 0; tRow < rowCount() && !tKeyed; ++tRow) {
        const QStandardItem* tCell = item(tRow, pxColumn);
        tKeyed = tCell && tCell->data(kSortKeyRole).isValid();
    }
    // One cell with a key is enough to sort the whole column by keys.
    setSortRole(tKeyed ? kSortKeyRole : Qt::DisplayRole);
    QStandardItemModel::sort(pxColumn, pxOrder);
}

QString cxToolTreeModel::mxHostKey(const QString& pxHost)
{
    // Keys compare as plain text: fixed-width hex keeps the addresses' numeric order.
    QHostAddress tAddress;
    if (!tAddress.setAddress(pxHost))
        return QStringLiteral("n") + pxHost.toLower() + QLatin1Char('\n') + pxHost; // spellings apart
    if (tAddress.protocol() == QAbstractSocket::IPv4Protocol)
        return QStringLiteral("4") + QStringLiteral("%1").arg(tAddress.toIPv4Address(), 8, 16, QLatin1Char('0'));
    const Q_IPV6ADDR tBytes = tAddress.toIPv6Address();
    return QStringLiteral("6")
           + QByteArray(reinterpret_cast<const char*>(&tBytes), 16).toHex()
           + tAddress.scopeId();
}
