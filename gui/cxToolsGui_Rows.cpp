// The host history of the completions and the length of the list fields: shared by every tab.
#include "gui/cxHostList.h"
#include "gui/cxToolsGui.h"

#include <QStringListModel>
#include <QLineEdit>
#include <QToolTip>

void cxToolsGui::mxAddToHistory(const QStringList& pxHosts)
{
    QStringList tNew;
    for (const QString& tHost : pxHosts) {
        if (tHost.isEmpty() || mHistoryHosts.contains(tHost))
            continue;
        mHistoryHosts.insert(tHost);
        tNew.append(tHost);
    }
    if (tNew.isEmpty())
        return;
    const int tFirst = mHistoryModel->rowCount();
    mHistoryModel->insertRows(tFirst, tNew.size());
    for (int tIndex = 0; tIndex < tNew.size(); ++tIndex)
        mHistoryModel->setData(mHistoryModel->index(tFirst + tIndex), tNew.at(tIndex));
}

void cxToolsGui::mxWatchFieldLength(QLineEdit* pxField)
{
    pxField->setMaxLength(cxHostList::kMaxFieldChars);
    // Typing and pasting stop at the field's end without a word of their own.
    connect(pxField, &QLineEdit::textEdited, this, [this, pxField](const QString& pxText) {
        if (pxText.size() >= pxField->maxLength())
            mxShowFieldFull(pxField);
    });
}

void cxToolsGui::mxShowFieldFull(QLineEdit* pxField)
{
    QToolTip::showText(pxField->mapToGlobal(pxField->rect().bottomLeft()),
                       tr("This field holds at most %1 characters; the rest of the list was left out.")
                           .arg(pxField->maxLength()),
                       pxField);
}

void cxToolsGui::mxSetListText(QLineEdit* pxField, const QString& pxList)
{
    const QString tText = cxHostList::mxCutAtWholeEntry(pxList, pxField->maxLength());
    // The host validator would rewrite the joined list; it goes back on afterwards.
    const QValidator* tValidator = pxField->validator();
    pxField->setValidator(nullptr);
    pxField->setText(tText);
    pxField->setValidator(tValidator);
    if (tText.size() < pxList.size())
        mxShowFieldFull(pxField);
}
