// How a hop's owner reads in the AS columns: an origin wins over the special-purpose label, the
// label over the reason a lookup failed, and the tooltip always says why nothing was found.
#include "gui/cxAsCells.h"

#include <QtTest>

// Lets the enum travel through a test data column and QFETCH.
Q_DECLARE_METATYPE(sxAsHop::eState)

class tst_asCells : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<sxAsHop::eState>("state");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("as");
        QTest::addColumn<QString>("details");
        const QString tPrivate = QStringLiteral("private (RFC 1918)");
        // Each origin has its own line in the tooltip, and fields it lacks leave no gap: the
        // second one has only its AS number and prefix.
        const QString tFound = QStringLiteral("AS64500 AS64501: 10.0.0.0/8, ZZ, lab, allocated 2026-01-01\n"
                                              "AS64501: 10.1.0.0/16");
        // While the answer is pending both texts stay empty, even though the label is already
        // known.
        QTest::newRow("asking") << sxAsHop::eState_Asking << tPrivate << "" << "";
        // The cell lists each AS once: 64500 and 64501 from the first origin, and the second
        // origin's 64501 adds nothing.
        QTest::newRow("found, label given way") << sxAsHop::eState_Found << tPrivate << "AS64500, AS64501" << tFound;
        QTest::newRow("timed out") << sxAsHop::eState_TimedOut << "" << "AS lookup timed out" << "AS lookup timed out";
        // The label takes the cell, so the reason remains only in the tooltip.
        QTest::newRow("timed out, labelled") << sxAsHop::eState_TimedOut << tPrivate << tPrivate << "AS lookup timed out";
        QTest::newRow("failed") << sxAsHop::eState_Failed << "" << "AS lookup failed: refused" << "AS lookup failed: refused";
        QTest::newRow("none") << sxAsHop::eState_NotAnnounced << "" << "no origin AS announced" << "no origin AS announced";
        QTest::newRow("none, labelled") << sxAsHop::eState_NotAnnounced << tPrivate << tPrivate << "no origin AS announced";
    }
    void cells()
    {
        QFETCH(sxAsHop::eState, state);
        QFETCH(QString, label);
        QFETCH(QString, as);
        QFETCH(QString, details);
        sxAsHop tHop;
        tHop.mState = state;
        tHop.mSpecialLabel = label;
        // Set in every state, so the rows also show that the error text appears for a failed
        // lookup and nowhere else.
        tHop.mError = QStringLiteral("refused");
        if (state == sxAsHop::eState_Found) {
            sxAsOrigin tFirst;
            tFirst.mAsns = {64500, 64501};
            tFirst.mPrefix = QStringLiteral("10.0.0.0/8");
            tFirst.mCountry = QStringLiteral("ZZ");
            tFirst.mRegistry = QStringLiteral("lab");
            tFirst.mAllocated = QDate(2026, 1, 1);
            sxAsOrigin tSecond;
            tSecond.mAsns = {64501};
            tSecond.mPrefix = QStringLiteral("10.1.0.0/16");
            tHop.mOrigins = {tFirst, tSecond};
            sxAsName tNamed;
            tNamed.mAsn = 64501;
            tNamed.mFound = true;
            tNamed.mName = QStringLiteral("<b>B</b>");
            // A default-made name comes first, so mxName must pass over it to reach the one that
            // was found.
            tHop.mNames = {sxAsName(), tNamed};
        }
        QCOMPARE(cxAsCells::mxAs(tHop), as);
        QCOMPARE(cxAsCells::mxDetails(tHop), details);
        // The name is expected with its markup unchanged, as plain characters; in the other states
        // no names were set and the cell is empty.
        QCOMPARE(cxAsCells::mxName(tHop), QString(state == sxAsHop::eState_Found ? "<b>B</b>" : ""));
    }
};

QTEST_APPLESS_MAIN(tst_asCells)
#include "tst_asCells.moc"
