// Feeds arbitrary bytes to the RDAP readers: the answer reader (domain, network or autnum, by
// the first byte) and the bootstrap reader with its matchers. Aborts when a result breaks their
// promises.
#include "tools/cxAddressText.h"
#include "tools/cxRdapBootstrap.h"
#include "tools/cxRdapJson.h"

#include <QHostAddress>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whole allocation stacks through Qt, so that the suppression of the JSON parser's own leak
// (tests/sanitizers/lsan.supp) can see its frame.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    // 0 domain, 1 network, 3 autnum; 2 bootstrap (the seeds' first bytes).
    if (data[0] % 4 != 2) {
        const cxRdapJson::eClass objectClass = data[0] % 4 == 0 ? cxRdapJson::eClass_Domain
                                               : data[0] % 4 == 1 ? cxRdapJson::eClass_Network
                                                                  : cxRdapJson::eClass_Autnum;
        const bool domain = objectClass == cxRdapJson::eClass_Domain;
        const sxRdapAnswer answer = cxRdapJson::mxRead(bytes, objectClass);
        // Either an answer or a reason, never both.
        if (answer.mValid == !answer.mError.isEmpty())
            std::abort();
        // Every line is "key: value", and no value carries a control character of its own.
        if (!answer.mText.isEmpty())
            for (const QString& line : answer.mText.split(QLatin1Char('\n')))
                if (!line.contains(QLatin1String(": ")) || line.contains(QLatin1Char('\r'))
                    || line.contains(QLatin1Char('\t')))
                    std::abort();
        const QString facts = answer.mExpiration + answer.mRegistrarUrl + answer.mUser + answer.mCountry + answer.mName;
        if (facts.contains(QLatin1Char('\n')) || (!domain && !answer.mRegistrarUrl.isEmpty()))
            std::abort();
        // Prefixes are plain CIDR text; origins are AS numbers, none of them 0.
        for (const QString& prefix : answer.mPrefixes)
            if (cxAddressText::mxPrefix(prefix) != prefix)
                std::abort();
        if (answer.mOriginAsns.contains(0) || (objectClass != cxRdapJson::eClass_Network
                                               && !(answer.mPrefixes.isEmpty() && answer.mOriginAsns.isEmpty())))
            std::abort();
        return 0;
    }
    // Services are HTTPS base addresses with a closing slash.
    cxRdapBootstrap bootstrap;
    bootstrap.mxRead(bytes);
    const QStringList services = {bootstrap.mxServiceForDomain(QStringLiteral("www.example.com")),
                                  bootstrap.mxServiceForAddress(QHostAddress(QStringLiteral("192.0.2.1"))),
                                  bootstrap.mxServiceForAddress(QHostAddress(QStringLiteral("2001:db8::1"))),
                                  bootstrap.mxServiceForAsn(64500)};
    for (const QString& service : services)
        if (!service.isEmpty() && (!service.startsWith(QLatin1String("https://")) || !service.endsWith(QLatin1Char('/'))))
            std::abort();
    return 0;
}
