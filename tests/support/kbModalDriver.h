#pragma once
#include <QWidget>

class QFileDialog;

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

    // Types pxPath into the non-native file dialog's own file-name field and accepts, as a user
    // would. QFileDialog::selectFile() leaves that field alone while it has the focus, and
    // whether it has depends on window activation. A dialog that stays open (it refused the
    // name) is rejected so that the test fails instead of hanging.
    static void mxChooseFile(QFileDialog* pxDialog, const QString& pxPath);

private:
    static QWidget* mxTopWidget();
    static QObject* mxPoll(const std::function<bool()>& pxTry);
};
