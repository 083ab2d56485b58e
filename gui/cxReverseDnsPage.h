#pragma once
#include "tools/sxReverseDnsResult.h"

#include <QCoreApplication>
#include <QString>

// The Reverse DNS tab's page body of a run, a paragraph or table per step. Names and addresses
// come from the resolver and are escaped; the markup around them is ours.
class cxReverseDnsPage
{
    Q_DECLARE_TR_FUNCTIONS(cxReverseDnsPage)

public:
    static QString mxPage(const sxReverseDnsResult& pxResult);

private:
    static QString mxStep(const sxReverseDnsStep& pxStep);
    // The record a forward step asks for or found: "AAAA record" for IPv6, else "A record".
    static QString mxRecordType(const sxReverseDnsStep& pxStep);
};
