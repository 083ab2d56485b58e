/*
 * Pins down the country table held as a program resource, both as raw bytes and through the class
 * that reads it. One test fixes the file's length in lines, its line ends, record order and
 * regions, another looks codes up through a fresh cxLists for each row, and the last gives the
 * static parser a small text of its own. The tests share no state, so their order does not matter.
 */
#include "tools/cxLists.h"

#include <QtTest>

class tst_countryList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resourceLayout()
    {
        cxLists lists(nullptr); // loads the resource into the program as well
        QFile file(":/r/list/codesctry.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.endsWith(QByteArray("Europe\r\n") + QByteArray("\r\n").repeated(8)),
                 bytes.right(40).toHex().constData());
        // 239 records and eight blank lines make 247 line feeds; the next check wants just as many
        // carriage returns.
        QCOMPARE(bytes.count('\n'), 239 + 8);
        QCOMPARE(bytes.count('\r'), bytes.count('\n'));

        const QList<QByteArray> lines = bytes.split('\n');
        const QStringList order = QString(
            "AF AL DZ AS AD AO AI AG AR AM AW AU AT AZ BS BH BD BB BY BE BZ BJ BM BT BO BA BW BR VG BN BG "
            "BF BI KH CM CA CV KY CF TD CL CN CX CC CO KM CG CK CR CI HR CU CY CZ DK DJ DM DO EC EG SV GQ "
            "ER EE ET FK FO FJ FI FR GF PF GA GM GE DE GH GI GR GL GD GP GU GT GN GW GY HT VA HN HU IS IN "
            "ID IR IQ IE IL IT JM JP JO KZ KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU MK MG MW MY MV ML "
            "MT MH MQ MR MU YT MX FM MD MC MN MS MA MZ MM NA NR NP NL AN NC NZ NI NE NG NU NF MP NO OM PK "
            "PW PA PG PY PE PH PN PL PT PR QA RE RO RU RW KN LC PM VC SM ST SA SN SC SL SG SK SI SB SO ZA "
            "ES LK SD SR SJ SZ SE CH SY TW TJ TZ TH TG TK TO TT TN TR TM TC TV UG UA AE UK GB US UY UZ VU "
            "VE VN VI WF EH WS YE ZR ZM ZW HK MO AQ BV IO TP FX HM SH GS UM YU").split(' ');
        const QStringList regions = QString(
            "West Indies,Pacific,Western Africa,South West Asia,South America,South East Asia,"
            "Western Europe,Southern Africa,South East Europe,South Asia,Central America,"
            "Northern Europe,Northern Africa,Eastern Europe,Eastern Africa,East Asia,Indian Ocean,"
            "Central Europe,Central Africa,Central Asia,Southern Europe,South West Europe,"
            "North America,South Atlantic Ocean,Northern Asia,Southern Indian Ocean,"
            "North Pacific Ocean,Antarctica").split(',');
        QSet<QString> usedRegions;
        for (int i = 0; i < order.size(); ++i) {
            // Splitting at the line feed leaves the carriage return on the line, so one character
            // is cut off. Otherwise the region would end in it and not be found in the list.
            const QStringList fields = QString::fromUtf8(lines.at(i)).chopped(1).split(';');
            QCOMPARE(fields.size(), 3);
            QCOMPARE(fields.at(0), order.at(i));
            QVERIFY2(!fields.at(1).isEmpty(), qPrintable(fields.at(0)));
            QVERIFY2(regions.contains(fields.at(2)), qPrintable(fields.join(';')));
            usedRegions.insert(fields.at(2));
        }
        // The loop showed that each record's region is in the list. Equal sizes prove the reverse,
        // that each of the 28 regions is used by some record.
        QCOMPARE(usedRegions.size(), regions.size());
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("region");
        QTest::newRow("DE") << "DE" << "Germany" << "Western Europe";
        QTest::newRow("US") << "US" << "United States" << "North America";
        QTest::newRow("UK") << "UK" << "United Kingdom" << "Western Europe";
        QTest::newRow("GB") << "GB" << "Great Britain" << "Western Europe";
        QTest::newRow("ZR") << "ZR" << "Zaire (Dem Rep of Congo)" << "Central Africa";
        QTest::newRow("YU") << "YU" << "Yugoslavia" << "South East Europe";
        // Codes are matched by case, and a code without an entry gives two empty strings, not an
        // empty list.
        QTest::newRow("lower case is unknown") << "us" << "" << "";
        QTest::newRow("unknown") << "XX" << "" << "";
        QTest::newRow("empty code of a blank country line") << "" << "" << "";
    }
    void lookup()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, region);
        cxLists lists(nullptr);
        QCOMPARE(lists.mxCountry(code), (QStringList{name, region}));
    }

    void parseKeepsEmptyPartsAndSkipsBlankLines()
    {
        const auto codes = cxLists::mxParseCountryCodes("AA;Name;;\r\n\r\n;\r\nBB;Only\r\n");
        // Only the first field is the key, so "Name;;" behind it gives three parts, two of them
        // empty. The line ";" has an empty key with one empty part, while the blank line adds
        // nothing: three entries in all.
        QCOMPARE(codes.value("AA"), (QStringList{"Name", "", ""}));
        QCOMPARE(codes.value("BB"), QStringList{"Only"});
        QCOMPARE(codes.value(""), QStringList{""});
        QCOMPARE(codes.size(), 3);
    }
};

QTEST_APPLESS_MAIN(tst_countryList)
#include "tst_countryList.moc"
