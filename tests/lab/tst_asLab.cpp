// lab-exec: --trust-test-ca
// Who owns each hop, from the lab's origin service: the AS columns of Traceroute+ and Ping filled
// from the zones conf.dat names, each address and AS asked once, and a service that never
// answers named in the hop's tooltip; where the service knows nothing, the lab's RDAP service.
#include "gui/cxAsCells.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxReport.h"
#include "gui/cxToolsGui.h"
#include "gui/cxTraceHopChart.h"
#include "kbIcmpTabs.h"
#include "kbTestApp.h"
#include "process/sxAppContext.h"
#include "tools/cxAsLookup.h"

#include <QSettings>
#include <QtTest>

namespace {
constexpr int kAs = 11;     // Traceroute+ columns
constexpr int kAsName = 12;
constexpr int kPingAs = 6;  // Ping columns
constexpr int kPingAsName = 7;

QString lab(const QString& pxName)
{
    return kbIcmpTabs::mxLabEnv(pxName);
}
}

class tst_asLab : public QObject
{
    Q_OBJECT
    Ui::cxQMainWindow* ui = nullptr;

    QModelIndex hop(int pxRow, int pxColumn) const
    {
        return ui->uxTools_Trace_QTreeView->model()->index(pxRow, pxColumn);
    }
    QString hopRow(int pxRow) const
    {
        return hop(pxRow, 1).data().toString() + " | " + hop(pxRow, kAs).data().toString() + " | "
               + hop(pxRow, kAsName).data().toString();
    }
    bool hopsAnswered(int pxHops) const
    {
        for (int tRow = 0; tRow < pxHops; ++tRow)
            if (hop(tRow, kAs).data().toString().isEmpty())
                return false;
        return true;
    }
    quint64 asked() const { return gApp.mToolsGui->mxAsLookup()->mxQuestionsAsked(); }

    // The hop chart beside the tree labels each bar with its hop's AS, and draws that label.
    void chartNamesTheAs(const QStringList& pxAs)
    {
        auto* tChart = gApp.mMainWindow->findChild<cxTraceHopChart*>("uxTools_Trace_HopChart");
        QVERIFY(tChart);
        const QVector<sxHopBar> tBars = cxTraceHopChart::mxHopsOf(ui->uxTools_Trace_QTreeView->model());
        QStringList tLabels;
        for (const sxHopBar& tBar : tBars)
            tLabels << tBar.mAs;
        QCOMPARE(tLabels, pxAs);
        const QImage tShown = tChart->grab().toImage();
        const qreal tScale = tShown.devicePixelRatio();
        const int tAsWidth = cxTraceHopChart::mxAsWidth(tChart->rect(), tChart->font(), tBars);
        QVERIFY2(tAsWidth > 0, qPrintable(QString::number(tChart->width())));
        for (int tIndex = 0; tIndex < tBars.size(); ++tIndex) {
            const QRect tBar = cxTraceHopChart::mxBarRect(tChart->rect(), tChart->font(), tIndex, tAsWidth);
            int tInk = 0;
            for (int tX = tBar.left() - tAsWidth; tX < tBar.left() - 6; ++tX)
                for (int tY = tBar.top(); tY <= tBar.bottom(); ++tY)
                    tInk += qGray(tShown.pixel(QPoint(tX, tY) * tScale)) < 160;
            QVERIFY2((tInk > 0) == !pxAs.at(tIndex).isEmpty(), qPrintable(QString("bar %1: %2").arg(tIndex).arg(tInk)));
        }
    }

    // What the AS lookup finally says of pxAddress.
    static sxAsHop owner(const QString& pxAddress)
    {
        cxAsLookup* tLookup = gApp.mToolsGui->mxAsLookup();
        QSignalSpy tFound(tLookup, &cxAsLookup::mxSig_Found);
        sxAsHop tHop = tLookup->mxLookUp(QHostAddress(pxAddress));
        if (tHop.mState != sxAsHop::eState_Asking)
            return tHop;
        for (int tWaits = 0; tWaits < 40 && tHop.mState == sxAsHop::eState_Asking; ++tWaits)
            if (tFound.wait(1000))
                for (const QList<QVariant>& tSignal : tFound)
                    if (tSignal.at(0).toString() == tHop.mAddress)
                        tHop = tSignal.at(1).value<sxAsHop>();
        return tHop;
    }
    // How often the lab's RDAP service was asked for pxPath, by any test of the run.
    static int rdapRequests(const QString& pxPath)
    {
        QFile tLog(lab("RDAP_LOG"));
        if (!tLog.open(QIODevice::ReadOnly))
            return -1;
        return QString::fromUtf8(tLog.readAll()).split(QLatin1Char('\n')).count(pxPath);
    }
    // The AS cell, its tooltip and the AS Name cell of an owner found over RDAP.
    static QString rdapCells(const QString& pxFamily)
    {
        const sxAsHop tHop = owner(lab("RDAP_IP_" + pxFamily));
        return cxAsCells::mxAs(tHop) + " | " + cxAsCells::mxDetails(tHop) + " | " + cxAsCells::mxName(tHop);
    }
    static QString rdapCellsExpected(const QString& pxFamily)
    {
        return "AS" + lab("RDAP_ORIGIN_AS") + " | AS" + lab("RDAP_ORIGIN_AS") + ": " + lab("RDAP_IP_PREFIX_" + pxFamily)
               + ", NL | " + lab("RDAP_ORIGIN_AS_NAME");
    }

    // Starts the program anew with the origin service's zones in conf.dat.
    void restartWithZones(const QString& pxOriginZone, const QString& pxOrigin6Zone)
    {
        if (gApp.mMainWindow)
            QVERIFY(kbTestApp::mxQuit());
        // A conf.dat of the zones alone: the check boxes start as they do the first time.
        const QString tPath = gApp.mDataDirectory + QStringLiteral("/conf.dat");
        QFile::remove(tPath);
        QSettings tConf(tPath, QSettings::IniFormat);
        tConf.setValue(QStringLiteral("AsLookup/OriginZone"), pxOriginZone);
        tConf.setValue(QStringLiteral("AsLookup/Origin6Zone"), pxOrigin6Zone);
        tConf.setValue(QStringLiteral("AsLookup/NameZone"), lab("AS_NAME_ZONE"));
        tConf.sync();
        ui = kbTestApp::mxStartInLab();
        QVERIFY(ui);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ui = kbTestApp::mxStartInLab();
        if (!ui)
            return;
        restartWithZones(lab("AS_ORIGIN_ZONE"), lab("AS_ORIGIN6_ZONE"));
    }
    void cleanupTestCase()
    {
        if (gApp.mMainWindow)
            QVERIFY(kbTestApp::mxQuit());
    }

    // Every hop gets its AS, the two-origin hop both, the target (no origin) its label; each
    // address and each AS is asked once however many rounds, and not again for a second trace.
    void traceShowsEachHopsOwner_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("firstPrefix");
        QTest::addColumn<QString>("targetLabel");
        QTest::addColumn<int>("questions"); // the names were asked by the IPv4 row already
        QTest::newRow("ipv4") << "V4" << "192.0.2.0/24" << "documentation (RFC 5737)" << 6;
        QTest::newRow("ipv6") << "V6" << "2001:db8:1::/48" << "documentation (RFC 3849)" << 3;
    }
    void traceShowsEachHopsOwner()
    {
        QFETCH(QString, family);
        QFETCH(QString, firstPrefix);
        QFETCH(QString, targetLabel);
        QFETCH(int, questions);
        QVERIFY(ui->uxTools_Trace_LookupAs_QCheckBox->isChecked()); // on by default
        const quint64 tBefore = asked();
        QVERIFY(kbIcmpTabs::mxTrace(lab("TARGET_" + family), 3, 5, 2, 0.1));
        QTRY_VERIFY_WITH_TIMEOUT(hopsAnswered(3), 20000);
        QCOMPARE(hopRow(0), lab("HOP1_" + family) + " | AS64500 | KB-LAB-EDGE Kitebox Lab Edge, ZZ");
        QCOMPARE(hopRow(1), lab("HOP2_" + family)
                                + " | AS64501, AS64502 | KB-LAB-UPSTREAM Kitebox Lab Upstream, DE, "
                                  "<b>KB-LAB-TRANSIT</b> & Co, DE");
        QCOMPARE(hopRow(2), lab("HOP3_" + family) + " | " + targetLabel + " | ");
        QCOMPARE(hop(0, kAs).data(Qt::ToolTipRole).toString(),
                 "AS64500: " + firstPrefix + ", ZZ, lab, allocated 2026-01-01");
        QVERIFY2(hop(1, kAs).data(Qt::ToolTipRole).toString().startsWith("AS64501 AS64502: "),
                 qPrintable(hop(1, kAs).data(Qt::ToolTipRole).toString()));
        QCOMPARE(hop(2, kAs).data(Qt::ToolTipRole).toString(), QString("no origin AS announced"));
        QCOMPARE(asked() - tBefore, quint64(questions));
        chartNamesTheAs({"AS64500", "AS64501, AS64502", ""});

        QVERIFY(kbIcmpTabs::mxTrace(lab("TARGET_" + family), 2, 5, 2, 0.1));
        QVERIFY(hopsAnswered(3)); // from what is kept, at once
        QCOMPARE(hop(1, kAs).data().toString(), QString("AS64501, AS64502"));
        QCOMPARE(asked() - tBefore, quint64(questions));
    }

    // The reports carry both columns, the AS name escaped in HTML, the two origins one CSV cell.
    void reportsCarryTheColumns()
    {
        QVERIFY(kbIcmpTabs::mxTrace(lab("TARGET_V4"), 1, 5, 2, 0.1));
        QVERIFY(hopsAnswered(3));
        const sxReportTable tTable =
            cxReport::mxTableFromModel(ui->uxTools_Trace_QTreeView->model(), false, -1, false);
        const QStringList tCsv = cxReport::mxCsv(tTable, QLatin1Char(',')).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        QVERIFY2(tCsv.value(0).endsWith(",Jitter (ms),AS,AS Name"), qPrintable(tCsv.value(0)));
        QVERIFY2(tCsv.value(2).endsWith(",\"AS64501, AS64502\",\"KB-LAB-UPSTREAM Kitebox Lab Upstream, DE, "
                                        "<b>KB-LAB-TRANSIT</b> & Co, DE\""),
                 qPrintable(tCsv.value(2)));
        const QString tHtml = cxReport::mxHtmlRows(tTable);
        QVERIFY(tHtml.contains("&lt;b&gt;KB-LAB-TRANSIT&lt;/b&gt; &amp; Co, DE"));
        QVERIFY(!tHtml.contains("<b>KB-LAB"));
    }

    // Ping's rows ask only when their box is ticked.
    void pingRowsShowTheirOwner()
    {
        QVERIFY(!ui->uxTools_Ping_LookupAs_QCheckBox->isChecked()); // off by default
        QVERIFY(kbIcmpTabs::mxPing(lab("HOP2_V4"), 1, 2, 0.1));
        QCOMPARE(kbIcmpTabs::mxPingCell(0, kPingAs), QString());
        ui->uxTools_Ping_LookupAs_QCheckBox->setChecked(true);
        QVERIFY(kbIcmpTabs::mxPing(lab("HOP2_V4") + "," + lab("HOP1_V4"), 1, 2, 0.1));
        QTRY_COMPARE_WITH_TIMEOUT(kbIcmpTabs::mxPingCell(0, kPingAs), QString("AS64501, AS64502"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(kbIcmpTabs::mxPingCell(1, kPingAsName),
                                  QString("KB-LAB-EDGE Kitebox Lab Edge, ZZ"), 20000);
    }

    // An address the origin zone knows nothing of gets its origin from its network's RDAP answer,
    // and an AS without a name there its name from its autnum object; both asked once.
    void rdapWhereTheZoneKnowsNothing_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("ipv4") << "V4"; // its network lists its prefix
        QTest::newRow("ipv6") << "V6"; // the prefix from its range
    }
    void rdapWhereTheZoneKnowsNothing()
    {
        QFETCH(QString, family);
        const quint64 tBefore = asked();
        QCOMPARE(rdapCells(family), rdapCellsExpected(family));
        // Kept: the next look-up answers at once.
        const sxAsHop tKept = gApp.mToolsGui->mxAsLookup()->mxLookUp(QHostAddress(lab("RDAP_IP_" + family)));
        QCOMPARE(int(tKept.mState), int(sxAsHop::eState_Found));
        // No other test asks for an AS over RDAP.
        QCOMPARE(rdapRequests("/rir/autnum/" + lab("RDAP_ORIGIN_AS")), 1);
        // The zone was asked first: the origin, and the name once for both families.
        QCOMPARE(asked() - tBefore, quint64(family == "V4" ? 2 : 1));
    }

    // An origin service that never answers holds no trace up: the hops keep their labels and
    // say why their AS is missing.
    void silentServiceIsNamed()
    {
        restartWithZones(lab("AS_SILENT_ZONE"), lab("AS_SILENT_ZONE"));
        QVERIFY(kbIcmpTabs::mxTrace(lab("TARGET_V4"), 1, 5, 2, 0.1));
        QTRY_VERIFY_WITH_TIMEOUT(hopsAnswered(3), 20000);
        for (int tRow = 0; tRow < 3; ++tRow) {
            QCOMPARE(hop(tRow, kAs).data().toString(), QString("documentation (RFC 5737)"));
            QCOMPARE(hop(tRow, kAs).data(Qt::ToolTipRole).toString(), QString("AS lookup timed out"));
        }
        QCOMPARE(asked(), quint64(3)); // no names without origins
        // RDAP knows this network's origin, and no zone stands in its way.
        QCOMPARE(rdapCells("V4"), rdapCellsExpected("V4"));
    }
};

QTEST_MAIN(tst_asLab)
#include "tst_asLab.moc"
