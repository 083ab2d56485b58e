#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>

// Built-in reference lists of the program: the country code list that names the country and
// region of a whois answer's "country:" code.
class cxLists : public QObject
{
    Q_OBJECT
public:
    explicit cxLists(QObject* pxParent);

    // [country name, region] of a two-letter code (upper case); two empty strings when unknown.
    QStringList mxCountry(const QString& pxCode) const;

    // Parses "code;name;region" lines; lines without a ";" (the blank tail) are skipped.
    static QHash<QString, QStringList> mxParseCountryCodes(const QString& pxText);

private:
    QHash<QString, QStringList> mCountryCodes; // code -> [country name, region]
};
