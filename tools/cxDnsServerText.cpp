#include "tools/cxDnsServerText.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>

QString cxDnsServerText::mxSystemResolver()
{
    return QCoreApplication::translate("cxDnsServerText", "System resolver");
}

QString cxDnsServerText::mxAllAuthoritative()
{
    return QCoreApplication::translate("cxDnsServerText", "All authoritative servers");
}

bool cxDnsServerText::mxRead(const QString& pxText, sxDnsServerChoice* pxChoice)
{
    *pxChoice = sxDnsServerChoice();
    const QString text = pxText.trimmed();
    if (text.isEmpty() || text == mxSystemResolver())
        return true;
    if (text == mxAllAuthoritative()) {
        pxChoice->mMode = sxDnsServerChoice::eMode_AllAuthoritative;
        return true;
    }
    static const QRegularExpression bracketed(QStringLiteral("^\\[([0-9A-Fa-f:.]+)\\](?::(\\d{1,5}))?$"));
    static const QRegularExpression ipv4(QStringLiteral("^(\\d+\\.\\d+\\.\\d+\\.\\d+)(?::(\\d{1,5}))?$"));
    // In brackets an IPv6 address, else an IPv4 address with or without port, else a bare IPv6
    // address.
    const bool inBrackets = text.startsWith(QLatin1Char('['));
    QRegularExpressionMatch match = (inBrackets ? bracketed : ipv4).match(text);
    const QString address = match.hasMatch() ? match.captured(1) : text;
    const QString port = match.hasMatch() ? match.captured(2) : QString();
    const QHostAddress host(address);
    const QAbstractSocket::NetworkLayerProtocol wanted =
        inBrackets || !match.hasMatch() ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol;
    if ((inBrackets && !match.hasMatch()) || host.protocol() != wanted || !host.scopeId().isEmpty())
        return false;
    const uint number = port.isEmpty() ? 53 : port.toUInt();
    if (number < 1 || number > 65535)
        return false;
    pxChoice->mMode = sxDnsServerChoice::eMode_Address;
    pxChoice->mAddress = host.toString();
    pxChoice->mPort = quint16(number);
    return true;
}
