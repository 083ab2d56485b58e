/*
 * Carries what the tool tabs share: reading the host field, building the result rows, filling them
 * in place and showing the chosen row's page. Host text goes through mxReadHostList and
 * mxReadHostRanges to mxBuildRows, which gives each row an id; results find their row again by
 * mxRowOfId, put HTML in its roles and call mxShowRowResult to refresh the pane. The job's start
 * and finish signals switch the Submit button and fields through mxShowRunning. Apart from the
 * page, the widgets are null until mxTakeWidgets has run on a made page, so methods that use them
 * must come after it.
 */
#include "gui/cxToolTab.h"

#include "dialogs/cxHostRanges.h"
#include "gui/cxHostList.h"
#include "gui/cxIconSet.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxRowFinder.h"
#include "gui/cxToolJob.h"
#include "gui/cxToolTreeModel.h"
#include "gui/cxFormHistoryFile.h"
#include "gui/cxToolsGui.h"
#include "tools/cxDnsServerText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeView>

// mWidgets is filled by calling mWidgetsOfForm, so that member must stay declared before it;
// pxWidgets itself has been moved from by then.
cxToolTab::cxToolTab(cxToolsGui* pxShared, std::function<sxWidgets()> pxWidgets,
                     const char* pxHistoryKey, const char* pxRunText, int pxFlags)
    : QObject(pxShared),
      mShared(pxShared),
      ui(pxShared->mxForm()),
      mWidgetsOfForm(std::move(pxWidgets)),
      mWidgets(mWidgetsOfForm()),
      mHistoryKey(pxHistoryKey),
      mRunText(pxRunText),
      mFlags(pxFlags),
      mJob(new cxToolJob(this))
{
    // The call happens when the job signals, not during construction, so a subclass's own
    // mxShowRunning is the one that runs.
    connect(mJob, &cxToolJob::mxSig_Started, this, [this] { mxShowRunning(true); });
    connect(mJob, &cxToolJob::mxSig_Finished, this, [this] { mxShowRunning(false); });
}

cxToolTab::~cxToolTab() = default;

bool cxToolTab::mxIsRunning() const
{
    return mJob->mxIsRunning();
}

void cxToolTab::mxWire(QSettings& pxHistory)
{
    Q_UNUSED(pxHistory)
}

void cxToolTab::mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const
{
    Q_UNUSED(pxValues)
}

void cxToolTab::mxShowPage(const QModelIndex& pxRow)
{
    mWidgets.mPane->setHtml(pxRow.data(eRole_DetailHead).toString() +
                            pxRow.data(eRole_DetailTail).toString());
}

void cxToolTab::mxAddPaneMenuEntries(QMenu* pxMenu)
{
    Q_UNUSED(pxMenu)
}

QString cxToolTab::mxPageToSave() const
{
    return QString();
}

void cxToolTab::mxShowRunning(bool pxRunning)
{
    // The idle caption is the Submit button's object name, given it when the tab was wired.
    mWidgets.mSubmit->setText(pxRunning ? tr("Cancel") : mWidgets.mSubmit->objectName());
    // Submit itself stays enabled, since it is the way to cancel.
    mWidgets.mHost->setEnabled(!pxRunning);
    if (mWidgets.mRunOption)
        mWidgets.mRunOption->setEnabled(!pxRunning);
}

void cxToolTab::mxMarkFinal(bool pxForce, const QModelIndex& pxRow)
{
    if (pxRow.isValid())
        mWidgets.mTree->model()->setData(pxRow, QIcon(), Qt::DecorationRole);
    // Counting comes first: if this was the last query, the run has ended normally and the forced
    // cancel below finds nothing running, so the finish is signalled once. With queries still
    // open, the cancel ends the run and their later results are not counted.
    mJob->mxQueryFinished();
    if (pxForce)
        mJob->mxCancel();
}

QStringList cxToolTab::mxReadHostList() const
{
    const QStringList tHosts = cxHostList::mxParse(mWidgets.mHost->text());
    if (tHosts.isEmpty())
        mxShowTooltip(tr("Please enter at least one target host."));
    return tHosts;
}

QStringList cxToolTab::mxReadHostRanges(QStringList& pxTyped) const
{
    pxTyped = mxReadHostList();
    if (pxTyped.isEmpty())
        return {};
    const cxHostRanges::sxExpanded tExpanded = cxHostRanges::mxExpand(pxTyped);
    if (!tExpanded.mNotice.isEmpty())
        mxShowTooltip(tExpanded.mNotice);
    return tExpanded.mHosts;
}

void cxToolTab::mxWireResolver(QComboBox* pxBox, QSettings& pxHistory, const char* pxKey)
{
    pxBox->setItemText(0, cxDnsServerText::mxSystemResolver());
    const QString tResolver = cxFormHistoryFile::mxText(pxHistory.value(QLatin1String(pxKey)));
    if (!tResolver.isEmpty())
        pxBox->setCurrentText(tResolver);
}

bool cxToolTab::mxReadResolver(const QComboBox* pxBox, sxDnsServerChoice* pxChoice) const
{
    const QString tText = pxBox->currentText().trimmed();
    // The mode is looked at only if the text could be read. After a false return pxChoice may hold
    // a choice of another mode, so callers must not use it.
    if (cxDnsServerText::mxRead(tText, pxChoice)
        && (pxChoice->mMode == sxDnsServerChoice::eMode_SystemResolver
            || pxChoice->mMode == sxDnsServerChoice::eMode_Address))
        return true;
    mxShowTooltip(tr("The resolver \"%1\" is no address. Give an address with an optional port, or choose "
                     "the system resolver.")
                      .arg(tText));
    return false;
}

void cxToolTab::mxShowTooltip(const QString& pxText) const
{
    QPushButton* tSubmit = mWidgets.mSubmit;
    QToolTip::showText(tSubmit->mapToGlobal(tSubmit->rect().topRight()), pxText, tSubmit);
}

QList<QStandardItem*> cxToolTab::mxBuildHostRows(QTreeView* pxTree, QTextEdit* pxPane,
                                                 const QStringList& pxHosts, int pxColumns,
                                                 bool pxSetHostRole)
{
    if (pxPane)
        pxPane->clear();
    auto* tModel = qobject_cast<QStandardItemModel*>(pxTree->model());
    // Deletes the items of the earlier run; pointers to them are dead from here on, which is why
    // results look up their rows by id.
    tModel->removeRows(0, tModel->rowCount());
    QList<QStandardItem*> tFirstCells;
    for (const QString& tHost : pxHosts) {
        if (tHost.isEmpty())
            continue;
        auto* tFirst = new QStandardItem(cxIconSet::mxIcons().hourglass, tHost);
        if (pxSetHostRole)
            tFirst->setData(tHost, eRole_Host);
        // Lets the first column sort addresses by number instead of by their text.
        tFirst->setData(cxToolTreeModel::mxHostKey(tHost), cxToolTreeModel::kSortKeyRole);
        QList<QStandardItem*> tRow{tFirst};
        for (int tColumn = 1; tColumn < pxColumns; ++tColumn)
            tRow.append(new QStandardItem());
        tModel->appendRow(tRow);
        tFirstCells.append(tFirst);
    }
    // A tree sorted by the user stays sorted for the next run.
    mxSortAsShown(pxTree);
    // Sorting moves the items but does not replace them: the pointers hold, in list order,
    // whatever order the tree shows.
    return tFirstCells;
}

void cxToolTab::mxSortAsShown(QTreeView* pxTree)
{
    if (pxTree->isSortingEnabled())
        pxTree->model()->sort(pxTree->header()->sortIndicatorSection(),
                              pxTree->header()->sortIndicatorOrder());
}

QList<QStandardItem*> cxToolTab::mxBuildRows(const QStringList& pxHosts, int pxColumns,
                                             bool pxSetHostRole)
{
    const QList<QStandardItem*> tRows =
        mxBuildHostRows(mWidgets.mTree, mWidgets.mPane, pxHosts, pxColumns, pxSetHostRole);
    // Ids run on from one run to the next: after three hosts with 1 to 3 the next run starts at 4,
    // so an old id does not match a new row.
    for (QStandardItem* tRow : tRows)
        tRow->setData(mNextId++, eRole_Id);
    return tRows;
}

QStandardItem* cxToolTab::mxRowOfId(quint32 pxId) const
{
    return cxRowFinder::mxFind(mWidgets.mTree, eRole_Id, pxId);
}

void cxToolTab::mxEditDetailHead(QStandardItem* pxFirstCell,
                                 const std::function<void(QString&)>& pxEdit)
{
    // Taking the text out of the item first leaves its buffer unshared, so the edit does not
    // copy it, and setting it back finds no old value to compare with. No view shows this role,
    // and the caller feeds the pane itself: telling the views of every line would only make the
    // tree fit its columns to their contents again.
    const QSignalBlocker tQuiet(pxFirstCell->model());
    // Until the text is set back the role is empty and the model is silent, so pxEdit must work on
    // its argument alone.
    QString tText = pxFirstCell->data(eRole_DetailHead).toString();
    pxFirstCell->setData(QVariant(), eRole_DetailHead);
    pxEdit(tText);
    pxFirstCell->setData(tText, eRole_DetailHead);
}

void cxToolTab::mxAppendToDetailHead(QStandardItem* pxFirstCell, const QString& pxFragment,
                                     int pxBeforeLast)
{
    mxEditDetailHead(pxFirstCell, [&](QString& pxText) {
        // For a head of 100 characters and a pxBeforeLast of 6 the fragment goes in at 94, keeping
        // the last 6 at the end; pxBeforeLast must not exceed the head's length.
        pxText.insert(pxText.size() - pxBeforeLast, pxFragment);
    });
}

void cxToolTab::mxSqueezeDetailHead(QStandardItem* pxFirstCell)
{
    mxEditDetailHead(pxFirstCell, [](QString& pxText) { pxText.squeeze(); });
}

void cxToolTab::mxShowRowResult(QStandardItem* pxFirstCell)
{
    QTreeView* tTree = mWidgets.mTree;
    const QModelIndex tIndex = pxFirstCell->index();
    if (!tTree->selectionModel()->hasSelection()) {
        tTree->setCurrentIndex(tIndex); // shown through mxSelectionChanged
        return;
    }
    // Rows are compared, not indexes, so a current cell in another column still counts.
    if (tTree->currentIndex().row() == tIndex.row() && mWidgets.mPane)
        mxShowPage(tIndex);
}

// Both parts go in as HTML, so callers must escape plain text themselves.
QString cxToolTab::mxDetailHead(const QString& pxTitle, const QString& pxText)
{
    return QStringLiteral("<img src=:r/img/info_12.png>&nbsp; <B>") + pxTitle +
           QStringLiteral("</B><p>") + pxText;
}

void cxToolTab::mxSelectionChanged(QModelIndex pxQModelIndex)
{
    if (!pxQModelIndex.isValid() || !mWidgets.mPane)
        return;
    if (pxQModelIndex.column() != 0) {
        // The page's roles sit on the first cell. A click in column 2 moves the current index to
        // column 0, and the page is shown by the call that this change brings.
        mWidgets.mTree->setCurrentIndex(pxQModelIndex.sibling(pxQModelIndex.row(), 0));
        return;
    }
    mxShowPage(pxQModelIndex);
    // These panes grow line by line while the run goes on; keep the newest lines in view.
    if (mFlags & eFlag_PaneFollowsEnd)
        mWidgets.mPane->moveCursor(QTextCursor::End);
}

void cxToolTab::mxSelectionChanged(QModelIndex pxQModelIndex, QModelIndex pxQModelIndex_Previous)
{
    Q_UNUSED(pxQModelIndex_Previous)
    mxSelectionChanged(pxQModelIndex);
}

void cxToolTab::mxSetHeader(const QStringList& pxLabels, const QList<int>& pxWidths)
{
    QTreeView* tTree = mWidgets.mTree;
    // Labels go first: they create the columns, and their text decides the size hint used below.
    qobject_cast<QStandardItemModel*>(tTree->model())->setHorizontalHeaderLabels(pxLabels);
    tTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Columns that fit their contents measure the visible rows only: measuring every row on
    // every change costs a thousand-host run far more than the runs themselves.
    tTree->header()->setResizeContentsPrecision(0);
    QHeaderView* tHeader = tTree->header();
    for (int tColumn = 0; tColumn < pxWidths.size(); ++tColumn)
        if (pxWidths.at(tColumn) > 0)
            tHeader->resizeSection(tColumn, qMax(pxWidths.at(tColumn), tHeader->sectionSizeHint(tColumn)));
}
