#pragma once
#include <QPair>
#include <QString>
#include <QVector>

// A record of "tag=value" pairs separated by semicolons, as DKIM keys (RFC 6376 3.2), DMARC
// (RFC 7489 6.4), TLS-RPT (RFC 8460 3) and MTA-STS (RFC 8461 3.1) records write them: blanks
// around tags and values ignored, a semicolon at the end allowed, a tag twice a fault.
struct sxTagList
{
    QVector<QPair<QString, QString>> mTags; // in the record's order, names as written
    QString mError;                         // the first fault; empty when the list is valid

    // The value of pxName (names compared without case), or a null string without the tag.
    QString mxValue(const QString& pxName) const
    {
        for (const auto& tag : mTags)
            if (tag.first.compare(pxName, Qt::CaseInsensitive) == 0)
                return tag.second.isNull() ? QStringLiteral("") : tag.second;
        return QString();
    }
};

class cxTagList
{
public:
    static sxTagList mxRead(const QString& pxText);
};
