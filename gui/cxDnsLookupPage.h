#pragma once
#include "tools/sxDnsAnswer.h"

#include <QCoreApplication>
#include <QString>

// The DNS Lookup tab's texts of an answer: the Result column and the page body, one section
// per record type. Every cell comes from DNS data and is escaped; the markup around it is ours.
class cxDnsLookupPage
{
    Q_DECLARE_TR_FUNCTIONS(cxDnsLookupPage)

public:
    static QString mxResultText(const sxDnsAnswer& pxAnswer);
    static QString mxPage(const sxDnsAnswer& pxAnswer);

private:
    static QString mxSection(const sxDnsSection& pxSection);
    static QString mxRow(const QStringList& pxCells);
};
