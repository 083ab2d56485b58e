#include "tools/cxDnsServerText.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace {

// An address with an optional port; false for anything else.
bool readAddress(const QString& pxText, QString* pxAddress, quint16* pxPort)
{
    static const QRegularExpression bracketed(QStringLiteral("^\\[([0-9A-Fa-f:.]+)\\](?::(\\d{1,5}))?$"));
    static const QRegularExpression ipv4(QStringLiteral("^(\\d+\\.\\d+\\.\\d+\\.\\d+)(?::(\\d{1,5}))?$"));
    // In brackets an IPv6 address, else an IPv4 address with or without port, else a bare IPv6
    // address.
    const bool inBrackets = pxText.startsWith(QLatin1Char('['));
    // A text that matches neither pattern is taken whole as an address and must then prove to be
    // IPv6. So the last group of "2001:db8::53" is not mistaken for a port, and "example" is
    // refused below.
    QRegularExpressionMatch match = (inBrackets ? bracketed : ipv4).match(pxText);
    const QString address = match.hasMatch() ? match.captured(1) : pxText;
    const QString port = match.hasMatch() ? match.captured(2) : QString();
    const QHostAddress host(address);
    const QAbstractSocket::NetworkLayerProtocol wanted =
        inBrackets || !match.hasMatch() ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol;
    if ((inBrackets && !match.hasMatch()) || host.protocol() != wanted || !host.scopeId().isEmpty())
        return false;
    // Without a port *pxPort keeps what the caller put there. Five digits always fit a uint, so
    // "99999" is refused by the range test and not by an overflow.
    if (!port.isEmpty()) {
        const uint number = port.toUInt();
        if (number < 1 || number > 65535)
            return false;
        *pxPort = quint16(number);
    }
    *pxAddress = host.toString();
    return true;
}

// A host name as a certificate names it: labels of letters, digits, '-' and '_', in ASCII form.
bool readTlsName(const QString& pxText, QString* pxName)
{
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)([a-z0-9_]([a-z0-9_-]{0,61}[a-z0-9_])?)(\\.[a-z0-9_]([a-z0-9_-]{0,61}[a-z0-9_])?)*$"));
    // toAce returns an empty result for a name it cannot convert, which the pattern refuses
    // because it asks for at least one character.
    const QString ascii = QString::fromLatin1(QUrl::toAce(pxText)).toLower();
    if (!name.match(ascii).hasMatch())
        return false;
    *pxName = ascii;
    return true;
}

bool readTls(const QString& pxRest, sxDnsServerChoice* pxChoice)
{
    const int hash = pxRest.indexOf(QLatin1Char('#'));
    // Set before readAddress, which overwrites it only when the text names a port.
    pxChoice->mPort = 853;
    if (!readAddress(hash < 0 ? pxRest : pxRest.left(hash), &pxChoice->mAddress, &pxChoice->mPort)
        || (hash >= 0 && !readTlsName(pxRest.mid(hash + 1), &pxChoice->mTlsName)))
        return false;
    pxChoice->mMode = sxDnsServerChoice::eMode_Tls;
    return true;
}

bool readHttps(const QString& pxText, sxDnsServerChoice* pxChoice)
{
    QUrl url(pxText, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasFragment())
        return false;
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/dns-query"));
    pxChoice->mMode = sxDnsServerChoice::eMode_Https;
    pxChoice->mPort = quint16(url.port(443));
    pxChoice->mTlsName = url.host();
    pxChoice->mUrl = url.toString(QUrl::FullyEncoded);
    return true;
}

} // namespace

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
    // An empty field counts as read: the choice was reset above and stays at its defaults.
    if (text.isEmpty() || text == mxSystemResolver())
        return true;
    if (text == mxAllAuthoritative()) {
        pxChoice->mMode = sxDnsServerChoice::eMode_AllAuthoritative;
        return true;
    }
    static const QLatin1String tls("tls://");
    sxDnsServerChoice choice;
    bool read = false;
    if (text.startsWith(tls, Qt::CaseInsensitive))
        read = readTls(text.mid(tls.size()), &choice);
    else if (text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        read = readHttps(text, &choice);
    else if ((read = readAddress(text, &choice.mAddress, &choice.mPort)))
        choice.mMode = sxDnsServerChoice::eMode_Address;
    if (read)
        *pxChoice = choice;
    return read;
}
