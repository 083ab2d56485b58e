#pragma once
#include "tools/sxWhoisResult.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

class QStandardItem;

// The cells of a whois row, made from the query's record: first cell, Status and Expiration Date
// (an expiry within kWarningDays of pxToday, or past, marked) or User and Location.
class cxWhoisCells
{
    Q_DECLARE_TR_FUNCTIONS(cxWhoisCells)
public:
    static constexpr int kWarningDays = 30;

    // The first cell's text: the query, and the entry in parentheses when the query replaced it.
    static QString mxFirstCell(const sxWhoisResult& pxResult);
    // Fills the second and third cell; pxToday is the UTC date the expiry is counted from.
    static void mxFill(const sxWhoisResult& pxResult, QStandardItem* pxSecond, QStandardItem* pxThird,
                       const QDate& pxToday);

private:
    static QString mxStatus(const sxWhoisResult& pxResult);
    static void mxFillExpiry(const sxWhoisExpiry& pxExpiry, QStandardItem* pxCell, const QDate& pxToday);
};
