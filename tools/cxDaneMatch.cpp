#include "tools/cxDaneMatch.h"

#include "tools/cxMailFindings.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {
const QString kCheck = QStringLiteral("DANE");

// One DER element at pxAt: its tag and where its contents start and end; false when it runs
// past the end or its length cannot be read.
bool element(const QByteArray& pxDer, int pxAt, int* pxTag, int* pxStart, int* pxEnd)
{
    if (pxAt + 2 > pxDer.size())
        return false;
    *pxTag = quint8(pxDer.at(pxAt));
    int tLength = quint8(pxDer.at(pxAt + 1));
    int tStart = pxAt + 2;
    if (tLength & 0x80) {
        const int tBytes = tLength & 0x7f;
        if (tBytes < 1 || tBytes > 3 || tStart + tBytes > pxDer.size())
            return false;
        tLength = 0;
        for (int i = 0; i < tBytes; ++i)
            tLength = tLength << 8 | quint8(pxDer.at(tStart + i));
        tStart += tBytes;
    }
    if (tLength > pxDer.size() - tStart)
        return false;
    *pxStart = tStart;
    *pxEnd = tStart + tLength;
    return true;
}
} // namespace

cxDaneMatch::sxTlsa cxDaneMatch::mxRead(const QString& pxRdata)
{
    static const QRegularExpression tForm(QStringLiteral("^([0-9]{1,3}) ([0-9]{1,3}) ([0-9]{1,3}) ([0-9A-Fa-f ]+)$"));
    sxTlsa tRecord;
    tRecord.mText = pxRdata.simplified();
    const QRegularExpressionMatch tMatch = tForm.match(tRecord.mText);
    if (!tMatch.hasMatch())
        return tRecord;
    const QString tHex = tMatch.captured(4).remove(QLatin1Char(' '));
    tRecord.mUsage = tMatch.captured(1).toInt();
    tRecord.mSelector = tMatch.captured(2).toInt();
    tRecord.mMatching = tMatch.captured(3).toInt();
    tRecord.mData = QByteArray::fromHex(tHex.toLatin1());
    tRecord.mValid = tHex.size() % 2 == 0 && tRecord.mUsage < 256 && tRecord.mSelector < 256 && tRecord.mMatching < 256;
    return tRecord;
}

QByteArray cxDaneMatch::mxSubjectPublicKeyInfo(const QByteArray& pxCertificate)
{
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serialNumber,
    // signature, issuer, validity, subject, subjectPublicKeyInfo, ... }, ... } (RFC 5280 4.1)
    int tTag = 0, tStart = 0, tEnd = 0;
    if (!element(pxCertificate, 0, &tTag, &tStart, &tEnd) || tTag != 0x30)
        return QByteArray();
    if (!element(pxCertificate, tStart, &tTag, &tStart, &tEnd) || tTag != 0x30)
        return QByteArray();
    int tAt = tStart;
    const int tTbsEnd = tEnd;
    int tField = 0;
    while (tAt < tTbsEnd) {
        int tFieldStart = 0, tFieldEnd = 0;
        if (!element(pxCertificate, tAt, &tTag, &tFieldStart, &tFieldEnd) || tFieldEnd > tTbsEnd)
            return QByteArray();
        if (tField == 0 && tTag == 0xa0) { // the version, which is optional
            tAt = tFieldEnd;
            continue;
        }
        if (tField == 5)
            return tTag == 0x30 ? pxCertificate.mid(tAt, tFieldEnd - tAt) : QByteArray();
        ++tField;
        tAt = tFieldEnd;
    }
    return QByteArray();
}

bool cxDaneMatch::mxAssociates(const sxTlsa& pxRecord, const QSslCertificate& pxCertificate)
{
    const QByteArray tDer = pxCertificate.toDer();
    QByteArray tSelected;
    if (pxRecord.mSelector == 0)
        tSelected = tDer;
    else if (pxRecord.mSelector == 1)
        tSelected = mxSubjectPublicKeyInfo(tDer);
    if (tSelected.isEmpty())
        return false;
    switch (pxRecord.mMatching) {
    case 0: return tSelected == pxRecord.mData;
    case 1: return QCryptographicHash::hash(tSelected, QCryptographicHash::Sha256) == pxRecord.mData;
    case 2: return QCryptographicHash::hash(tSelected, QCryptographicHash::Sha512) == pxRecord.mData;
    default: return false;
    }
}

bool cxDaneMatch::mxMatches(const sxTlsa& pxRecord, const QList<QSslCertificate>& pxChain)
{
    if (!pxRecord.mValid || pxChain.isEmpty())
        return false;
    if (pxRecord.mUsage == 3)
        return mxAssociates(pxRecord, pxChain.first());
    if (pxRecord.mUsage != 2)
        return false;
    for (int i = 1; i < pxChain.size(); ++i)
        if (mxAssociates(pxRecord, pxChain.at(i)) && pxChain.at(i - 1).issuerDisplayName() == pxChain.at(i).subjectDisplayName())
            return true;
    return false;
}

sxMailFindings cxDaneMatch::mxJudge(const QString& pxServer, const QStringList& pxTlsaRdata, bool pxEncrypted,
                                    const QList<QSslCertificate>& pxChain, bool* pxVouched)
{
    *pxVouched = false;
    sxMailFindings tFindings;
    QStringList tUsable;   // DANE-TA and DANE-EE records with a defined selector and matching type
    QStringList tUnusable; // the others
    for (const QString& tRdata : pxTlsaRdata) {
        const sxTlsa tRecord = mxRead(tRdata);
        const bool tDefined = tRecord.mValid && tRecord.mSelector <= 1 && tRecord.mMatching <= 2;
        ((tDefined && (tRecord.mUsage == 2 || tRecord.mUsage == 3)) ? tUsable : tUnusable) << tRecord.mText.left(80);
    }
    if (!tUnusable.isEmpty())
        tFindings << cxMailFindings::mxMake(kCheck, sxMailFinding::eLevel_Warning,
                                            tr("%1: TLSA %2 is unusable for SMTP, which takes DANE-TA (2) and DANE-EE (3) "
                                               "records with selector 0 or 1 and matching type 0, 1 or 2 (RFC 7672 3.1.3)")
                                                .arg(pxServer, tUnusable.join(QStringLiteral(", "))));
    if (tUsable.isEmpty())
        return tFindings;
    if (!pxEncrypted) {
        tFindings << cxMailFindings::mxMake(kCheck, sxMailFinding::eLevel_Problem,
                                            tr("%1 has TLSA records, but no TLS session to match them against: DANE "
                                               "senders do not deliver to it (RFC 7672 2.2)").arg(pxServer));
        return tFindings;
    }
    for (const QString& tRdata : pxTlsaRdata) {
        const sxTlsa tRecord = mxRead(tRdata);
        if (mxMatches(tRecord, pxChain)) {
            *pxVouched = true;
            tFindings << cxMailFindings::mxMake(kCheck, sxMailFinding::eLevel_Ok,
                                                tr("%1: TLSA %2 matches the certificate it served (RFC 7672 3.1.%3)")
                                                    .arg(pxServer, tRecord.mText.left(80))
                                                    .arg(tRecord.mUsage == 3 ? 1 : 2));
            return tFindings;
        }
    }
    tFindings << cxMailFindings::mxMake(kCheck, sxMailFinding::eLevel_Problem,
                                        tr("%1: none of its TLSA records (%2) matches the certificate it served: DANE "
                                           "senders do not deliver to it (RFC 7672 3.1)")
                                            .arg(pxServer, tUsable.join(QStringLiteral(", "))));
    return tFindings;
}
