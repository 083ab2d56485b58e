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

// The program's process-wide objects and facts, made once during start-up (cxStartUp) and used
// on the GUI thread; the parts below app/ are handed what they need of it.
struct sxAppContext
{
    cxQMainWindow* mMainWindow = nullptr;
    cxToolsGui* mToolsGui = nullptr;
    cxLists* mLists = nullptr;
    QNetworkAccessManager* mNetworkAccessManager = nullptr;
    cxHostLookupPool* mHostLookupPool = nullptr;
    cxThreadFunctionsPool* mThreadFunctionsPool = nullptr;
    cxThread_Checks_PingSends* mThreadPingSends = nullptr;            // "Send Ping", monitoring engine
    cxThread_Checks_PingSends_Tools* mThreadPingSendsTools = nullptr; // "Send Ping Tools", tools engine
    cxThreadsContainer* mThreads;  // every worker thread, in start order; never null
    cxQuit* mQuit;                 // the orderly quit; never null
    cxBlockingModalDialogsContainer* mDialogs; // the modal dialogs a quit closes; never null

    qint64 mProcessId = 0;
    QString mDataDirectory;
    QString mUpdatePackagePath; // the package to install at quit, if any
    QString mMakerName;
    QString mProductName;
};

// The one instance.
extern sxAppContext gApp;
