// The Domain Whois row cells made from a query's record: the Status column with the EPP states
// that matter, the Expiration Date in ISO form, sorting as dates, and the warning of an expiry
// that is near or past.
#include "gui/cxWhoisCells.h"

#include <QStandardItemModel>
#include <QtTest>

namespace {
// A fixed day in place of the clock, so that the day counts in the rows do not depend on when the
// test runs.
const QDate kToday(2027, 1, 1);

// Builds the record of a taken example.com; a test then changes the fields it is about. An invalid
// date stands for an expiry that could not be read.
sxWhoisResult taken(const QDate& pxExpiry, const QString& pxEpp = QString())
{
    sxWhoisResult result;
    result.mDomainMode = true;
    result.mQuery = "example.com";
    result.mState = sxWhoisResult::eTaken;
    // The text has the month as a name and is not ISO, so a cell that showed it instead of the
    // date would fail the comparison.
    result.mExpiry = {pxExpiry.toString("dd-MMM-yyyy"), pxExpiry};
    result.mEppStatus = pxEpp;
    return result;
}
} // namespace

class tst_whoisCells : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void domainCells_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("epp");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("marked");
        const QDate far = kToday.addYears(2);
        QTest::newRow("taken, far") << int(sxWhoisResult::eTaken) << "" << far << "Taken" << "2029-01-01" << "" << false;
        QTest::newRow("pendingDelete") << int(sxWhoisResult::eTaken) << "pendingDelete" << far
                                       << "Taken (pendingDelete)" << "2029-01-01" << "" << false;
        QTest::newRow("redemptionPeriod") << int(sxWhoisResult::eTaken) << "redemptionPeriod" << far
                                          << "Taken (redemptionPeriod)" << "2029-01-01" << "" << false;
        // 30 days is the last day count with a warning: 2027-01-01 plus 30 is 2027-01-31, marked,
        // and one day more, 2027-02-01, is not.
        QTest::newRow("in 30 days") << int(sxWhoisResult::eTaken) << "" << kToday.addDays(30) << "Taken"
                                    << "2027-01-31" << "expires in 30 days" << true;
        QTest::newRow("in 31 days") << int(sxWhoisResult::eTaken) << "" << kToday.addDays(31) << "Taken"
                                    << "2027-02-01" << "" << false;
        // The expiry day itself still counts as ahead, with 0 days left, and not as expired.
        QTest::newRow("today") << int(sxWhoisResult::eTaken) << "" << kToday << "Taken" << "2027-01-01"
                               << "expires in 0 days" << true;
        QTest::newRow("past, on hold") << int(sxWhoisResult::eTaken) << "clientHold" << kToday.addDays(-3)
                                       << "Taken (clientHold)" << "2026-12-29" << "expired 3 days ago" << true;
        QTest::newRow("unreadable date") << int(sxWhoisResult::eTaken) << "" << QDate() << "Taken" << "" << ""
                                         << false;
        QTest::newRow("available") << int(sxWhoisResult::eAvailable) << "" << QDate() << "Available" << "" << ""
                                   << false;
        // A query without an answer shows a question mark, to tell it from a free name, which
        // shows Available; neither has a date.
        QTest::newRow("no answer") << int(sxWhoisResult::eNoAnswer) << "" << QDate() << "?" << "" << "" << false;
    }
    void domainCells()
    {
        QFETCH(int, state);
        QFETCH(QString, epp);
        QFETCH(QDate, expiry);
        QFETCH(QString, status);
        QFETCH(QString, date);
        QFETCH(QString, toolTip);
        QFETCH(bool, marked);
        sxWhoisResult result = taken(expiry, epp);
        // The table holds the state as an int; the cast turns it back into the enum and replaces
        // the eTaken set by taken().
        result.mState = sxWhoisResult::eState(state);
        QStandardItem second;
        QStandardItem third;
        // A cell of an earlier run's row keeps nothing of that run.
        third.setToolTip("old");
        // With red set beforehand, an unmarked row passes only if mxFill() clears the colour,
        // since isValid() below is false only for a role without a value.
        third.setForeground(Qt::red);
        cxWhoisCells::mxFill(result, &second, &third, kToday);
        QCOMPARE(second.text(), status);
        QCOMPARE(third.text(), date);
        QCOMPARE(third.toolTip(), toolTip);
        QCOMPARE(third.data(Qt::ForegroundRole).isValid(), marked);
    }

    void rdapFailureNamesItsReason()
    {
        // Five days ahead would give a date and a warning for a taken domain, so the empty third
        // cell shows that the failure overrides the expiry.
        sxWhoisResult result = taken(kToday.addDays(5));
        result.mState = sxWhoisResult::eRdapFailed;
        result.mRdapError = "No RDAP answer within 30 s.";
        QStandardItem second;
        QStandardItem third;
        cxWhoisCells::mxFill(result, &second, &third, kToday);
        QCOMPARE(second.text(), result.mRdapError);
        QCOMPARE(third.text(), QString());
        QCOMPARE(third.toolTip(), QString());
    }

    // Dates of different registry spellings sort by day, empty cells first.
    void expirySortsAsDates()
    {
        QStandardItemModel model;
        for (const QDate& day : {QDate(2031, 5, 6), QDate(), QDate(2027, 12, 1), QDate(2027, 2, 28)}) {
            // The items are made with new because appendRow() passes them to the model, which
            // deletes them.
            auto* second = new QStandardItem;
            auto* third = new QStandardItem;
            cxWhoisCells::mxFill(taken(day), second, third, kToday);
            model.appendRow({new QStandardItem("x"), second, third});
        }
        // Column 2 is the expiry cell, and sort() is ascending by default.
        model.sort(2);
        QStringList order;
        for (int row = 0; row < model.rowCount(); ++row)
            order << model.item(row, 2)->text();
        QCOMPARE(order, (QStringList{"", "2027-02-28", "2027-12-01", "2031-05-06"}));
    }

    void firstCell()
    {
        sxWhoisResult result = taken(QDate());
        QCOMPARE(cxWhoisCells::mxFirstCell(result), QString("example.com"));
        // With mEntry set, it follows the query in brackets; while it was empty above, the query
        // stood alone.
        result.mEntry = "192.0.2.1";
        QCOMPARE(cxWhoisCells::mxFirstCell(result), QString("example.com (192.0.2.1)"));
    }
};

QTEST_GUILESS_MAIN(tst_whoisCells)
#include "tst_whoisCells.moc"
