#pragma once
#include <QString>

class cxQMainWindow;
class cxToolsGui;
class cxLists;
class cxHostLookupPool;
class cxThreadFunctionsPool;
class cxThread_Checks_PingSends;
class cxThread_Checks_PingSends_Tools;
class cxThreadsContainer;
class cxQuit;
class cxBlockingModalDialogsContainer;
class QNetworkAccessManager;

// Process-wide instances, created once during start-up and used on the GUI thread.
extern cxQMainWindow* gMainWindow;
extern cxToolsGui* gToolsGui;
extern cxLists* gLists;
extern QNetworkAccessManager* gNetworkAccessManager;
extern cxHostLookupPool* gHostLookupPool;
extern cxThreadFunctionsPool* gThreadFunctionsPool;
extern cxThread_Checks_PingSends* gThreadPingSends;             // "Send Ping", monitoring engine
extern cxThread_Checks_PingSends_Tools* gThreadPingSendsTools;  // "Send Ping Tools", tools engine
extern cxThreadsContainer gThreadsContainer;
extern cxQuit gQuit;
extern cxBlockingModalDialogsContainer gBlockingModalDialogsContainer;

extern qint64 gProcessId;
extern QString gDataDirectory;
extern QString gUpdatePackagePath;
extern QString gMakerName;
extern QString gProductName;
