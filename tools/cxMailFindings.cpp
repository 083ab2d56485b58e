/*
 * Builds findings and sums them up into verdicts. A finding's topic ties it to a check: mxOfCheck
 * picks out one check's findings, mxVerdict reduces such a list to its worst level, and mxOverall
 * applies the same rule to a whole domain. The functions keep no state besides the constant list
 * of check names.
 */
#include "tools/cxMailFindings.h"

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList& cxMailFindings::mxChecks()
{
    static const QStringList tChecks{
        QStringLiteral("MX"),      QStringLiteral("Addresses"), QStringLiteral("Reverse DNS"),
        QStringLiteral("SMTP"),    QStringLiteral("STARTTLS"),  QStringLiteral("Certificate"),
        QStringLiteral("DANE"),    QStringLiteral("SPF"),       QStringLiteral("DMARC"),
        QStringLiteral("MTA-STS"), QStringLiteral("TLS-RPT"),   QStringLiteral("DKIM"),
        QStringLiteral("Blacklists")};
    return tChecks;
}

sxMailFinding cxMailFindings::mxMake(const QString& pxTopic, sxMailFinding::eLevel pxLevel,
                                     const QString& pxText)
{
    sxMailFinding tFinding;
    tFinding.mTopic = pxTopic;
    tFinding.mLevel = pxLevel;
    tFinding.mText = pxText;
    return tFinding;
}

sxMailFindings cxMailFindings::mxOfCheck(const sxMailFindings& pxFindings, const QString& pxCheck)
{
    // The space after the name keeps checks apart: "SMTP mx1.example.net" belongs to "SMTP", but a
    // topic that merely begins with the same letters does not.
    sxMailFindings tOfCheck;
    for (const sxMailFinding& tFinding : pxFindings)
        if (tFinding.mTopic == pxCheck || tFinding.mTopic.startsWith(pxCheck + QLatin1Char(' ')))
            tOfCheck << tFinding;
    return tOfCheck;
}

cxMailFindings::eVerdict cxMailFindings::mxVerdict(const sxMailFindings& pxOfCheck)
{
    // A Problem ends the search at once. Ok replaces only NotChecked, so Warning followed by Ok
    // stays Warning, and Info changes nothing.
    eVerdict tVerdict = eVerdict_NotChecked;
    for (const sxMailFinding& tFinding : pxOfCheck) {
        switch (tFinding.mLevel) {
        case sxMailFinding::eLevel_Problem: return eVerdict_Problem;
        case sxMailFinding::eLevel_Warning: tVerdict = eVerdict_Warning; break;
        case sxMailFinding::eLevel_Ok:
            if (tVerdict == eVerdict_NotChecked)
                tVerdict = eVerdict_Ok;
            break;
        case sxMailFinding::eLevel_Info: break;
        }
    }
    return tVerdict;
}

cxMailFindings::eVerdict cxMailFindings::mxOverall(const sxMailFindings& pxFindings)
{
    // An empty list, or one with Info findings alone, gives OK here, where mxVerdict would say
    // NotChecked.
    const eVerdict tVerdict = mxVerdict(pxFindings);
    return tVerdict == eVerdict_NotChecked ? eVerdict_Ok : tVerdict;
}

int cxMailFindings::mxCount(const sxMailFindings& pxFindings)
{
    int tCount = 0;
    for (const sxMailFinding& tFinding : pxFindings)
        if (tFinding.mLevel == sxMailFinding::eLevel_Problem || tFinding.mLevel == sxMailFinding::eLevel_Warning)
            ++tCount;
    return tCount;
}

QString cxMailFindings::mxVerdictText(eVerdict pxVerdict)
{
    switch (pxVerdict) {
    case eVerdict_Ok: return QStringLiteral("OK");
    case eVerdict_Warning: return QStringLiteral("Warning");
    case eVerdict_Problem: return QStringLiteral("Problem");
    case eVerdict_NotChecked: break;
    }
    return QStringLiteral("Not checked");
}
