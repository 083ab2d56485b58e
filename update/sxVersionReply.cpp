#include "update/sxVersionReply.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

sxVersionReply sxVersionReply::mxParse(const QString& pxReply)
{
    const QStringList fields = pxReply.split(QChar(0x07), Qt::KeepEmptyParts);
    const auto field = [&fields](int pxIndex) { return fields.value(pxIndex); };
    // Services often end the body with a line break; a hex digest never contains blanks.
    return {field(0), field(1), field(2), field(3), field(4).trimmed()};
}

bool sxVersionReply::mxIsOffer() const
{
    // Only a web address: the toolkit would also fetch file: or qrc: addresses from this machine.
    const QString scheme = QUrl(mPackageAddress, QUrl::TolerantMode).scheme().toLower();
    return !mVersion.isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool sxVersionReply::mxHasDigest() const
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return sha256.match(mSha256).hasMatch();
}

bool sxVersionReply::mxIsVersion(const QString& pxRunningVersion) const
{
    return mVersion == pxRunningVersion;
}
