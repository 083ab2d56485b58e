/*
 * Polls by timer, so a box that runs its own nested event loop is still found, read and then
 * accepted.
 */
#include "kbMessageBoxCatcher.h"

#include <QApplication>
#include <QMessageBox>

kbMessageBoxCatcher::kbMessageBoxCatcher()
{
    connect(&mPoll, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        mShown = box->windowTitle() + "|" + box->text();
        mPlainText = box->textFormat() == Qt::PlainText;
        box->accept();
    });
    mPoll.start(50);
}
