// Money in whole cents: conversion from the stored double, texts, arithmetic and its rounding.

#include "core/Betrag.h"
#include "data/Wert.h"
#include "platform/Zahlenformat.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace korvella;
using core::Betrag;

class TestBetrag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ausEuro_data();
    void ausEuro();
    void texte_data();
    void texte();
    void rechnen_data();
    void rechnen();
    void grenzen();
};

// Each row gives a stored euro double and the cents it must become. Rounding is half away from
// zero on the decimal value: 0.285 is held slightly below the half as a double, yet becomes 29.
void TestBetrag::ausEuro_data()
{
    QTest::addColumn<double>("euro");
    QTest::addColumn<qint64>("cent");
    // Binary doubles just below the half: a plain `llround(x * 100)` gets these wrong.
    QTest::newRow("0,285") << 0.285 << qint64(29);
    QTest::newRow("1,005") << 1.005 << qint64(101);
    QTest::newRow("1,015") << 1.015 << qint64(102);
    QTest::newRow("8,675") << 8.675 << qint64(868);
    QTest::newRow("-1,005 weg von null") << -1.005 << qint64(-101);
    QTest::newRow("-0,285") << -0.285 << qint64(-29);
    QTest::newRow("unter der Hälfte") << 2.344999 << qint64(234);
    QTest::newRow("genau") << 19.99 << qint64(1999);
    QTest::newRow("0,1 + 0,2") << 0.1 + 0.2 << qint64(30);
    QTest::newRow("rundet auf null") << 0.004 << qint64(0);
    QTest::newRow("negativ rundet auf null") << -0.004 << qint64(0);
    // 9.995 rounds up into the next euro: 1000 cents.
    QTest::newRow("Übertrag") << 9.995 << qint64(1000);
    QTest::newRow("große Summe") << 12345678901.23 << qint64(1234567890123);
    QTest::newRow("Hoechstbetrag SEPA") << 999999999.99 << qint64(99999999999);
}

// Both entry points must agree, ausEuro from a double and ausWert from a database value.
// Converting to euros and back must give the same amount again.
void TestBetrag::ausEuro()
{
    QFETCH(double, euro);
    QFETCH(qint64, cent);
    const Betrag b = Betrag::ausEuro(euro);
    QCOMPARE(b.cent(), cent);
    QCOMPARE(Betrag::ausWert(data::Wert(euro)).cent(), cent);
    // Back to the table: the double nearest to the rounded decimal value.
    QCOMPARE(Betrag::ausEuro(b.euro()), b);
    QCOMPARE(b.euro(), static_cast<double>(cent) / 100.0);
}

// text groups thousands with dots and uses a decimal comma; punktText has no grouping and a
// decimal point. The minimum row checks that the sign is handled without overflow:
// -9223372036854775808 cents gives -92.233.720.368.547.758,08.
void TestBetrag::texte_data()
{
    QTest::addColumn<qint64>("cent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("punkt");
    QTest::newRow("null") << qint64(0) << "0,00"
                          << "0.00";
    QTest::newRow("cent") << qint64(5) << "0,05"
                          << "0.05";
    QTest::newRow("negative cent") << qint64(-5) << "-0,05"
                                   << "-0.05";
    QTest::newRow("hundert") << qint64(10000) << "100,00"
                             << "100.00";
    QTest::newRow("tausend") << qint64(123450) << "1.234,50"
                             << "1234.50";
    QTest::newRow("negativ tausend") << qint64(-123450) << "-1.234,50"
                                     << "-1234.50";
    QTest::newRow("millionen") << qint64(123456789) << "1.234.567,89"
                               << "1234567.89";
    QTest::newRow("sehr groß") << qint64(9223372036854775807) << "92.233.720.368.547.758,07"
                               << "92233720368547758.07";
    QTest::newRow("kleinster") << std::numeric_limits<qint64>::min() << "-92.233.720.368.547.758,08"
                               << "-92233720368547758.08";
}

void TestBetrag::texte()
{
    QFETCH(qint64, cent);
    QFETCH(QString, text);
    QFETCH(QString, punkt);
    const Betrag b = Betrag::ausCent(cent);
    QCOMPARE(b.text(), text);
    QCOMPARE(b.textMitEuro(), text + QStringLiteral(" €"));
    QCOMPARE(b.punktText(), punkt);
    // The same text the number patterns of reports and letters give, where a double holds the value.
    if (cent > -(qint64(1) << 50) && cent < (qint64(1) << 50)) {
        QCOMPARE(platform::ZahlFormatieren(b.euro(), QStringLiteral("##,##0.00")), text);
        QCOMPARE(platform::ZahlFormatieren(b.euro(), QStringLiteral("#,##0.00")), text);
    }
}

// Each row gives cents, a quantity with its product, and a percent with its share of the original
// amount. Each result rounds once, half away from zero: 4999 × 1.5 = 7498.5 becomes 7499, and 7 %
// of 4999 is 349.93, which becomes 350.
void TestBetrag::rechnen_data()
{
    QTest::addColumn<qint64>("cent");
    QTest::addColumn<double>("menge");
    QTest::addColumn<qint64>("mal");
    QTest::addColumn<double>("prozent");
    QTest::addColumn<qint64>("anteil");
    QTest::newRow("ganze Menge") << qint64(1999) << 3.0 << qint64(5997) << 19.0 << qint64(380); // 379,81
    QTest::newRow("halbe Stunde") << qint64(4999) << 1.5 << qint64(7499) << 7.0 << qint64(350); // 7498,5; 349,93
    QTest::newRow("genau halber Cent") << qint64(5) << 0.5 << qint64(3) << 10.0 << qint64(1); // 2,5; 0,5
    QTest::newRow("negativ weg von null") << qint64(-5) << 0.5 << qint64(-3) << 10.0 << qint64(-1);
    // 10 × 0.7 = 7 cents; 0.1 % of 10 cents is 0.01, which becomes 0.
    QTest::newRow("Dezimalmenge") << qint64(10) << 0.7 << qint64(7) << 0.1 << qint64(0);
    QTest::newRow("Satz mit Nachkomma") << qint64(15000) << 0.0 << qint64(0) << 16.5 << qint64(2475);
    // 100 × 0.285 and 28.5 % of 100 are both exactly 28.5 in decimal, and both give 29.
    QTest::newRow("Rabatt 0,285") << qint64(100) << 0.285 << qint64(29) << 28.5 << qint64(29);
    QTest::newRow("große Summe") << qint64(100000000000) << 12.0 << qint64(1200000000000) << 19.0
                                 << qint64(19000000000);
}

void TestBetrag::rechnen()
{
    QFETCH(qint64, cent);
    QFETCH(double, menge);
    QFETCH(qint64, mal);
    QFETCH(double, prozent);
    QFETCH(qint64, anteil);
    const Betrag b = Betrag::ausCent(cent);
    QCOMPARE(b.mal(menge).cent(), mal);
    QCOMPARE(b.anteil(prozent).cent(), anteil);
}

// Adding 0.1 euro a million times gives exactly 10000000 cents, while the double sum misses
// 100000.0.
void TestBetrag::grenzen()
{
    // Sums of many small amounts stay exact where doubles drift.
    Betrag summe;
    double doppelt = 0;
    for (int i = 0; i < 1000000; ++i) {
        summe += Betrag::ausEuro(0.1);
        doppelt += 0.1;
    }
    QCOMPARE(summe, Betrag::ausCent(10000000));
    QVERIFY(doppelt != 100000.0);
    // 100000.00 − 99999.99 leaves exactly one cent.
    QCOMPARE(summe - Betrag::ausEuro(99999.99), Betrag::ausCent(1));
    QCOMPARE(-summe, Betrag::ausCent(-10000000));
    // 0.285 − 0.0051 = 0.2799 becomes 28 cents, below 29.
    QVERIFY(Betrag::ausEuro(0.29) > Betrag::ausEuro(0.285 - 0.0051));
    QVERIFY(Betrag::ausEuro(-1) < Betrag());
    // An empty Wert gives a zero amount.
    QCOMPARE(Betrag::ausWert(data::Wert()), Betrag());

    // No silent wrap-around, no undefined value.
    const Betrag hoechst = Betrag::ausCent(std::numeric_limits<qint64>::max());
    // The maximum plus one cent and the negated maximum minus two cents, which is one below the
    // minimum, both fall outside qint64 and throw.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, hoechst + Betrag::ausCent(1));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, -hoechst - Betrag::ausCent(2));
    // Too large a double throws overflow_error, while NaN and infinity throw range_error. A tiny
    // double rounds to zero.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Betrag::ausEuro(1e300));
    QVERIFY_THROWS_EXCEPTION(std::range_error, Betrag::ausEuro(std::nan("")));
    QVERIFY_THROWS_EXCEPTION(std::range_error, Betrag::ausEuro(-INFINITY));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, hoechst.mal(2));
    QCOMPARE(Betrag::ausEuro(1e-300), Betrag());
}

QTEST_APPLESS_MAIN(TestBetrag)
#include "tst_Betrag.moc"
