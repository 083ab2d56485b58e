// Feeds arbitrary text to the readers of a domain's mail policies: SPF records and their
// macros, and the strings of TXT records; the first byte picks the reader. Aborts when a result
// breaks the reader's own promises.
#include "dns/cxDnsRecordText.h"
#include "tools/cxSpfMacro.h"
#include "tools/cxSpfRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void spfRecord(const QString& pxText)
{
    // A valid record's terms are as the grammar has them; a fault names the term.
    const sxSpfRecord record = cxSpfRecord::mxRead(pxText);
    if (!record.mError.isEmpty()) {
        if (!record.mError.startsWith(QLatin1Char('"')) && !record.mError.startsWith(QLatin1String("not an SPF record")))
            std::abort();
        return;
    }
    if (!cxSpfRecord::mxIsSpf(pxText))
        std::abort();
    for (int i = 0; i < record.mTerms.size(); ++i) {
        const sxSpfTerm& term = record.mTerms.at(i);
        if (term.mText.isEmpty() || term.mText.contains(QLatin1Char(' ')) || term.mCidr4 < 0 || term.mCidr4 > 32
            || term.mCidr6 < 0 || term.mCidr6 > 128 || !QStringLiteral("+-~?").contains(term.mQualifier))
            std::abort();
        if ((term.mKind == sxSpfTerm::eKind_Redirect) != (i == record.mRedirect)
            || (term.mKind == sxSpfTerm::eKind_Exp) != (i == record.mExp))
            std::abort();
        if ((term.mKind == sxSpfTerm::eKind_Ip4 || term.mKind == sxSpfTerm::eKind_Ip6) && term.mNetwork.isNull())
            std::abort();
    }
}

void spfMacro(const QString& pxText, bool pxExplanation)
{
    // Expansion ends; a valid spec expands under any sender, and a fault says why.
    cxSpfMacro::sxContext context;
    context.mSender.mIp = QHostAddress(QStringLiteral("2001:db8::1"));
    context.mSender.mLocalPart = pxText.left(8);
    context.mSender.mDomain = QStringLiteral("example.net");
    context.mDomain = QStringLiteral("example.net");
    QString out;
    QString error;
    const bool valid = cxSpfMacro::mxValid(pxText, pxExplanation, &error);
    if (valid != cxSpfMacro::mxExpand(pxText, context, pxExplanation, &out, &error) || (!valid && error.isEmpty()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QString text = QString::fromUtf8(bytes);
    switch (data[0] % 4) {
    case 0:
        spfRecord(text);
        break;
    case 1:
        spfMacro(text, false);
        break;
    case 2:
        spfMacro(text, true);
        break;
    default:
        // Joining only drops quotes, blanks between strings and escapes' backslashes.
        if (cxDnsRecordText::mxCharacterStrings(text).join().size() > text.toUtf8().size())
            std::abort();
        break;
    }
    return 0;
}
