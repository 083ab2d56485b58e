#include "gui/cxRowFinder.h"

#include <QStandardItemModel>
#include <QTreeView>

QStandardItem* cxRowFinder::mxFind(QTreeView* pxTree, int pxRole, const QVariant& pxValue,
                                   Qt::CaseSensitivity pxCase, int pxColumn)
{
    auto* tModel = qobject_cast<QStandardItemModel*>(pxTree->model());
    if (!tModel)
        return nullptr;
    const bool tText = pxValue.type() == QVariant::String;
    const QString tWanted = tText ? pxValue.toString() : QString();
    for (int tRow = 0; tRow < tModel->rowCount(); ++tRow) {
        QStandardItem* tCell = tModel->item(tRow, pxColumn);
        if (!tCell)
            continue;
        const QVariant tData = tCell->data(pxRole);
        if (tText ? tData.toString().compare(tWanted, pxCase) == 0 : tData == pxValue)
            return tCell;
    }
    return nullptr;
}
