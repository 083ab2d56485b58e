#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

#include "tools/sxBlacklistResolver.h"

class cxDnsBlacklistCodes;
class cxDnsBlacklistQuery;

// The RFC 5782 test points of the blacklist zones of one run, each zone and kind of entry
// asked once and kept for the run: a working address list lists 127.0.0.2 (::FFFF:7F00:2) and
// not 127.0.0.1 (::FFFF:7F00:1), a working domain list lists TEST and not INVALID. A retired
// list often answers for every entry, a broken one for none. Lives on the GUI thread, owned by
// the controller for one run.
class cxDnsBlacklistHealth : public QObject
{
    Q_OBJECT
public:
    enum eHealth {
        eHealth_Pending,          // still asking
        eHealth_Sound,            // as a working list answers, or no clear answer either way
        eHealth_ListsEverything,  // the test point that must not be listed is listed
        eHealth_MissesTestPoint   // the test point that must be listed is not
    };

    // What a zone is asked for.
    enum eEntry { eEntry_Ipv4, eEntry_Ipv6, eEntry_Name };

    // Asks through pxResolver.
    cxDnsBlacklistHealth(QObject* pxParent, std::shared_ptr<const cxDnsBlacklistCodes> pxCodes,
                         const sxBlacklistResolver& pxResolver, int pxTimeoutMs, quint8 pxRetries);

    // Starts asking the zone's test points of that kind of entry unless asked.
    void mxRequest(const QString& pxZone, eEntry pxEntry);
    eHealth mxHealth(const QString& pxZone, eEntry pxEntry) const;

    // The Reason column's words for a zone that is not sound; empty for a sound one.
    static QString mxReason(eHealth pxHealth, eEntry pxEntry);

Q_SIGNALS:
    // A test point of the zone is decided: its health may be known now.
    void mxSig_Decided(QString pxZone);

private:
    struct sxZoneTest {
        cxDnsBlacklistQuery* mMustList = nullptr;    // 127.0.0.2, ::FFFF:7F00:2 or TEST
        cxDnsBlacklistQuery* mMustNotList = nullptr; // 127.0.0.1, ::FFFF:7F00:1 or INVALID
    };
    static QString mxKey(const QString& pxZone, eEntry pxEntry);
    void mxOnDecided(const QString& pxZone);

    std::shared_ptr<const cxDnsBlacklistCodes> mCodes; // the run's return codes
    sxBlacklistResolver mResolver;    // the run's
    int mTimeoutMs;                   // per try of a test point query
    quint8 mRetries;                  // per test point query
    QHash<QString, sxZoneTest> mTests; // by mxKey: "4 zone", "6 zone" or "n zone"
};
