#include "update/cxUpdateApplication.h"

#include "desktop/cxDesktop.h"

#include "dialogs/cxFunctionsGui.h"
#include "dialogs/cxStatusPopup.h"
#include "kbBuildSettings.h"
#include "platform/cxPlatform.h"
#include "process/cxQuit.h"
#include "process/sxAppContext.h"
#include "http/cxHttp.h"

#include <QAction>
#include <QCoreApplication>
#include <QProgressBar>
#include <QTimer>
#include <QUrlQuery>

namespace {
QString& checkAddressOverride()
{
    static QString address;
    return address;
}

int& totalTimeOverride()
{
    static int seconds = 0;
    return seconds;
}

int totalSeconds(int pxBuilt)
{
    return totalTimeOverride() > 0 ? totalTimeOverride() : pxBuilt;
}
}

cxUpdateApplication::cxUpdateApplication(QObject* pxParent, QWidget* pxWindow,
                                         bool pxShowMessages, int pxDelaySeconds)
    : QObject(pxParent),
      mWindow(pxWindow),
      mShowMessages(pxShowMessages),
      mCheckAddress(checkAddressOverride().isEmpty()
                        ? QString::fromUtf8(kbBuildSettings::UpdateCheckUrl)
                        : checkAddressOverride())
{
    if (pxDelaySeconds <= 0)
        mxStart();
    else
        QTimer::singleShot(pxDelaySeconds * 1000, this, &cxUpdateApplication::mxStart);
}

QString cxUpdateApplication::mxQueryForm()
{
    return QStringLiteral("OS=") + cxPlatform::mxOsName() + QStringLiteral("&BIT=")
           + QString::number(cxDesktop::mxBitness()) + QStringLiteral("&APP=kitebox");
}

void cxUpdateApplication::mxSetCheckAddress(const QString& pxAddress)
{
    checkAddressOverride() = pxAddress;
}

void cxUpdateApplication::mxSetTotalTimeLimit(int pxSeconds)
{
    totalTimeOverride() = pxSeconds;
}

void cxUpdateApplication::mxStart()
{
    sxHttpRequest request;
    request.mMethod = sxHttpRequest::ePost;
    request.mUrl = QUrl(mCheckAddress, QUrl::TolerantMode);
    request.mContentType = "application/x-www-form-urlencoded";
    QUrlQuery form(request.mUrl);
    form.setQuery(mxQueryForm());
    request.mBody = form.toString(QUrl::FullyEncoded).toUtf8();
    request.mSizeLimitBytes = cReplyLimitBytes;
    request.mTimeLimitMs = totalSeconds(cQueryTotalSeconds) * 1000;
    request.mIdleLimitMs = cIdleSeconds * 1000;
    request.mRetries = cRetries;
    cxHttp* http = new cxHttp(this, gApp.mNetworkAccessManager);
    connect(http, &cxHttp::mxSig_HttpResult, this, &cxUpdateApplication::mxStep1CheckVerFinished);
    http->mxStart(request);
}

void cxUpdateApplication::mxStep1CheckVerFinished(const sxHttpReply& pxReply)
{
    if (pxReply.mxFailed()) {
        mxShowCheckFailed(pxReply.mFailure.mText);
        return;
    }
    mReply = sxVersionReply::mxParse(pxReply.mxText());
    // Our own version needs no address to fetch it from.
    if (mReply.mxIsVersion(QCoreApplication::applicationVersion())) {
        if (mShowMessages)
            mxShowPopup(tr("You are already using the most recent version of %1.").arg(gApp.mProductName),
                        cxStatusPopup::Information, nullptr);
        else
            deleteLater();
        return;
    }
    if (!mReply.mxIsOffer()) {
        mxShowCheckFailed(tr("The update service sent an incomplete reply."));
        return;
    }
    // Nothing is fetched that could not be checked before it reaches the installer.
    if (!mReply.mxHasDigest()) {
        mxShowCheckFailed(tr("The update service named no SHA-256 digest for the package."));
        return;
    }
    QAction* upgrade = new QAction(tr("Upgrade now"), this);
    connect(upgrade, &QAction::triggered, this, &cxUpdateApplication::mxStep2DownloadUpdate);
    mxShowPopup(tr("A newer version of %1 is available. Click here for more details.")
                    .arg(gApp.mProductName),
                cxStatusPopup::Question, upgrade);
}

void cxUpdateApplication::mxShowCheckFailed(const QString& pxErrorText)
{
    if (mShowMessages)
        cxFunctionsGui::mxInformation(
            nullptr, tr("Unable to perform version check at this moment, please try again later. "
                        "Error: %1")
                         .arg(pxErrorText));
    deleteLater();
}

void cxUpdateApplication::mxShowPopup(const QString& pxText, int pxKind, QAction* pxAction)
{
    mPopup = new cxStatusPopup(mWindow, pxText, pxKind, 0, pxAction, nullptr, false, true);
    connect(mPopup, &QObject::destroyed, this, &QObject::deleteLater);
}

void cxUpdateApplication::mxStep2DownloadUpdate()
{
    if (mDownloading)
        return;
    mDownloading = true;
    mPopup->mxSetText(tr("Downloading update..."));
    mPopup->mxAddProgressBar();
    // After a failed download the bar is there already and closing would delete the pop-up.
    mPopup->mxSetAutoDelete(false);
    mPopup->mxProgressBar()->reset();
    mPopup->mxSetDetail(QString());
    mPopup->mxSetKind(cxStatusPopup::Waiting);

    mUpdateDirectory = QDir(gApp.mDataDirectory);
    mUpdateDirectory.mkpath(QStringLiteral("update"));
    mUpdateDirectory.cd(QStringLiteral("update"));

    sxHttpRequest request;
    request.mUrl = QUrl(mReply.mPackageAddress, QUrl::TolerantMode);
    request.mDownloadPath = mxPackagePath();
    // The client digests the package as it arrives and fails it on any difference.
    request.mExpectedSha256 = mReply.mSha256.toLatin1();
    request.mTimeLimitMs = totalSeconds(cDownloadTotalSeconds) * 1000;
    request.mIdleLimitMs = cIdleSeconds * 1000;
    request.mRetries = cRetries;
    cxHttp* http = new cxHttp(this, gApp.mNetworkAccessManager);
    connect(http, &cxHttp::mxSig_Progress, mPopup.data(), &cxStatusPopup::mxSetProgress);
    connect(http, &cxHttp::mxSig_HttpResult, this, &cxUpdateApplication::mxStep3DownloadUpdateFinished);
    http->mxStart(request);
}

void cxUpdateApplication::mxStep3DownloadUpdateFinished(const sxHttpReply& pxReply)
{
    mPopup->mxSetAutoDelete(true);
    if (pxReply.mxFailed()) {
        // The client has removed what it wrote; "Upgrade now" starts afresh. After a success
        // it stays without effect: the verified package waits for the quit.
        mDownloading = false;
        // Only a package file that cannot be created comes without an error text.
        const QString reason = !pxReply.mFailure.mText.isEmpty()
                                   ? pxReply.mFailure.mText
                                   : tr("The package cannot be saved in %1.")
                                         .arg(QDir::toNativeSeparators(mUpdateDirectory.absolutePath()));
        mPopup->mxSetText(tr("Unable to download the update at this moment, please try again later."));
        mPopup->mxSetDetail(tr("Error: %1").arg(reason));
        mPopup->mxSetKind(cxStatusPopup::Warning);
        return;
    }
    mPopup->mxSetKind(cxStatusPopup::Information);
    mPopup->mxSetText(tr("The application will be restarted for the update to take effect..."));
    connect(mPopup, &QObject::destroyed, this, &cxUpdateApplication::mxStep4RunUpdate);
    mPopup->mxStartCloseTimer(3500);
}

void cxUpdateApplication::mxStep4RunUpdate()
{
    gApp.mUpdatePackagePath = mxPackagePath();
    QTimer::singleShot(0, gApp.mQuit, &cxQuit::mxDoQuit);
}

QString cxUpdateApplication::mxPackagePath() const
{
    return QDir::toNativeSeparators(mUpdateDirectory.absoluteFilePath(
        QUrl(mReply.mPackageAddress, QUrl::TolerantMode).fileName()));
}
