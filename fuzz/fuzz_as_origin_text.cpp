// Feeds arbitrary TXT answers to the origin service's reader (records split at line breaks, a
// record's strings at byte 0x01) and arbitrary addresses to the questions and the labels of
// special-purpose blocks; the first byte picks the function. Aborts when a result breaks the
// reader's own promises.
#include "tools/cxAsOriginQuestions.h"
#include "tools/cxAsOriginText.h"
#include "tools/cxSpecialAddress.h"

#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QList<QList<QByteArray>> records(const QByteArray& pxBytes)
{
    QList<QList<QByteArray>> tRecords;
    for (const QByteArray& tLine : pxBytes.split('\n'))
        tRecords.append(tLine.split('\x01'));
    return tRecords;
}

bool plainField(const QString& pxText, const char* pxForm)
{
    return pxText.isEmpty() || QRegularExpression(QString::fromLatin1(pxForm)).match(pxText).hasMatch();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0: {
        // Each origin names an AS at least once and no AS twice; the fields are in their forms.
        for (const sxAsOrigin& origin : cxAsOriginText::mxOrigins(records(bytes))) {
            if (origin.mAsns.isEmpty() || QSet<quint32>(origin.mAsns.begin(), origin.mAsns.end()).size() != origin.mAsns.size()
                || !plainField(origin.mCountry, "^[A-Z]{2}$")
                || !plainField(origin.mRegistry, "^[a-z0-9-]{1,20}$")
                || (!origin.mPrefix.isEmpty() && QHostAddress::parseSubnet(origin.mPrefix).first.isNull()))
                std::abort();
        }
        break;
    }
    case 1: {
        // A name is one trimmed line without control characters; nothing is found without a record.
        const sxAsName name = cxAsOriginText::mxName(records(bytes), 64496);
        static const QRegularExpression controls(QStringLiteral("\\p{Cc}"));
        if (name.mAsn != 64496 || name.mName.contains(controls) || name.mName != name.mName.trimmed()
            || (!name.mFound && !(name.mName.isEmpty() && name.mCountry.isEmpty())))
            std::abort();
        break;
    }
    default: {
        // The question ends in the zone of the address's family; a label names its RFC.
        if (bytes.size() < 4)
            break;
        const bool v6 = bytes.size() >= 16;
        const QHostAddress address = v6 ? QHostAddress(reinterpret_cast<const quint8*>(bytes.constData()))
                                        : QHostAddress(qFromBigEndian<quint32>(bytes.constData()));
        const sxAsOriginZones zones;
        const QString question = cxAsOriginQuestions::mxOriginName(address, zones);
        if (!question.endsWith(QLatin1Char('.') + zones.mOrigin) && !question.endsWith(QLatin1Char('.') + zones.mOrigin6))
            std::abort();
        const QString label = cxSpecialAddress::mxLabel(address);
        if (!label.isEmpty() && !label.contains(QRegularExpression(QStringLiteral("\\(RFC [0-9]+\\)$"))))
            std::abort();
        break;
    }
    }
    return 0;
}
