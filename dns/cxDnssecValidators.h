#pragma once
#include "dns/sxDnsQuestion.h"
#include "dns/sxDnssecVerdict.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>

class cxDnssecValidator;

// The validators of one run: one per server and trust anchor, made at its first question and
// shared by the run's questions to that server, so that each key and DS record on the way is
// asked for once a run. mxValidate may be called from several threads at once.
class cxDnssecValidators
{
public:
    cxDnssecValidators();
    ~cxDnssecValidators();

    // pxTrustAnchorFile as for cxDnssecValidator.
    sxDnssecVerdict mxValidate(const sxDnsQuestion& pxQuestion, const QString& pxTrustAnchorFile);

private:
    std::mutex mMutex; // guards mValidators; each validator guards itself
    std::map<QString, std::unique_ptr<cxDnssecValidator>> mValidators; // by server (its transport and settings) and anchor
};
