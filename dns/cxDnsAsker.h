#pragma once
#include "dns/sxDnsAuthoritativeAnswers.h"
#include "dns/sxDnsServerAnswer.h"
#include "dns/sxDnsQuestion.h"
#include "dns/sxDnssecVerdict.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

class cxDnssecValidators;

// Asks questions on worker threads of its own and reports each answer once, on its own thread,
// by mxSig_Answered. Its destruction waits for the questions under way, whose time is bounded.
// The questions of a run validate through the run's validators (cxDnssecValidators): a run lasts
// from a question asked while none was under way until none is, or until mxNewRun.
class cxDnsAsker : public QObject
{
    Q_OBJECT
public:
    explicit cxDnsAsker(QObject* pxParent = nullptr);
    ~cxDnsAsker() override;

    // The questions asked from now on start a run of their own.
    void mxNewRun();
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
    // The run's validators, made when it is first asked for.
    std::shared_ptr<cxDnssecValidators> mxRun();
    // On the asker's thread as a question is reported: the run ends with its last question.
    void mxEndQuestion();

    QThreadPool mWorkers; // the questions under way
    int mUnderWay = 0;    // questions asked and not yet reported
    std::shared_ptr<cxDnssecValidators> mRun; // null between runs
};
