// The expiration date of whois answers in the forms the registries publish: one row per
// registry form, named after the registry, with a line as its answer gives it.
#include "tools/cxWhoisExpiry.h"

#include <QtTest>

// Runs mxFind() on one answer per row and compares the day it found and the text it took the day
// from. The rows together fix four things: which labels count as an expiry, which of several
// labels wins, which ways of writing a date are read, and which answers must give no date. A new
// label or date form can therefore break a row far from the one it was added for.
class tst_whoisExpiry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registryForms_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("date"); // ISO, empty when the answer gives none
        QTest::addColumn<QString>("text"); // the value as the answer wrote it

        // ICANN's format, registries and registrars of the gTLDs
        QTest::newRow("ICANN registry (Verisign .com)")
            << "   Domain Name: EXAMPLE.COM\r\n   Registry Expiry Date: 2028-09-14T04:00:00Z\r\n"
            << "2028-09-14" << "2028-09-14T04:00:00Z";
        QTest::newRow("ICANN registrar, fraction of a second")
            << "Registrar Registration Expiration Date: 2028-09-13T07:00:00.000Z\r\n" << "2028-09-13"
            << "2028-09-13T07:00:00.000Z";
        // 22:00 at seven hours behind UTC is 05:00 UTC on the next day, so the date is the 14th
        // while the text keeps the 13th.
        QTest::newRow("ICANN registrar, offset moves the day in UTC")
            << "Registrar Registration Expiration Date: 2028-09-13T22:00:00-07:00\r\n" << "2028-09-14"
            << "2028-09-13T22:00:00-07:00";
        // Two answers in one text, with a rule of 46 equal signs between them and no line break
        // after it. The registrar's date, 2030, is taken and not the registry's, 2031.
        QTest::newRow("ICANN registrar above the registry's answer")
            << "Registrar Registration Expiration Date: 2030-01-01T00:00:00Z\r\n" + QString(46, '=')
                   + "   Registry Expiry Date: 2031-01-01T00:00:00Z\r\n"
            << "2030-01-01" << "2030-01-01T00:00:00Z";
        // The registry's line comes first here, yet the registrar's date is taken: the kind of
        // label decides before the position does.
        QTest::newRow("ICANN registrar giving the registry's date first")
            << "Registry Expiry Date: 2031-01-01T00:00:00Z\nRegistrar Registration Expiration Date: 2030-01-01\n"
            << "2030-01-01" << "2030-01-01";
        // An empty value does not end the search. The registry's label is then found although it
        // follows the equal signs on the same line, so these must be allowed before a label.
        QTest::newRow("ICANN registrar's empty date leaves the registry's")
            << "Registrar Registration Expiration Date: \r\n" + QString(46, '=')
                   + "   Registry Expiry Date: 2031-01-01T00:00:00Z\r\n"
            << "2031-01-01" << "2031-01-01T00:00:00Z";
        QTest::newRow("older registrar form (Network Solutions)") << "   Expiration Date: 14-sep-2028\n"
                                                                 << "2028-09-14" << "14-sep-2028";
        // The label is part of a sentence and has no colon. The full stop stays in the text but
        // does not disturb the date.
        QTest::newRow("registrar sentence (Network Solutions)") << "   Record expires on 14-Sep-2028.\n"
                                                               << "2028-09-14" << "14-Sep-2028.";
        QTest::newRow("registrar, Expires On (Tucows)") << "Expires On: 2028-09-14\n" << "2028-09-14" << "2028-09-14";

        // ccTLD registries
        QTest::newRow("RIPN/TCI (.ru .su .rf)") << "domain:        EXAMPLE.RU\npaid-till:     2031-05-06T21:00:00Z\n"
                                               << "2031-05-06" << "2031-05-06T21:00:00Z";
        QTest::newRow("RIPN in Russian (.rf)") << "Оплачен до:    2031-05-06\n" << "2031-05-06" << "2031-05-06";
        // The registration date stands above with the same day and month; its label keeps it from
        // being taken, and the year 2001 would show the mistake.
        QTest::newRow("Nominet (.uk)") << "    Registered on: 06-May-2001\r\n    Expiry date:  06-May-2031\r\n"
                                       << "2031-05-06" << "06-May-2031";
        QTest::newRow("IIS (.se .nu)") << "created:          2001-05-06\nexpires:          2031-05-06\n"
                                       << "2031-05-06" << "2031-05-06";
        QTest::newRow("Punktum (.dk)") << "Registered:           2001-03-31\nExpires:              2027-03-31\n"
                                       << "2027-03-31" << "2027-03-31";
        // The label is padded with dots up to its colon, and the month has one digit: 17.7.2027 is
        // 17 July.
        QTest::newRow("Traficom (.fi), dots and day first")
            << "created............: 1.8.1991 00:00:00\nexpires............: 17.7.2027 12:00:00\n"
            << "2027-07-17" << "17.7.2027 12:00:00";
        // The label ends with a bracket instead of a colon, and the line above has a date under
        // another bracket label.
        QTest::newRow("JPRS (.jp), bracket label") << "[登録年月日]                    2001/05/31\n"
                                                      "[有効期限]                      2027/05/31\n"
                                                   << "2027-05-31" << "2027/05/31";
        QTest::newRow("JPRS (.jp) in English") << "[Expires on]                    2027/05/31\n"
                                               << "2027-05-31" << "2027/05/31";
        // Blanks after the dots are part of the date form, so the value cannot be cut at the first
        // blank.
        QTest::newRow("KISA (.kr) in Korean") << "사용 종료일                : 2027. 05. 18.\n"
                                              << "2027-05-18" << "2027. 05. 18.";
        QTest::newRow("KISA (.kr) in English") << "Expiration Date             : 2027. 05. 18.\n"
                                               << "2027-05-18" << "2027. 05. 18.";
        QTest::newRow("CNNIC (.cn)") << "Registration Time: 2003-03-17 12:20:05\nExpiration Time: 2027-05-18 12:00:00\n"
                                     << "2027-05-18" << "2027-05-18 12:00:00";
        QTest::newRow("TWNIC (.tw), a sentence") << "   Record expires on 2027-05-18 (YYYY-MM-DD)\n"
                                                 << "2027-05-18" << "2027-05-18 (YYYY-MM-DD)";
        // 18-05-2027 is read as day, month, year, while 2027-05-18 in other rows has the same
        // dashes and the year first.
        QTest::newRow("HKIRC (.hk), day first") << "Expiry Date: 18-05-2027\n" << "2027-05-18" << "18-05-2027";
        QTest::newRow("SGNIC (.sg)") << "    Expiration Date:                18-May-2027 12:00:00\n"
                                     << "2027-05-18" << "18-May-2027 12:00:00";
        // Eight digits without separators are year, month and day: 2027, 05, 18.
        QTest::newRow("registro.br (.br), compact") << "expires:     20270518\n" << "2027-05-18" << "20270518";
        // Three dates, of which the renewal date counts. The option's line also contains the words
        // "expiration date:", so it has to be told apart by the word before them; taking it would
        // give 2026-01-02.
        QTest::newRow("NASK (.pl), renewal date is the expiry")
            << "option created:        2024.01.02 10:00:00\noption expiration date: 2026.01.02 10:00:00\n"
               "renewal date:          2027.05.18 13:00:00\n"
            << "2027-05-18" << "2027.05.18 13:00:00";
        QTest::newRow("CZ.NIC (.cz)") << "registered:   18.05.2001 12:00:00\nexpire:       18.05.2027\n"
                                      << "2027-05-18" << "18.05.2027";
        QTest::newRow("SK-NIC (.sk)") << "Valid Until:                  2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("EIS (.ee)") << "registered: 2001-05-18 12:00:00 +03:00\nexpire:     2027-05-18\n"
                                   << "2027-05-18" << "2027-05-18";
        QTest::newRow("NIC.it (.it)") << "Created:             2001-05-18 00:00:00\nExpire Date:         2027-05-18\n"
                                      << "2027-05-18" << "2027-05-18";
        QTest::newRow("AFNIC (.fr)") << "Expiry Date:                   2027-05-18T10:00:00Z\n" << "2027-05-18"
                                     << "2027-05-18T10:00:00Z";
        QTest::newRow("DNS.PT (.pt), slashes day first") << "Expiration Date: 18/05/2027 23:59:00\n"
                                                         << "2027-05-18" << "18/05/2027 23:59:00";
        QTest::newRow("Domicilium (.im)") << "Expiry Date: 18/05/2027 00:59:59\n" << "2027-05-18" << "18/05/2027 00:59:59";
        QTest::newRow("ROTLD (.ro)") << "  Registered On: 2001-05-18\n  Expires On: 2027-05-18\n" << "2027-05-18"
                                     << "2027-05-18";
        // The offset has hours only. 01:00 at three hours ahead of UTC is 22:00 UTC on the day
        // before, so the 18th becomes the 17th.
        QTest::newRow("Hostmaster (.ua), offset moves the day in UTC") << "expires:          2027-05-18 01:00:00+03\n"
                                                                       << "2027-05-17" << "2027-05-18 01:00:00+03";
        // Dots stand before the colon and after the day; the first belong to the label, the last
        // to the text.
        QTest::newRow("TRABIS (.tr), padded, month name in the middle")
            << "** Domain Name: example.com.tr\nExpires on..............: 2027-May-18.\n" << "2027-05-18"
            << "2027-May-18.";
        QTest::newRow("ISOC-IL (.il)") << "validity:     18-05-2027\n" << "2027-05-18" << "18-05-2027";
        QTest::newRow("IRNIC (.ir)") << "expire-date:  2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("ISNIC (.is), month name first") << "created:      May 18 2001\nexpires:      May 18 2027\n"
                                                       << "2027-05-18" << "May 18 2027";
        QTest::newRow("NIC Argentina (.ar)") << "expire:\t\t2027-05-18 00:00:00\n" << "2027-05-18" << "2027-05-18 00:00:00";
        QTest::newRow("NIC Chile (.cl) in Spanish") << "Fecha de expiración: 2027-05-18 12:00:00 CLST\n"
                                                    << "2027-05-18" << "2027-05-18 12:00:00 CLST";
        QTest::newRow("NIC Mexico (.mx)") << "   Expiration Date:        2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("NIC Venezuela (.ve) in Spanish") << "Fecha de Vencimiento: 2027-05-18 00:00:00\n"
                                                        << "2027-05-18" << "2027-05-18 00:00:00";
        // The form of C's ctime(): weekday, month, day, time, year. The year comes after the time,
        // so the date cannot be cut off before the clock time.
        QTest::newRow("KG registry (.kg), C time sentence") << "Record expires on Sat Mar 28 23:59:00 2026\n"
                                                            << "2026-03-28" << "Sat Mar 28 23:59:00 2026";
        QTest::newRow("AMNIC (.am)") << "   Registered:   2001-05-18\n   Expires:      2027-05-18\n"
                                     << "2027-05-18" << "2027-05-18";
        QTest::newRow("KazNIC (.kz), dot padding") << "Expiration Date........: 2027-05-18 12:00:00 (GMT+0:00)\n"
                                                   << "2027-05-18" << "2027-05-18 12:00:00 (GMT+0:00)";
        QTest::newRow("MARnet (.mk)") << "expires:      18.05.2027\n" << "2027-05-18" << "18.05.2027";
        QTest::newRow("RNIDS (.rs)") << "Expiration date: 18.05.2027 12:00:00\n" << "2027-05-18" << "18.05.2027 12:00:00";
        QTest::newRow("ARNES (.si)") << "expire:      2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("ZACR (.za)") << "    Expiry Date:    2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("THNIC (.th)") << "Exp date:           18 May 2027\n" << "2027-05-18" << "18 May 2027";
        QTest::newRow("PANDI (.id)") << "Expiration Date: 2027-05-18 23:59:59\n" << "2027-05-18" << "2027-05-18 23:59:59";
        QTest::newRow("VNNIC (.vn) in Vietnamese") << "Ngày hết hạn: 18/05/2027\n" << "2027-05-18" << "18/05/2027";
        // A plain renewal label is an expiry here, while "Last Renewal Date" further down is not.
        QTest::newRow("IEDR (.ie), renewal") << "registration: 18-May-2001\nrenewal:      18-May-2027\n"
                                             << "2027-05-18" << "18-May-2027";
        // 05/18/2027 can only be month first, as there is no month 18; the rows with 18/05/2027
        // are day first for the same reason.
        QTest::newRow("Dot TK (.tk), month first") << "   Record will expire on:       05/18/2027\n"
                                                   << "2027-05-18" << "05/18/2027";
        QTest::newRow("OPT-NC (.nc)") << "Expires on    : 18/05/2027\n" << "2027-05-18" << "18/05/2027";
        QTest::newRow("TMNIC (.tm)") << "Expiry : 2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("UZINFOCOM (.uz)") << "Expiration Date: 18.05.2027\n" << "2027-05-18" << "18.05.2027";
        QTest::newRow("Nic.ge (.ge)") << "Expiration Date: 2027-05-18\n" << "2027-05-18" << "2027-05-18";
        QTest::newRow("RNIDS (.rs) in Serbian") << "Datum isteka: 18.05.2027 12:00:00\n" << "2027-05-18"
                                                << "18.05.2027 12:00:00";
        QTest::newRow("MYNIC (.my)") << "Expiry Date           : 18-May-2027\n" << "2027-05-18" << "18-May-2027";
        // The full name is read as well as a short one such as the Sep of 14-Sep-2028.
        QTest::newRow("Date of expiry, full month name") << "Date of expiry: 18 September 2027\n" << "2027-09-18"
                                                         << "18 September 2027";
        // The comma follows the day in the text and must not end the value: 2027 still has to be
        // read.
        QTest::newRow("comma after the month name") << "Expiration Date: May 18, 2027\n" << "2027-05-18" << "May 18, 2027";

        // How the lines are read
        QTest::newRow("first of two lines of one rank") << "Expiry date: 2027-01-01\nExpiry date: 2028-01-01\n"
                                                        << "2027-01-01" << "2027-01-01";
        // Nothing but the colon separates label and date, and the line feed keeps the x of the
        // next line out of the text.
        QTest::newRow("upper case label without blank, LF") << "EXPIRATION DATE:2031-02-03\nx" << "2031-02-03"
                                                            << "2031-02-03";
        QTest::newRow("at the end of the text") << "Expiration Date: 2030-04-05" << "2030-04-05" << "2030-04-05";
        QTest::newRow("comment markers before the label") << "% expires:   2030-04-05\r\n" << "2030-04-05"
                                                          << "2030-04-05";

        // Dates that are not the expiry, and dates that cannot be read: no date.
        QTest::newRow("Island Networks (.gg .je), fee sentence") << "Registry fee due on 18 May each year\n" << "" << "";
        // Both lines hold a date that can be read; the word "Last" before a renewal label and the
        // past form "Renewed on" must not pass as an expiry.
        QTest::newRow("last renewal is no expiry") << "Last Renewal Date: 2026-05-18\nRenewed on: 2026-05-18\n" << "" << "";
        QTest::newRow("RIPN free-date is no expiry") << "free-date:     2031-06-06\n" << "" << "";
        QTest::newRow("NASK option expiration alone") << "option expiration date: 2026.01.02 10:00:00\n" << "" << "";
        // A date that fails the calendar is dropped, not moved on to 3 March, and its text is
        // dropped with it.
        QTest::newRow("no such day") << "Expiry date: 31-Feb-2027\n" << "" << "";
        QTest::newRow("unreadable text") << "Expiration Date: soon\n" << "" << "";
        // No date means an empty text as well, so the markup does not reach the caller through
        // mText.
        QTest::newRow("markup instead of a date") << "Expiration Date: <script>alert(1)</script>\n" << "" << "";
        // The name must match as a whole: Mayday starts with May but is no month.
        QTest::newRow("no month of that name") << "Expiration Date: 18-Mayday-2027\n" << "" << "";
        // The hyphen joins "expiry" to the word before it, so the label does not start there.
        QTest::newRow("a label inside a word") << "Non-expiry date: 2027-05-18\n" << "" << "";
        QTest::newRow("an unreadable date is passed over for the next")
            << "Expiration Date: n/a\nRegistry Expiry Date: 2031-01-01T00:00:00Z\n" << "2031-01-01"
            << "2031-01-01T00:00:00Z";
        QTest::newRow("none") << "Domain Name: EXAMPLE.COM\n" << "" << "";
    }
    void registryForms()
    {
        QFETCH(QString, answer);
        QFETCH(QString, date);
        QFETCH(QString, text);
        const sxWhoisExpiry expiry = cxWhoisExpiry::mxFind(answer);
        // An invalid QDate gives an empty string, which matches the empty date of the rows without
        // an expiry.
        QCOMPARE(expiry.mDate.toString(Qt::ISODate), date);
        QCOMPARE(expiry.mText, text);
    }
};

// Runs without an application object, so mxFind() may not come to depend on one.
QTEST_APPLESS_MAIN(tst_whoisExpiry)
#include "tst_whoisExpiry.moc"
