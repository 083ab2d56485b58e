#include "dns/cxDnssecValidators.h"

#include "dns/cxDnssecValidator.h"

cxDnssecValidators::cxDnssecValidators() = default;

cxDnssecValidators::~cxDnssecValidators() = default;

sxDnssecVerdict cxDnssecValidators::mxValidate(const sxDnsQuestion& pxQuestion, const QString& pxTrustAnchorFile)
{
    cxDnssecValidator* validator = nullptr;
    {
        const QString key = pxQuestion.mxAddressText() + QLatin1Char(' ') + pxTrustAnchorFile;
        const std::lock_guard<std::mutex> lock(mMutex);
        std::unique_ptr<cxDnssecValidator>& kept = mValidators[key];
        if (!kept)
            kept = std::make_unique<cxDnssecValidator>(pxQuestion, pxTrustAnchorFile);
        validator = kept.get();
    }
    return validator->mxValidate(pxQuestion);
}
