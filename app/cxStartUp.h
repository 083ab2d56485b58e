#pragma once

// Builds the running program inside an existing QApplication: process identity, value types,
// the process-wide objects and the two ICMP worker threads, started one after the other. The
// main window shows once both report ready. The caller then runs the event loop.
class cxStartUp
{
public:
    // Before the QApplication exists: draw at the screen's scale (2x screens get twice the
    // pixels, not a quarter-size window) and let icons and images take their @2x files.
    static void mxSetHighDpiAttributes();
    // Before the QApplication exists: the window draws with the raster engine alone, so the xcb
    // platform is kept from loading its GL integration, which maps the whole OpenGL stack (with
    // a software rasteriser some 50 MB), unless the user chose one in QT_XCB_GL_INTEGRATION.
    static void mxLeaveOpenGlUnloaded();
    static void mxRun();

private:
    // The platform has read the choice by now; programs started later get the user's environment.
    static void mxRestoreEnvironment();
    static void mxRegisterMetaTypes();
    static void mxSetIdentity();
    static void mxCreateDataDirectory();
    static void mxCreateProcessObjects();
    static void mxCreateWorkerThreads();
};
