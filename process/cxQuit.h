#pragma once
#include <QObject>

#include <functional>

// The orderly quit: every quit request arrives here as a queued call of mxDoQuit(); the steps
// that start-up hands it run once, and the main window's deletion at their end leaves the event
// loop.
class cxQuit : public QObject
{
    Q_OBJECT
public:
    void mxSetSteps(std::function<void()> pxSteps);
    bool mxIsQuitting() const { return mQuitting; }
    void mxRearm(); // lets a host that runs the program again in-process (the tests) quit again

    // Ends the process once the event loop is left: the form history is on disk by then, and
    // name lookups still blocked in the resolver (ours, abandoned with their pools, and the
    // toolkit's DNS record lookups, which its library would wait for one by one) end with it.
    [[noreturn]] static void mxEndProcess(int pxExitCode);

public Q_SLOTS:
    void mxDoQuit();

private:
    std::function<void()> mSteps;
    bool mQuitting = false;
};
