#pragma once
#include <QNetworkReply>
#include <QString>

// Why a request ends before its reply does: the code and text it reports.
struct sxHttpFailure
{
    QNetworkReply::NetworkError mError = QNetworkReply::NoError; // NoError: nothing went wrong
    QString mText;                                                // the reason, for the user

    bool mxFailed() const { return mError != QNetworkReply::NoError; }
};
