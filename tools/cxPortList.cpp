#include "tools/cxPortList.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {
const uint kHighestPort = 65535;
const int kShownParts = 10; // parts a notice names before it counts the rest

// A port written as decimal digits with white space around it; false for anything else.
bool readPort(const QString& pxText, uint* pxPort)
{
    const QString tText = pxText.trimmed();
    if (tText.isEmpty() || tText.size() > 5)
        return false;
    uint tValue = 0;
    for (const QChar tChar : tText) {
        if (tChar < QLatin1Char('0') || tChar > QLatin1Char('9'))
            return false;
        tValue = tValue * 10 + uint(tChar.unicode() - '0');
    }
    *pxPort = tValue;
    return tValue >= 1 && tValue <= kHighestPort; // no connection can be made to port 0
}

// The ports seen so far, one bit each; a run of 64 seen ports is passed over in one step, so
// that many repeated full ranges cost little.
class cxSeenPorts
{
public:
    void mxAddRange(uint pxFirst, uint pxLast, QVector<quint16>& pxPorts)
    {
        for (uint tPort = pxFirst; tPort <= pxLast;) {
            quint64& tWord = mBits[tPort >> 6];
            if ((tPort & 63) == 0 && tWord == ~quint64(0) && tPort + 63 <= pxLast) {
                tPort += 64;
                continue;
            }
            const quint64 tBit = quint64(1) << (tPort & 63);
            if ((tWord & tBit) == 0) {
                tWord |= tBit;
                pxPorts.append(quint16(tPort));
            }
            ++tPort;
        }
    }

private:
    std::array<quint64, (kHighestPort + 1) / 64> mBits{}; // bit p set: port p taken
};

QString shownParts(const QStringList& pxParts, bool pxQuoted)
{
    QStringList tShown;
    for (const QString& tPart : pxParts.mid(0, kShownParts))
        tShown << (pxQuoted ? QLatin1Char('"') + tPart + QLatin1Char('"') : tPart);
    const QString tText = tShown.join(QStringLiteral(", "));
    if (pxParts.size() <= kShownParts)
        return tText;
    return QCoreApplication::translate("cxToolsGui", "%1 and %2 more")
        .arg(tText)
        .arg(pxParts.size() - kShownParts);
}
} // namespace

cxPortList::sxParsed cxPortList::mxParse(const QString& pxText)
{
    sxParsed tParsed;
    cxSeenPorts tSeen;
    for (const QString& tRawPart : pxText.split(QLatin1Char(','))) {
        const QString tPart = tRawPart.trimmed();
        if (tPart.isEmpty())
            continue;
        uint tFirst = 0;
        uint tLast = 0;
        const QStringList tPieces = tPart.split(QLatin1Char('-'));
        bool tTaken = false;
        if (tPieces.size() == 1) {
            tTaken = readPort(tPart, &tFirst);
            tLast = tFirst;
        } else if (tPieces.size() == 2) {
            tTaken = readPort(tPieces.at(0), &tFirst) && readPort(tPieces.at(1), &tLast)
                     && tFirst != tLast;
            if (tFirst > tLast)
                std::swap(tFirst, tLast); // a range runs from its smaller port to its larger
        }
        if (!tTaken) {
            tParsed.mSkipped << tPart;
            continue;
        }
        const int tBefore = tParsed.mPorts.size();
        tSeen.mxAddRange(tFirst, tLast, tParsed.mPorts);
        if (tParsed.mPorts.size() > tBefore)
            tParsed.mTaken << tPart; // a part that only repeats earlier ports is not named
    }
    return tParsed;
}

QString cxPortList::mxNotice(const sxParsed& pxParsed)
{
    if (pxParsed.mSkipped.isEmpty() && !pxParsed.mPorts.isEmpty())
        return QString();
    const QString tSkipped = pxParsed.mSkipped.isEmpty()
                                 ? QString()
                                 : QCoreApplication::translate("cxToolsGui", " Not taken: %1.")
                                       .arg(shownParts(pxParsed.mSkipped, true));
    if (pxParsed.mPorts.isEmpty())
        return QCoreApplication::translate(
                   "cxToolsGui", "No port taken: a port is a number from 1 to 65535, a range two "
                                 "of them joined by \"-\".")
               + tSkipped;
    return QCoreApplication::translate("cxToolsGui", "Ports taken: %1.")
               .arg(shownParts(pxParsed.mTaken, false))
           + tSkipped;
}
