/*
 * Uses Qt to find folders, open URLs and start the external programs that open a file or install a
 * package. Each program comes from its override if one was set, otherwise from the system's
 * default. The overrides are process-wide strings without a lock, so setting and reading them
 * belongs on one thread.
 */
#include "platform/cxPlatform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
QString& installerOverride()
{
    static QString program;
    return program;
}

QString& fileOpenerOverride()
{
    static QString program;
    return program;
}
}

QString cxPlatform::mxDataLocation()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    // The path contains the organization and application names, so these must be set before the
    // call.
    return locations.isEmpty() ? QString() : QDir(locations.first()).absolutePath();
}

QString cxPlatform::mxDocumentsLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool cxPlatform::mxOpenUrl(const QUrl& pxUrl)
{
    return QDesktopServices::openUrl(pxUrl);
}

// pxFailed may run before this returns or later, from the process's signals; an exit with code 0
// reports nothing. Once pxContext is destroyed its connections are gone and pxFailed is no longer
// called.
void cxPlatform::mxOpenFile(const QString& pxPath, QObject* pxContext,
                            const std::function<void(const QString&)>& pxFailed)
{
    // An empty override counts as none, so setting an empty string brings the default back.
    const QString opener = fileOpenerOverride().isEmpty() ? mxDefaultFileOpener() : fileOpenerOverride();
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pxPath)))
            pxFailed(QObject::tr("the system has no program to open it"));
        return;
    }
    // Without a parent: the process object outlives the window if the opener is still running.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::errorOccurred, pxContext,
                     [process, opener, pxFailed](QProcess::ProcessError error) {
                         // A crash is followed by finished(), whose handler reports it and deletes
                         // the process. After a failed start finished() does not come, so both are
                         // done here.
                         if (error != QProcess::FailedToStart)
                             return;
                         pxFailed(QObject::tr("%1 could not be started").arg(opener));
                         process->deleteLater();
                     });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), pxContext,
                     [process, opener, pxFailed](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             pxFailed(QObject::tr("%1 stopped unexpectedly").arg(opener));
                         else if (code != 0)
                             pxFailed(QObject::tr("%1 ended with exit code %2").arg(opener).arg(code));
                         process->deleteLater();
                     });
    process->start(opener, {pxPath});
}

void cxPlatform::mxSetFileOpener(const QString& pxProgram)
{
    fileOpenerOverride() = pxProgram;
}

void cxPlatform::mxSetInstallerProgram(const QString& pxProgram)
{
    installerOverride() = pxProgram;
}

QString cxPlatform::mxInstallerProgram()
{
    return installerOverride().isEmpty() ? mxDefaultInstallerProgram() : installerOverride();
}

bool cxPlatform::mxStartInstaller(const QString& pxPackagePath)
{
    const QString directory = QDir::toNativeSeparators(QFileInfo(pxPackagePath).absolutePath());
    return QProcess::startDetached(mxInstallerProgram(), mxInstallerArguments(pxPackagePath), directory);
}

int cxPlatform::mxBitness()
{
    // The width of this build, not of the system: 4 * 8 = 32 or 8 * 8 = 64.
    return QT_POINTER_SIZE * 8;
}
