#pragma once

// Brings the whole program up inside a test's QApplication and takes it down again in order.
//
//   #include "kbTestApp.h"
//   void initTestCase() { QVERIFY(kbTestApp::mxStart()); }   // window shown, both engines ready
//   void someTest()     { auto* e = gApp.mMainWindow->findChild<QLineEdit*>("uxTools_Ping_QLineEdit"); ... }
//   void cleanupTestCase() { QVERIFY(kbTestApp::mxQuit()); } // full quit sequence through the context's cxQuit
//
//   Ui::cxQMainWindow* ui = nullptr;
//   void initTestCase() { ui = kbTestApp::mxStartInLab(); }   // or skipped outside the lab
//
// mxStart() runs the real start-up (process objects, both ICMP worker threads one after the
// other) and returns once the main window is visible. mxQuit() requests the quit through the context's cxQuit,
// runs the event loop until the main window is destroyed and clears the process-wide pointers,
// so that the program can be started again in the same test. If a test has already quit the
// program another way (a closed window, a direct gApp.mQuit->mxDoQuit()), mxQuit() only finishes the
// job. Both wait at most a minute. mxQuit() fails (false, with a warning naming the cause) when
// the quit does not end the event loop by itself: a modal dialog left open holds it up, and is
// closed only by that minute's guard. The data directory is the test's own (XDG_DATA_HOME).
#include <functional>

namespace Ui {
class cxQMainWindow;
}

class kbTestApp
{
public:
    // pxRightAfterStartUp, if given, runs once start-up has returned and before any event has
    // been processed (the first worker thread started, nothing shown yet).
    // The window makes a tab's widgets when it is first shown; with pxMakeEveryTab (as most tests
    // reach every tab's widgets) they are all made before mxStart returns.
    static bool mxStart(const std::function<void()>& pxRightAfterStartUp = {},
                        bool pxMakeEveryTab = true);
    // For initTestCase: where pxCanRun, starts the program and returns its window's form;
    // otherwise skips the test case with pxWhyNot (fails it under CI=true). Null when skipped, and when the start
    // failed (then the test case has failed).
    static Ui::cxQMainWindow* mxStartOrSkip(bool pxCanRun, const char* pxWhyNot);
    // The same for the tests that run only inside the lab (through lab/lab.sh exec).
    static Ui::cxQMainWindow* mxStartInLab();
    static bool mxQuit();
    // Returns once the tools engine has handled everything queued to it so far and what it
    // reported meanwhile has reached its receivers on this thread.
    static void mxDrainToolsEngine();
};
