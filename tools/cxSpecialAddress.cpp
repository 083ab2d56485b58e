/*
 * Names the special-purpose block an address belongs to by comparing it with a fixed table. The
 * table's text is parsed into subnets on the first call and kept for later ones. A lookup then
 * goes through the whole list and keeps the match with the longest prefix, because several blocks
 * lie inside wider ones.
 */
#include "tools/cxSpecialAddress.h"

#include "tools/cxAddressText.h"

#include <QVector>

namespace {
struct sxBlock
{
    QPair<QHostAddress, int> mSubnet;
    QString mLabel;
};

QVector<sxBlock> blocks()
{
    // Rows may stand in any order and may overlap, since the lookup compares prefix lengths and
    // not positions. A nested block needs its own row only where its label differs from that of
    // the block around it.
    const QVector<QPair<const char*, const char*>> tTable{
        {"0.0.0.0/8", "this network (RFC 791)"},
        {"10.0.0.0/8", "private (RFC 1918)"},
        {"100.64.0.0/10", "shared address space (RFC 6598)"},
        {"127.0.0.0/8", "loopback (RFC 1122)"},
        {"169.254.0.0/16", "link-local (RFC 3927)"},
        {"172.16.0.0/12", "private (RFC 1918)"},
        {"192.0.0.0/24", "IETF protocol assignments (RFC 6890)"},
        {"192.0.0.0/29", "IPv4 service continuity (RFC 7335)"},
        {"192.0.0.8/32", "IPv4 dummy address (RFC 7600)"},
        {"192.0.0.9/32", "port control protocol anycast (RFC 7723)"},
        {"192.0.0.10/32", "traversal using relays around NAT anycast (RFC 8155)"},
        {"192.0.0.170/31", "NAT64/DNS64 discovery (RFC 8880)"},
        {"192.0.2.0/24", "documentation (RFC 5737)"},
        {"192.31.196.0/24", "AS112 (RFC 7535)"},
        {"192.52.193.0/24", "automatic multicast tunneling (RFC 7450)"},
        {"192.88.99.0/24", "6to4 relay anycast, deprecated (RFC 7526)"},
        {"192.168.0.0/16", "private (RFC 1918)"},
        {"192.175.48.0/24", "AS112 direct delegation (RFC 7534)"},
        {"198.18.0.0/15", "benchmarking (RFC 2544)"},
        {"198.51.100.0/24", "documentation (RFC 5737)"},
        {"203.0.113.0/24", "documentation (RFC 5737)"},
        {"224.0.0.0/4", "multicast (RFC 5771)"},
        {"240.0.0.0/4", "reserved (RFC 1112)"},
        {"255.255.255.255/32", "limited broadcast (RFC 919)"},
        {"::/128", "unspecified (RFC 4291)"},
        {"::1/128", "loopback (RFC 4291)"},
        {"64:ff9b::/96", "IPv4/IPv6 translation (RFC 6052)"},
        {"64:ff9b:1::/48", "local IPv4/IPv6 translation (RFC 8215)"},
        {"100::/64", "discard only (RFC 6666)"},
        {"2001::/23", "IETF protocol assignments (RFC 2928)"},
        {"2001::/32", "Teredo (RFC 4380)"},
        {"2001:1::1/128", "port control protocol anycast (RFC 7723)"},
        {"2001:1::2/128", "traversal using relays around NAT anycast (RFC 8155)"},
        {"2001:2::/48", "benchmarking (RFC 5180)"},
        {"2001:3::/32", "automatic multicast tunneling (RFC 7450)"},
        {"2001:4:112::/48", "AS112 (RFC 7535)"},
        {"2001:10::/28", "ORCHID, deprecated (RFC 4843)"},
        {"2001:20::/28", "ORCHIDv2 (RFC 7343)"},
        {"2001:db8::/32", "documentation (RFC 3849)"},
        {"2002::/16", "6to4 (RFC 3056)"},
        {"2620:4f:8000::/48", "AS112 direct delegation (RFC 7534)"},
        {"3fff::/20", "documentation (RFC 9637)"},
        {"5f00::/16", "segment routing SIDs (RFC 9602)"},
        {"fc00::/7", "unique local (RFC 4193)"},
        {"fe80::/10", "link-local (RFC 4291)"},
        {"ff00::/8", "multicast (RFC 4291)"},
    };
    QVector<sxBlock> tBlocks;
    for (const auto& tRow : tTable)
        tBlocks.append({QHostAddress::parseSubnet(QString::fromLatin1(tRow.first)),
                        QString::fromLatin1(tRow.second)});
    return tBlocks;
}
}

QString cxSpecialAddress::mxLabel(const QHostAddress& pxAddress)
{
    // Built once and constant afterwards, so the pointer to the best row below stays valid during
    // the search.
    static const QVector<sxBlock> tBlocks = blocks();
    if (pxAddress.isNull())
        return QString();
    const QHostAddress tAddress = cxAddressText::mxPlain(pxAddress);
    const sxBlock* tNarrowest = nullptr;
    for (const sxBlock& tBlock : tBlocks) {
        if (tAddress.isInSubnet(tBlock.mSubnet)
            && (!tNarrowest || tBlock.mSubnet.second > tNarrowest->mSubnet.second))
            tNarrowest = &tBlock;
    }
    return tNarrowest ? tNarrowest->mLabel : QString();
}
