#include "app/kbGlobals.h"

#include "app/cxBlockingModalDialogsContainer.h"
#include "app/cxQuit.h"
#include "app/cxThreadsContainer.h"

cxQMainWindow* gMainWindow = nullptr;
cxToolsGui* gToolsGui = nullptr;
cxLists* gLists = nullptr;
QNetworkAccessManager* gNetworkAccessManager = nullptr;
cxHostLookupPool* gHostLookupPool = nullptr;
cxThreadFunctionsPool* gThreadFunctionsPool = nullptr;
cxThread_Checks_PingSends* gThreadPingSends = nullptr;
cxThread_Checks_PingSends_Tools* gThreadPingSendsTools = nullptr;
cxThreadsContainer gThreadsContainer;
cxQuit gQuit;
cxBlockingModalDialogsContainer gBlockingModalDialogsContainer;

qint64 gProcessId = 0;
QString gDataDirectory;
QString gUpdatePackagePath;
QString gMakerName;
QString gProductName;
