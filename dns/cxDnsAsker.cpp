#include "dns/cxDnsAsker.h"

#include "dns/cxDnsAuthoritative.h"
#include "dns/cxDnsClient.h"
#include "dns/cxDnssecValidator.h"

cxDnsAsker::cxDnsAsker(QObject* pxParent) : QObject(pxParent)
{
    mWorkers.setMaxThreadCount(8);
}

cxDnsAsker::~cxDnsAsker()
{
    // Posted reports go with this object; none may be posted after it.
    mWorkers.clear();
    mWorkers.waitForDone();
}

void cxDnsAsker::mxAsk(quint64 pxId, const sxDnsQuestion& pxQuestion, bool pxValidate,
                       const QString& pxTrustAnchorFile)
{
    mWorkers.start([this, pxId, pxQuestion, pxValidate, pxTrustAnchorFile] {
        const sxDnsServerAnswer answer = cxDnsClient::mxAsk(pxQuestion);
        const sxDnssecVerdict verdict = pxValidate && answer.mError.isEmpty()
                                            ? cxDnssecValidator::mxValidate(pxQuestion, pxTrustAnchorFile)
                                            : sxDnssecVerdict();
        QMetaObject::invokeMethod(
            this, [this, pxId, answer, verdict] { emit mxSig_Answered(pxId, answer, verdict); },
            Qt::QueuedConnection);
    });
}

void cxDnsAsker::mxAskAuthoritative(quint64 pxId, const sxDnsQuestion& pxQuestion, const QStringList& pxTypes,
                                    bool pxValidate, const QString& pxTrustAnchorFile)
{
    mWorkers.start([this, pxId, pxQuestion, pxTypes, pxValidate, pxTrustAnchorFile] {
        const sxDnsAuthoritativeAnswers answers =
            cxDnsAuthoritative::mxAsk(pxQuestion, pxTypes, pxValidate, pxTrustAnchorFile);
        QMetaObject::invokeMethod(
            this, [this, pxId, answers] { emit mxSig_AuthoritativeAnswered(pxId, answers); },
            Qt::QueuedConnection);
    });
}
