/*
 * Keeps one table of host spellings and hands it out both as QTest data rows and as a single
 * comma-joined host field, in the same order.
 */
#include "kbHostSpellings.h"

#include <QStringList>
#include <QtTest>

QList<sxHostSpelling> kbHostSpellings::mxRows(const QString& pxZone)
{
    const QString label300 = QString(300, QLatin1Char('a')) + QStringLiteral(".example");
    // 78 labels of 63 characters and one of 8: every label as long as DNS allows, the name far
    // past its 253 characters.
    QString name5000;
    // 78 x (63 + 1) characters plus the 8 of the last label make 5000.
    for (int label = 0; label < 78; ++label)
        name5000 += QString(63, QLatin1Char('b')) + QLatin1Char('.');
    name5000 += QStringLiteral("examples");
    // 2130706433 is 0x7f000001, hence 127.0.0.1. The IDN literal is split because the hex escape
    // would otherwise swallow the "c" that follows.
    return {
        {"two parts", "127.1", "127.0.0.1", false},
        {"three parts", "127.1.2", "127.1.0.2", false},
        {"octal", "0177.0.0.1", "127.0.0.1", false},
        {"hexadecimal", "0x7f.0.0.1", "127.0.0.1", false},
        {"one number", "2130706433", "127.0.0.1", false},
        {"octet over 255", "256.1.1.1", QString(), false},
        {"scoped link-local", "fe80::1%lo", "fe80::1%lo", false},
        {"in brackets", "[::1]", QString(), false},
        {"IPv4-mapped", "::ffff:127.0.0.1", "127.0.0.1", false},
        {"trailing dot", "localhost.", QString(), false},
        {"300-character label", label300, QString(), false},
        {"5000-character name", name5000, QString(), false},
        {"IDN", QString::fromUtf8("b\xc3\xbc" "cher.") + pxZone, QString(), false},
        {"empty after trailing comma", QString(), QString(), true},
    };
}

void kbHostSpellings::mxAddRows(const QString& pxZone)
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("dropped");
    // The values are streamed in the order in which the columns were added.
    for (const sxHostSpelling& row : mxRows(pxZone))
        QTest::newRow(row.mTag) << row.mText << row.mAddress << row.mDropped;
}

QString kbHostSpellings::mxHostField(const QString& pxZone)
{
    QStringList texts;
    for (const sxHostSpelling& row : mxRows(pxZone))
        texts << row.mText;
    // join() also puts a comma before the empty last row, so that row has to stay last.
    return texts.join(QLatin1Char(','));
}
