#include "gui/cxPingTranscript.h"

#include "gui/cxRoundTripText.h"
#include "icmp/cxIcmpProtocol.h"

#include <QStringBuilder>

#include <cerrno>
#include <cstring>

QString cxPingTranscript::mxPiece(const sxPingResult& pxResult)
{
    switch (pxResult.mKind) {
    case sxPingResult::eStarted:
        return mxStartLine(pxResult.mHost, pxResult.mAddress, pxResult.mBytes);
    case sxPingResult::eSample:
        return pxResult.mSample.mAnswered ? mxReplyLine(pxResult.mSample)
                                          : mxErrorLine(pxResult.mSample);
    case sxPingResult::eFault: return mxFaultLine(pxResult.mError);
    case sxPingResult::eFinished: return mxStatisticsText(pxResult.mHost, pxResult.mSummary);
    case sxPingResult::eUnresolved: return mxResolverErrorLine(pxResult.mHost, pxResult.mError);
    case sxPingResult::eFailedAtStart: return mxFaultStartLine(pxResult.mHost, pxResult.mError);
    }
    return QString();
}

QStringList cxPingTranscript::mxFinalValues(const sxPingResult& pxResult)
{
    if (pxResult.mKind == sxPingResult::eFinished)
        return mxFinalValues(pxResult.mSummary);
    if (pxResult.mxIsEndWithoutRun())
        return mxUnresolvedValues();
    return {};
}

QString cxPingTranscript::mxHead(const QString& pxText)
{
    return QStringLiteral("<img src=:r/img/info_12.png>&nbsp; <B>Pinging ") + pxText;
}

QString cxPingTranscript::mxStartLine(const QString& pxHost, const QString& pxAddress,
                                      quint16 pxBytes)
{
    QString shown = pxHost;
    if (pxHost != pxAddress)
        shown = pxHost + " (" + pxAddress + ") ";
    return mxHead(shown.toHtmlEscaped()) + " with " + QString::number(pxBytes)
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
    return mxHead(pxHost.toHtmlEscaped()) + ":</B><P>" + mxFaultLine(pxErrorText);
}

QStringList cxPingTranscript::mxUnresolvedValues()
{
    return {"?", "?", "?", "?", "?"};
}

QString cxPingTranscript::mxReplyLine(const sxPingSample& pxSample)
{
    QString shown = pxSample.mSource;
    if (!pxSample.mSourceName.isEmpty())
        shown = pxSample.mSourceName + " (" + pxSample.mSource + ")";
    // Built in one piece: this is the line of every reply.
    return QLatin1String("Reply from ") % shown.toHtmlEscaped() % QLatin1String(": bytes=")
           % QString::number(pxSample.mBytes) % QLatin1String(" TTL=")
           % QString::number(pxSample.mTtl) % QLatin1String(" time=")
           % cxRoundTripText::mxMs(pxSample.mRoundTripUs / 1000.0) % QLatin1String("ms <BR>");
}

QString cxPingTranscript::mxErrorLine(const sxPingSample& pxSample)
{
    using namespace cxIcmpProtocol;
    if (pxSample.mIcmpType == SendFailed && pxSample.mSendError != 0)
        return mxNotSentLine(pxSample.mSendError);
    switch (pxSample.mIcmpType) {
    case EchoReply: return QStringLiteral("Request timed out.<BR>"); // the type of a time-out
    case Unreachable: return QStringLiteral("Destination unreachable.<BR>");
    case TimeExceeded: return QStringLiteral("Time exceeded error<BR>");
    case SendFailed: return QStringLiteral("Destination not valid in its context.<BR>");
    default: return QString();
    }
}

QString cxPingTranscript::mxNotSentLine(int pxSendError)
{
    // The causes a user meets most, in words; others as the system names them.
    switch (pxSendError) {
    case EPERM:
        return QStringLiteral("Not sent: a firewall on this machine refused the request.<BR>");
    case ENETUNREACH:
        return QStringLiteral("Not sent: this machine has no route to the network.<BR>");
    case EHOSTUNREACH:
        return QStringLiteral("Not sent: this machine has no route to the host.<BR>");
    case EACCES:
        return QStringLiteral("Not sent: the system does not allow requests to this address (a "
                              "broadcast address?).<BR>");
    default:
        return QStringLiteral("Not sent: ")
               + QString::fromLocal8Bit(std::strerror(pxSendError)).toHtmlEscaped()
               + QStringLiteral(".<BR>");
    }
}

QString cxPingTranscript::mxStatisticsText(const QString& pxHost, const sxPingSummary& pxSummary)
{
    const QString deviation = cxRoundTripText::mxDeviation(pxSummary.mDeviationMs);
    QString text = QLatin1String("<b><span style='color:#707070;'>Ping statistics for ")
                   % pxHost.toHtmlEscaped() % QLatin1String("</span></b><br>")
                   % QString::number(pxSummary.mSent) % QLatin1String(" packets sent, ")
                   % QString::number(pxSummary.mReceived) % QLatin1String(" received, ")
                   % cxRoundTripText::mxLoss(pxSummary.mReceived, pxSummary.mSent)
                   % QLatin1String("%  packet loss.");
    if (!deviation.isEmpty())
        text += QLatin1String("<BR>Approximate round trip times:<BR>Minimum=")
                % cxRoundTripText::mxMs(pxSummary.mMinMs) % QLatin1String("ms, Maximum=")
                % cxRoundTripText::mxMs(pxSummary.mMaxMs) % QLatin1String("ms, Average=")
                % cxRoundTripText::mxMs(pxSummary.mAverageMs) % QLatin1String("ms, StdDev=")
                % deviation % QLatin1String("ms");
    return text + QLatin1String("<BR><BR>");
}

QStringList cxPingTranscript::mxFinalValues(const sxPingSummary& pxSummary)
{
    return {cxRoundTripText::mxMs(pxSummary.mAverageMs), cxRoundTripText::mxMs(pxSummary.mMinMs),
            cxRoundTripText::mxMs(pxSummary.mMaxMs),
            cxRoundTripText::mxLoss(pxSummary.mReceived, pxSummary.mSent),
            cxRoundTripText::mxDeviation(pxSummary.mDeviationMs)};
}
