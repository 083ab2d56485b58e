// Domain Whois and IP Whois against the lab's whois fixtures, reached by name through the lab's
// name server: the root server, a thin registry, a registrar, a regional registry, a server that
// never answers, one that never accepts, one that never stops and one that sends markup.
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolsGui.h"
#include "kbTestApp.h"
#include "kbWhoisTabs.h"
#include "process/sxAppContext.h"
#include "tools/cxWhois.h"

#include <QStandardItemModel>
#include <QTextDocument>
#include <QtTest>

namespace {
QString lab(const char* pxName)
{
    return qEnvironmentVariable(pxName);
}
// What the page says below the answers when the server of a referral cannot be asked.
QString unasked(const QString& pxServer, const QString& pxCause)
{
    return "The whois server " + pxServer + " (port 43) " + pxCause;
}
const QString kSeparator = QString(46, '=');
// The day of one of the lab's UTC times ("2030-01-01T00:00:00Z"), as the Expiration column shows it.
QString labDay(const char* pxName)
{
    return lab(pxName).left(10);
}
} // namespace

class tst_whoisLab : public QObject
{
    Q_OBJECT
private:
    Ui::cxQMainWindow* ui = nullptr;

private Q_SLOTS:
    void initTestCase() { ui = kbTestApp::mxStartInLab(); }
    void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); }

    void domainWhois()
    {
        const QString taken = lab("KB_LAB_WHOIS_DOMAIN_TAKEN");
        const QString free = lab("KB_LAB_WHOIS_DOMAIN_FREE");
        const QString silent = lab("KB_LAB_WHOIS_DOMAIN_SILENT");
        const QString dropped = lab("KB_LAB_WHOIS_DOMAIN_DROPPED");
        const QString stream = lab("KB_LAB_WHOIS_DOMAIN_STREAM");
        const QString markup = lab("KB_LAB_WHOIS_DOMAIN_MARKUP");
        const QString partial = lab("KB_LAB_WHOIS_DOMAIN_PARTIAL");
        const QString registrarPartial = lab("KB_LAB_WHOIS_DOMAIN_REGISTRAR_PARTIAL");
        const QString unresolvable = lab("KB_LAB_WHOIS_DOMAIN_UNRESOLVABLE");
        const QString refused = lab("KB_LAB_WHOIS_DOMAIN_REFUSED");
        const QString unreachable = lab("KB_LAB_WHOIS_DOMAIN_UNREACHABLE");
        const QString nul = lab("KB_LAB_WHOIS_DOMAIN_NUL");
        const QString withPtr = lab("KB_LAB_PTR_MATCH_V4");
        const QString withoutPtr = lab("KB_LAB_PTR_NONE_V4");
        QHash<QString, QStringList> rows;
        // The slowest entries give up after three connection tries or one answer limit (30 s).
        QVERIFY(kbWhoisTabs::mxRun(true, {taken, free, silent, dropped, stream, markup, withPtr, withoutPtr, partial,
                                          registrarPartial, unresolvable, refused, unreachable, nul},
                                   rows));
        QCOMPARE(rows.size(), 14);

        // Thin registry: root, registry (asked with "domain "), registrar; the registrar's
        // answer comes first, the registry's below the separator.
        const QStringList log = [] {
            QFile file(lab("KB_LAB_WHOIS_LOG"));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n') : QStringList();
        }();
        const int root = log.indexOf("root\t" + taken);
        const int registry = log.indexOf("thin\tdomain " + taken);
        const int registrar = log.indexOf("registrar\t" + taken);
        QVERIFY2(root >= 0 && registry > root && registrar > registry, qPrintable(log.join('|')));
        const QStringList& t = rows.value(taken);
        QCOMPARE(t.mid(0, 3), (QStringList{taken, "Taken", labDay("KB_LAB_WHOIS_EXPIRY")}));
        const int registrarAnswer = t.at(3).indexOf("Registrar Registration Expiration Date:");
        const int separator = t.at(3).indexOf(kSeparator);
        const int registryAnswer = t.at(3).indexOf("Registry Expiry Date:");
        QVERIFY2(registrarAnswer >= 0 && separator > registrarAnswer && registryAnswer > separator, qPrintable(t.at(3)));
        QVERIFY2(t.at(3).startsWith("<img src=:/r/img/info_12.png>&nbsp; <B>Whois Result for " + taken + "</B><p>"),
                 qPrintable(t.at(3)));
        QVERIFY2(t.at(3).contains("<a href=\"http://registrar.lab.test\">http://registrar.lab.test</a>"), qPrintable(t.at(3)));

        QCOMPARE(rows.value(free).mid(1, 2), (QStringList{"Available", ""}));

        // A referred server that cannot be reached, by any of the ways a connection fails: the
        // root's answer stays on the page above the cause, which names the server; it says
        // nothing of the domain itself.
        const QList<QPair<QString, QString>> failures{
            {silent, unasked(lab("KB_LAB_WHOIS_SILENT"), "did not finish its answer within 30 s.")},
            {dropped, unasked(lab("KB_LAB_WHOIS_DROPPED"), "did not accept a connection within 30 s.")},
            {unresolvable, unasked(lab("KB_LAB_WHOIS_UNRESOLVABLE"), "could not be asked: its name does not resolve to an address.")},
            {refused, unasked(lab("KB_LAB_WHOIS_REFUSED"), "refused the connection.")},
            {unreachable, "The connection to the whois server " + lab("KB_LAB_UNREACHABLE_V4") + " (port 43) failed: Host unreachable"},
        };
        for (const auto& failing : failures) {
            const QStringList& f = rows.value(failing.first);
            QCOMPARE(f.mid(1, 2), (QStringList{"?", ""}));
            QVERIFY2(f.at(3).endsWith(failing.second), qPrintable(f.at(3)));
            const int rootAnswer = f.at(3).indexOf("refer:        ");
            QVERIFY2(rootAnswer > f.at(3).indexOf("</B><p>") && rootAnswer < f.at(3).indexOf(failing.second),
                     qPrintable(f.at(3)));
        }
        // A server that sends part of its answer and never ends it: the part is kept and tells the
        // columns, at the referred server as at the registrar (the registry's answer below it).
        const QString unfinished = unasked(lab("KB_LAB_WHOIS_PARTIAL"), "did not finish its answer within 30 s.");
        for (const QString& cut : {partial, registrarPartial}) {
            const QStringList& c = rows.value(cut);
            QCOMPARE(c.mid(1, 2), (QStringList{"Taken", labDay("KB_LAB_WHOIS_PARTIAL_EXPIRY")}));
            const int part = c.at(3).indexOf("Registrar Registration Expiration Date:");
            QVERIFY2(part > 0 && c.at(3).indexOf(unfinished) > part && c.at(3).endsWith(unfinished),
                     qPrintable(c.at(3)));
        }
        const QString& registrarPage = rows.value(registrarPartial).at(3);
        QVERIFY2(registrarPage.indexOf(kSeparator) > registrarPage.indexOf("Registrar Registration Expiration Date:")
                     && registrarPage.indexOf("Registry Expiry Date:") > registrarPage.indexOf(kSeparator),
                 qPrintable(registrarPage));

        // A NUL byte in an answer shows as U+FFFD, and what follows it still counts.
        QCOMPARE(rows.value(nul).mid(1, 2), (QStringList{"Taken", labDay("KB_LAB_WHOIS_NUL_EXPIRY")}));
        QVERIFY2(rows.value(nul).at(3).contains(QString("Registry Domain ID: ") + QChar(QChar::ReplacementCharacter)
                                                + "NUL_LAB"),
                 qPrintable(rows.value(nul).at(3)));

        const QString& streamPage = rows.value(stream).at(3);
        QVERIFY2(streamPage.contains("[The answer was longer than 1 MiB; the rest was dropped.]"), qPrintable(streamPage.right(300)));
        QVERIFY(streamPage.size() < 2 * 1024 * 1024);

        // Markup of a server shows as text, and none of it reaches the page as markup.
        const QString& markupPage = rows.value(markup).at(3);
        QVERIFY2(!markupPage.contains("<script>") && !markupPage.contains("<b>") && !markupPage.contains("javascript:alert(1)\">"),
                 qPrintable(markupPage));
        QTextDocument shown;
        shown.setHtml(markupPage);
        QVERIFY2(shown.toPlainText().contains("<script>alert('whois')</script>"), qPrintable(shown.toPlainText()));
        QVERIFY(shown.toPlainText().contains("Note: 1 < 2 && 3 > 2"));

        // An address with a PTR name is asked for by name; one without is asked for as an address.
        QCOMPARE(rows.value(withPtr).at(0), lab("KB_LAB_PTR_MATCH_NAME") + " (" + withPtr + ")");
        QCOMPARE(rows.value(withPtr).at(1), QString("Taken"));
        const QString& addressPage = rows.value(withoutPtr).at(3);
        QCOMPARE(rows.value(withoutPtr).at(0), withoutPtr);
        QVERIFY2(addressPage.contains("</B><p><B>You entered an IP address for a Domain Whois lookup. This is fine as long as "
                                      "the IP address can be resolved to a<BR>domain name by a reverse lookup. However the "
                                      "lookup failed so we will do IP Whois instead:</B><P>"),
                 qPrintable(addressPage));
        QVERIFY2(addressPage.indexOf("Country:") > addressPage.indexOf("IP Whois instead"), qPrintable(addressPage));
        // Only a registry whose name says "verisign" is asked with "domain ".
        QVERIFY2(log.contains("rir\t" + withoutPtr), qPrintable(log.join('|')));
    }

    // Answers that never end, more of them than a run may hold: every answer stops at 1 MiB,
    // the run at 8 MiB of them all, and each row keeps its page once, at its own size.
    void aRunHoldsABoundedAmount()
    {
        QStringList entries;
        for (int i = 1; i <= 10; ++i)
            entries << QString("kb%1-").arg(i) + lab("KB_LAB_WHOIS_DOMAIN_STREAM");
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(true, entries, rows));
        QStandardItemModel* model = qobject_cast<QStandardItemModel*>(ui->uxTools_WhoisDomain_QTreeView->model());
        QCOMPARE(model->rowCount(), 10);
        qint64 chars = 0;
        int cut = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString page = model->item(row)->data(Qt::UserRole).toString();
            QVERIFY2(page.capacity() == page.size(), qPrintable(QString("%1 of %2").arg(page.size()).arg(page.capacity())));
            chars += page.size();
            cut += page.contains("[The answers of this run reached 8 MiB; the rest was dropped.]") ? 1 : 0;
        }
        // A character of the page per byte of answer, and a few more for the line breaks.
        QVERIFY2(chars < qint64(cxWhois::kRunLimitBytes) * 11 / 10, qPrintable(QString::number(chars)));
        QVERIFY(cut > 0);
    }

    // The registries' own forms: dates from the thin registry when the registrar has none and
    // from the ccTLD labels, "Available" only for no-match answers, an IPv6 address in capitals
    // without a PTR name asked for as an address.
    void domainWhoisFormats()
    {
        const QString noDate = lab("KB_LAB_WHOIS_DOMAIN_NODATE");
        const QString notFoundText = lab("KB_LAB_WHOIS_DOMAIN_NOTFOUND_TEXT");
        const QString capitals = lab("KB_LAB_PTR_NONE_V6").toUpper();
        const QString hold = lab("KB_LAB_WHOIS_DOMAIN_HOLD");
        QStringList entries{noDate, notFoundText, capitals, hold};
        QHash<QString, QString> ccTldDates;
        for (const QString& pair : lab("KB_LAB_WHOIS_CCTLD_DOMAINS").split(',')) {
            ccTldDates.insert(pair.section('=', 0, 0), pair.section('=', 1));
            entries << pair.section('=', 0, 0) << lab("KB_LAB_WHOIS_FREE_PREFIX") + pair.section('=', 0, 0);
        }
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(true, entries, rows));
        QCOMPARE(rows.size(), entries.size());

        QCOMPARE(rows.value(noDate).mid(1, 2), (QStringList{"Taken", labDay("KB_LAB_WHOIS_REGISTRY_EXPIRY")}));
        QCOMPARE(rows.value(notFoundText).mid(1, 2), (QStringList{"Taken", labDay("KB_LAB_WHOIS_EXPIRY")}));
        QCOMPARE(rows.value(hold).mid(1, 2), (QStringList{"Taken (clientHold)", labDay("KB_LAB_WHOIS_EXPIRY")}));
        for (auto it = ccTldDates.cbegin(); it != ccTldDates.cend(); ++it) {
            const QStringList& taken = rows.value(it.key());
            QCOMPARE(taken.at(1), QString("Taken"));
            // The column in ISO form, the page as the registry wrote it.
            QCOMPARE(taken.at(2), lab("KB_LAB_WHOIS_CCTLD_EXPIRY"));
            QVERIFY2(taken.at(3).contains(it.value()), qPrintable(taken.at(3)));
            const QStringList& free = rows.value(lab("KB_LAB_WHOIS_FREE_PREFIX") + it.key());
            QVERIFY2(free.at(1) == "Available" && free.at(2).isEmpty(), qPrintable(free.join('|')));
        }
        QCOMPARE(rows.value(capitals).at(0), capitals);
        QVERIFY2(rows.value(capitals).at(3).contains("However the lookup failed so we will do IP Whois instead:"),
                 qPrintable(rows.value(capitals).at(3)));
    }

    // Submit reads "Cancel" while a run goes on; a click on it ends every query of the run at once.
    // Five clicks on 200 entries leave one run of 200 queries, and a new run answers in its rows.
    void cancelEndsTheRun()
    {
        QStringList entries;
        for (int i = 1; i <= 200; ++i)
            entries << QString("kb%1-").arg(i) + lab("KB_LAB_WHOIS_DOMAIN_SILENT");
        QPushButton* submit = ui->uxTools_WhoisDomain_SubmitBtn;
        const QString caption = submit->text();
        ui->uxTools_WhoisDomain_QLineEdit->setText(entries.join(','));
        for (int click = 1; click <= 5; ++click) {
            submit->click();
            const int live = gApp.mToolsGui->findChildren<cxWhois*>().size();
            const int expected = click % 2 ? 200 : 0;
            QVERIFY2(live == expected, qPrintable(QString("click %1: %2 queries").arg(click).arg(live)));
            QCOMPARE(submit->text(), click % 2 ? QString("Cancel") : caption);
            QCOMPARE(ui->uxTools_WhoisDomain_QLineEdit->isEnabled(), click % 2 == 0);
        }
        submit->click();
        QCOMPARE(gApp.mToolsGui->findChildren<cxWhois*>().size(), 0);
        QCOMPARE(submit->text(), caption);

        const QString taken = lab("KB_LAB_WHOIS_DOMAIN_TAKEN");
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(true, {taken}, rows));
        QCOMPARE(rows.value(taken).mid(1, 2), (QStringList{"Taken", labDay("KB_LAB_WHOIS_EXPIRY")}));
        QTRY_COMPARE(submit->text(), caption);
        QVERIFY(ui->uxTools_WhoisDomain_QLineEdit->isEnabled());
    }

    void ipWhois()
    {
        const QString org = lab("KB_LAB_WHOIS_IP_ORG");
        const QString net = lab("KB_LAB_WHOIS_IP_NETNAME");
        const QString reserved = lab("KB_LAB_WHOIS_IP_RESERVED");
        const QString name = lab("KB_LAB_TARGET_FQDN");
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(false, {org, net, reserved, name}, rows));
        QCOMPARE(rows.size(), 4);

        QCOMPARE(rows.value(org).mid(0, 3),
                 (QStringList{org, lab("KB_LAB_WHOIS_IP_ORG_NAME"), "United States (North America)"}));
        QVERIFY2(rows.value(org).at(3).startsWith("<img src=:/r/img/info_12.png>&nbsp; <B>Whois Result for IP address " +
                                                  org + "</B><p>"), qPrintable(rows.value(org).at(3)));
        QCOMPARE(rows.value(net).mid(1, 2), (QStringList{lab("KB_LAB_WHOIS_IP_NETNAME_NAME"), "Germany (Western Europe)"}));
        // No referral, but the root server's own status: its answer is the page.
        QCOMPARE(rows.value(reserved).mid(1, 2), (QStringList{"RESERVED", ""}));
        QVERIFY2(rows.value(reserved).at(3).contains("status:       RESERVED"), qPrintable(rows.value(reserved).at(3)));
        // The name's first address is asked for (either family; both are in the registry).
        const QString cell = rows.value(name).at(0);
        QVERIFY2(cell == lab("KB_LAB_TARGET_V4") + " (" + name + ")" || cell == lab("KB_LAB_TARGET_V6") + " (" + name + ")",
                 qPrintable(cell));
        QCOMPARE(rows.value(name).at(2), QString("United States (North America)"));
    }

    // Referrals of a regional registry in ARIN's URL forms, to a whois and an rwhois server on
    // its own port; the most specific answer names the holder, whole; a loop ends with a line,
    // and so does a chain of referrals (to an IPv6 address and port) at the fifth.
    void ipWhoisReferrals()
    {
        const QString referral = lab("KB_LAB_WHOIS_IP_REFERRAL");
        const QString rwhois = lab("KB_LAB_WHOIS_IP_RWHOIS");
        const QString loop = lab("KB_LAB_WHOIS_IP_LOOP");
        const QString chain = lab("KB_LAB_WHOIS_IP_CHAIN");
        const qint64 logBefore = QFileInfo(lab("KB_LAB_WHOIS_LOG")).size();
        QHash<QString, QStringList> rows;
        QVERIFY(kbWhoisTabs::mxRun(false, {referral, rwhois, loop, chain}, rows));
        QCOMPARE(rows.size(), 4);

        QCOMPARE(rows.value(referral).mid(1, 2), (QStringList{lab("KB_LAB_WHOIS_IP_REFERRAL_USER"), "Netherlands (Western Europe)"}));
        const QString& page = rows.value(referral).at(3);
        const int ripe = page.indexOf("org-name:");
        const int separator = page.indexOf(kSeparator);
        const int arin = page.indexOf("ReferralServer:");
        QVERIFY2(ripe >= 0 && separator > ripe && arin > separator, qPrintable(page));

        QCOMPARE(rows.value(rwhois).at(1), lab("KB_LAB_WHOIS_IP_RWHOIS_USER"));
        // The queries of this run only.
        const QStringList log = [logBefore] {
            QFile file(lab("KB_LAB_WHOIS_LOG"));
            return file.open(QIODevice::ReadOnly) && file.seek(logBefore)
                       ? QString::fromUtf8(file.readAll()).split('\n')
                       : QStringList();
        }();
        QVERIFY2(log.contains("rwhois\t" + rwhois), qPrintable(log.join('|')));

        QCOMPARE(rows.value(loop).at(1), lab("KB_LAB_WHOIS_IP_REFERRAL_USER"));
        QVERIFY2(rows.value(loop).at(3).endsWith(" <BR> <BR>[The referral to " + lab("KB_LAB_WHOIS_RIR")
                                                 + " was not followed: that server has already answered (a referral loop).]"),
                 qPrintable(rows.value(loop).at(3)));
        QCOMPARE(log.count("rir\t" + loop), 1);

        // The root's referral to the regional registry, then four links of the chain.
        const int firstPort = lab("KB_LAB_WHOIS_CHAIN_PORT").toInt();
        QVERIFY2(rows.value(chain).at(3).endsWith(
                     QString(" <BR> <BR>[The referral to %1:%2 was not followed: at most 5 referrals"
                             " are followed.]").arg(lab("KB_LAB_WHOIS_CHAIN_V6")).arg(firstPort + 4)),
                 qPrintable(rows.value(chain).at(3)));
        QCOMPARE(log.count("rir\t" + chain), 1);
        for (int port = firstPort; port <= firstPort + 4; ++port)
            QCOMPARE(log.count(QString("chain:%1\t%2").arg(port).arg(chain)), port < firstPort + 4 ? 1 : 0);
    }
};

QTEST_MAIN(tst_whoisLab)
#include "tst_whoisLab.moc"
