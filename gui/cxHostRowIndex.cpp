/*
 * Finds model rows by host text through a hash that is built on demand. The model's signals only
 * set mStale, and the next mxRows call rebuilds the whole hash, so many changes between two
 * look-ups cost one rebuild. The hash holds bare item pointers, which is why mxRows must test
 * mStale before it hands them out.
 */
#include "gui/cxHostRowIndex.h"

#include <QStandardItemModel>

#include <algorithm>

cxHostRowIndex::cxHostRowIndex(QStandardItemModel* pxModel) : QObject(pxModel), mModel(pxModel)
{
    const auto tInvalidate = [this] { mStale = true; };
    for (auto tSignal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                         &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(pxModel, tSignal, this, tInvalidate);
    connect(pxModel, &QAbstractItemModel::rowsMoved, this, tInvalidate);
    connect(pxModel, &QAbstractItemModel::columnsMoved, this, tInvalidate);
    connect(pxModel, &QAbstractItemModel::modelReset, this, tInvalidate);
    connect(pxModel, &QAbstractItemModel::layoutChanged, this, tInvalidate); // sorting
    connect(pxModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& pxTopLeft, const QModelIndex&, const QVector<int>& pxRoles) {
                // The key comes from column 0 alone. An empty role list means that anything may
                // have changed; a listed icon or colour change leaves the hash valid.
                if (pxTopLeft.column() == 0
                    && (pxRoles.isEmpty() || pxRoles.contains(Qt::DisplayRole)
                        || pxRoles.contains(Qt::EditRole)))
                    mStale = true;
            });
}

QVector<QStandardItem*> cxHostRowIndex::mxRows(const QString& pxHost, int pxLimit)
{
    if (mStale)
        mxRebuild();
    return mRows.value(mxKey(pxHost)).mid(0, pxLimit);
}

QString cxHostRowIndex::mxKey(const QString& pxText)
{
    // Addresses and most names are plain ASCII, where folding is lowering A to Z.
    const auto tAscii = [](QChar pxChar) { return pxChar.unicode() < 0x80; };
    if (std::all_of(pxText.cbegin(), pxText.cend(), tAscii))
        return pxText.toLower();
    // UCS-4 joins surrogate pairs, so that letters beyond the 16-bit range are folded as whole
    // code points.
    QVector<uint> tCodes = pxText.toUcs4();
    for (uint& tCode : tCodes)
        tCode = QChar::toCaseFolded(tCode);
    return QString::fromUcs4(tCodes.constData(), tCodes.size());
}

void cxHostRowIndex::mxRebuild()
{
    mRows.clear();
    for (int tRow = 0; tRow < mModel->rowCount(); ++tRow)
        if (QStandardItem* tFirst = mModel->item(tRow, 0))
            mRows[mxKey(tFirst->text())].append(tFirst);
    mStale = false;
}
