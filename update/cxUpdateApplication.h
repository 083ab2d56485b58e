#pragma once
#include "http/sxHttpReply.h"
#include "update/sxVersionReply.h"

#include <QDir>
#include <QObject>
#include <QPointer>

class cxStatusPopup;
class QAction;
class QWidget;

// One update check: asks the update service which version it offers, tells the user, and on
// request downloads the package, verifies its digest and hands it to the orderly quit.
// Lives until its pop-up is gone, or ends at once when there is nothing to show.
class cxUpdateApplication : public QObject
{
    Q_OBJECT
public:
    // pxWindow is the window its pop-up stands in.
    cxUpdateApplication(QObject* pxParent, QWidget* pxWindow, bool pxShowMessages,
                        int pxDelaySeconds);

    static constexpr qint64 cReplyLimitBytes = 64 * 1024; // cap of the version reply, bytes
    static constexpr int cQueryTotalSeconds = 120;         // whole version query, s
    static constexpr int cDownloadTotalSeconds = 3600;     // whole package download, s
    static constexpr int cIdleSeconds = 30;                // an attempt receiving nothing, s
    static constexpr int cRetries = 3;                     // further attempts after a failure

    static QString mxQueryForm();                      // the form data of the version query
    static void mxSetCheckAddress(const QString& pxAddress); // tests point it at their service
    static void mxSetTotalTimeLimit(int pxSeconds);    // tests shorten both limits; 0: as built

public Q_SLOTS:
    void mxStart();
    void mxStep1CheckVerFinished(const sxHttpReply& pxReply);
    void mxStep2DownloadUpdate();
    void mxStep3DownloadUpdateFinished(const sxHttpReply& pxReply);
    void mxStep4RunUpdate();

private:
    void mxShowCheckFailed(const QString& pxErrorText);
    void mxShowPopup(const QString& pxText, int pxKind, QAction* pxAction);
    QString mxPackagePath() const;

    QPointer<QWidget> mWindow;
    bool mShowMessages;
    QString mCheckAddress;
    sxVersionReply mReply;             // the service's last answer
    QPointer<cxStatusPopup> mPopup;    // this check's pop-up, once shown
    QDir mUpdateDirectory;             // "update" in the data directory, set when downloading
    bool mDownloading = false;         // a second "Upgrade now" meanwhile changes nothing
};
