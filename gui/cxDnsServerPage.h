#pragma once
#include "dns/sxDnsAuthoritativeAnswers.h"
#include "dns/sxDnsServerAnswer.h"
#include "dns/sxDnssecVerdict.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// The DNS Lookup tab's texts of the answers of a chosen server, one per record type asked:
// the Result column and the page body. Everything the server sent is escaped; the markup
// around it is ours.
class cxDnsServerPage
{
    Q_DECLARE_TR_FUNCTIONS(cxDnsServerPage)

public:
    struct sxTypeAnswer
    {
        QString mType;            // the record type asked
        sxDnsServerAnswer mAnswer;
        bool mValidated = false;  // mVerdict holds a verdict
        sxDnssecVerdict mVerdict;
    };

    static QString mxResultText(const QList<sxTypeAnswer>& pxAnswers);
    static QString mxPage(const QList<sxTypeAnswer>& pxAnswers);

    // The sections of every authoritative server's answers: each server's types in turn.
    static QList<sxTypeAnswer> mxSections(const sxDnsAuthoritativeAnswers& pxAnswers);
    // The zone, its servers and what they disagree on, above their sections.
    static QString mxAuthoritativeHead(const sxDnsAuthoritativeAnswers& pxAnswers,
                                       const QStringList& pxDifferences);
    // Why the row is a Problem: a Bogus answer; with every authoritative server also one that
    // failed, servers that differ, or none to ask (pxError). Empty when the row is none.
    static QStringList mxProblems(const QList<sxTypeAnswer>& pxAnswers, bool pxAllServers,
                                  const QStringList& pxDifferences, const QString& pxError);
    // The Result column of a Problem row: "Problem: servers differ, DNSSEC Bogus".
    static QString mxProblemText(const QStringList& pxProblems);

private:
    static QString mxSection(const sxTypeAnswer& pxAnswer);
};
