#include "gui/cxToolsGui.h"

#include "dialogs/cxFunctionsGui.h"
#include "dialogs/cxTextFile.h"
#include "gui/cxQMainWindow.h"
#include "gui/cxQMainWindowForm.h"
#include "gui/cxReport.h"
#include "gui/cxToolTab.h"
#include "kbBuildSettings.h"
#include "process/sxAppContext.h"

#include <QDateTime>
#include <QMenu>
#include <QTreeView>

void cxToolsGui::mxOnSaveReportBtnMenu(QAction* pxQAction)
{
    if (sender() == nullptr)
        return;
    if (pxQAction == mFullReportAction)
        mxSaveReport(true);
    else if (pxQAction == mCompactReportAction)
        mxSaveReport(false);
}

QString cxToolsGui::mxReportText(const cxToolTab* pxTab, bool pxFullOrCompact,
                                 const QString& pxFilter) const
{
    const cxToolTab::sxReportSource tSource = pxTab->mxReportSource(pxFullOrCompact);
    const QTreeView* tTree = pxTab->mxWidgets().mTree;
    const QAbstractItemModel* tModel = tTree->model();
    // The reports hold what the tree shows.
    const auto tShown = [tTree](int pxRow) { return !tTree->isRowHidden(pxRow, QModelIndex()); };
    sxReportTable tTable = cxReport::mxTableFromModel(tModel, tSource.mDetails, tSource.mLeftOutColumn,
                                                      tSource.mColours, tShown);
    if (pxFilter.contains(QLatin1String("html"))) {
        if (tSource.mRowPicture)
            for (int tRow = 0, tDetail = 0; tRow < tModel->rowCount(); ++tRow)
                if (tShown(tRow))
                    tTable.mDetails[tDetail++] += tSource.mRowPicture(tModel->index(tRow, 0));
        const QString tHead = cxReport::mxDateLine(QDateTime::currentDateTime()) + tSource.mHead;
        return cxReport::mxHtmlPage(tSource.mTitle.toHtmlEscaped(), cxReport::mxHtmlRows(tTable),
                                    tHead, gApp.mProductName.toHtmlEscaped(),
                                    QString::fromUtf8(kbBuildSettings::ProductUrl));
    }
    if (pxFilter.contains(QLatin1String("csv"))) {
        const QChar tSeparator = pxFilter.contains(QLatin1String("tab")) ? QLatin1Char('\t')
                                                                         : QLatin1Char(',');
        return cxReport::mxCsv(tTable, tSeparator);
    }
    return QString();
}

void cxToolsGui::mxSaveReport(bool pxFullOrCompact)
{
    const cxToolTab* tTab = mxTabOfPage(ui->uxTools_TabWidget->currentWidget());
    if (tTab == nullptr)
        return;
    if (tTab->mxIsRunning() &&
        !cxFunctionsGui::mxConfirm(
            mMainWindow, tr("The tool is still in progress... \n\nYou should save the results when "
                            "they are fully complete. Are you sure you want to continue?")))
        return;

    QString tFilter;
    const QString tFileName = mxSaveFileDialog(
        tr("Save Report"),
        cxReport::mxProposedFileName(tTab->mxReportSource(pxFullOrCompact).mTitle,
                                     QDateTime::currentDateTime()),
        tr("HTML file (*.html);;CSV tab delimited (*.csv);;CSV comma delimited (*.csv)"), &tFilter);
    if (tFileName.isEmpty())
        return;
    cxTextFile::mxWriteOrReport(mMainWindow, tFileName,
                                mxReportText(tTab, pxFullOrCompact, tFilter));
}
