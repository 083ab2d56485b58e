#include "tools/cxAsOriginText.h"

#include "tools/cxAddressText.h"
#include "tools/cxRemoteText.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

namespace {
// The record's fields, trimmed; the last of pxMost fields keeps any further bars.
QStringList fields(const QList<QByteArray>& pxStrings, int pxMost)
{
    const QString tText = cxRemoteText::mxTxtRecord(pxStrings);
    QStringList tFields;
    int tStart = 0;
    while (tFields.size() < pxMost - 1) {
        const int tBar = tText.indexOf(QLatin1Char('|'), tStart);
        if (tBar < 0)
            break;
        tFields.append(tText.mid(tStart, tBar - tStart).trimmed());
        tStart = tBar + 1;
    }
    tFields.append(tText.mid(tStart).trimmed());
    return tFields;
}

QString field(const QStringList& pxFields, int pxIndex)
{
    return pxIndex < pxFields.size() ? pxFields.at(pxIndex) : QString();
}

// An AS number, with or without "AS" before it; false for anything else.
bool readAsn(const QString& pxText, quint32* pxAsn)
{
    static const QRegularExpression tForm(QStringLiteral("^(?:[Aa][Ss])?([0-9]{1,10})$"));
    const QRegularExpressionMatch tMatch = tForm.match(pxText);
    if (!tMatch.hasMatch())
        return false;
    bool tOk = false;
    *pxAsn = tMatch.captured(1).toUInt(&tOk);
    return tOk;
}

QString readRegistry(const QString& pxText)
{
    static const QRegularExpression tForm(QStringLiteral("^[A-Za-z0-9-]{1,20}$"));
    return tForm.match(pxText).hasMatch() ? pxText.toLower() : QString();
}

QDate readDate(const QString& pxText)
{
    return QDate::fromString(pxText, QStringLiteral("yyyy-MM-dd"));
}
}

QList<sxAsOrigin> cxAsOriginText::mxOrigins(const QList<QList<QByteArray>>& pxRecords)
{
    QList<sxAsOrigin> tOrigins;
    for (const QList<QByteArray>& tRecord : pxRecords) {
        const QStringList tFields = fields(tRecord, 5);
        sxAsOrigin tOrigin;
        static const QRegularExpression tBlanks(QStringLiteral("\\s+"));
        for (const QString& tWord : field(tFields, 0).split(tBlanks, Qt::SkipEmptyParts)) {
            quint32 tAsn = 0;
            if (readAsn(tWord, &tAsn) && !tOrigin.mAsns.contains(tAsn))
                tOrigin.mAsns.append(tAsn);
        }
        if (tOrigin.mAsns.isEmpty())
            continue;
        tOrigin.mPrefix = cxAddressText::mxPrefix(field(tFields, 1));
        tOrigin.mCountry = mxCountry(field(tFields, 2));
        tOrigin.mRegistry = readRegistry(field(tFields, 3));
        tOrigin.mAllocated = readDate(field(tFields, 4).section(QLatin1Char('|'), 0, 0).trimmed());
        tOrigins.append(tOrigin);
    }
    return tOrigins;
}

sxAsName cxAsOriginText::mxName(const QList<QList<QByteArray>>& pxRecords, quint32 pxAsn)
{
    sxAsName tName;
    tName.mAsn = pxAsn;
    for (const QList<QByteArray>& tRecord : pxRecords) {
        const QStringList tFields = fields(tRecord, 5);
        quint32 tAsn = 0;
        if (!readAsn(field(tFields, 0), &tAsn) || tAsn != pxAsn)
            continue;
        tName.mFound = true;
        tName.mCountry = mxCountry(field(tFields, 1));
        tName.mRegistry = readRegistry(field(tFields, 2));
        tName.mAllocated = readDate(field(tFields, 3));
        tName.mName = cxRemoteText::mxOneLine(field(tFields, 4));
        return tName;
    }
    return tName;
}

QString cxAsOriginText::mxCountry(const QString& pxText)
{
    static const QRegularExpression tForm(QStringLiteral("^[A-Za-z]{2}$"));
    return tForm.match(pxText).hasMatch() ? pxText.toUpper() : QString();
}
