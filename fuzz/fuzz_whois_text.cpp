// Feeds arbitrary text to the whois answer rules and arbitrary addresses to the blacklist query
// prefix; the first byte picks the function. Aborts when a result breaks the rules' own promises.
#include "tools/cxToolCheckBase_DnsBlackList.h"
#include "gui/cxWhoisPage.h"
#include "tools/cxWhoisExpiry.h"
#include "tools/cxWhoisText.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QString text = QString::fromUtf8(bytes);
    switch (data[0] % 4) {
    case 0: {
        // A referral is one word taken from the answer.
        const QString server = cxWhoisText::mxReferral(text).mHost;
        if (server.contains(QRegularExpression(QStringLiteral("\\s"))) || !text.contains(server))
            std::abort();
        break;
    }
    case 1: {
        // Only our own tags survive: line breaks and links with a quote-free address.
        QString html = cxWhoisPage::mxAnswerToHtml(text);
        html.remove(QRegularExpression(QStringLiteral("<a href=\"[^\"<>]*\">|</a>|<BR>")));
        if (html.contains(QLatin1Char('<')) || html.contains(QLatin1Char('>')) || html.contains(QLatin1Char('"')))
            std::abort();
        break;
    }
    case 2: {
        // The date's text is part of one line, and a date is read exactly when there is text.
        const sxWhoisExpiry expiry = cxWhoisExpiry::mxFind(text);
        if (expiry.mText.contains(QLatin1Char('\n')) || !text.contains(expiry.mText)
            || expiry.mText.isEmpty() == expiry.mDate.isValid())
            std::abort();
        cxWhoisText::mxIsAvailable(text);
        break;
    }
    default: {
        // Reversed octets or nibbles, each followed by a dot.
        static const QRegularExpression ipv4(QStringLiteral("^([0-9]{1,3}\\.){4}$"));
        static const QRegularExpression ipv6(QStringLiteral("^([0-9a-f]\\.){32}$"));
        if (bytes.size() < 4)
            break;
        const bool v6 = bytes.size() >= 16;
        const QHostAddress address = v6 ? QHostAddress(reinterpret_cast<const quint8*>(bytes.constData()))
                                        : QHostAddress(qFromBigEndian<quint32>(bytes.constData()));
        const QString prefix = cxToolCheckBase_DnsBlackList::mxQueryPrefix(address);
        if (!prefix.contains(v6 ? ipv6 : ipv4))
            std::abort();
        break;
    }
    }
    return 0;
}
