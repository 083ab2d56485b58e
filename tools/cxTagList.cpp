/*
 * Splits a record at semicolons and each part at its first "=", and stops at the first fault with
 * the pairs before it still in the list.
 */
#include "tools/cxTagList.h"

#include <QRegularExpression>

sxTagList cxTagList::mxRead(const QString& pxText)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    sxTagList list;
    const QStringList parts = pxText.split(QLatin1Char(';'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty() && i == parts.size() - 1)
            break; // the semicolon after the last tag
        const int equals = part.indexOf(QLatin1Char('='));
        const QString tag = part.left(equals).trimmed();
        if (equals < 0 || !name.match(tag).hasMatch()) {
            list.mError = QStringLiteral("\"%1\" is not a tag=value pair").arg(part);
            return list;
        }
        // Null means absent, so a tag with an empty value still counts as present; the value below
        // is kept non-null for the same reason.
        if (!list.mxValue(tag).isNull()) {
            list.mError = QStringLiteral("the tag \"%1\" is there twice").arg(tag);
            return list;
        }
        QString value = part.mid(equals + 1).trimmed();
        if (value.isNull())
            value = QStringLiteral("");
        list.mTags << qMakePair(tag, value);
    }
    return list;
}
