#include "dialogs/cxStatusPopup.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolTip>

#include <limits>

namespace {
QList<cxStatusPopup*>& popupStack()
{
    static QList<cxStatusPopup*> stack;
    return stack;
}
}

cxStatusPopup::cxStatusPopup(QWidget* pxMainWindow, const QString& pxText, int pxKind,
                             int pxCloseTimeMs, QAction* pxFirstAction, QAction* pxSecondAction,
                             bool pxWithProgress, bool pxAutoDelete, Qt::WindowFlags pxFlags)
    : QDockWidget(pxMainWindow, pxFlags),
      mMainWindow(qobject_cast<QMainWindow*>(pxMainWindow)),
      mAutoDelete(pxAutoDelete),
      mCloseAction(new QAction(tr("Close"), this))
{
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::TopDockWidgetArea);
    setWindowFlags(Qt::WindowCloseButtonHint);

    if (pxFirstAction)
        mMenu.addAction(pxFirstAction);
    if (pxSecondAction)
        mMenu.addAction(pxSecondAction);
    mMenu.addAction(mCloseAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &cxStatusPopup::mxOn_customContextMenuRequested);
    connect(mCloseAction, &QAction::triggered, this, &QWidget::close);
    connect(&mMenu, &QMenu::aboutToHide, this, QOverload<>::of(&QWidget::repaint));

    mxSetKind(pxKind);
    if (pxWithProgress)
        mxAddProgressBar();
    mxSetText(pxText);

    if (pxCloseTimeMs >= 1)
        mTimerId = startTimer(pxCloseTimeMs, Qt::CoarseTimer);

    if (!popupStack().isEmpty())
        popupStack().last()->hide();
    popupStack().append(this);

    if (mMainWindow)
        mMainWindow->addDockWidget(Qt::TopDockWidgetArea, this, Qt::Horizontal);
    show(); // replacing the window flags hid it
}

cxStatusPopup::~cxStatusPopup()
{
    if (mTimerId != -1)
        killTimer(mTimerId);
    popupStack().removeOne(this);
}

QString cxStatusPopup::mxIconPath(int pxKind)
{
    switch (pxKind) {
    case Success: return QStringLiteral(":/r/img/ok_12.png");
    case Failure: return QStringLiteral(":/r/img/x_12.png");
    case Information: return QStringLiteral(":/r/img/info_12.png");
    case Warning: return QStringLiteral(":/r/img/excl_12.png");
    case Question: return QStringLiteral(":/r/img/q_12.png");
    case Waiting: return QStringLiteral(":/r/img/hourglass_12.png");
    default: return QString();
    }
}

const QList<cxStatusPopup*>& cxStatusPopup::mxStack()
{
    return popupStack();
}

void cxStatusPopup::mxSetKind(int pxKind)
{
    const QColor base = QToolTip::palette().color(QPalette::Window);
    mBaseColour = base.name();
    mHoverColour = base.lighter(105).name();
    setStyleSheet(
        QStringLiteral(" QDockWidget { border-bottom: 1px solid black; }  QDockWidget::title {  "
                       "text-align: left;  font: bold 14px; background-color:")
        + mBaseColour
        + QStringLiteral(";  background-repeat:no-repeat; background-image: url(\"")
        + mxIconPath(pxKind)
        + QStringLiteral("\"); background-origin: content; padding: 10px 0px 10px 15px;   }  "
                         "QDockWidget::title:hover {background-color:")
        + mHoverColour
        + QStringLiteral(";} QDockWidget::close-button, QDockWidget::float-button {border: 1px "
                         "solid transparent; background:transparent; padding-right: 4px;} "
                         "QDockWidget::close-button:hover, QDockWidget::float-button:hover { "
                         "background:")
        + mBaseColour
        + QStringLiteral(";} QDockWidget::close-button:pressed, QDockWidget::float-button:pressed "
                         "{padding: 1px 3px -1px 1px; }"));
}

void cxStatusPopup::mxSetText(const QString& pxText)
{
    // The blanks keep the 12-pixel icon, drawn as the title's background, clear of the text.
    const int letterWidth = qMax(1, fontMetrics().horizontalAdvance(QLatin1Char('X')));
    setWindowTitle(QString(12 / letterWidth + 5, QLatin1Char(' ')) + pxText);
}

void cxStatusPopup::mxAddProgressBar()
{
    if (mProgressBar)
        return;
    mAutoDelete = false;
    mxAddFrame();
    mProgressBar = new QProgressBar(mProgressFrame);
    mProgressBar->setMaximumHeight(13);
    mProgressBar->setVisible(!mDetail || mDetail->isHidden());
    mProgressLayout->addWidget(mProgressBar);
    mProgressLayout->addStretch();
    mProgressLayout->addStretch();
    mProgressLayout->addStretch();
}

void cxStatusPopup::mxSetDetail(const QString& pxText)
{
    if (!mDetail) {
        mxAddFrame();
        // Without interaction flags the label leaves clicks to the pop-up, whose menu they open.
        mDetail = new QLabel(mProgressFrame);
        mDetail->setTextFormat(Qt::PlainText);
        mDetail->setWordWrap(true);
        mProgressLayout->insertWidget(0, mDetail, 1);
    }
    mDetail->setText(pxText);
    mDetail->setVisible(!pxText.isEmpty());
    if (mProgressBar)
        mProgressBar->setVisible(pxText.isEmpty());
}

QString cxStatusPopup::mxDetail() const
{
    return mDetail ? mDetail->text() : QString();
}

void cxStatusPopup::mxAddFrame()
{
    if (mProgressFrame)
        return;
    mProgressFrame = new QFrame(this);
    mProgressLayout = new QBoxLayout(QBoxLayout::LeftToRight, mProgressFrame);
    mProgressLayout->setContentsMargins(15, 1, 15, 7);
    mProgressFrame->setStyleSheet(
        QStringLiteral("QFrame { border-bottom: 0px solid gray; border-radius: 0px; "
                       "background-color:")
        + mBaseColour
        + QStringLiteral(";   } QDockWidget::title:hover,QFrame:hover {background-color:")
        + mHoverColour + QStringLiteral(";}  "));
    setWidget(mProgressFrame);
}

QProgressBar* cxStatusPopup::mxProgressBar() const
{
    return mProgressBar;
}

void cxStatusPopup::mxSetProgress(qint64 pxDone, qint64 pxTotal)
{
    if (!mProgressBar)
        return;
    if (pxTotal < 0) {
        mProgressBar->setRange(0, 0);
        return;
    }
    // Past 2 GiB the bar counts in KiB.
    const int shift = pxTotal > std::numeric_limits<int>::max() ? 10 : 0;
    mProgressBar->setRange(0, int(pxTotal >> shift));
    mProgressBar->setValue(int(pxDone >> shift));
}

void cxStatusPopup::mxSetAutoDelete(bool pxAutoDelete)
{
    mAutoDelete = pxAutoDelete;
}

void cxStatusPopup::mxStartCloseTimer(int pxMilliseconds)
{
    if (mTimerId != -1)
        killTimer(mTimerId);
    mTimerId = startTimer(pxMilliseconds, Qt::CoarseTimer);
}

void cxStatusPopup::mxOn_customContextMenuRequested(const QPoint&)
{
    mMenu.popup(QCursor::pos());
}

void cxStatusPopup::mousePressEvent(QMouseEvent* pxEvent)
{
    emit customContextMenuRequested(pxEvent->pos());
}

void cxStatusPopup::timerEvent(QTimerEvent* pxEvent)
{
    if (pxEvent->timerId() != mTimerId)
        return QDockWidget::timerEvent(pxEvent);
    if (mAutoDelete)
        deleteLater();
}

void cxStatusPopup::closeEvent(QCloseEvent* pxEvent)
{
    const QList<cxStatusPopup*>& stack = popupStack();
    for (int i = stack.size() - 2; i >= 0; --i) {
        if (stack.at(i) != this && stack.at(i)->isHidden()) {
            stack.at(i)->show();
            break;
        }
    }
    if (mAutoDelete)
        deleteLater();
    QDockWidget::closeEvent(pxEvent);
}
