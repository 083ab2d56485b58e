// Takes the README's screenshots: runs every tab of the whole program (in-process, on the X
// server of lab/screenshots.sh) against hosts of the lab, selects a row so that its details
// show, and saves the window, filling the screen, as OUTDIR/<tab>.png.
//
//   kbScreenshots OUTDIR          inside the lab's client namespace, DISPLAY set
//
// Every host and name comes from the KB_LAB_* variables of lab.sh exec.
#include "kbTestApp.h"

#include "app/cxStartUp.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "process/sxAppContext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// Dereferences the main window, so main() calls it only after kbTestApp::mxStart() has succeeded.
Ui::cxQMainWindow* ui()
{
    return gApp.mMainWindow->ui;
}

// An unset variable gives an empty string, which is how main() notices that the lab's environment
// is not there.
QString lab(const char* pxName)
{
    return qEnvironmentVariable(qPrintable(QStringLiteral("KB_LAB_") + pxName));
}

// Joins the values of several lab variables with commas, as a tab's field takes them: {"MX1_V4",
// "MX2_V4"} becomes the values of KB_LAB_MX1_V4 and KB_LAB_MX2_V4 with one comma between. An unset
// variable leaves an empty part in the list.
QString hosts(std::initializer_list<const char*> pxNames)
{
    QStringList out;
    for (const char* name : pxNames)
        out << lab(name);
    return out.join(",");
}

// Every row has its result: the first cell no longer shows the in-progress icon.
std::function<bool()> rowsDone(QTreeView* pxTree)
{
    // The model is fetched again on each poll and has to be a QStandardItemModel, since the icon
    // is read from its items.
    return [pxTree] {
        auto* model = qobject_cast<QStandardItemModel*>(pxTree->model());
        // An empty table counts as unfinished: a poll may come before the query has added its
        // rows.
        if (model->rowCount() == 0)
            return false;
        // QIcon has no comparison operator, but copies of one icon share a cache key, so equal
        // keys mean that the hourglass is still there.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->item(row, 0)->icon().cacheKey() == cxIconSet::mxIcons().hourglass.cacheKey())
                return false;
        return true;
    };
}

std::function<bool()> buttonReads(QPushButton* pxButton, const QString& pxIdle)
{
    // The idle caption also shows before a run begins, so shoot() lets half a second pass after
    // pxStart before it polls this.
    return [pxButton, pxIdle] { return pxButton->text() == pxIdle; };
}

// Takes one picture: pxStart fills in the tab's fields and clicks its button, pxDone is polled
// until the run is over. A pxSelectRow of -1 leaves the selection alone. Returns false, with a
// message on stderr, when the run takes too long or the file cannot be written.
bool shoot(const QString& pxFile, QWidget* pxTab, QTreeView* pxTree, int pxSelectRow,
           const std::function<void()>& pxStart, const std::function<bool()>& pxDone,
           bool pxSelectAll = false)
{
    ui()->uxTools_TabWidget->setCurrentWidget(pxTab);
    // qWait keeps processing events, so the newly current page is laid out and painted before its
    // form is used.
    QTest::qWait(200);
    pxStart();
    QTest::qWait(500);
    // The wait runs the event loop between polls; the program lives in this same process and needs
    // it to show its results. The limit is 90 seconds.
    if (!QTest::qWaitFor(pxDone, 90000)) {
        std::fprintf(stderr, "kbScreenshots: %s did not finish\n", qPrintable(pxFile));
        return false;
    }
    if (pxSelectRow >= 0)
        pxTree->setCurrentIndex(pxTree->model()->index(pxSelectRow, 0));
    // Select without Clear adds to the selection and does not move the current index, so the row
    // chosen above stays current. With four rows the range runs from index 0 to 3, and Rows widens
    // it to all columns.
    if (pxSelectAll) // the current row's details, every row's chart
        pxTree->selectionModel()->select(
            QItemSelection(pxTree->model()->index(0, 0),
                           pxTree->model()->index(pxTree->model()->rowCount() - 1, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Events that the selection has queued run here, before the details' scroll bars are reset.
    QTest::qWait(500);
    // The details from their beginning, where their title is.
    for (QTextEdit* details : pxTab->findChildren<QTextEdit*>())
        details->verticalScrollBar()->setValue(0);
    // The grab below copies pixels from the screen, so the scrolled text has to be painted by
    // then.
    QTest::qWait(300);
    const QPixmap shot = gApp.mMainWindow->windowHandle()->screen()->grabWindow(gApp.mMainWindow->winId());
    // The format follows from the .png suffix. save() makes no directories, so OUTDIR must exist
    // already.
    if (!shot.save(pxFile)) {
        std::fprintf(stderr, "kbScreenshots: cannot write %s\n", qPrintable(pxFile));
        return false;
    }
    std::printf("%s\n", qPrintable(pxFile));
    return true;
}

} // namespace

// Exit status: 2 for wrong usage or a missing lab environment, 1 when the program did not start, a
// picture failed or the program did not quit well, 0 otherwise.
int main(int argc, char** argv)
{
    // Qt reads its high-DPI attributes while the application object is being constructed, so this
    // has to come first.
    cxStartUp::mxSetHighDpiAttributes();
    QApplication app(argc, argv);
    if (argc != 2 || lab("TARGET_V4").isEmpty()) {
        std::fprintf(stderr, "usage: lab.sh exec STATE client kbScreenshots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!kbTestApp::mxStart())
        return 1;
    // As a user maximises it (Xvfb runs no window manager that would).
    gApp.mMainWindow->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    Ui::cxQMainWindow* form = ui();
    // Cleared by a tab that fails. &= does not short-circuit, so the remaining tabs are still run
    // and saved.
    bool ok = true;

    // Row 0 becomes current, then all rows are selected. Even if each probe timed out before the
    // next went out, a host would need 10 x (1 + 0.2) = 12 seconds, well within the limit of
    // shoot().
    ok &= shoot(out.filePath("ping.png"), form->uxTools_Ping_Tab, form->uxTools_Ping_QTreeView, 0,
                [form] {
                    form->uxTools_Ping_QLineEdit->setText(
                        hosts({"TARGET_NAME_V4", "TARGET_V6", "LOSSY_V4", "UNREACHABLE_V4"}));
                    form->uxTools_Ping_RetriesField->setValue(10);
                    form->uxTools_Ping_ReplyTimeoutField->setValue(1);
                    form->uxTools_Ping_TimeBetweenRetriesField->setValue(0.2);
                    form->uxTools_Ping_ReverseDnsCheckMark->setChecked(true);
                    form->uxTools_Ping_SubmitBtn->click();
                },
                buttonReads(form->uxTools_Ping_SubmitBtn, "Ping"), true);

    // No row is selected here; the table is shown as the run leaves it.
    ok &= shoot(out.filePath("traceroute.png"), form->uxTools_Trace_Tab,
                form->uxTools_Trace_QTreeView, -1,
                [form] {
                    form->uxTools_Trace_HostQLineEdit->setText(lab("TARGET_NAME_V4"));
                    form->uxTools_Trace_RetriesField->setValue(3);
                    form->uxTools_Trace_HopsField->setValue(30);
                    form->uxTools_Trace_ReplyTimeoutField->setValue(2);
                    form->uxTools_Trace_TimeBetweenRetriesField->setValue(0.2);
                    form->uxTools_Trace_ReverseDnsCheckMark->setChecked(true);
                    form->uxTools_Trace_SubmitBtn->click();
                },
                buttonReads(form->uxTools_Trace_SubmitBtn, "Traceroute"));

    // Completion is read from the rows' icons and not from the button, as for the reverse DNS and
    // both whois tabs.
    ok &= shoot(out.filePath("dns-lookup.png"), form->uxTools_DnsLookup_Tab,
                form->uxTools_DnsLookup_QTreeView, 0,
                [form] {
                    form->uxTools_DnsLookup_RecordsCombo->setCurrentIndex(0);
                    form->uxTools_DnsLookup_QLineEdit->setText(
                        hosts({"DNS_ZONE", "DNS_CNAME", "DNS_SRV", "DNS_NXDOMAIN"}));
                    form->uxTools_DnsLookup_SubmitBtn->click();
                },
                rowsDone(form->uxTools_DnsLookup_QTreeView));

    ok &= shoot(out.filePath("reverse-dns.png"), form->uxTools_ReverseDns_Tab,
                form->uxTools_ReverseDns_QTreeView, 0,
                [form] {
                    form->uxTools_ReverseDns_QLineEdit->setText(hosts(
                        {"PTR_MATCH_V4", "PTR_MATCH_V6", "PTR_MISMATCH_V4", "PTR_NONE_V4", "MX1_V4"}));
                    form->uxTools_ReverseDns_SubmitBtn->click();
                },
                rowsDone(form->uxTools_ReverseDns_QTreeView));

    ok &= shoot(out.filePath("blacklist.png"), form->uxTools_Blacklist_Tab,
                form->uxTools_Blacklist_QTreeView, 0,
                [form] {
                    form->uxTools_Blacklist_QLineEdit->setText(hosts({"MX1_V4", "MX2_V4"}));
                    form->uxTools_BlackList_Servers->setText(
                        hosts({"DNSBL_LISTED", "DNSBL_CLEAN", "DNSBL_WILDCARD"}));
                    // Set explicitly, like the mode below, so that the picture does not depend on
                    // what the form held at the start.
                    form->uxTools_Blacklist_CheckMailservers->setChecked(false);
                    form->uxTools_Blacklist_Mode->setCurrentIndex(0);
                    form->uxTools_Blacklist_SubmitBtn->click();
                },
                buttonReads(form->uxTools_Blacklist_SubmitBtn, "Lookup"));

    ok &= shoot(out.filePath("whois-ip.png"), form->uxTools_WhoisIp_Tab,
                form->uxTools_WhoisIp_QTreeView, 0,
                [form] {
                    form->uxTools_WhoisIp_QLineEdit->setText(
                        hosts({"WHOIS_IP_ORG", "WHOIS_IP_NETNAME"}));
                    form->uxTools_WhoisIp_SubmitBtn->click();
                },
                rowsDone(form->uxTools_WhoisIp_QTreeView));

    ok &= shoot(out.filePath("whois-domain.png"), form->uxTools_WhoisDomain_Tab,
                form->uxTools_WhoisDomain_QTreeView, 0,
                [form] {
                    form->uxTools_WhoisDomain_QLineEdit->setText(
                        hosts({"WHOIS_DOMAIN_TAKEN", "WHOIS_DOMAIN_FREE"}));
                    form->uxTools_WhoisDomain_SubmitBtn->click();
                },
                rowsDone(form->uxTools_WhoisDomain_QTreeView));

    ok &= shoot(out.filePath("port-scan.png"), form->uxTools_PortScan_Tab,
                form->uxTools_PortScan_QTreeView, 0,
                [form] {
                    form->uxTools_PortScan_QLineEdit->setText(lab("TARGET_NAME_V4"));
                    // A range and single ports mixed: 21, 22 and 23 from the range and four more,
                    // seven ports in all.
                    form->uxTools_PortScan_Ports->setText("21-23, 79, 80, 110, 443");
                    form->uxTools_PortScan_SubmitBtn->click();
                },
                buttonReads(form->uxTools_PortScan_SubmitBtn, "Scan"));

    ok &= shoot(out.filePath("mail-check.png"), form->uxTools_MailCheck_Tab,
                form->uxTools_MailCheck_QTreeView, 0,
                [form] {
                    QStringList domains;
                    // The inner parentheses make "." + lab() a QString first, as two plain
                    // character pointers cannot be added. With a zone of "z.test" the first entry
                    // is "good.z.test".
                    for (const char* label : {"good", "twomx", "expired", "selfsigned", "nullmx", "blocked"})
                        domains << label + ("." + lab("MAILCHECK_ZONE"));
                    form->uxTools_MailCheck_QLineEdit->setText(domains.join(","));
                    form->uxTools_MailCheck_SubmitBtn->click();
                },
                buttonReads(form->uxTools_MailCheck_SubmitBtn, "Check"));

    // mxQuit() stands first so that the program is shut down even when a picture has failed.
    return kbTestApp::mxQuit() && ok ? 0 : 1;
}
