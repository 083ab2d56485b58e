#pragma once
#include "icmp/sxPingResult.h"

#include <QString>
#include <QStringList>

// The transcript of a Ping tab run, a piece per step of the run, and the five final values of
// its row. Host texts, names and resolver messages come from outside and are escaped here.
class cxPingTranscript
{
public:
    // The piece of transcript that pxResult adds.
    static QString mxPiece(const sxPingResult& pxResult);
    // Average, minimum, maximum, loss, deviation, with the run's last step; empty before it.
    static QStringList mxFinalValues(const sxPingResult& pxResult);

    static QString mxStartLine(const QString& pxHost, const QString& pxAddress, quint16 pxBytes);
    static QString mxResolverErrorLine(const QString& pxHost, const QString& pxErrorText);
    // A run that ended on an error of the engine's own: the line, and the start line of a run
    // that had not started yet.
    static QString mxFaultLine(const QString& pxErrorText);
    static QString mxFaultStartLine(const QString& pxHost, const QString& pxErrorText);
    // A reply; the source shows as the resolved name with the source in parentheses.
    static QString mxReplyLine(const sxPingSample& pxSample);
    // A lost request: why, from its ICMP type or, for one that could not be sent, the
    // system's error number.
    static QString mxErrorLine(const sxPingSample& pxSample);
    static QString mxNotSentLine(int pxSendError);
    // The statistics block followed by "<BR><BR>", for a finished run.
    static QString mxStatisticsText(const QString& pxHost, const sxPingSummary& pxSummary);
    static QStringList mxFinalValues(const sxPingSummary& pxSummary);
    static QStringList mxUnresolvedValues();

private:
    static QString mxHead(const QString& pxText);
};
