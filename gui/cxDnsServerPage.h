#pragma once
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

private:
    static QString mxSection(const sxTypeAnswer& pxAnswer);
};
