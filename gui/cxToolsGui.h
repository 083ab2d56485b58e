#pragma once
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class cxAsLookup;
class cxIcmpResultReceiver;
class cxIcmpResultRouter;
class cxIcmpToolEngine;
class cxListFields;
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
class cxToolsGui : public QObject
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
    // Makes a tab's widgets, once: its page's form, its wiring and its remembered values.
    void mxMakeTab(cxToolTab* pxTab);
    // Makes the widgets of every tab not yet shown (before all of them are read or cleared).
    void mxMakeEveryTab();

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

    // Where the tools engine reports, by queued calls: on to the Ping and Traceroute tabs.
    cxIcmpResultReceiver* mxResultReceiver() const;
    cxListFields* mxListFields() const { return mListFields; }

    // Makes the host completions offer pxHosts in every host field, each spelling once; the
    // cost is that of the new hosts, however long the history has grown.
    void mxAddToHistory(const QStringList& pxHosts);
    // cxFunctionsGui::mxSaveFileDialog, its parent the main window unless pxParent is given.
    QString mxSaveFileDialog(const QString& pxCaption, const QString& pxProposedName,
                             const QString& pxFilter, QString* pxSelectedFilter = nullptr,
                             QWidget* pxParent = nullptr);

public Q_SLOTS:
    void mxOnListViewMenu(QPoint pxQPoint);
    void mxOnTextEditMenu(QPoint pxQPoint);
    void mxOpenKeelwatchWebsite();
    void mxOnClearFormHistory(); // asks, then mxClearFormHistory()
    void mxOnSaveReportBtnMenu(QAction* pxQAction);
    void mxSaveReport(bool pxFullOrCompact); // true = Full, false = Compact


private:
    void mxClearFormHistory();
    // The one registration of every tool, in menu order.
    void mxRegisterTabs(std::function<cxIcmpToolEngine*()> pxToolsEngine);
    void mxWireTab(QSettings& pxHistory, cxToolTab* pxTab);
    cxToolTab* mxTabOfPage(const QWidget* pxPage) const;
    cxToolTab* mxTabOfPane(const QTextEdit* pxPane) const;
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
    cxIcmpResultRouter* mResultRouter = nullptr;
    cxListFields* mListFields = nullptr;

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
