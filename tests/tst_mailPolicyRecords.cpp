// The tag lists of DMARC, TLS-RPT, DKIM and MTA-STS records, and DMARC's tags judged from the
// text alone.
#include "tools/cxDmarcRecord.h"
#include "tools/cxTagList.h"

#include <QtTest>

class tst_mailPolicyRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTagLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tags");  // "name=value|..." as read; empty with a fault
        QTest::addColumn<QString>("error"); // a part of the fault
        QTest::newRow("plain") << "v=DMARC1; p=reject" << "v=DMARC1|p=reject" << "";
        // A semicolon may end the list, but nothing between two semicolons is a fault, as the row
        // with the empty tag inside shows.
        QTest::newRow("semicolon at the end") << "v=DMARC1; p=reject;" << "v=DMARC1|p=reject" << "";
        QTest::newRow("blanks around") << "  v = TLSRPTv1 ;rua= mailto:a@example.net  ; " << "v=TLSRPTv1|rua=mailto:a@example.net" << "";
        QTest::newRow("empty value") << "v=DKIM1; p=" << "v=DKIM1|p=" << "";
        // Only the first equals sign separates name and value, so base64 padding stays in the
        // value.
        QTest::newRow("value with =") << "v=DKIM1; p=AB==" << "v=DKIM1|p=AB==" << "";
        // Tag names are compared without regard to case: P repeats p.
        QTest::newRow("tag twice") << "v=DMARC1; p=none; P=reject" << "" << "twice";
        QTest::newRow("no equals sign") << "v=DMARC1; reject" << "" << "not a tag=value pair";
        QTest::newRow("empty tag inside") << "v=DMARC1;; p=none" << "" << "not a tag=value pair";
        QTest::newRow("tag name with a blank") << "v=DMARC1; p p=none" << "" << "not a tag=value pair";
    }
    void readsTagLists()
    {
        QFETCH(QString, text);
        QFETCH(QString, tags);
        QFETCH(QString, error);
        const sxTagList list = cxTagList::mxRead(text);
        // An empty expected text is contained in any string, so the second condition is needed: it
        // makes an unexpected fault in a good row fail.
        QVERIFY2(list.mError.contains(error) && list.mError.isEmpty() == error.isEmpty(), qPrintable(list.mError));
        QStringList seen;
        for (const auto& tag : list.mTags)
            seen << tag.first + QLatin1Char('=') + tag.second;
        if (error.isEmpty())
            QCOMPARE(seen.join(QLatin1Char('|')), tags);
    }

    void judgesDmarc_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("subdomain");
        QTest::addColumn<QString>("levels"); // one letter a finding: O(k) I(nfo) W(arning) P(roblem)
        QTest::newRow("reject with rua") << "v=DMARC1; p=reject; rua=mailto:d@example.net" << false << "O";
        QTest::newRow("no rua") << "v=DMARC1; p=reject" << false << "OI";
        QTest::newRow("p=none") << "v=DMARC1; p=none; rua=mailto:d@example.net" << false << "W";
        // For a subdomain sp takes the place of p, so none gives W although p is reject; the next
        // row shows sp without effect on the domain itself.
        QTest::newRow("sp=none for a subdomain") << "v=DMARC1; p=reject; sp=none; rua=mailto:d@example.net" << true << "W";
        QTest::newRow("sp ignored for the domain") << "v=DMARC1; p=reject; sp=none; rua=mailto:d@example.net" << false << "O";
        QTest::newRow("pct 0") << "v=DMARC1; p=reject; pct=0; rua=mailto:d@example.net" << false << "OW";
        // The range ends at 100: 101 is a Problem, while 0 is valid but earns a Warning.
        QTest::newRow("pct 101") << "v=DMARC1; p=reject; pct=101; rua=mailto:d@example.net" << false << "OP";
        QTest::newRow("unknown policy") << "v=DMARC1; p=block; rua=mailto:d@example.net" << false << "P";
        QTest::newRow("bad alignment") << "v=DMARC1; p=reject; adkim=x; rua=mailto:d@example.net" << false << "OP";
        QTest::newRow("unknown tags ignored") << "v=DMARC1; p=reject; np=reject; psd=n; rua=mailto:d@example.net" << false << "O";
        // A fault in the list leaves a single P as the whole judgement, although p=reject stands
        // before it.
        QTest::newRow("not a tag list") << "v=DMARC1; p=reject; oops" << false << "P";
    }
    void judgesDmarc()
    {
        QFETCH(QString, text);
        QFETCH(bool, subdomain);
        QFETCH(QString, levels);
        QString seen;
        QString texts;
        for (const sxMailFinding& finding : cxDmarcRecord::mxJudge(text, subdomain)) {
            // The level is used as an index, so the letters have to stand in the order of the
            // enum's values, 0 to 3; a new or moved level needs this string changed too.
            seen += QStringLiteral("OIWP").at(finding.mLevel);
            texts += finding.mText + QLatin1Char('\n');
        }
        QVERIFY2(seen == levels, qPrintable(seen + QLatin1Char('\n') + texts));
    }
};

// No application object is made: both tests only call functions on text and need no event loop.
QTEST_APPLESS_MAIN(tst_mailPolicyRecords)
#include "tst_mailPolicyRecords.moc"
