/*
 * Reads a host field's text as a list and shortens a list too long for its field.
 */
#include "gui/cxHostList.h"

#include <QRegularExpression>

QStringList cxHostList::mxParse(const QString& pxText)
{
    static const QRegularExpression tWhiteSpace(QStringLiteral("\\s+"));
    QString tText = pxText;
    tText.remove(tWhiteSpace);
    QStringList tHosts = tText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    tHosts.removeDuplicates();
    return tHosts;
}

QString cxHostList::mxCutAtWholeEntry(const QString& pxText, int pxMaxChars)
{
    if (pxText.size() <= pxMaxChars)
        return pxText;
    // The search includes index pxMaxChars itself: "ab,cd" cut to 2 finds the comma there and
    // keeps "ab".
    const int tComma = pxText.lastIndexOf(QLatin1Char(','), pxMaxChars);
    return tComma < 0 ? QString() : pxText.left(tComma);
}
