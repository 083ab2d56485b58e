// What was typed into the tool fields, kept between program runs in conf.dat.
#include "dialogs/cxFunctionsGui.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxHostList.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxToolTab.h"
#include "gui/cxToolsGui.h"
#include "gui/cxWindowMemory.h"
#include "process/cxBlockingModalDialogsContainer.h"
#include "process/sxAppContext.h"
#include "tools/cxAsOriginQuestions.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

namespace {
const int kMaxStoredChars = 20000;
}

QString cxToolsGui::mxFormHistoryPath() const
{
    return QDir(gApp.mDataDirectory).filePath(QStringLiteral("conf.dat"));
}

void cxToolsGui::mxShutdown()
{
    // The remembered values of a tab never shown are its widgets' as made from them.
    mxMakeEveryTab();
    // In the order of the tools, each list beside the host field of its tab.
    QList<QPair<QString, QString>> tValues;
    for (const cxToolTab* tTab : mTabs) {
        tValues.append({QLatin1String(tTab->mxHistoryKey()), tTab->mxWidgets().mHost->text()});
        tTab->mxStoreHistory(tValues);
    }
    for (auto& tValue : tValues)
        tValue.second = cxHostList::mxCutAtWholeEntry(tValue.second, kMaxStoredChars);
    // A tab's setting that lives in a group of its own comes as "GROUP/KEY".
    QList<QPair<QString, cxFormHistoryFile::tValues>> tGroups = {{QStringLiteral("FormHistory"), {}}};
    for (const auto& tValue : qAsConst(tValues)) {
        const QString tGroup = tValue.first.section(QLatin1Char('/'), 0, -2);
        if (tGroup.isEmpty())
            tGroups.first().second.append(tValue);
        else
            tGroups.append({tGroup, {{tValue.first.section(QLatin1Char('/'), -1), tValue.second}}});
    }
    tGroups.append({cxWindowMemory::cGroup, cxWindowMemory::mxValues(mMainWindow)});
    if (!mAsLookupKeys.isEmpty())
        tGroups.append({cxAsOriginQuestions::cGroup, mAsLookupKeys});
    const QString tReason = cxFormHistoryFile::mxWrite(mxFormHistoryPath(), tGroups);
    if (!tReason.isEmpty())
        cxFunctionsGui::mxError(mMainWindow, tr("The form history could not be saved in %1: %2")
                                                 .arg(QDir::toNativeSeparators(mxFormHistoryPath()),
                                                      tReason));
}

void cxToolsGui::mxOnClearFormHistory()
{
    // One Return away from Alt+F: the box asks, and No is its default.
    auto* tBox = new QMessageBox(
        QMessageBox::Question, tr("Clear Form History"),
        tr("Empty every host field and forget the values remembered in %1?")
            .arg(QDir::toNativeSeparators(mxFormHistoryPath())),
        QMessageBox::Yes | QMessageBox::No, mMainWindow);
    tBox->setObjectName(QStringLiteral("uxClearFormHistoryQuestion"));
    tBox->setDefaultButton(QMessageBox::No);
    tBox->setAttribute(Qt::WA_DeleteOnClose);
    connect(tBox, &QMessageBox::finished, this, [this, tBox] {
        if (tBox->clickedButton() == tBox->button(QMessageBox::Yes))
            mxClearFormHistory();
    });
    gApp.mDialogs->mxRegisterDialog(tBox);
    tBox->open();
}

void cxToolsGui::mxClearFormHistory()
{
    // A tab not yet shown keeps its other remembered values, as a shown one does.
    mxMakeEveryTab();
    for (const cxToolTab* tTab : mTabs)
        tTab->mxWidgets().mHost->clear();
    QSettings tHistory(cxFormHistoryFile::mxReadablePath(mxFormHistoryPath()), QSettings::IniFormat);
    tHistory.remove(QStringLiteral("FormHistory"));
}
