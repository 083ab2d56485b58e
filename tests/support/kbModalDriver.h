#pragma once
#include <QWidget>

#include <functional>

// Answers the next modal dialog or pop-up menu that a test's action opens. The action runs a
// nested event loop (exec()); the handler gets the widget once it is shown and must close it.
// Polling is bounded: after about five seconds without a matching widget it gives up and the
// test fails on the missing result instead of hanging.
class kbModalDriver
{
public:
    // Calls pxHandler with the first visible modal widget (or active pop-up) that is of
    // type T, then returns. pxAction must open it.
    template <typename T>
    static bool mxAnswer(const std::function<void()>& pxAction,
                         const std::function<void(T*)>& pxHandler)
    {
        bool tAnswered = false;
        QObject* tPoller = mxPoll([&]() {
            T* tWidget = qobject_cast<T*>(mxTopWidget());
            if (tWidget == nullptr || !tWidget->isVisible())
                return false;
            pxHandler(tWidget);
            tAnswered = true;
            return true;
        });
        pxAction();
        delete tPoller; // the handler refers to this stack frame
        return tAnswered;
    }

private:
    static QWidget* mxTopWidget();
    static QObject* mxPoll(const std::function<bool()>& pxTry);
};
