#pragma once
#include <QString>

// Process-wide values set during start-up (see main.cpp) and read everywhere.
extern qint64 gProcessId;
extern QString gDataDirectory;
extern QString gUpdatePackagePath;
extern QString gMakerName;
extern QString gProductName;
