#pragma once
#include <QHostAddress>
#include <QString>

// The message a receiver judges by SPF (RFC 7208 4.1): where it comes from and whom it names.
struct sxSpfSender
{
    QHostAddress mIp;     // the connecting client; IPv4-mapped IPv6 addresses count as IPv4
    QString mLocalPart;   // of MAIL FROM; empty means "postmaster" (4.3)
    QString mDomain;      // of MAIL FROM, the domain checked first
    QString mHelo;        // the HELO or EHLO name
};
