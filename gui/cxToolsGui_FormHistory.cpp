// What was typed into the tool fields, kept between program runs in conf.dat.
#include "app/kbGlobals.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolsGui.h"
#include "ui_cxQMainWindow.h"

#include <QDir>
#include <QSettings>

namespace {
const int kMaxStoredChars = 20000;
}

QString cxToolsGui::mxFormHistoryPath() const
{
    return QDir(gDataDirectory).filePath(QStringLiteral("conf.dat"));
}

void cxToolsGui::mxShutdown()
{
    QSettings tHistory(mxFormHistoryPath(), QSettings::IniFormat);
    tHistory.beginGroup(QStringLiteral("FormHistory"));
    const QList<QPair<QString, QLineEdit*>> tFields = {
        {QStringLiteral("Ping"), ui->uxTools_Ping_QLineEdit},
        {QStringLiteral("Traceroute"), ui->uxTools_Trace_HostQLineEdit},
        {QStringLiteral("DnsLookup"), ui->uxTools_DnsLookup_QLineEdit},
        {QStringLiteral("ReverseDns"), ui->uxTools_ReverseDns_QLineEdit},
        {QStringLiteral("WhoisIp"), ui->uxTools_WhoisIp_QLineEdit},
        {QStringLiteral("WhoisDomain"), ui->uxTools_WhoisDomain_QLineEdit},
        {QStringLiteral("PortScan"), ui->uxTools_PortScan_QLineEdit},
        {QStringLiteral("PortScan_Range"), ui->uxTools_PortScan_Ports},
        {QStringLiteral("Blacklist"), ui->uxTools_Blacklist_QLineEdit},
        {QStringLiteral("Blacklist_Dnsbl"), ui->uxTools_BlackList_Servers},
    };
    for (const auto& tField : tFields)
        tHistory.setValue(tField.first, tField.second->text().left(kMaxStoredChars));
    tHistory.setValue(QStringLiteral("Blacklist_CheckMx"),
                      ui->uxTools_Blacklist_CheckMailservers->isChecked());
    tHistory.endGroup();
}

void cxToolsGui::mxOnClearFormHistory()
{
    for (const sxToolWidgets& tTool : mxTools())
        tTool.mHost->clear();
    QSettings tHistory(mxFormHistoryPath(), QSettings::IniFormat);
    tHistory.remove(QStringLiteral("FormHistory"));
}
