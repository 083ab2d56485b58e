#pragma once
#include <QCoreApplication>
#include <QString>

#include "tools/sxDnsServerChoice.h"

class cxDnsAsker;

// The resolver a blacklist run asks through: the system's, or one the user named by address.
struct sxBlacklistResolver
{
    sxDnsServerChoice mChoice; // the system resolver or an address
    QString mName; // as the user typed it; empty for the system's resolver
    cxDnsAsker* mAsker = nullptr; // asks a named resolver; its owner keeps it beyond the run

    bool mxIsSystem() const { return mChoice.mMode == sxDnsServerChoice::eMode_SystemResolver; }
    // The resolver as a reason names it.
    QString mxShownName() const
    {
        return mxIsSystem() ? QCoreApplication::translate("sxBlacklistResolver", "the system resolver") : mName;
    }
};
