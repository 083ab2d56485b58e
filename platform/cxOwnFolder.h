#pragma once
#include <QString>

// Cleans a folder the program keeps for itself (the update download's) without reaching
// anything else through it: a symbolic link, as the folder or inside it, is removed as a link
// and never followed, only regular files of the program's own user are deleted, and folders
// go only when nothing is left in them.
class cxOwnFolder
{
public:
    // True when pxFolder is gone afterwards (or was not there).
    static bool mxRemove(const QString& pxFolder);
};
