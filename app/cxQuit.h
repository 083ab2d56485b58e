#pragma once
#include <QObject>

class cxThread_Checks_PingSends;

// The orderly quit: every quit request arrives here as a queued call of mxDoQuit(); the sequence
// runs once, and the main window's deletion at its end leaves the event loop.
class cxQuit : public QObject
{
    Q_OBJECT
public:
    bool mxIsQuitting() const { return mQuitting; }
    void mxRearm(); // lets a host that runs the program again in-process (the tests) quit again

    // Ends the process once the event loop is left: the form history is on disk by then, and
    // name lookups still blocked in the resolver (ours, abandoned with their pools, and the
    // toolkit's DNS record lookups, which its library would wait for one by one) end with it.
    [[noreturn]] static void mxEndProcess(int pxExitCode);

public Q_SLOTS:
    void mxDoQuit();

private:
    static void mxStopEngine(cxThread_Checks_PingSends* pxThread);
    static void mxReportInstallerFailure(); // says so and keeps the package for the user

    bool mQuitting = false;
};
