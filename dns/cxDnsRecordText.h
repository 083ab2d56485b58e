#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// Reads back one record line as the answer reader writes it ("owner TTL class type rdata", the
// fields one blank apart). Pure.
class cxDnsRecordText
{
public:
    struct sxRecord
    {
        bool mValid = false; // false for a line with fewer than four fields or no TTL
        QString mOwner;
        quint32 mTtl = 0;    // s
        QString mType;       // mnemonic, upper case ("A", "TXT")
        QString mData;       // the rest of the line: the record's data in presentation form
    };
    static sxRecord mxRecord(const QString& pxLine);

    // The character-strings of a TXT record's data: each quoted, \" \\ and \DDD read back into
    // their bytes; an unquoted string ends at a blank. An unclosed quote ends at the line's end.
    static QList<QByteArray> mxCharacterStrings(const QString& pxData);
};
