#include "app/kbGlobals.h"

cxQMainWindow* gMainWindow = nullptr;
cxToolsGui* gToolsGui = nullptr;
cxLists* gLists = nullptr;
QNetworkAccessManager* gNetworkAccessManager = nullptr;

qint64 gProcessId = 0;
QString gDataDirectory;
QString gUpdatePackagePath;
QString gMakerName;
QString gProductName;
