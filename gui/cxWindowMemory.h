#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QMainWindow;
class QSettings;
class QWidget;

// What conf.dat keeps of the window besides the tools' fields, in a group of its own that
// Clear Form History leaves alone: the number fields of every tab (by object name), the
// window's size and place, and where each splitter stands.
class cxWindowMemory
{
public:
    static const QString cGroup;

    // (key, text) pairs for the group.
    static QList<QPair<QString, QString>> mxValues(const QMainWindow* pxWindow);
    // Takes back what the file at pxPath keeps; a value that is missing or unreadable leaves
    // its widget as the form made it.
    static void mxRestore(const QString& pxPath, QMainWindow* pxWindow);
    // The same for the number fields and splitters within pxPart (a tab made later), from
    // pxFile, the file opened at its top.
    static void mxRestoreWidgets(QSettings& pxFile, QWidget* pxPart);
};
