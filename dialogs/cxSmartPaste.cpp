#include "dialogs/cxSmartPaste.h"

#include "dialogs/cxHostRanges.h"

#include <QHostAddress>
#include <QRegularExpression>

QStringList cxSmartPaste::mxHostTokens(const QString& pxText)
{
    // The slash is no separator here: it tells a web address's host from its path.
    static const QRegularExpression tSeparators(QStringLiteral("[\\s()<>=+^?#,\"]+"));
    QStringList tResult;
    for (const QString& tWord : pxText.split(tSeparators, Qt::SkipEmptyParts)) {
        if (cxHostRanges::mxIsRange(tWord)) { // a block's slash is no path
            tResult.append(tWord);
            continue;
        }
        const QString tHost = mxHostOfWord(tWord);
        if (mxIsCanonicalAddress(tHost)) {
            tResult.append(tHost);
            continue;
        }
        QString tCandidate = tHost;
        tCandidate.remove(QLatin1Char('|')).remove(QLatin1Char('\\'));
        if (mxIsHostName(tCandidate))
            tResult.append(tCandidate);
    }
    return tResult;
}

QStringList cxSmartPaste::mxPortTokens(const QString& pxText)
{
    static const QRegularExpression tToken(QStringLiteral("(?<![\\w.-])(\\d+)(?:-(\\d+))?(?![\\w-]|\\.\\w)"));
    QStringList tResult;
    auto tMatches = tToken.globalMatch(pxText);
    while (tMatches.hasNext()) {
        const QRegularExpressionMatch tMatch = tMatches.next();
        const bool tRange = tMatch.capturedLength(2) > 0;
        if (mxIsPort(tMatch.captured(1)) && (!tRange || mxIsPort(tMatch.captured(2))))
            tResult.append(tMatch.captured(0));
    }
    return tResult;
}

QString cxSmartPaste::mxHostOfWord(const QString& pxWord)
{
    QString tWord = pxWord;
    const int tScheme = tWord.indexOf(QStringLiteral("://"));
    if (tScheme >= 0)
        tWord = tWord.mid(tScheme + 3);
    tWord = tWord.section(QLatin1Char('/'), 0, 0);
    tWord = tWord.mid(tWord.lastIndexOf(QLatin1Char('@')) + 1);
    if (tWord.startsWith(QLatin1Char('['))) {
        const int tClose = tWord.indexOf(QLatin1Char(']'));
        const QString tRest = tClose < 0 ? QString() : tWord.mid(tClose + 1);
        if (tClose < 0 || !(tRest.isEmpty() || (tRest.startsWith(QLatin1Char(':')) && mxIsPort(tRest.mid(1)))))
            return QString();
        return tWord.mid(1, tClose - 1);
    }
    // One colon is a port; more make an IPv6 address, which stands as it is.
    if (tWord.count(QLatin1Char(':')) == 1) {
        const QString tPort = tWord.section(QLatin1Char(':'), 1);
        if (!mxIsPort(tPort))
            return QString();
        tWord = tWord.section(QLatin1Char(':'), 0, 0);
    }
    return tWord;
}

bool cxSmartPaste::mxIsCanonicalAddress(const QString& pxPart)
{
    QHostAddress tAddress;
    return tAddress.setAddress(pxPart) && tAddress.toString() == pxPart;
}

bool cxSmartPaste::mxIsHostName(const QString& pxCandidate)
{
    if (!pxCandidate.contains(QLatin1Char('.')))
        return false;
    for (const QChar tEnd : {pxCandidate.front(), pxCandidate.back()}) {
        if (tEnd == QLatin1Char('-') || tEnd == QLatin1Char('.') || tEnd.isDigit())
            return false;
    }
    for (const QChar tForbidden : {'_', '@', ':', ';'}) {
        if (pxCandidate.contains(tForbidden))
            return false;
    }
    return true;
}

bool cxSmartPaste::mxIsPort(const QString& pxNumber)
{
    bool tOk = false;
    const int tPort = pxNumber.toInt(&tOk);
    return tOk && pxNumber.size() <= 5 && tPort >= 1 && tPort <= 65535;
}
