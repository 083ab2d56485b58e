#pragma once
#include <QString>

// The update service's answer to the version query: fields separated by U+0007, empty fields
// kept, missing fields empty.
struct sxVersionReply
{
    QString mField0;          // the service's own value; stored only
    QString mVersion;         // offered version, same text form as the program's
    QString mPackageAddress;  // address of the package; its last path component is the file name
    QString mField3;          // a decimal number; not used
    QString mSha256;          // hex SHA-256 of the package, checked before the hand-over

    static sxVersionReply mxParse(const QString& pxReply);
    // An offer can be acted on only with a version and an http(s) address to fetch it from.
    bool mxIsOffer() const;
    // A package is fetched only with a digest to check it against: 64 hexadecimal digits.
    bool mxHasDigest() const;
    // Compared exactly: any difference, even of case or blanks, is another version.
    bool mxIsVersion(const QString& pxRunningVersion) const;
};
