/*
 * Hands each question to a thread pool and brings its result back by a queued call, which counts
 * the question as done and then emits the signal. The count and the run's validators have no lock,
 * so questions must be asked on the asker's own thread, where the reports arrive too. A worker
 * holds a shared pointer to its validators and so keeps them alive when the run ends or is
 * replaced meanwhile.
 */
#include "dns/cxDnsAsker.h"

#include "dns/cxDnsAuthoritative.h"
#include "dns/cxDnsClient.h"
#include "dns/cxDnssecValidators.h"

cxDnsAsker::cxDnsAsker(QObject* pxParent) : QObject(pxParent)
{
    mWorkers.setMaxThreadCount(8);
}

cxDnsAsker::~cxDnsAsker()
{
    // Posted reports go with this object; none may be posted after it.
    mWorkers.clear();
    // The running questions use this object, so it has to outlast them; clear has dropped just
    // those not yet started.
    mWorkers.waitForDone();
}

void cxDnsAsker::mxNewRun()
{
    mRun.reset(); // the questions under way keep theirs
}

std::shared_ptr<cxDnssecValidators> cxDnsAsker::mxRun()
{
    if (!mRun)
        mRun = std::make_shared<cxDnssecValidators>();
    return mRun;
}

void cxDnsAsker::mxEndQuestion()
{
    if (--mUnderWay == 0)
        mRun.reset();
}

void cxDnsAsker::mxAsk(quint64 pxId, const sxDnsQuestion& pxQuestion, bool pxValidate,
                       const QString& pxTrustAnchorFile)
{
    ++mUnderWay;
    const std::shared_ptr<cxDnssecValidators> validators = pxValidate ? mxRun() : nullptr;
    mWorkers.start([this, pxId, pxQuestion, validators, pxTrustAnchorFile] {
        const sxDnsServerAnswer answer = cxDnsClient::mxAsk(pxQuestion);
        // A question that got no readable answer is not validated and keeps the default verdict.
        const sxDnssecVerdict verdict = validators && answer.mError.isEmpty()
                                            ? validators->mxValidate(pxQuestion, pxTrustAnchorFile)
                                            : sxDnssecVerdict();
        QMetaObject::invokeMethod(
            this,
            [this, pxId, answer, verdict] {
                // Counted before the signal: a slot that asks again when nothing else is under way
                // starts a new run.
                mxEndQuestion();
                emit mxSig_Answered(pxId, answer, verdict);
            },
            Qt::QueuedConnection);
    });
}

void cxDnsAsker::mxAskAuthoritative(quint64 pxId, const sxDnsQuestion& pxQuestion, const QStringList& pxTypes,
                                    bool pxValidate, const QString& pxTrustAnchorFile)
{
    ++mUnderWay;
    const std::shared_ptr<cxDnssecValidators> validators = pxValidate ? mxRun() : nullptr;
    mWorkers.start([this, pxId, pxQuestion, pxTypes, validators, pxTrustAnchorFile] {
        const sxDnsAuthoritativeAnswers answers =
            cxDnsAuthoritative::mxAsk(pxQuestion, pxTypes, validators.get(), pxTrustAnchorFile);
        QMetaObject::invokeMethod(
            this,
            [this, pxId, answers] {
                mxEndQuestion();
                emit mxSig_AuthoritativeAnswered(pxId, answers);
            },
            Qt::QueuedConnection);
    });
}
