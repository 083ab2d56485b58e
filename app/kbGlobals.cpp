#include "app/kbGlobals.h"

qint64 gProcessId = 0;
QString gDataDirectory;
QString gUpdatePackagePath;
QString gMakerName;
QString gProductName;
