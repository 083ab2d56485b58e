#pragma once
#include "dns/sxDnsAuthoritativeAnswers.h"
#include "dns/sxDnsServerAnswer.h"
#include "dns/sxDnsQuestion.h"
#include "dns/sxDnssecVerdict.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

// Asks questions on worker threads of its own and reports each answer once, on its own thread,
// by mxSig_Answered. Its destruction waits for the questions under way, whose time is bounded.
class cxDnsAsker : public QObject
{
    Q_OBJECT
public:
    explicit cxDnsAsker(QObject* pxParent = nullptr);
    ~cxDnsAsker() override;

    // pxValidate: also validate from pxTrustAnchorFile (empty: the root's anchor).
    void mxAsk(quint64 pxId, const sxDnsQuestion& pxQuestion, bool pxValidate,
               const QString& pxTrustAnchorFile);
    // Every authoritative server of pxQuestion's name, for each of pxTypes (cxDnsAuthoritative).
    void mxAskAuthoritative(quint64 pxId, const sxDnsQuestion& pxQuestion, const QStringList& pxTypes,
                            bool pxValidate, const QString& pxTrustAnchorFile);

Q_SIGNALS:
    // pxVerdict is an Indeterminate one without reason when no validation was asked for.
    void mxSig_Answered(quint64 pxId, sxDnsServerAnswer pxAnswer, sxDnssecVerdict pxVerdict);
    void mxSig_AuthoritativeAnswered(quint64 pxId, sxDnsAuthoritativeAnswers pxAnswers);

private:
    QThreadPool mWorkers; // the questions under way
};
