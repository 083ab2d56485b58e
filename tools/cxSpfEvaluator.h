#pragma once
#include "tools/sxSpfSender.h"
#include "tools/sxSpfVerdict.h"

#include <QHostAddress>
#include <QString>
#include <QVector>

class cxMailDns;

// SPF by RFC 7208: check_host() for one sender, sections 4 to 7 in full (the limits of 10
// DNS-querying terms, 10 names per mx and ptr, 2 void lookups; macros; include, redirect and
// exp), and the checks of a domain's record that walk every term as if none matched. Asks DNS
// through pxDns, so it blocks: it runs on a worker thread.
class cxSpfEvaluator
{
public:
    static constexpr int cLookupLimit = 10;
    static constexpr int cVoidLimit = 2;
    static constexpr int cNameLimit = 10; // MX or PTR names per mx or ptr term

    explicit cxSpfEvaluator(cxMailDns& pxDns);

    sxSpfVerdict mxCheckHost(const sxSpfSender& pxSender);
    // The record of pxDomain: its syntax, lookup and void counts, the all and ptr terms, and
    // whether each address in pxMxAddresses (the domain's own MX) may send for it.
    sxSpfVerdict mxCheckRecord(const QString& pxDomain, const QVector<QHostAddress>& pxMxAddresses);

private:
    cxMailDns& mDns;
};
