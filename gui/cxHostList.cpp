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
