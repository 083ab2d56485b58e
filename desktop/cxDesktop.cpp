/*
 * Wraps the toolkit's desktop services and starts outside programs in two ways. File openers run
 * as watched QProcess objects, so that a late failure can still reach the caller; the installer is
 * started detached, because it has to outlive this program. Both programs can be replaced through
 * a static override string, where empty means the platform's default. The overrides and the opener
 * count are unguarded and belong to one thread.
 */
#include "desktop/cxDesktop.h"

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

int& openersRunning()
{
    static int count = 0; // the GUI thread's alone
    return count;
}
}

QString cxDesktop::mxDataLocation()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    // With no location the result stays empty; an empty path given to QDir would turn into the
    // current working directory.
    return locations.isEmpty() ? QString() : QDir(locations.first()).absolutePath();
}

QString cxDesktop::mxDocumentsLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool cxDesktop::mxOpenUrl(const QUrl& pxUrl)
{
    return QDesktopServices::openUrl(pxUrl);
}

void cxDesktop::mxOpenFile(const QString& pxPath, QObject* pxContext,
                            const std::function<void(const QString&)>& pxFailed)
{
    const QString opener = fileOpenerOverride().isEmpty() ? cxPlatform::mxDefaultFileOpener()
                                                          : fileOpenerOverride();
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pxPath)))
            pxFailed(QObject::tr("the system has no program to open it"));
        return;
    }
    // Without a parent: the process object outlives the window if the opener is still running.
    // It goes when the opener has ended, whether or not the window is there to hear why.
    auto* process = new QProcess;
    ++openersRunning();
    // Runs once per opener. The deletion is deferred because the process object is still emitting
    // the signal that led here.
    const auto ended = [process] {
        --openersRunning();
        process->deleteLater();
    };
    // A program that fails to start never emits finished, so it is counted down here. A crash
    // emits both signals and is left to the finished handler.
    QObject::connect(process, &QProcess::errorOccurred, process, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process, ended);
    // With pxContext as the context, Qt drops the report once that object is destroyed, while the
    // clean-up above stays connected. The callback is captured by copy because the caller's
    // reference may be gone by then.
    QObject::connect(process, &QProcess::errorOccurred, pxContext,
                     [opener, pxFailed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             pxFailed(QObject::tr("%1 could not be started").arg(opener));
                     });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), pxContext,
                     [opener, pxFailed](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             pxFailed(QObject::tr("%1 stopped unexpectedly").arg(opener));
                         else if (code != 0)
                             pxFailed(QObject::tr("%1 ended with exit code %2").arg(opener).arg(code));
                     });
    // Started after the connections are made, since a failure can be signalled from within
    // start().
    process->start(opener, {pxPath});
}

int cxDesktop::mxFileOpenersRunning()
{
    return openersRunning();
}

void cxDesktop::mxSetFileOpener(const QString& pxProgram)
{
    fileOpenerOverride() = pxProgram;
}

void cxDesktop::mxSetInstallerProgram(const QString& pxProgram)
{
    installerOverride() = pxProgram;
}

QString cxDesktop::mxInstallerProgram()
{
    return installerOverride().isEmpty() ? cxPlatform::mxDefaultInstallerProgram()
                                         : installerOverride();
}

bool cxDesktop::mxStartInstaller(const QString& pxPackagePath)
{
    // For /data/update/a.pkg the working directory is /data/update.
    const QString directory = QDir::toNativeSeparators(QFileInfo(pxPackagePath).absolutePath());
    return QProcess::startDetached(mxInstallerProgram(),
                                   cxPlatform::mxInstallerArguments(pxPackagePath), directory);
}

int cxDesktop::mxBitness()
{
    // The pointer size is in bytes: 4 gives 32, 8 gives 64. It describes this build, so a 32-bit
    // program on a 64-bit system reports 32.
    return QT_POINTER_SIZE * 8;
}
