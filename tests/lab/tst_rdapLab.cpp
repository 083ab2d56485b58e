// lab-exec: --trust-test-ca
// Domain Whois and IP Whois where port 43 refuses: the answer comes from the lab's RDAP service
// over TLS (bootstrap under IANA's name, registry, registrar, regional registry), and every
// failure of an RDAP answer ends in a clear row text within the limits.
#include "kbTestApp.h"
#include "kbWhoisTabs.h"
#include "process/sxAppContext.h"

#include <QTextDocument>
#include <QtTest>

namespace {
QString lab(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
const QString kSeparator = QString(46, '=');

QStringList readLines(const QString& pxPath)
{
    QFile file(pxPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
}
} // namespace

class tst_rdapLab : public QObject
{
    Q_OBJECT
private:
    static QString mxShown(const QString& pxPage)
    {
        QTextDocument shown;
        shown.setHtml(pxPage);
        return shown.toPlainText();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As on first use: only the shipped bootstrap copy.
        if (kbTestApp::mxStartInLab())
            QVERIFY(QDir(gApp.mDataDirectory + "/rdap").removeRecursively());
    }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void domainWhois()
    {
        const QString taken = lab("KB_LAB_RDAP_DOMAIN_TAKEN");
        const QString free = lab("KB_LAB_RDAP_DOMAIN_FREE");
        const QString markup = lab("KB_LAB_RDAP_DOMAIN_MARKUP");
        const QString redemption = lab("KB_LAB_RDAP_DOMAIN_REDEMPTION");
        const QHash<QString, QString> failures = {
            {lab("KB_LAB_RDAP_DOMAIN_MALFORMED"), "The RDAP answer is not valid JSON: unterminated string at byte 48."},
            {lab("KB_LAB_RDAP_DOMAIN_WRONGSHAPE"), "The RDAP answer is not a domain object."},
            {lab("KB_LAB_RDAP_DOMAIN_DOWNGRADE"),
             "RDAP is asked over HTTPS only, not at http://" + lab("KB_LAB_RDAP_NAME") + "/registry/domain/" + taken + "."},
            {lab("KB_LAB_RDAP_DOMAIN_LOOP"), "More than 5 redirects."},
            {lab("KB_LAB_RDAP_DOMAIN_BIG"), "The RDAP answer is larger than 1 MiB."},
            {lab("KB_LAB_RDAP_DOMAIN_HTML"), "The server did not answer with RDAP (content type \"text/html\")."},
            {lab("KB_LAB_RDAP_DOMAIN_SLOW"), "No RDAP answer within 30 s."},
        };
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(true, QStringList{taken, free, markup, redemption} + failures.keys(), rows));
        QCOMPARE(rows.size(), 4 + failures.size());

        // Port 43 first: the root names the TLD's server, which refuses.
        QVERIFY2(readLines(lab("KB_LAB_WHOIS_LOG")).contains("root\t" + taken), qPrintable(lab("KB_LAB_WHOIS_LOG")));
        // The shipped copy does not know the TLD: the current bootstrap is fetched and kept, and
        // it serves every later name of the run although its publication time is long past.
        QVERIFY(readLines(lab("KB_LAB_RDAP_LOG")).contains("/rdap/dns.json"));
        QVERIFY(QFile::exists(gApp.mDataDirectory + "/rdap/dns.json"));

        const QStringList& t = rows.value(taken);
        QCOMPARE(t.mid(0, 3), (QStringList{taken, "Taken", lab("KB_LAB_RDAP_EXPIRY").left(10)}));
        const QString& page = t.at(3);
        QVERIFY2(page.startsWith("<img src=:/r/img/info_12.png>&nbsp; <B>Whois Result for " + taken + "</B><p>"
                                 "(whois unavailable, answer from RDAP: " + lab("KB_LAB_RDAP_REGISTRY_URL") + "domain/" +
                                 taken + ")<BR>"),
                 qPrintable(page));
        // Registry above the registrar, the separator between them.
        const int registry = page.indexOf("expiration: " + lab("KB_LAB_RDAP_REGISTRY_EXPIRY"));
        const int separator = page.indexOf(kSeparator);
        const int registrar = page.indexOf("expiration: " + lab("KB_LAB_RDAP_EXPIRY"));
        QVERIFY2(registry > 0 && separator > registry && registrar > separator, qPrintable(page));
        QVERIFY2(page.contains("registrar: Kitebox Lab Registrar <BR>") && page.contains("registrant country: DE"),
                 qPrintable(page));

        QCOMPARE(rows.value(free).mid(1, 2), (QStringList{"Available", ""}));
        QCOMPARE(rows.value(redemption).mid(1, 2),
                 (QStringList{"Taken (redemptionPeriod)", lab("KB_LAB_RDAP_EXPIRY").left(10)}));
        QVERIFY2(rows.value(free).at(3).contains("The RDAP server has no record of it (HTTP 404)."),
                 qPrintable(rows.value(free).at(3)));

        // Markup in every string of the answer shows as text.
        const QString& markupPage = rows.value(markup).at(3);
        QCOMPARE(rows.value(markup).at(1), QString("Taken"));
        QVERIFY2(!markupPage.contains("<script>") && !markupPage.contains("<b>") && !markupPage.contains("javascript:alert(1)\">"),
                 qPrintable(markupPage));
        QVERIFY2(mxShown(markupPage).contains("domain: <b>bold</b> <script>alert('rdap')</script> &"),
                 qPrintable(mxShown(markupPage)));
        // No date can be read from it: the column stays empty, the page shows the text.
        QCOMPARE(rows.value(markup).at(2), QString());
        QVERIFY2(mxShown(markupPage).contains("expiration: <b>bold</b> <script>"), qPrintable(mxShown(markupPage)));

        for (auto it = failures.cbegin(); it != failures.cend(); ++it) {
            const QStringList& row = rows.value(it.key());
            QVERIFY2(row.at(1) == it.value() && row.at(2).isEmpty(), qPrintable(it.key() + ": " + row.join(" | ")));
            QVERIFY2(mxShown(row.at(3)).contains(it.value()), qPrintable(row.at(3)));
        }
    }

    void registrarLinksStayOffThisMachine()
    {
        const QString tld = "." + lab("KB_LAB_RDAP_TLD");
        const QString elsewhere = "elsewhere" + tld;
        const QHash<QString, QString> refused = {
            {"toport" + tld, "Not asked: port 8443 (a registrar's RDAP is asked on port 443 only)."},
            {"toloopback" + tld, "Not asked: 127.0.0.1 is a loopback, link-local or private address."},
            {"tolocalname" + tld, " is a loopback, link-local or private address."},
        };
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(true, QStringList{elsewhere} + refused.keys(), rows));
        // Another name of a public server is asked, at the address that was checked.
        QVERIFY2(rows.value(elsewhere).mid(1, 2) == (QStringList{"Taken", lab("KB_LAB_RDAP_EXPIRY").left(10)}),
                 qPrintable(rows.value(elsewhere).join(" | ")));
        QVERIFY(readLines(lab("KB_LAB_RDAP_LOG")).contains("/registrar/domain/" + elsewhere));
        // The registry's own answer stands; the registrar's link is not followed.
        for (auto it = refused.cbegin(); it != refused.cend(); ++it) {
            const QStringList& row = rows.value(it.key());
            const QString shown = mxShown(row.value(3));
            QVERIFY2(row.value(1) == "Taken" && row.value(2) == lab("KB_LAB_RDAP_REGISTRY_EXPIRY").left(10),
                     qPrintable(it.key() + ": " + row.join(" | ")));
            QVERIFY2(shown.contains("gave no answer: Not asked: ") && shown.contains(it.value()),
                     qPrintable(it.key() + ": " + shown));
        }
    }

    void answersCountInTheRunsBudget()
    {
        // Twelve answers of 2 MiB, each cut at 1 MiB: the run's 8 MiB end the later ones, while
        // they are read or before they are asked for.
        QStringList big;
        for (int i = 0; i < 12; ++i)
            big << QString("big%1.%2").arg(i).arg(lab("KB_LAB_RDAP_TLD"));
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(true, big, rows));
        int cut = 0;
        int overBudget = 0;
        QStringList cells;
        for (const QString& name : big) {
            const QStringList& row = rows.value(name);
            cut += row.value(1) == "The RDAP answer is larger than 1 MiB.";
            overBudget += mxShown(row.value(3)).contains("The answers of this run reached 8 MiB");
            cells << row.mid(0, 3).join(" | ");
        }
        QVERIFY2(cut + overBudget == big.size() && cut <= 8 && overBudget >= 4,
                 qPrintable(QString("%1 cut, %2 over the budget: ").arg(cut).arg(overBudget) + cells.join("; ")));
    }

    void ipWhois()
    {
        const QString v4 = lab("KB_LAB_RDAP_IP_V4");
        const QString v6 = lab("KB_LAB_RDAP_IP_V6");
        const QString reserved = lab("KB_LAB_WHOIS_IP_RESERVED");
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(false, {v4, v6, reserved}, rows));
        QCOMPARE(rows.size(), 3);
        for (const QString& address : {v4, v6}) {
            const QStringList& row = rows.value(address);
            QCOMPARE(row.mid(0, 3), (QStringList{address, lab("KB_LAB_RDAP_IP_USER"), lab("KB_LAB_RDAP_IP_LOCATION")}));
            QVERIFY2(row.at(3).contains("</B><p>(whois unavailable, answer from RDAP: " + lab("KB_LAB_RDAP_RIR_URL") + "ip/" +
                                        address + ")<BR>handle: ") &&
                         row.at(3).contains("<BR>name: KB-LAB-RDAP-NET <BR>"),
                     qPrintable(row.at(3)));
        }
        // The root's own status for a reserved block is its answer: RDAP is not asked.
        QCOMPARE(rows.value(reserved).mid(1, 2), (QStringList{"RESERVED", ""}));
        QVERIFY(!readLines(lab("KB_LAB_RDAP_LOG")).contains("/rir/ip/" + reserved));
    }
};

QTEST_MAIN(tst_rdapLab)
#include "tst_rdapLab.moc"
