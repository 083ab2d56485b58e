#pragma once
#include "tools/cxRdapBootstrap.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Where the RDAP bootstrap files come from: the copy in the resources and the program's own
// copy in its data folder, refreshed at most once a day. GUI thread only, but for mxNewest and
// mxShippedCopy, which any thread may call.
class cxRdapBootstrapFiles
{
public:
    static constexpr qint64 cRefreshSeconds = 24 * 3600; // age at which the own copy is refreshed
    static constexpr qint64 cFreshSeconds = 3600;        // a copy fetched this recently is current

    // The file as the program ships it (":/r/rdap/NAME").
    static QByteArray mxShippedCopy(const QString& pxName);
    // The valid copy in pxDataDir, else the shipped copy: the own copy comes from the bootstrap
    // service, while the shipped one is of unknown date and counts as the oldest. The own copy
    // is read only when it is a regular file of at most 4 MiB.
    static cxRdapBootstrap mxNewest(const QString& pxDataDir, const QString& pxName);
    // Keeps pxJson as the copy in pxDataDir when it is a bootstrap file; false otherwise.
    static bool mxStore(const QString& pxDataDir, const QString& pxName, const QByteArray& pxJson);
    // True, once a day at most per process, when the copy in pxDataDir is missing or older
    // than cRefreshSeconds: the caller fetches it then.
    static bool mxRefreshDue(const QString& pxDataDir, const QString& pxName, const QDateTime& pxNow);
    // True when the copy in pxDataDir was fetched less than cFreshSeconds ago: what it does not
    // list, the current file does not list either.
    static bool mxIsFresh(const QString& pxDataDir, const QString& pxName, const QDateTime& pxNow);

private:
    static QString mxPath(const QString& pxDataDir, const QString& pxName);
};
