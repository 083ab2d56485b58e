#pragma once

// Runs the Ping and Traceroute+ tabs of the program started by kbTestApp and reads their rows,
// for the lab tests that check the tabs under different ICMP permissions.
//
//   QVERIFY(kbIcmpTabs::mxPing(v4 + "," + v6, 3, 2));   // false when the tab stayed busy
//   QCOMPARE(kbIcmpTabs::mxPingTranscript(0).count("Reply from "), 3);
//   QVERIFY(kbIcmpTabs::mxTrace(target, 2, 30, 2));
//   QCOMPARE(kbIcmpTabs::mxHopRows(), (QStringList{"1. " + hop1, ...}));
//
// Waits are bounded (a minute a run); intervals are 0.1 s unless given, reverse names are off.
#include <QString>
#include <QStringList>

class kbIcmpTabs
{
public:
    static QString mxLabEnv(const QString& pxName);
    // Data rows "ipv4" and "ipv6" of a column "family" holding "V4" and "V6", the suffixes of the
    // KB_LAB_* addresses.
    static void mxAddFamilyRows();
    static bool mxPing(const QString& pxHosts, int pxRounds, double pxTimeoutSeconds,
                       double pxIntervalSeconds = 0.1);
    static QString mxPingCell(int pxRow, int pxColumn);
    static QString mxPingTranscript(int pxRow);
    // Reply lines of the row's transcript that carry pxTtl; the TTL a reply of the target has
    // when it arrives in the client namespaces.
    static int mxRepliesWithTtl(int pxRow, const QString& pxTtl);
    static QString mxTargetReplyTtl();
    static bool mxTrace(const QString& pxHost, int pxRounds, int pxMaxHops,
                        double pxTimeoutSeconds, double pxIntervalSeconds = 0.1);
    // One "HOP HOST" text per row of the Traceroute+ tree.
    static QStringList mxHopRows();
    // The rows a trace shows from the client namespaces, pxFamily "V4" or "V6": to the target
    // (three hops, then the final mark) and to the address behind r2 that it reports unreachable.
    static QStringList mxRouteToTarget(const QString& pxFamily);
    static QStringList mxRouteToUnreachable(const QString& pxFamily);
};
