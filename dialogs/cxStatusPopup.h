#pragma once
#include <QDockWidget>
#include <QList>
#include <QMenu>

class QAction;
class QBoxLayout;
class QFrame;
class QLabel;
class QMainWindow;
class QProgressBar;

// A notification strip docked at the top of the main window: icon and bold message in the
// title bar, a menu on any click, an optional progress bar and closing timer. Pop-ups stack:
// only the newest is visible, and closing it shows the one beneath again.
class cxStatusPopup : public QDockWidget
{
    Q_OBJECT
public:
    enum eKind { Success = 0, Failure = 1, Information = 2, Warning = 3, Question = 4, Waiting = 5 };

    cxStatusPopup(QWidget* pxMainWindow, const QString& pxText, int pxKind, int pxCloseTimeMs,
                  QAction* pxFirstAction, QAction* pxSecondAction, bool pxWithProgress,
                  bool pxAutoDelete, Qt::WindowFlags pxFlags = Qt::WindowFlags());
    ~cxStatusPopup() override;

    void mxSetKind(int pxKind);
    void mxSetText(const QString& pxText);
    void mxAddProgressBar();
    QProgressBar* mxProgressBar() const;
    // Shown on the progress bar, once added: pxTotal -1 (not known) shows a busy bar.
    void mxSetProgress(qint64 pxDone, qint64 pxTotal);
    // A line below the title for what does not fit into it (a reason, a path): plain text,
    // wrapped. While it is set it takes the place of the progress bar; empty removes it.
    void mxSetDetail(const QString& pxText);
    QString mxDetail() const;
    void mxSetAutoDelete(bool pxAutoDelete);
    void mxStartCloseTimer(int pxMilliseconds);

    static QString mxIconPath(int pxKind); // empty for kinds without an icon
    static const QList<cxStatusPopup*>& mxStack(); // live pop-ups, oldest first

public Q_SLOTS:
    void mxOn_customContextMenuRequested(const QPoint& pxPos);

protected:
    void mousePressEvent(QMouseEvent* pxEvent) override;
    void timerEvent(QTimerEvent* pxEvent) override;
    void closeEvent(QCloseEvent* pxEvent) override;

private:
    void mxAddFrame(); // the content below the title, once

    QMainWindow* mMainWindow;
    int mTimerId = -1;                      // closing timer, -1 when none
    QMenu mMenu;                            // owner's actions, then "Close"
    bool mAutoDelete;                       // closing or the timer deletes the pop-up
    QAction* mCloseAction;
    QProgressBar* mProgressBar = nullptr;
    QBoxLayout* mProgressLayout = nullptr;
    QFrame* mProgressFrame = nullptr;
    QLabel* mDetail = nullptr;              // below the title, null until set
    QString mBaseColour;                    // "#rrggbb" of the tool-tip palette's window colour
    QString mHoverColour;                   // the base colour, slightly lighter
};
