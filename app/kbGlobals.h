#pragma once
#include <QString>

class cxQMainWindow;
class cxToolsGui;
class cxLists;
class QNetworkAccessManager;

// Process-wide instances, created once during start-up and used on the GUI thread.
extern cxQMainWindow* gMainWindow;
extern cxToolsGui* gToolsGui;
extern cxLists* gLists;
extern QNetworkAccessManager* gNetworkAccessManager;

extern qint64 gProcessId;
extern QString gDataDirectory;
extern QString gUpdatePackagePath;
extern QString gMakerName;
extern QString gProductName;
