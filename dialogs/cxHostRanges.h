#pragma once
#include <QString>
#include <QStringList>

// Host list parts that stand for many addresses: blocks ("10.0.0.0/24", "2001:db8::/120") and
// IPv4 ranges ("10.0.0.1-254", "10.0.0.1-10.0.1.20"). The field keeps them as typed; a run
// takes their addresses. A list with a part that looks like a block or range but is none, or
// with more addresses than a run takes, is refused whole: no run starts on half a list.
class cxHostRanges
{
public:
    static constexpr quint64 kMaxAddresses = 65536; // addresses and names of one run

    struct sxExpanded {
        QStringList mHosts; // names and addresses in typed order, repeats dropped; empty if refused
        QString mNotice;    // why the list was refused, naming the part; empty when taken
    };

    // pxParts: the field's parts as cxHostList reads them. IPv4 blocks larger than /31 leave
    // out their network and broadcast addresses; IPv6 blocks keep every address.
    static sxExpanded mxExpand(const QStringList& pxParts);

    // Whether pxPart is a block or range that a run takes (a well-formed one of at most
    // kMaxAddresses addresses), so that free text can keep it whole.
    static bool mxIsRange(const QString& pxPart);
};
