// German number words for the amount in words on donation receipts.

#include "output/Zahlwort.h"

#include <QTest>

#include <limits>

using namespace korvella;

// Each data table names its rows after the input, so a failing row shows which number or amount
// went wrong.
class TestZahlwort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zahlen_data()
    {
        QTest::addColumn<qint64>("zahl");
        QTest::addColumn<QString>("worte");
        // The row is named after the number itself. The words are decoded from UTF-8 so that ö, ß
        // and ü compare correctly.
        const auto z = [](qint64 n, const char* w) {
            QTest::addRow("%lld", static_cast<long long>(n)) << n << QString::fromUtf8(w);
        };
        z(0, "null");
        // One alone is "eins", but before hundert, tausend or und it is "ein".
        z(1, "eins");
        z(2, "zwei");
        z(11, "elf");
        z(12, "zwölf");
        z(16, "sechzehn");
        z(17, "siebzehn");
        z(20, "zwanzig");
        z(21, "einundzwanzig");
        z(30, "dreißig");
        z(77, "siebenundsiebzig");
        z(99, "neunundneunzig");
        z(100, "einhundert");
        z(101, "einhunderteins");
        z(111, "einhundertelf");
        z(116, "einhundertsechzehn");
        z(121, "einhunderteinundzwanzig");
        z(1000, "eintausend");
        z(1001, "eintausendeins");
        z(1234, "eintausendzweihundertvierunddreißig");
        z(21000, "einundzwanzigtausend");
        z(101000, "einhunderteintausend");
        z(999999, "neunhundertneunundneunzigtausendneunhundertneunundneunzig");
        // Up to the thousands the words are written together. Million and Milliarde stand apart
        // with spaces, take "eine" for one and the plural from two on.
        z(1000000, "eine Million");
        z(1000001, "eine Million eins");
        z(2000000, "zwei Millionen");
        z(2500017, "zwei Millionen fünfhunderttausendsiebzehn");
        z(21000000, "einundzwanzig Millionen");
        z(1000000000, "eine Milliarde");
        z(3001000000, "drei Milliarden eine Million");
        // A negative number gets "minus " before the words for its magnitude.
        z(-17, "minus siebzehn");
    }
    void zahlen()
    {
        QFETCH(qint64, zahl);
        QFETCH(QString, worte);
        QCOMPARE(output::Zahlwort(zahl), worte);
    }

    void betraege_data()
    {
        QTest::addColumn<qint64>("cent");
        QTest::addColumn<QString>("worte");
        const auto b
            = [](const char* name, qint64 cent, const char* w) { QTest::newRow(name) << cent << QString::fromUtf8(w); };
        b("1.234,50", 123450, "eintausendzweihundertvierunddreißig Euro fünfzig Cent");
        // Zero gives "null Euro", while 50 cents alone drops the euro part and 100 cents drops the
        // cent part.
        b("0,00", 0, "null Euro");
        b("1,00", 100, "ein Euro");
        // One euro and one cent use "ein", not "eins".
        b("1,01", 101, "ein Euro ein Cent");
        b("11,00", 1100, "elf Euro");
        b("16,17", 1617, "sechzehn Euro siebzehn Cent");
        b("21,00", 2100, "einundzwanzig Euro");
        b("101,00", 10100, "einhunderteins Euro");
        b("1.001,00", 100100, "eintausendeins Euro");
        b("nur Cent", 50, "fünfzig Cent");
        b("ein Cent", 1, "ein Cent");
        b("2.500,00", 250000, "zweitausendfünfhundert Euro");
        b("1.000.000,00", 100000000, "eine Million Euro");
        b("2.000.000,99", 200000099, "zwei Millionen Euro neunundneunzig Cent");
        b("negativ", -1050, "minus zehn Euro fünfzig Cent");
        // -9223372036854775808 cents, whose magnitude does not fit in qint64. It reads as 92 233
        // 720 368 547 758 euros and 8 cents, bringing in Billionen and Billiarden.
        b("kleinster Wert", std::numeric_limits<qint64>::min(),
            "minus zweiundneunzig Billiarden zweihundertdreiunddreißig Billionen siebenhundertzwanzig Milliarden "
            "dreihundertachtundsechzig Millionen fünfhundertsiebenundvierzigtausendsiebenhundertachtundfünfzig Euro "
            "acht Cent");
    }
    void betraege()
    {
        QFETCH(qint64, cent);
        QFETCH(QString, worte);
        QCOMPARE(output::BetragInWorten(cent), worte);
    }
};

QTEST_GUILESS_MAIN(TestZahlwort)
#include "tst_zahlwort.moc"
