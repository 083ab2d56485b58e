#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// One RDAP bootstrap file (RFC 9224: IANA's dns.json, ipv4.json, ipv6.json or asn.json) and the
// service it names for a domain, an address or an AS number: label match for domains, longest
// prefix for address blocks, the range for AS numbers. Pure: built from bytes, no I/O.
class cxRdapBootstrap
{
public:
    // False, leaving the object empty, when the bytes are not a bootstrap file.
    bool mxRead(const QByteArray& pxJson);
    bool mxIsValid() const { return mValid; }
    QDateTime mxPublication() const { return mPublication; }

    // HTTPS base URL of the service, ending with "/"; empty when the file names none.
    QString mxServiceForDomain(const QString& pxName) const;
    QString mxServiceForAddress(const QHostAddress& pxAddress) const;
    QString mxServiceForAsn(quint32 pxAsn) const;

private:
    struct sxBlock
    {
        QHostAddress mNetwork; // first address of the block
        int mPrefixLength;     // bits
        QString mUrl;          // service base URL
    };

    struct sxAsRange
    {
        quint32 mFirst; // first AS number of the range
        quint32 mLast;  // last one, included
        QString mUrl;   // service base URL
    };

    bool mValid = false;
    QDateTime mPublication;                   // the file's "publication" time
    QList<QPair<QString, QString>> mDomains;  // lower-case label sequence (A-labels), service
    QList<sxBlock> mBlocks;                   // address blocks with their service
    QList<sxAsRange> mAsRanges;               // AS number ranges with their service
};
