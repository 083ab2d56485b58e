#include "dns/cxDnsAsker.h"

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
