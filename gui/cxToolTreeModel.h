#pragma once
#include <QStandardItemModel>
#include <QString>

// The model of a tool's result tree, sortable by any column: a column whose cells carry a sort
// key (a number, an address's key) sorts by those keys, cells without one after the rest; any
// other column by its text.
class cxToolTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // On any cell: what its column sorts by, when that is not its text.
    static constexpr int kSortKeyRole = Qt::UserRole + 64;

    using QStandardItemModel::QStandardItemModel;

    void sort(int pxColumn, Qt::SortOrder pxOrder = Qt::AscendingOrder) override;

    // The sort key of a host as typed: IPv4 addresses in address order, then IPv6 addresses in
    // address order, then names regardless of letter case (spellings of one name
    // in text order).
    static QString mxHostKey(const QString& pxHost);
};
