/*
 * Fills the cells of a whois row from one query record. mxFill chooses by the record's mode: a
 * domain row gets its state and expiry date, an address row its user and country. Cells are
 * written over on each call, so a row can be filled again.
 */
#include "gui/cxWhoisCells.h"

#include "process/sxAppContext.h"
#include "tools/cxLists.h"

#include <QBrush>
#include <QColor>
#include <QStandardItem>

QString cxWhoisCells::mxFirstCell(const sxWhoisResult& pxResult)
{
    return pxResult.mEntry.isEmpty() ? pxResult.mQuery : pxResult.mQuery + " (" + pxResult.mEntry + ")";
}

void cxWhoisCells::mxFill(const sxWhoisResult& pxResult, QStandardItem* pxSecond, QStandardItem* pxThird,
                          const QDate& pxToday)
{
    if (pxResult.mDomainMode) {
        pxSecond->setText(mxStatus(pxResult));
        // Only a taken domain shows its expiry; for other states a default record is passed.
        mxFillExpiry(pxResult.mState == sxWhoisResult::eTaken ? pxResult.mExpiry : sxWhoisExpiry(), pxThird,
                     pxToday);
        return;
    }
    // A failed RDAP query has its error shown where the user would stand.
    if (pxResult.mState == sxWhoisResult::eRdapFailed)
        pxSecond->setText(pxResult.mRdapError);
    else
        pxSecond->setText(pxResult.mUser.isEmpty() ? pxResult.mRegistryStatus : pxResult.mUser);
    QString location;
    // Without a country code the list is not asked and the location is empty.
    if (!pxResult.mCountryCode.isNull()) {
        const QStringList country = gApp.mLists->mxCountry(pxResult.mCountryCode.toUpper());
        location = country.at(0) + " (" + country.at(1) + ")";
    }
    pxThird->setText(location);
}

QString cxWhoisCells::mxStatus(const sxWhoisResult& pxResult)
{
    switch (pxResult.mState) {
    case sxWhoisResult::eNoAnswer:
        // Leaves the switch for the "?" at the end.
        break;
    case sxWhoisResult::eAvailable:
        return tr("Available");
    case sxWhoisResult::eRdapFailed:
        return pxResult.mRdapError;
    case sxWhoisResult::eTaken:
        return pxResult.mEppStatus.isEmpty() ? QStringLiteral("Taken")
                                             : QStringLiteral("Taken (%1)").arg(pxResult.mEppStatus);
    }
    return QStringLiteral("?");
}

void cxWhoisCells::mxFillExpiry(const sxWhoisExpiry& pxExpiry, QStandardItem* pxCell, const QDate& pxToday)
{
    // ISO dates sort as dates in the tree and read the same in every report.
    pxCell->setText(pxExpiry.mDate.toString(Qt::ISODate));
    // An invalid date counts as 31 days, one past the limit, and so is never marked. Day 30 is
    // marked, day 0 reads "expires in 0 days", and -1 reads "expired 1 days ago".
    const qint64 days = pxExpiry.mDate.isValid() ? pxToday.daysTo(pxExpiry.mDate) : kWarningDays + 1;
    if (days > kWarningDays) {
        // Takes back the mark an earlier fill may have left on the cell.
        pxCell->setToolTip(QString());
        pxCell->setData(QVariant(), Qt::ForegroundRole);
        return;
    }
    pxCell->setToolTip(days >= 0 ? tr("expires in %1 days").arg(days) : tr("expired %1 days ago").arg(-days));
    pxCell->setForeground(QBrush(days >= 0 ? QColor(0xb3, 0x5c, 0x00) : QColor(0xc0, 0x00, 0x00)));
}
