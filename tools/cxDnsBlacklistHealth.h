#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class cxDnsBlacklistQuery;

// The RFC 5782 test points of the blacklist zones of one run, each zone and address family
// asked once and kept for the run: a working list lists 127.0.0.2 (::FFFF:7F00:2) and not
// 127.0.0.1 (::FFFF:7F00:1). A retired list often answers for every address, a broken one
// for none. Lives on the GUI thread, owned by the controller for one run.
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

    cxDnsBlacklistHealth(QObject* pxParent, int pxTimeoutMs, quint8 pxRetries);

    // Starts asking the zone's test points of the family (IPv4 unless pxIpv6) unless asked.
    void mxRequest(const QString& pxZone, bool pxIpv6);
    eHealth mxHealth(const QString& pxZone, bool pxIpv6) const;

    // The Reason column's words for a zone that is not sound; empty for a sound one.
    static QString mxReason(eHealth pxHealth, bool pxIpv6);

Q_SIGNALS:
    // A test point of the zone is decided: its health may be known now.
    void mxSig_Decided(QString pxZone);

private:
    struct sxZoneTest {
        cxDnsBlacklistQuery* mMustList = nullptr;    // 127.0.0.2 or ::FFFF:7F00:2
        cxDnsBlacklistQuery* mMustNotList = nullptr; // 127.0.0.1 or ::FFFF:7F00:1
    };
    static QString mxKey(const QString& pxZone, bool pxIpv6);
    void mxOnDecided(const QString& pxZone);

    int mTimeoutMs;                   // per try of a test point query
    quint8 mRetries;                  // per test point query
    QHash<QString, sxZoneTest> mTests; // by mxKey: "4 zone" or "6 zone"
};
