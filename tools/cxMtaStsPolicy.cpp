/*
 * Checks the MTA-STS record and parses the policy file, giving what is wrong as translated texts:
 * mxRecordFault stops at the first fault, mxRead gathers them all in mFaults. The record methods
 * share recordFields, which cuts the version tag off by length and so needs a text that
 * mxIsStsRecord accepts. mxCovers does not check its pattern; mxRead reports malformed ones as
 * faults, so a caller that stops on faults matches well-formed patterns only.
 */
#include "tools/cxMtaStsPolicy.h"

#include <QRegularExpression>

namespace {
const QLatin1String kVersionTag("v=STSv1");
constexpr int kQuotedChars = 60; // of a remote line quoted in a fault

bool isWsp(QChar pxChar)
{
    return pxChar == QLatin1Char(' ') || pxChar == QLatin1Char('\t');
}

// A remote line as a fault quotes it: at most kQuotedChars, controls shown as "?".
QString quoted(const QString& pxText)
{
    QString tShown = pxText.left(kQuotedChars);
    for (QChar& tChar : tShown)
        if (tChar.category() == QChar::Other_Control)
            tChar = QLatin1Char('?');
    // The full length decides on the ellipsis: 60 characters are shown as they are, 61 as the
    // first 60 and the ellipsis.
    return QLatin1Char('"') + tShown + (pxText.size() > kQuotedChars ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// The record's fields after the version, split at ";" with the blanks around it.
QStringList recordFields(const QString& pxText)
{
    // "v=STSv1; id=abc1;" leaves "; id=abc1;", which splits into an empty piece, " id=abc1" and an
    // empty piece; the single field "id=abc1" remains. An empty field in the middle is kept, and
    // mxRecordFault rejects it.
    QStringList tFields = pxText.mid(kVersionTag.size()).split(QLatin1Char(';'));
    // There is a first piece even for a bare "v=STSv1", where split returns one empty string.
    tFields.removeFirst(); // what stood between the version and the first ";"
    for (QString& tField : tFields)
        tField = tField.trimmed();
    if (!tFields.isEmpty() && tFields.last().isEmpty())
        tFields.removeLast(); // a final separator
    return tFields;
}
} // namespace

bool cxMtaStsPolicy::mxIsStsRecord(const QString& pxText)
{
    if (!pxText.startsWith(kVersionTag))
        return false;
    // Only blanks may stand between the tag and the separator: "v=STSv1 ;" passes, "v=STSv10;"
    // does not. The bare tag passes too, so that mxRecordFault can report the missing id.
    int tAt = kVersionTag.size();
    while (tAt < pxText.size() && isWsp(pxText.at(tAt)))
        ++tAt;
    return tAt == pxText.size() || pxText.at(tAt) == QLatin1Char(';');
}

QString cxMtaStsPolicy::mxRecordFault(const QString& pxText)
{
    static const QRegularExpression tId(QStringLiteral("^id=[A-Za-z0-9]{1,32}$"));
    // The value may hold any visible ASCII character but ";" and "=".
    static const QRegularExpression tExtension(
        QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,31}=[\\x21-\\x3a\\x3c\\x3e-\\x7e]+$"));
    if (!mxIsStsRecord(pxText))
        return tr("the record does not start with \"v=STSv1;\" (RFC 8461 3.1)");
    bool tHasId = false;
    const QStringList tFields = recordFields(pxText);
    for (const QString& tField : tFields) {
        // The id must be tested before the extensions: "id=a-b" is no valid id but would pass as
        // an extension field.
        if (tField.startsWith(QLatin1String("id="))) {
            if (!tId.match(tField).hasMatch())
                return tr("the id %1 is not 1 to 32 letters and digits (RFC 8461 3.1)").arg(quoted(tField.mid(3)));
            tHasId = true;
        } else if (!tExtension.match(tField).hasMatch()) {
            return tr("the field %1 is not \"name=value\" (RFC 8461 3.1)").arg(quoted(tField));
        }
    }
    return tHasId ? QString() : tr("the record has no id (RFC 8461 3.1)");
}

QString cxMtaStsPolicy::mxRecordId(const QString& pxText)
{
    // The first id wins and is returned unchecked; mxRecordFault tells whether it is valid.
    for (const QString& tField : recordFields(pxText))
        if (tField.startsWith(QLatin1String("id=")))
            return tField.mid(3);
    return QString();
}

bool cxMtaStsPolicy::mxValidPattern(const QString& pxPattern)
{
    static const QRegularExpression tPattern(
        QStringLiteral("^(\\*\\.)?([A-Za-z0-9_-]{1,63}\\.)*[A-Za-z0-9_-]{1,63}\\.?$"));
    // The 255 characters include the "*." and a final dot. "*.example.com" is valid, "*" alone and
    // "mx.*.com" are not.
    return pxPattern.size() <= 255 && tPattern.match(pxPattern).hasMatch();
}

bool cxMtaStsPolicy::mxCovers(const QString& pxPattern, const QString& pxHost)
{
    const auto tBare = [](const QString& pxName) {
        QString tName = pxName.toLower();
        tName.chop(tName.endsWith(QLatin1Char('.')) ? 1 : 0);
        return tName;
    };
    const QString tPattern = tBare(pxPattern);
    const QString tHost = tBare(pxHost);
    // The test for an empty host keeps it from matching an empty pattern.
    if (!tPattern.startsWith(QLatin1String("*.")))
        return !tHost.isEmpty() && tHost == tPattern;
    // The leading dot stays, so that "*.example.net" cannot match "myexample.net".
    const QString tParent = tPattern.mid(1); // ".example.net"
    if (!tHost.endsWith(tParent))
        return false;
    // For "*.example.net", mx1.example.net leaves "mx1" and is covered; a.mx1.example.net leaves
    // "a.mx1", whose dot shows a second label, and is not.
    const QString tLabel = tHost.left(tHost.size() - tParent.size());
    return !tLabel.isEmpty() && !tLabel.contains(QLatin1Char('.'));
}

// Reads all lines before checking the required fields, because they may come in any order. The
// result is returned even when faulty, so mFaults must be looked at before the other members are
// relied on.
sxMtaStsPolicy cxMtaStsPolicy::mxRead(const QByteArray& pxBody)
{
    static const QRegularExpression tName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,31}$"));
    sxMtaStsPolicy tPolicy;
    QString tMaxAge;
    bool tHasMaxAge = false;
    QList<QByteArray> tLines = pxBody.split('\n');
    if (tLines.size() > 1 && tLines.last().isEmpty())
        tLines.removeLast(); // the last line's end
    for (int tIndex = 0; tIndex < tLines.size(); ++tIndex) {
        QByteArray tBytes = tLines.at(tIndex);
        if (tBytes.endsWith('\r')) {
            tBytes.chop(1);
            tPolicy.mCrLf = true;
        }
        if (tBytes.trimmed().isEmpty())
            continue;
        const QString tLine = QString::fromUtf8(tBytes);
        // Without a colon the index is -1, and key and value both become the whole line. "enforce"
        // alone would then look like a valid pair, hence the test for a negative tColon below.
        const int tColon = tLine.indexOf(QLatin1Char(':'));
        const QString tKey = tLine.left(tColon);
        QString tValue = tLine.mid(tColon + 1);
        // Only spaces and tabs are stripped; trimmed() would also remove stray control characters
        // at the ends, which the next test has to see.
        while (!tValue.isEmpty() && isWsp(tValue.back()))
            tValue.chop(1);
        while (!tValue.isEmpty() && isWsp(tValue.front()))
            tValue.remove(0, 1);
        bool tControl = false;
        for (const QChar tChar : tValue)
            tControl = tControl || tChar.category() == QChar::Other_Control;
        // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so finding one
        // rejects the line. A blank before the colon fails too, as the key pattern allows none.
        if (tColon < 0 || !tName.match(tKey).hasMatch() || tValue.isEmpty() || tControl
            || tLine.contains(QChar::ReplacementCharacter)) {
            tPolicy.mFaults << tr("line %1, %2, is not \"key: value\" (RFC 8461 3.2)").arg(tIndex + 1).arg(quoted(tLine));
            continue;
        }
        // A field other than mx counts the first time only (3.2).
        if (tKey == QLatin1String("version") && tPolicy.mVersion.isNull()) {
            // Null means "not seen yet", which works because empty values were rejected above. A
            // repeated field, like an unknown one, matches no branch and is ignored without a
            // fault.
            tPolicy.mVersion = tValue;
        } else if (tKey == QLatin1String("mode") && tPolicy.mMode.isNull()) {
            tPolicy.mMode = tValue;
        } else if (tKey == QLatin1String("max_age") && !tHasMaxAge) {
            tHasMaxAge = true;
            tMaxAge = tValue;
        } else if (tKey == QLatin1String("mx")) {
            // A malformed pattern is added as well, so the file is not also reported as naming no
            // pattern.
            tPolicy.mMx << tValue;
            if (!mxValidPattern(tValue))
                tPolicy.mFaults << tr("the mx pattern %1 is no host name nor \"*.\" and a host name (RFC 8461 3.2, 4.1)")
                                       .arg(quoted(tValue));
        }
    }
    if (tPolicy.mVersion.isNull())
        tPolicy.mFaults << tr("the policy has no version field (RFC 8461 3.2)");
    else if (tPolicy.mVersion != QLatin1String("STSv1"))
        tPolicy.mFaults << tr("the version is %1, not \"STSv1\" (RFC 8461 3.2)").arg(quoted(tPolicy.mVersion));
    const QStringList tModes{QStringLiteral("enforce"), QStringLiteral("testing"), QStringLiteral("none")};
    if (tPolicy.mMode.isNull())
        tPolicy.mFaults << tr("the policy has no mode field (RFC 8461 3.2)");
    else if (!tModes.contains(tPolicy.mMode))
        tPolicy.mFaults << tr("the mode %1 is none of enforce, testing and none (RFC 8461 3.2)").arg(quoted(tPolicy.mMode));
    // At most ten digits, so toLongLong cannot overflow: 9999999999 is converted and then fails
    // the limit of a year, while eleven digits are refused as no number.
    static const QRegularExpression tDigits(QStringLiteral("^[0-9]{1,10}$"));
    if (!tHasMaxAge) {
        tPolicy.mFaults << tr("the policy has no max_age field (RFC 8461 3.2)");
    } else if (!tDigits.match(tMaxAge).hasMatch()) {
        tPolicy.mFaults << tr("max_age %1 is not a number of seconds (RFC 8461 3.2)").arg(quoted(tMaxAge));
    } else {
        tPolicy.mMaxAge = tMaxAge.toLongLong();
        if (tPolicy.mMaxAge > kMaxMaxAge)
            tPolicy.mFaults << tr("max_age %1 is more than a year, %2 s (RFC 8461 3.2)").arg(tMaxAge).arg(kMaxMaxAge);
    }
    // A missing or unknown mode already has its own fault, so the mx pattern is demanded only for
    // enforce and testing.
    if (tPolicy.mMx.isEmpty() && tPolicy.mMode != QLatin1String("none") && tModes.contains(tPolicy.mMode))
        tPolicy.mFaults << tr("the policy names no mx pattern, which mode %1 needs (RFC 8461 3.2)").arg(tPolicy.mMode);
    return tPolicy;
}
