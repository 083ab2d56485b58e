#pragma once
#include <QString>
#include <QStringList>

// What the program asks of the operating system beyond the toolkit: identity of the process,
// its sockets' options, the resolver's word and the installer that takes an update package.
class cxPlatform
{
public:
    static qint64 mxProcessId();
    // A raw ICMPv6 socket never carries IPv4, whether or not it accepts IPV6_V6ONLY.
    static bool mxRawIcmpv6IsIpv6Only();
    // Asks for a receive buffer of at least pxBytes, past the per-user cap where allowed.
    static void mxEnlargeReceiveBuffer(int pxSocket, int pxBytes);
    // Keeps echo requests off a raw ICMP socket where the system can filter them: a raw socket
    // otherwise also receives our own requests to local addresses, only to drop them.
    static void mxIgnoreEchoRequests(int pxSocket, bool pxIpv6);
    // Keeps echo replies to other identifiers than pxIdentifier off a raw ICMP socket where the
    // system can filter them (every raw socket otherwise hears every reply); other messages pass.
    static void mxIgnoreOthersEchoReplies(int pxSocket, bool pxIpv6, quint16 pxIdentifier);
    // Asks the system to note when each datagram for pxSocket arrives.
    static void mxKeepArrivalTimes(int pxSocket);
    // Asks for the hop limit of each datagram of an IPv6 socket, beside the datagram (read with
    // cxIcmpDatagramSocket::mxReceive); false where the system cannot tell it.
    static bool mxKeepHopLimits(int pxSocket);
    // Moves pxCounter (a performance-counter stamp taken after the read) back to the moment the
    // datagram last read from pxSocket arrived, where the system noted it; unchanged otherwise.
    static void mxBackdateToArrival(int pxSocket, qint64& pxCounter);

    // The installer of an update package on this system and its arguments (cxDesktop starts it).
    static QString mxDefaultInstallerProgram();
    static QStringList mxInstallerArguments(const QString& pxPackagePath);
    // The program that opens a local file on this system (cxDesktop starts it); empty where the
    // toolkit's URL handler opens files.
    static QString mxDefaultFileOpener();

    // Names the calling thread as the system shows it (at most 15 characters here).
    static void mxNameCurrentThread(const char* pxName);

    // What the system's resolver makes of one DNS question, where the toolkit's lookup reports
    // an empty answer and no answer alike. Blocks up to the resolver's own time limit: call it
    // on a worker thread. pxType is the record type's number (1 = A, 28 = AAAA, ...).
    enum eDnsOutcome {
        eDnsOutcome_Records,   // the answer holds records of the type
        eDnsOutcome_NoRecord,  // the name exists without a record of the type (NOERROR, empty)
        eDnsOutcome_NoName,    // the name does not exist
        eDnsOutcome_NoAnswer   // no usable answer: no server answered, or it failed
    };
    static eDnsOutcome mxDnsOutcome(const QString& pxName, int pxType);

    static QString mxOsName();            // the update service's word for this system
};
