#pragma once
#include "tools/sxMailFinding.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// A domain's mail exchangers as its MX records name them (RFC 5321 5.1, RFC 7505), and the
// findings of the MX and Addresses checks. Pure functions over the records' rdata.
class cxMailExchanges
{
    Q_DECLARE_TR_FUNCTIONS(cxMailExchanges)

public:
    struct sxHost
    {
        QString mName;          // without the final dot
        int mPreference = 0;
        bool mLiteral = false;  // the MX names an address, not a host
        QString mAliasOf;       // the host is an alias (CNAME) of this name; empty if not
        QStringList mAddresses; // A, then AAAA, as answered
    };
    struct sxExchanges
    {
        bool mNullMx = false;   // "0 ." alone: the domain accepts no mail
        bool mImplicit = false; // no MX: the domain itself is the mail exchanger
        QList<sxHost> mHosts;   // by preference, then in answer order; the null MX left out
        sxMailFindings mFindings; // of the MX check
    };

    // pxMxRdata: the rdata of the domain's MX records ("10 mx1.example.net.").
    static sxExchanges mxRead(const QString& pxDomain, const QStringList& pxMxRdata);
    // The MX check's findings about aliases and the Addresses check's, once every host's
    // addresses are in.
    static sxMailFindings mxAddressFindings(const sxExchanges& pxExchanges);
    // A host name that is an IPv4 or IPv6 address, with or without a final dot.
    static bool mxIsAddressLiteral(const QString& pxName);
};
