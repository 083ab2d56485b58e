// Feeds arbitrary text to the readers of a domain's mail policies: SPF records and their
// macros, the strings of TXT records, tag lists and the DMARC, TLS-RPT and DKIM records judged
// from them; the first byte picks the reader. Aborts when a result
// breaks the reader's own promises.
#include "dns/cxDnsRecordText.h"
#include "tools/cxDkimKeyCheck.h"
#include "tools/cxDmarcRecord.h"
#include "tools/cxSpfMacro.h"
#include "tools/cxSpfRecord.h"
#include "tools/cxTagList.h"
#include "tools/cxTlsRptRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// A valid tag list names no tag twice; every judgement says something, under its topic.
void tagRecords(const QString& pxText)
{
    const sxTagList list = cxTagList::mxRead(pxText);
    for (int i = 0; list.mError.isEmpty() && i < list.mTags.size(); ++i)
        for (int j = i + 1; j < list.mTags.size(); ++j)
            if (list.mTags.at(i).first.compare(list.mTags.at(j).first, Qt::CaseInsensitive) == 0)
                std::abort();
    const auto said = [](const sxMailFindings& pxFindings, const char* pxTopic) {
        if (pxFindings.isEmpty() && std::strcmp(pxTopic, "DMARC") != 0)
            std::abort();
        for (const sxMailFinding& finding : pxFindings)
            if (finding.mText.isEmpty() || finding.mTopic != QLatin1String(pxTopic))
                std::abort();
    };
    said(cxDmarcRecord::mxJudge(pxText, pxText.size() % 2 == 0), "DMARC");
    said(cxTlsRptRecord::mxJudge(pxText), "TLS-RPT");
    said(cxDkimKeyCheck::mxJudge(pxText, QStringLiteral("s._domainkey.example.net")), "DKIM");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QString text = QString::fromUtf8(bytes);
    switch (data[0] % 5) {
    case 0:
        spfRecord(text);
        break;
    case 1:
        spfMacro(text, false);
        break;
    case 2:
        spfMacro(text, true);
        break;
    case 3:
        tagRecords(text);
        break;
    default:
        // Joining only drops quotes, blanks between strings and escapes' backslashes.
        if (cxDnsRecordText::mxCharacterStrings(text).join().size() > text.toUtf8().size())
            std::abort();
        break;
    }
    return 0;
}
