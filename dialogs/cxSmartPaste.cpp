#include "dialogs/cxSmartPaste.h"

#include <QHostAddress>
#include <QRegExp>

QStringList cxSmartPaste::mxHostTokens(const QString& pxText)
{
    static const QRegExp tSeparators(
        "(\r\n+|\n+|\\s+|\\)|\\(|\\<|\\>|=|\\+|\\^|\\?|#|/|,|\")", Qt::CaseSensitive);
    QStringList tResult;
    const QStringList tParts = pxText.split(tSeparators, Qt::KeepEmptyParts);
    for (const QString& tPart : tParts) {
        if (mxIsCanonicalAddress(tPart)) {
            tResult.append(tPart);
            continue;
        }
        QString tCandidate = tPart;
        tCandidate.remove(QLatin1Char('|')).remove(QLatin1Char('\\'));
        if (mxIsHostName(tCandidate))
            tResult.append(tCandidate);
    }
    return tResult;
}

QStringList cxSmartPaste::mxWords(const QString& pxText)
{
    static const QRegExp tBoundary("\\b", Qt::CaseSensitive);
    static const QRegExp tBlank("(\r\n+|\r|\n|\\s+)", Qt::CaseSensitive);
    QStringList tParts = pxText.split(tBoundary, Qt::KeepEmptyParts);
    for (QString& tPart : tParts) {
        if (tPart.contains(tBlank))
            tPart.clear();
    }
    return tParts;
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
