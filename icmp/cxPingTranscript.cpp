/*
 * Builds the HTML pieces of a ping run, from the start line through reply and error lines to the
 * statistics, and reads single pieces back. mxRoundTripOf recognises a piece by the same constants
 * and error texts that the builders write, so the wording of both sides has to change together.
 * Outside text is escaped once, where it is put into a piece.
 */
#include "icmp/cxPingTranscript.h"

#include "icmp/cxIcmpProtocol.h"
#include "icmp/cxPingStatistics.h"
#include "icmp/sxPingStruct.h"

#include <QStringBuilder>

namespace {
// The index counts from 0, so a last index of 4 means 5 requests. It is widened before the
// addition, which is then done in 64 bits.
qint64 mxSent(const sxPingStruct& pxRecord) { return qint64(pxRecord.mLastRequestIndex) + 1; }

// Written by mxReplyLine and searched for by mxRoundTripOf.
const QLatin1String kReplyStart("Reply from ");
const QLatin1String kReplyTime(" time=");
const QLatin1String kReplyEnd("ms <BR>");
}

// pxText goes in as it is, so callers escape it first. The bold tag opened here is closed by what
// the caller appends.
QString cxPingTranscript::mxHead(const QString& pxText)
{
    return QStringLiteral("<img src=:r/img/info_12.png>&nbsp; <B>Pinging ") + pxText;
}

QString cxPingTranscript::mxStartLine(const sxPingStruct& pxRecord, const QString& pxAddress)
{
    QString shown = pxRecord.mHost;
    // A host given as its own address is shown once, not repeated in parentheses.
    if (pxRecord.mHost != pxAddress)
        shown = pxRecord.mHost + " (" + pxAddress + ") ";
    return mxHead(shown.toHtmlEscaped()) + " with " + QString::number(pxRecord.mBytes)
           + " bytes of data:</B><P>";
}

QString cxPingTranscript::mxResolverErrorLine(const QString& pxHost, const QString& pxErrorText)
{
    return mxHead(pxHost.toHtmlEscaped()) + ":</B><P>" + "Resolver error: "
           + pxErrorText.toHtmlEscaped() + "<BR>";
}

QString cxPingTranscript::mxFaultLine(const QString& pxErrorText)
{
    return "Error: " + pxErrorText.toHtmlEscaped() + "<BR>";
}

QString cxPingTranscript::mxFaultStartLine(const QString& pxHost, const QString& pxErrorText)
{
    // The error text is passed on raw because mxFaultLine escapes it; escaping here as well would
    // show the entities to the user.
    return mxHead(pxHost.toHtmlEscaped()) + ":</B><P>" + mxFaultLine(pxErrorText);
}

QStringList cxPingTranscript::mxUnresolvedValues()
{
    // One placeholder for each value of mxFinalValues, so that both lists have the same length.
    return {"?", "?", "?", "?", "?"};
}

QString cxPingTranscript::mxReplyLine(const sxPingStruct& pxRecord, const QString& pxSource,
                                      quint16 pxBytes, quint32 pxTtl, double pxMs)
{
    QString shown = pxSource;
    if (!pxRecord.mResolvedName.isEmpty())
        shown = pxRecord.mResolvedName + " (" + pxSource + ")";
    // Built in one piece: this is the line of every reply.
    return kReplyStart % shown.toHtmlEscaped() % QLatin1String(": bytes=")
           % QString::number(pxBytes) % QLatin1String(" TTL=") % QString::number(pxTtl)
           % kReplyTime % cxPingStatistics::mxMs(pxMs) % kReplyEnd;
}

// These texts also serve as keys: mxRoundTripOf compares whole pieces with them.
QString cxPingTranscript::mxErrorLine(quint8 pxIcmpType)
{
    using namespace cxIcmpProtocol;
    switch (pxIcmpType) {
    case EchoReply: return QStringLiteral("Request timed out.<BR>"); // the type of a time-out
    case Unreachable: return QStringLiteral("Destination unreachable.<BR>");
    case TimeExceeded: return QStringLiteral("Time exceeded error<BR>");
    case SendFailed: return QStringLiteral("Destination not valid in its context.<BR>");
    default: return QString();
    }
}

// Sets *pxMs for a reply only; in the other cases the caller's value stays untouched.
cxPingTranscript::eRoundTrip cxPingTranscript::mxRoundTripOf(const QString& pxPiece, double* pxMs)
{
    if (pxPiece.startsWith(kReplyStart) && pxPiece.endsWith(kReplyEnd)) {
        // Read from the end: the name earlier in the line is remote text.
        const int tEnd = pxPiece.size() - kReplyEnd.size();
        const int tKey = pxPiece.lastIndexOf(kReplyTime, tEnd);
        if (tKey < 0)
            return eRoundTrip_None;
        const int tStart = tKey + kReplyTime.size();
        bool tOk = false;
        // A piece that ends in " time=12.5ms <BR>" leaves "12.5" between tStart and tEnd.
        const double tMs = pxPiece.midRef(tStart, tEnd - tStart).toDouble(&tOk);
        if (!tOk || !(tMs >= 0) || tMs > 1e9)
            return eRoundTrip_None;
        *pxMs = tMs;
        return eRoundTrip_Reply;
    }
    using namespace cxIcmpProtocol;
    for (const quint8 tType : {EchoReply, Unreachable, TimeExceeded, SendFailed})
        if (pxPiece == mxErrorLine(tType))
            return eRoundTrip_Lost;
    return eRoundTrip_None;
}

QString cxPingTranscript::mxStatisticsText(const sxPingStruct& pxRecord)
{
    const QString deviation = cxPingStatistics::mxDeviationText(pxRecord);
    QString text = QLatin1String("<b><span style='color:#707070;'>Ping statistics for ")
                   % pxRecord.mHost.toHtmlEscaped() % QLatin1String("</span></b><br>")
                   % QString::number(mxSent(pxRecord)) % QLatin1String(" packets sent, ")
                   % QString::number(pxRecord.mReceived) % QLatin1String(" received, ")
                   % cxPingStatistics::mxLossText(pxRecord.mReceived, mxSent(pxRecord))
                   % QLatin1String("%  packet loss.");
    // With an empty deviation text the block stops after the loss, and minimum, maximum and
    // average are left out too.
    if (!deviation.isEmpty())
        text += QLatin1String("<BR>Approximate round trip times:<BR>Minimum=")
                % cxPingStatistics::mxMs(pxRecord.mMinRtt) % QLatin1String("ms, Maximum=")
                % cxPingStatistics::mxMs(pxRecord.mMaxRtt) % QLatin1String("ms, Average=")
                % cxPingStatistics::mxMs(cxPingStatistics::mxAverage(pxRecord))
                % QLatin1String("ms, StdDev=") % deviation % QLatin1String("ms");
    return text + QLatin1String("<BR><BR>");
}

QStringList cxPingTranscript::mxFinalValues(const sxPingStruct& pxRecord)
{
    // The loss goes without the percent sign that mxStatisticsText adds.
    return {cxPingStatistics::mxMs(cxPingStatistics::mxAverage(pxRecord)),
            cxPingStatistics::mxMs(pxRecord.mMinRtt),
            cxPingStatistics::mxMs(pxRecord.mMaxRtt),
            cxPingStatistics::mxLossText(pxRecord.mReceived, mxSent(pxRecord)),
            cxPingStatistics::mxDeviationText(pxRecord)};
}
