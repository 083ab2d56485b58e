#pragma once
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// What the program asks of the desktop session through the toolkit, the same on every system:
// the per-user locations, the URL handler, the file opener and the start of the installer that
// takes an update package (with the system's own programs and arguments).
class cxDesktop
{
public:
    static QString mxDataLocation();      // first standard per-user data location, absolute
    static QString mxDocumentsLocation();
    static bool mxOpenUrl(const QUrl& pxUrl);
    // Opens a local file with the desktop's file opener. A failure to start it, or an opener
    // that ends in an error (no browser, a browser that will not run), is reported through
    // pxFailed with its reason, while pxContext lives. An opener still running when the program
    // quits is left running: it may be the browser itself.
    static void mxOpenFile(const QString& pxPath, QObject* pxContext,
                           const std::function<void(const QString& pxReason)>& pxFailed);
    static void mxSetFileOpener(const QString& pxProgram); // tests point it at a stand-in
    static int mxFileOpenersRunning(); // openers started by mxOpenFile that have not ended

    // The installer is started detached in the package's directory; false if it could not start.
    static bool mxStartInstaller(const QString& pxPackagePath);
    static QString mxInstallerProgram();  // the override if set, else the platform's own
    static void mxSetInstallerProgram(const QString& pxProgram); // tests point it at a recorder

    static int mxBitness();               // 32 or 64, as built
};
