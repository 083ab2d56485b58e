#pragma once
#include "tools/sxSpfSender.h"

#include <QString>

#include <functional>

// Expands the macros of an SPF domain-spec or explanation (RFC 7208 7): the letters s l o d i p
// v h, and c r t in explanations alone, with the transformers (digits, "r") and delimiters,
// upper-case letters URL-escaped, "%%", "%_" and "%-".
class cxSpfMacro
{
public:
    struct sxContext
    {
        sxSpfSender mSender;
        QString mDomain;                          // the current domain, %{d}
        std::function<QString()> mValidatedName;  // %{p}: asked only where used
        QString mReceiver = QStringLiteral("unknown"); // %{r}
        qint64 mNow = 0;                          // %{t}, seconds since 1970
    };

    // False with pxError set where pxSpec breaks the macro syntax (a permerror, 4.6.4 and 7.1).
    static bool mxExpand(const QString& pxSpec, const sxContext& pxContext, bool pxExplanation,
                         QString* pxOut, QString* pxError);
    // The syntax alone.
    static bool mxValid(const QString& pxSpec, bool pxExplanation, QString* pxError);
    // Whether the expansion depends on the message (any letter but d).
    static bool mxNamesSender(const QString& pxSpec);
};
