#pragma once
#include <QString>
#include <QStringList>

struct sxPingStruct; // the window reads transcripts back without the engine's records

// The HTML pieces a ping run sends to the Ping tab, and its five final values. Host texts,
// names and resolver messages come from outside and are escaped here.
class cxPingTranscript
{
public:
    static QString mxStartLine(const sxPingStruct& pxRecord, const QString& pxAddress);
    static QString mxResolverErrorLine(const QString& pxHost, const QString& pxErrorText);
    static QStringList mxUnresolvedValues();
    // A run that ended on an error of the engine's own: the line, and the start line of a run
    // that had not started yet.
    static QString mxFaultLine(const QString& pxErrorText);
    static QString mxFaultStartLine(const QString& pxHost, const QString& pxErrorText);
    // %1 of the reply line: the source, or the resolved name with the source in parentheses.
    static QString mxReplyLine(const sxPingStruct& pxRecord, const QString& pxSource,
                               quint16 pxBytes, quint32 pxTtl, double pxMs);
    static QString mxErrorLine(quint8 pxIcmpType);
    // What one piece of the transcript says about a request: a reply, with its round trip in
    // ms in pxMs; no reply (an error line); or neither (the head, the statistics).
    enum eRoundTrip { eRoundTrip_None, eRoundTrip_Reply, eRoundTrip_Lost };
    static eRoundTrip mxRoundTripOf(const QString& pxPiece, double* pxMs);
    // The statistics block followed by "<BR><BR>", for a finished run.
    static QString mxStatisticsText(const sxPingStruct& pxRecord);
    // Average, minimum, maximum, loss, deviation.
    static QStringList mxFinalValues(const sxPingStruct& pxRecord);

private:
    static QString mxHead(const QString& pxText);
};
