#pragma once
#include <QString>
#include <QStringList>

// The name servers of the system's resolver configuration, for questions of our own DNS
// client that should go where the system's own go.
class cxResolvConf
{
public:
    // The "nameserver" addresses of resolv.conf text, in order; a scope ("%eth0") is dropped.
    static QStringList mxNameServers(const QString& pxText);
    // The first name server of /etc/resolv.conf; 127.0.0.1 (as the resolver library assumes)
    // when there is none.
    static QString mxSystemNameServer();
};
