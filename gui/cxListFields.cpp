/*
 * Opens the list editor for the comma-separated field whose button was pressed and writes the
 * accepted list back. mxOnListEditBtn works out the field from the sending button, fills and runs
 * the dialog, and leaves the write to mxSetListText, which cuts the list to the field's maximum
 * length. mxWatchFieldLength sets that maximum and watches typing, so both ways of filling a field
 * end in the same tooltip.
 */
#include "gui/cxListFields.h"

#include "dialogs/cxDlgListEditor.h"
#include "dialogs/cxFunctionsGui.h"
#include "gui/cxHostList.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxToolTab.h"
#include "tools/cxDnsBlacklistTable.h"
#include "tools/cxWellKnownPorts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace {
// Pre-defined entries that Add Well-Known offers: the values taken over and what is shown.
struct sxWellKnown {
    // The two lists run in parallel: the text at an index describes the value at the same index,
    // so both must be appended to together.
    QStringList mValues;
    QStringList mShownTexts;
};

// "port<TAB>use" lines beside the executable; a missing file offers nothing.
sxWellKnown mxWellKnownPorts()
{
    sxWellKnown tList;
    for (const QString& tLine : cxWellKnownPorts::mxReadLines()) {
        const QStringList tFields = tLine.split(QLatin1Char('\t'));
        if (tFields.first().isEmpty())
            continue; // the line break that ends the file
        tList.mValues.append(tFields.first());
        // A line without a tab has no second field; value(1) then gives an empty string instead of
        // reading past the end.
        tList.mShownTexts.append(tFields.first() + QLatin1Char('\t') + tFields.value(1));
    }
    return tList;
}

sxWellKnown mxWellKnownBlacklists()
{
    sxWellKnown tList;
    const QMultiMap<QString, QStringList> tTable = cxDnsBlacklistTable::mxWellKnown();
    // The map runs in key order, so the offers come sorted by key, and a key stored twice is
    // offered twice.
    for (auto tEntry = tTable.cbegin(); tEntry != tTable.cend(); ++tEntry) {
        tList.mValues.append(tEntry.key());
        tList.mShownTexts.append(tEntry.value().value(1) + QStringLiteral(" (") + tEntry.key() +
                                 QLatin1Char(')'));
    }
    return tList;
}
} // namespace

cxListFields::cxListFields(QObject* pxParent, cxQMainWindow* pxMainWindow,
                           const QList<cxToolTab*>& pxTabs)
    : QObject(pxParent), mMainWindow(pxMainWindow), mTabs(pxTabs)
{
}

void cxListFields::mxOnListEditBtn()
{
    // sender() is set only while a signal runs this slot, so a direct call ends at the test below.
    auto* tButton = qobject_cast<QPushButton*>(sender());
    if (tButton == nullptr)
        return;

    QLineEdit* tField = nullptr;
    QString tTitle, tPrompt, tAddCaption;
    bool tHostMode = true;
    bool tPreDefined = false;
    sxWellKnown tWellKnown;
    const Ui::cxQMainWindow* ui = mMainWindow->ui;
    // Host fields are found through the tabs' own widgets; the port and blacklist buttons are
    // tested only when no tab claims the button.
    for (const cxToolTab* tTab : mTabs)
        if (tTab->mxWidgets().mListEdit == tButton)
            tField = tTab->mxWidgets().mHost;
    if (tField != nullptr) {
        tTitle = tr("Host List Editor");
        tPrompt = tr("Please enter hosts separated by a comma");
        tAddCaption = tr("Add Multiple Hosts");
    } else if (tButton == ui->uxTools_PortScan_Ports_ListEditBtn) {
        tField = ui->uxTools_PortScan_Ports;
        tTitle = tr("Port Range Editor");
        tPrompt = tr("Please select ports:");
        tAddCaption = tr("Add Port Numbers");
        tHostMode = false;
        tPreDefined = true;
        tWellKnown = mxWellKnownPorts();
    } else if (tButton == ui->uxTools_Blacklist_Servers_ListEditBtn) {
        tField = ui->uxTools_BlackList_Servers;
        tTitle = tr("DNS Blacklist Servers Editor");
        tPrompt = tr("Please select DNS based blacklists:");
        tAddCaption = tr("Add Well-Known DNS Blacklists");
        tPreDefined = true;
        tWellKnown = mxWellKnownBlacklists();
    } else {
        return;
    }

    // text() returns a copy, so removing the spaces leaves the field as it is if the user cancels.
    // An empty field gives a list of one empty string.
    const QStringList tItems = tField->text().remove(QLatin1Char(' ')).split(QLatin1Char(','));
    auto* tDialog = new cxDlgListEditor(
        mMainWindow, tItems, tTitle, QString(), tAddCaption, tPrompt,
        QCoreApplication::translate("cxDlgListEditor", "Save"),
        QCoreApplication::translate("cxDlgListEditor", "Cancel"));
    tDialog->mHostMode = tHostMode;
    // The button is found by its object name, which has to stay the same in the dialog.
    tDialog->findChild<QPushButton*>(QStringLiteral("uxBtnAddWellKnown"))->setVisible(tPreDefined);
    if (tPreDefined)
        tDialog->mxSetWellKnownItems(tWellKnown.mValues, tWellKnown.mShownTexts);
    if (cxFunctionsGui::mxExecRegistered(tDialog) == QDialog::Accepted)
        mxSetListText(tField, tDialog->mxResultList().join(QLatin1Char(',')));
    tDialog->deleteLater();
}

void cxListFields::mxWatchFieldLength(QLineEdit* pxField)
{
    pxField->setMaxLength(cxHostList::kMaxFieldChars);
    // Typing and pasting stop at the field's end without a word of their own.
    connect(pxField, &QLineEdit::textEdited, this, [this, pxField](const QString& pxText) {
        // textEdited is not sent for setText, so mxSetListText gives its own notice. A field
        // filled exactly to its limit counts as full, because what was cut off cannot be seen
        // here.
        if (pxText.size() >= pxField->maxLength())
            mxShowFieldFull(pxField);
    });
}

void cxListFields::mxShowFieldFull(QLineEdit* pxField)
{
    QToolTip::showText(pxField->mapToGlobal(pxField->rect().bottomLeft()),
                       tr("This field holds at most %1 characters; the rest of the list was left out.")
                           .arg(pxField->maxLength()),
                       pxField);
}

void cxListFields::mxSetListText(QLineEdit* pxField, const QString& pxList)
{
    // Cut first, since setText would itself stop at the maximum length, possibly in the middle of
    // a host name.
    const QString tText = cxHostList::mxCutAtWholeEntry(pxList, pxField->maxLength());
    // The host validator would rewrite the joined list; it goes back on afterwards.
    const QValidator* tValidator = pxField->validator();
    // The field does not own its validator, so taking it off does not delete it and the same
    // pointer can go back on.
    pxField->setValidator(nullptr);
    pxField->setText(tText);
    pxField->setValidator(tValidator);
    if (tText.size() < pxList.size())
        mxShowFieldFull(pxField);
}
