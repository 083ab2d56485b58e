#pragma once
#include <Qt>

class QStandardItem;
class QTreeView;
class QVariant;

// The one search of a result tree for the row a result belongs to, for the trees that a
// cxHostRowIndex does not keep: a walk over the rows, for results that come one per host.
class cxRowFinder
{
public:
    // The first row's cell in pxColumn whose pxRole holds pxValue: texts compared by
    // pxCase, other values as the variants compare. nullptr when no row does.
    static QStandardItem* mxFind(QTreeView* pxTree, int pxRole, const QVariant& pxValue,
                                 Qt::CaseSensitivity pxCase = Qt::CaseSensitive,
                                 int pxColumn = 0);
};
