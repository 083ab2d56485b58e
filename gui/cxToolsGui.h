#pragma once
#include "icmp/cxIcmpResultReceiver.h"
#include "icmp/sxPingResult.h"
#include "icmp/sxTraceHop.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class cxAsLookup;
class cxIcmpToolEngine;
class cxQMainWindow;
class cxToolTab;
class QAction;
class QCompleter;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QSettings;
class QStringListModel;
class QTabBar;
class QTextEdit;
class QTreeView;
class QWidget;
namespace Ui {
class cxQMainWindow;
}

// The controller behind the tool tabs: it registers one cxToolTab per tool and keeps what they
// share (form history, keys of the window, context menus, list editor, reports). Lives on the
// GUI thread.
class cxToolsGui : public cxIcmpResultReceiver
{
    Q_OBJECT
public:
    // conf.dat: the form history and the settings kept beside it.
    QString mxFormHistoryPath() const;
    // pxToolsEngine finds the engine of the Ping and Traceroute tabs while its thread runs, else
    // null (and always null when not given).
    explicit cxToolsGui(cxQMainWindow* pxMainWindow,
                        std::function<cxIcmpToolEngine*()> pxToolsEngine = {});
    ~cxToolsGui() override;

    void mxWireWindow(); // models, headers, stored field values, connections
    void mxShutdown();   // saves the form history; runs once at quit

    bool eventFilter(QObject* pxObject, QEvent* pxEvent) override;

    cxQMainWindow* mxMainWindow() const { return mMainWindow; }
    Ui::cxQMainWindow* mxForm() const { return ui; }
    // Every tool tab, in the order of the "Run in Tool" menus.
    const QList<cxToolTab*>& mxTabs() const { return mTabs; }
    // Who owns an address, asked once per address for the program's life (Traceroute+, Ping);
    // its zones are conf.dat's, read when the window is wired.
    cxAsLookup* mxAsLookup() const { return mAsLookup; }
    // The registered tab of that class.
    template <typename T> T* mxTab() const
    {
        for (cxToolTab* tTab : mTabs)
            if (auto* tWanted = qobject_cast<T*>(tTab))
                return tWanted;
        return nullptr;
    }
    cxToolTab* mxTabOfHostField(const QLineEdit* pxHost) const;

    // Makes the host completions offer pxHosts in every host field, each spelling once; the
    // cost is that of the new hosts, however long the history has grown.
    void mxAddToHistory(const QStringList& pxHosts);
    // Lets pxField hold cxHostList::kMaxFieldChars and tells the user when an edit fills it.
    void mxWatchFieldLength(QLineEdit* pxField);
    // cxFunctionsGui::mxSaveFileDialog, its parent the main window unless pxParent is given.
    QString mxSaveFileDialog(const QString& pxCaption, const QString& pxProposedName,
                             const QString& pxFilter, QString* pxSelectedFilter = nullptr,
                             QWidget* pxParent = nullptr);

public Q_SLOTS:
    void mxOnListViewMenu(QPoint pxQPoint);
    void mxOnTextEditMenu(QPoint pxQPoint);
    void mxOpenKeelwatchWebsite();
    void mxOnClearFormHistory(); // asks, then mxClearFormHistory()
    void mxOnListEditBtn();
    void mxOnSaveReportBtnMenu(QAction* pxQAction);
    void mxSaveReport(bool pxFullOrCompact); // true = Full, false = Compact

    // The tools engine reports here by queued calls; each call goes on to the Ping or the
    // Traceroute tab (cxPingTab, cxTraceTab), which says what it does.
    void mxPingResultsBatch_ToGui(QVector<sxPingResult> pxResults) override;
    void mxTraceUpdateTraceId(ushort pxTraceId) override;
    void mxTraceResults_ToGui(ushort pxPingId, uchar pxHop, sxTraceHop pxResult) override;
    void mxTraceResults_ReverseDns(QString pxOriginalIp, QString pxReverseDnsHost) override;
    void mxTraceMarkFinalHop(uchar pxHop, uchar pxTraceFinalHopType) override;
    void mxTraceComplete(ushort pxPingId, uchar pxFinalRow) override;

private:
    void mxClearFormHistory();
    // The one registration of every tool, in menu order.
    void mxRegisterTabs(std::function<cxIcmpToolEngine*()> pxToolsEngine);
    void mxWireTab(QSettings& pxHistory, cxToolTab* pxTab);
    cxToolTab* mxTabOfPage(const QWidget* pxPage) const;
    cxToolTab* mxTabOfPane(const QTextEdit* pxPane) const;
    void mxShowFieldFull(QLineEdit* pxField);
    // Puts a list the program writes (list editor, Run in Tool) into pxField; a list longer than
    // the field holds ends with its last whole entry, and the user is told.
    void mxSetListText(QLineEdit* pxField, const QString& pxList);
    void mxRunInTool(QTreeView* pxSource, int pxTool, bool pxAllRows);
    void mxOpenMenuRowInBrowser();
    void mxSavePageText(QTextEdit* pxPane);
    // A key that no widget of the window used; true when it was one of the window's own.
    bool mxOnWindowKey(QKeyEvent* pxEvent);
    QString mxReportText(const cxToolTab* pxTab, bool pxFullOrCompact,
                         const QString& pxFilter) const;

    cxQMainWindow* mMainWindow;
    Ui::cxQMainWindow* ui;
    QList<cxToolTab*> mTabs; // every tool tab, children of this

    QTabBar* mTabBar = nullptr;
    QStringListModel* mHistoryModel = nullptr;
    QSet<QString> mHistoryHosts; // the hosts mHistoryModel holds, to find one without a walk
    QCompleter* mHistoryCompleter = nullptr;
    QMenu* mSaveReportMenu = nullptr;
    QAction* mFullReportAction = nullptr;
    QAction* mCompactReportAction = nullptr;
    QTreeView* mMenuTree = nullptr; // the tree whose context menu is open
    cxAsLookup* mAsLookup = nullptr;
    QList<QPair<QString, QString>> mAsLookupKeys; // conf.dat's group AsLookup as read at start
};
