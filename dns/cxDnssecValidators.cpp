/*
 * Finds or makes the validator for a question's server and trust anchor under a lock, then
 * validates outside it.
 */
#include "dns/cxDnssecValidators.h"

#include "dns/cxDnssecValidator.h"

#include <QStringList>

cxDnssecValidators::cxDnssecValidators() = default;

// Defined here because deleting the map's entries needs the complete cxDnssecValidator.
cxDnssecValidators::~cxDnssecValidators() = default;

sxDnssecVerdict cxDnssecValidators::mxValidate(const sxDnsQuestion& pxQuestion, const QString& pxTrustAnchorFile)
{
    cxDnssecValidator* validator = nullptr;
    {
        const QString key = QStringList({QString::number(pxQuestion.mTransport), pxQuestion.mxAddressText(), pxQuestion.mUrl,
                                         pxQuestion.mTlsName, pxQuestion.mTrustFile, pxTrustAnchorFile})
                                .join(QLatin1Char('\n'));
        const std::lock_guard<std::mutex> lock(mMutex);
        std::unique_ptr<cxDnssecValidator>& kept = mValidators[key];
        if (!kept)
            kept = std::make_unique<cxDnssecValidator>(pxQuestion, pxTrustAnchorFile);
        validator = kept.get();
    }
    // mMutex is free again, so this blocking call delays no other lookup; the pointer holds
    // because no entry is erased before destruction.
    return validator->mxValidate(pxQuestion);
}
