#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

class QStandardItem;
class QStandardItemModel;

// The rows of a host tree by the host text of their first cell, regardless of letter case:
// what a search of the model for the host finds, without reading every row for every result.
// Rebuilt on the next look-up after rows come or go, move, or change their host text.
class cxHostRowIndex : public QObject
{
    Q_OBJECT
public:
    explicit cxHostRowIndex(QStandardItemModel* pxModel);

    // The first cells whose text equals pxHost regardless of case, in row order, at most pxLimit.
    QVector<QStandardItem*> mxRows(const QString& pxHost, int pxLimit);

private:
    // Folds letter case the way the case-insensitive string comparison does: code point by code
    // point, so that two keys are equal exactly when that comparison finds the texts equal.
    static QString mxKey(const QString& pxText);
    void mxRebuild();

    QStandardItemModel* mModel;
    QHash<QString, QVector<QStandardItem*>> mRows; // folded host -> first cells in row order
    bool mStale = true;
};
