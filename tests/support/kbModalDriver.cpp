/*
 * Answers dialogs from a repeating timer, which keeps firing inside the nested event loop that the
 * test's action starts. The caller deletes the timer once that loop has returned.
 */
#include "kbModalDriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <memory>


QWidget* kbModalDriver::mxTopWidget()
{
    // An open pop-up takes the input even above a modal dialog, so it goes first.
    if (QWidget* tPopup = QApplication::activePopupWidget())
        return tPopup;
    return QApplication::activeModalWidget();
}

QObject* kbModalDriver::mxPoll(const std::function<bool()>& pxTry)
{
    auto* tTimer = new QTimer;
    auto tTicks = std::make_shared<int>(0);
    tTimer->setInterval(10);
    QObject::connect(tTimer, &QTimer::timeout, [tTimer, tTicks, pxTry]() {
        // A successful try stops the timer uncounted; otherwise the 501st failed tick does, 501 x
        // 10 ms.
        if (pxTry() || ++*tTicks > 500)
            tTimer->stop();
    });
    tTimer->start();
    return tTimer;
}

void kbModalDriver::mxChooseFile(QFileDialog* pxDialog, const QString& pxPath)
{
    auto* tField = pxDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (tField == nullptr) {
        pxDialog->reject();
        QFAIL("the file dialog has no file-name field (a native dialog?)");
    }
    tField->setText(pxPath);
    static_cast<QDialog*>(pxDialog)->accept(); // QFileDialog makes it protected
    if (pxDialog->isVisible()) {
        pxDialog->reject();
        QFAIL(qPrintable(QStringLiteral("the file dialog refused %1").arg(pxPath)));
    }
}
