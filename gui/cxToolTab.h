#pragma once
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class cxToolJob;
class cxToolsGui;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;
class QStandardItem;
class QTextEdit;
class QTreeView;
class QWidget;
namespace Ui {
class cxQMainWindow;
}
struct sxDnsServerChoice;

// One tool tab: its widgets, its run, its rows and what its reports are made of. A tool is a
// subclass that wires its own widgets, starts and cancels its queries and fills its rows; the
// controller (cxToolsGui) registers it once and gives it what all tabs share.
class cxToolTab : public QObject
{
    Q_OBJECT
public:
    // Roles on the first cell of a host row.
    enum eRole {
        eRole_DetailHead = Qt::UserRole,     // HTML shown first in the text pane
        eRole_Host = Qt::UserRole + 1,       // the host exactly as taken from the host list
        eRole_Id = Qt::UserRole + 2,         // the row's id: ping id / tool id / hop index
        eRole_DetailTail = Qt::UserRole + 3, // HTML shown after the head
        eRole_ToolFirst = Qt::UserRole + 4   // first of the tool-specific roles
    };
    enum eFlag {
        eFlag_SingleHost = 1,     // one host as typed, its own Submit captions (Traceroute)
        eFlag_PaneFollowsEnd = 2  // the pane grows while the run goes on; its end stays in view
    };
    struct sxWidgets {
        QWidget* mPage;
        QTreeView* mTree;
        QTextEdit* mPane;          // nullptr for Traceroute, which has no text pane
        QLineEdit* mHost;
        QPushButton* mSubmit;
        QPushButton* mSave;        // opens the Save As Report menu
        QPushButton* mListEdit;    // the host field's list editor; may be nullptr
        QWidget* mRunOption;       // locked with the host field while running; may be nullptr
    };
    // What a report of the tab is made of.
    struct sxReportSource {
        QString mTitle;
        QString mHead;          // HTML after the date line
        bool mDetails = false;  // with the details column
        int mLeftOutColumn = -1;
        bool mColours = false;  // cells get colour swatches
        // A picture after the details of the row of that first cell, in HTML reports only.
        std::function<QString(const QModelIndex&)> mRowPicture;
    };

    // pxWidgets: the tab's widgets in the window's form; before its page is made, the page alone
    // (the rest null). pxHistoryKey: the host field's key in the form history; pxRunText: the
    // tab's entry in the "Run in Tool" menus, untranslated (QT_TRANSLATE_NOOP("cxToolsGui", ...)).
    cxToolTab(cxToolsGui* pxShared, std::function<sxWidgets()> pxWidgets, const char* pxHistoryKey,
              const char* pxRunText, int pxFlags);
    ~cxToolTab() override;

    // The page's widgets; all but mPage are null until the page is made (mxIsMade).
    const sxWidgets& mxWidgets() const { return mWidgets; }
    bool mxIsMade() const { return mWidgets.mTree != nullptr; }
    // Takes the widgets of the page, once the window has made it.
    void mxTakeWidgets() { mWidgets = mWidgetsOfForm(); }
    const char* mxHistoryKey() const { return mHistoryKey; }
    const char* mxRunText() const { return mRunText; }
    int mxFlags() const { return mFlags; }
    cxToolJob* mxJob() const { return mJob; }
    bool mxIsRunning() const;

    // The tab's own headers, columns, fields and connections, once, with the stored history.
    virtual void mxWire(QSettings& pxHistory);
    // What Submit does: starts a run, or cancels the running one.
    virtual void mxSubmit() = 0;
    // The tab's report; pxFullOrCompact: Full Report or Compact Report.
    virtual sxReportSource mxReportSource(bool pxFullOrCompact) const = 0;
    // The tab's values of the form history besides its host field, in stored order; a key
    // "GROUP/KEY" is kept in a group of its own.
    virtual void mxStoreHistory(QList<QPair<QString, QString>>& pxValues) const;
    // Puts the page of a row into the pane: the row's head and tail HTML.
    virtual void mxShowPage(const QModelIndex& pxRow);
    // Entries of the tab's own in the context menu of its pane.
    virtual void mxAddPaneMenuEntries(QMenu* pxMenu);
    // The page that Save Page Text writes, as HTML; empty: the page the pane shows.
    virtual QString mxPageToSave() const;

    // Shows the run state: Submit reads "Cancel" and the fields are locked while running.
    virtual void mxShowRunning(bool pxRunning);
    // Counts one finished query of the run (forced: the run ends) and clears pxRow's icon.
    void mxMarkFinal(bool pxForce, const QModelIndex& pxRow);

    // The field's hosts in typed order: whitespace removed, empty parts and repeats dropped.
    // An empty list shows the "enter a host" tooltip at the Submit button.
    QStringList mxReadHostList() const;
    // The same with blocks and ranges taken: the run's hosts, each block and range expanded;
    // pxTyped gets the list as typed, which the form history keeps. Empty, with the tooltip
    // telling why, when the field is empty or its list is refused (cxHostRanges).
    QStringList mxReadHostRanges(QStringList& pxTyped) const;
    // A resolver box (cxDnsServerText): "System resolver" first, and the text remembered under
    // pxKey shown.
    static void mxWireResolver(QComboBox* pxBox, QSettings& pxHistory, const char* pxKey);
    // The box's choice, for a run that asks one resolver directly over plain DNS: the system
    // resolver or an address with an optional port. False, with the reason at the Submit
    // button, for any other text (all of a zone's servers, TLS, HTTPS).
    bool mxReadResolver(const QComboBox* pxBox, sxDnsServerChoice* pxChoice) const;
    // Empties the pane and the tree, then appends one row per host of pxColumns cells: the
    // host with the in-progress icon (and the host role when pxSetHostRole), the rest empty.
    // Returns the first cell of each row, in list order.
    static QList<QStandardItem*> mxBuildHostRows(QTreeView* pxTree, QTextEdit* pxPane,
                                                 const QStringList& pxHosts, int pxColumns,
                                                 bool pxSetHostRole = true);
    // The same on the tab's own tree and pane, each row with the next id of the tab.
    QList<QStandardItem*> mxBuildRows(const QStringList& pxHosts, int pxColumns,
                                      bool pxSetHostRole = true);
    // Sorts pxTree's rows by the column and in the order its header shows, once the user has
    // chosen one; rows made or moved since then join that order.
    static void mxSortAsShown(QTreeView* pxTree);
    // The first cell of the row with that id; nullptr once a newer run has replaced it.
    QStandardItem* mxRowOfId(quint32 pxId) const;
    // Appends to a row's detail head in place, before its last pxBeforeLast characters: a line
    // costs the same however long the head has grown.
    static void mxAppendToDetailHead(QStandardItem* pxFirstCell, const QString& pxFragment,
                                     int pxBeforeLast = 0);
    // Gives back the room the appends kept beyond a finished row's detail head: a string grown
    // in place holds up to twice its text, which thousands of rows would keep to the end.
    static void mxSqueezeDetailHead(QStandardItem* pxFirstCell);
    // After a result went into the row of pxFirstCell: refresh the pane if the row is current,
    // or make it current if nothing is selected.
    void mxShowRowResult(QStandardItem* pxFirstCell);
    // "<img info> <B>title</B><p>text": the head of every detail text.
    static QString mxDetailHead(const QString& pxTitle, const QString& pxText);

public Q_SLOTS:
    void mxSelectionChanged(QModelIndex pxQModelIndex, QModelIndex pxQModelIndex_Previous);
    void mxSelectionChanged(QModelIndex pxQModelIndex);

protected:
    // The tree's header labels, all sections interactive; pxWidths: the first columns' widths
    // in pixels, or wider where their header text needs it (larger fonts); 0 leaves one as is.
    void mxSetHeader(const QStringList& pxLabels, const QList<int>& pxWidths = {});
    void mxShowTooltip(const QString& pxText) const; // at the Submit button

    cxToolsGui* mShared;
    Ui::cxQMainWindow* ui;

private:
    std::function<sxWidgets()> mWidgetsOfForm;
    sxWidgets mWidgets;
    const char* mHistoryKey;
    const char* mRunText;
    int mFlags;
    cxToolJob* mJob;
    // Changes a row's detail head in place, unshared and unannounced (mxAppendToDetailHead).
    static void mxEditDetailHead(QStandardItem* pxFirstCell, const std::function<void(QString&)>& pxEdit);
    quint32 mNextId = 1; // the id of the tab's next row
};
