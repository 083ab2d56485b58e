#include "icmp/cxPingTranscript.h"

#include "icmp/cxPingStatistics.h"

namespace {
qint64 mxSent(const sxPingStruct& pxRecord) { return qint64(pxRecord.mLastRequestIndex) + 1; }
}

QString cxPingTranscript::mxHead(const QString& pxText)
{
    return QStringLiteral("<img src=:r/img/info_12.png>&nbsp; <B>Pinging ") + pxText;
}

QString cxPingTranscript::mxStartLine(const sxPingStruct& pxRecord, const QString& pxAddress)
{
    QString shown = pxRecord.mHost;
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

QStringList cxPingTranscript::mxUnresolvedValues()
{
    return {"?", "?", "?", "?", "?"};
}

QString cxPingTranscript::mxReplyLine(const sxPingStruct& pxRecord, const QString& pxSource,
                                      quint16 pxBytes, quint32 pxTtl, double pxMs)
{
    QString shown = pxSource;
    if (!pxRecord.mResolvedName.isEmpty())
        shown = pxRecord.mResolvedName + " (" + pxSource + ")";
    // One pass over the pattern; a name that holds "%2" stays as it is.
    return QStringLiteral("Reply from %1: bytes=%2 TTL=%3 time=%4ms <BR>")
        .arg(shown.toHtmlEscaped(), QString::number(pxBytes), QString::number(pxTtl),
             cxPingStatistics::mxMs(pxMs));
}

QString cxPingTranscript::mxErrorLine(quint8 pxIcmpType)
{
    switch (pxIcmpType) {
    case 0: return QStringLiteral("Request timed out.<BR>");
    case 3: return QStringLiteral("Destination unreachable.<BR>");
    case 11: return QStringLiteral("Time exceeded error<BR>");
    case 19: return QStringLiteral("Destination not valid in its context.<BR>");
    default: return QString();
    }
}

QString cxPingTranscript::mxStatisticsText(const sxPingStruct& pxRecord)
{
    const QString deviation = cxPingStatistics::mxDeviationText(pxRecord);
    QString text = "<b><span style='color:#707070;'>Ping statistics for "
                   + pxRecord.mHost.toHtmlEscaped() + "</span></b><br>"
                   + QString::number(mxSent(pxRecord)) + " packets sent, "
                   + QString::number(pxRecord.mReceived) + " received, "
                   + cxPingStatistics::mxLossText(pxRecord.mReceived, mxSent(pxRecord))
                   + "%  packet loss.";
    if (!deviation.isEmpty())
        text += "<BR>Approximate round trip times:<BR>Minimum="
                + cxPingStatistics::mxMs(pxRecord.mMinRtt) + "ms, Maximum="
                + cxPingStatistics::mxMs(pxRecord.mMaxRtt) + "ms, Average="
                + cxPingStatistics::mxMs(cxPingStatistics::mxAverage(pxRecord))
                + "ms, StdDev=" + deviation + "ms";
    return text + "<BR><BR>";
}

QStringList cxPingTranscript::mxFinalValues(const sxPingStruct& pxRecord)
{
    return {cxPingStatistics::mxMs(cxPingStatistics::mxAverage(pxRecord)),
            cxPingStatistics::mxMs(pxRecord.mMinRtt),
            cxPingStatistics::mxMs(pxRecord.mMaxRtt),
            cxPingStatistics::mxLossText(pxRecord.mReceived, mxSent(pxRecord)),
            cxPingStatistics::mxDeviationText(pxRecord)};
}
