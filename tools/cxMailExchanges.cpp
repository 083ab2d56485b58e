/*
 * Turns the rdata of a domain's MX records into a sorted list of hosts with the MX check's
 * findings, and later judges those hosts by their addresses. The work is in two passes: mxRead
 * fills names, preferences and flags but leaves mAliasOf and mAddresses empty, and
 * mxAddressFindings reads those two fields. They have to be filled in between, or a host with
 * addresses is reported as having none. Both passes depend on their arguments alone and keep no
 * state.
 */
#include "tools/cxMailExchanges.h"

#include "tools/cxMailFindings.h"

#include <QHostAddress>

#include <algorithm>

namespace {
// The root name "." keeps its dot, so a name is never cut down to nothing.
QString withoutDot(QString pxName)
{
    if (pxName.endsWith(QLatin1Char('.')) && pxName.size() > 1)
        pxName.chop(1);
    return pxName;
}

sxMailFinding finding(const char* pxCheck, sxMailFinding::eLevel pxLevel, const QString& pxText)
{
    return cxMailFindings::mxMake(QString::fromLatin1(pxCheck), pxLevel, pxText);
}
} // namespace

bool cxMailExchanges::mxIsAddressLiteral(const QString& pxName)
{
    QString tName = withoutDot(pxName);
    if (tName.startsWith(QLatin1Char('[')) && tName.endsWith(QLatin1Char(']')))
        tName = tName.mid(1, tName.size() - 2);
    return !QHostAddress(tName).isNull();
}

cxMailExchanges::sxExchanges cxMailExchanges::mxRead(const QString& pxDomain, const QStringList& pxMxRdata)
{
    sxExchanges tExchanges;
    bool tNull = false;
    for (const QString& tRdata : pxMxRdata) {
        sxHost tHost;
        // A preference that is missing or not a number becomes 0 and so sorts to the front.
        tHost.mPreference = tRdata.section(QLatin1Char(' '), 0, 0).toInt();
        tHost.mName = tRdata.section(QLatin1Char(' '), 1, 1);
        // The preference is not looked at, so "10 ." counts as a null MX as well as "0 .".
        if (tHost.mName == QLatin1String(".")) {
            tNull = true;
            continue;
        }
        tHost.mName = withoutDot(tHost.mName);
        tHost.mLiteral = mxIsAddressLiteral(tHost.mName);
        tExchanges.mHosts << tHost;
    }
    // The sort must be stable to keep answer order among equal preferences: 10 b, 5 a, 10 c
    // becomes a, b, c.
    std::stable_sort(tExchanges.mHosts.begin(), tExchanges.mHosts.end(),
                     [](const sxHost& pxA, const sxHost& pxB) { return pxA.mPreference < pxB.mPreference; });

    if (tNull && tExchanges.mHosts.isEmpty()) {
        tExchanges.mNullMx = true;
        tExchanges.mFindings << finding("MX", sxMailFinding::eLevel_Ok,
                                        tr("accepts no mail: a null MX (RFC 7505 3)"));
        return tExchanges;
    }
    if (tNull)
        tExchanges.mFindings << finding("MX", sxMailFinding::eLevel_Problem,
                                        tr("a null MX \"0 .\" beside other MX records: senders may "
                                           "take the domain for one that accepts no mail (RFC 7505 3)"));
    // The domain stands in as a host with preference 0, so mxAddressFindings can judge its
    // addresses like those of a named exchanger.
    if (pxMxRdata.isEmpty()) {
        tExchanges.mImplicit = true;
        sxHost tHost;
        tHost.mName = withoutDot(pxDomain);
        tExchanges.mHosts << tHost;
        tExchanges.mFindings << finding("MX", sxMailFinding::eLevel_Warning,
                                        tr("no MX records: mail goes to the domain's own address, "
                                           "the implicit MX (RFC 5321 5.1)"));
        return tExchanges;
    }
    QStringList tNamed;
    for (const sxHost& tHost : qAsConst(tExchanges.mHosts)) {
        tNamed << QStringLiteral("%1 %2").arg(tHost.mPreference).arg(tHost.mName);
        if (tHost.mLiteral)
            tExchanges.mFindings << finding("MX", sxMailFinding::eLevel_Problem,
                                            tr("%1 is an address, not a host name: an MX record "
                                               "names a host (RFC 5321 5.1)").arg(tHost.mName));
    }
    // Added even after Problem findings above; the check's verdict takes the worst level, so this
    // line does not hide them.
    tExchanges.mFindings << finding("MX", sxMailFinding::eLevel_Ok,
                                    tr("by preference: %1 (RFC 5321 5.1)").arg(tNamed.join(QStringLiteral(", "))));
    return tExchanges;
}

sxMailFindings cxMailExchanges::mxAddressFindings(const sxExchanges& pxExchanges)
{
    sxMailFindings tFindings;
    for (const sxHost& tHost : pxExchanges.mHosts) {
        // mxRead has already reported a literal, and there is no name to look up addresses for.
        if (tHost.mLiteral)
            continue;
        if (!tHost.mAliasOf.isEmpty())
            tFindings << finding("MX", sxMailFinding::eLevel_Problem,
                                 tr("%1 is an alias (CNAME) of %2: an MX record must name the host "
                                    "itself (RFC 2181 10.3, RFC 5321 5.1)").arg(tHost.mName, tHost.mAliasOf));
        // Judged apart from the alias, so one host can get two findings, a Problem for the alias
        // and an Ok for its addresses.
        if (tHost.mAddresses.isEmpty())
            tFindings << finding("Addresses", sxMailFinding::eLevel_Problem,
                                 pxExchanges.mImplicit
                                     ? tr("%1 has neither MX records nor an address: it cannot "
                                          "receive mail (RFC 5321 5.1)").arg(tHost.mName)
                                     : tr("%1 has no address (A or AAAA): mail cannot reach it "
                                          "(RFC 5321 5.1)").arg(tHost.mName));
        else
            tFindings << finding("Addresses", sxMailFinding::eLevel_Ok,
                                 tr("%1: %2").arg(tHost.mName, tHost.mAddresses.join(QStringLiteral(", "))));
    }
    return tFindings;
}
