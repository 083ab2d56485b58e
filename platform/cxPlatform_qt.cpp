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
}

QString cxPlatform::mxDataLocation()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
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
    return QT_POINTER_SIZE * 8;
}
