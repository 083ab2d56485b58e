#pragma once
#include <QCoreApplication>

class cxThread_Checks_PingSends;

// What an orderly quit does, in order: closes the open dialogs, hides the window, stops both
// engines and every worker thread, starts a downloaded installer, and deletes the window.
class cxQuitSteps
{
    Q_DECLARE_TR_FUNCTIONS(cxQuitSteps)
public:
    static void mxRun();

private:
    static void mxStopEngine(cxThread_Checks_PingSends* pxThread);
    static void mxReportInstallerFailure(); // says so and keeps the package for the user
};
