#include "kbModalDriver.h"

#include <QApplication>
#include <QTimer>

#include <memory>


QWidget* kbModalDriver::mxTopWidget()
{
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
        if (pxTry() || ++*tTicks > 500)
            tTimer->stop();
    });
    tTimer->start();
    return tTimer;
}
