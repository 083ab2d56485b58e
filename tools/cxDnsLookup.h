#pragma once
#include <QDnsLookup>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "tools/sxDnsAnswer.h"

class cxDnsOutcomeCheck;

// Looks up the chosen record types of one host name, strictly one lookup at a time and each
// within its own time limit (counted from when the resolver takes it, cxDnsQueryGate), records
// one section per type and reports once, by mxSig_Result.
// Deletes itself after that report.
class cxDnsLookup : public QObject
{
    Q_OBJECT
public:
    // pxRecordChoice: 0 all types, 1 A, 2 AAAA, 4 CNAME, 5 MX, 6 NS, 7 PTR, 8 SRV, 9 TXT;
    // anything else means A.
    cxDnsLookup(QObject* pxParent, const QString& pxHost, quint8 pxRecordChoice,
                qint32 pxStartDelayMs);

Q_SIGNALS:
    void mxSig_Result(QString pxHost, sxDnsAnswer pxAnswer);

public Q_SLOTS:
    void mxLookupNext();
    void mxOnLookupResult();
    void mxTimeout();

private:
    void mxOnOutcome(int pxOutcome);
    // Adds the current lookup's section (pxError empty) or its failure paragraph, then goes on.
    void mxTakeResult(const QString& pxError, sxDnsSection::eFailure pxFailure);
    void mxDropOutcomeCheck();
    void mxAppendSection(const QDnsLookup* pxLookup);
    void mxAppendFailure(QDnsLookup::Type pxType, const QString& pxError,
                         sxDnsSection::eFailure pxFailure);

    QString mHost;                      // host text as entered
    sxDnsAnswer mAnswer;                // one section per record type so far
    QTimer mStartTimer;                 // delays the first lookup
    QTimer mTimeoutTimer;               // limits the lookup in progress
    qint32 mStartDelayMs;               // from the controller, ms
    qint32 mTimeoutMs = 10000;          // limit of one lookup, ms
    quint8 mRecordChoice;               // record-type code of the combo box
    QList<QDnsLookup*> mPendingLookups; // not yet handled, in order; children of this engine
    cxDnsOutcomeCheck* mOutcomeCheck = nullptr; // second opinion on an empty or missing answer
};
