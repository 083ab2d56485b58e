// What was typed into the tool fields, kept between program runs in conf.dat.
#include "app/kbGlobals.h"
#include "gui/cxHostList.h"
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
    QList<QPair<QString, QLineEdit*>> tFields = {
        {QStringLiteral("PortScan_Range"), ui->uxTools_PortScan_Ports},
        {QStringLiteral("Blacklist_Dnsbl"), ui->uxTools_BlackList_Servers},
    };
    for (const sxToolWidgets& tTool : mTools)
        tFields.append({QLatin1String(tTool.mHistoryKey), tTool.mHost});
    for (const auto& tField : tFields)
        tHistory.setValue(tField.first,
                          cxHostList::mxCutAtWholeEntry(tField.second->text(), kMaxStoredChars));
    tHistory.setValue(QStringLiteral("Blacklist_CheckMx"),
                      ui->uxTools_Blacklist_CheckMailservers->isChecked());
    tHistory.endGroup();
}

void cxToolsGui::mxOnClearFormHistory()
{
    for (const sxToolWidgets& tTool : mTools)
        tTool.mHost->clear();
    QSettings tHistory(mxFormHistoryPath(), QSettings::IniFormat);
    tHistory.remove(QStringLiteral("FormHistory"));
}
