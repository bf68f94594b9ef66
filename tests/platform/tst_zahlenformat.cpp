/*
 * Checks how the platform's formatting functions turn numbers, dates and loosely typed values into
 * German text, driven by pattern strings in the style of spreadsheet formats. The numeric and date
 * cases are table-driven: each `_data` slot adds one row per case, and QTest runs the matching
 * slot once per row with the values fetched by column name. The `werte` slot covers the dispatch
 * by value type, including values given as text that the pattern has to interpret.
 */
#include "platform/Zahlenformat.h"

#include <QTest>

using namespace korvella;
using platform::DatumFormatieren;
using platform::WertFormatieren;
using platform::ZahlFormatieren;

class TestZahlenformat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zahlen_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("erwartet");
        // Patterns write ',' for grouping and '.' for the decimal point, while the output uses '.'
        // and ','. Output groups stay at three digits whatever the pattern's group width, as the
        // "kurzmuster" row shows.
        QTest::newRow("gruppiert") << 1234.5 << "##,##0.00"
                                   << "1.234,50";
        QTest::newRow("millionen") << 1234567.891 << "##,##0.00"
                                   << "1.234.567,89";
        QTest::newRow("null") << 0.0 << "##,##0.00"
                              << "0,00";
        QTest::newRow("negativ") << -1234.5 << "#,##0.00"
                                 << "-1.234,50";
        QTest::newRow("kurzmuster") << 1234.5 << "#,#0.00"
                                    << "1.234,50";
        QTest::newRow("ohne gruppe") << 35.0 << "0.00"
                                     << "35,00";
        QTest::newRow("ohne gruppe groß") << 1234.5 << "0.00"
                                          << "1234,50";
        QTest::newRow("drei stellen") << 1234.5 << "##,##.000"
                                      << "1.234,500";
        // With only '#' before the point, a zero integer part prints nothing, so 0.5 comes out as
        // ",500" with no leading zero.
        QTest::newRow("ohne ganze null") << 0.5 << "##,##.000"
                                         << ",500";
        // 1.005 and 2.675 are stored as doubles slightly below the written half, so these rows
        // expect half-up rounding of the decimal value as written rather than of the binary value.
        QTest::newRow("kaufmännisch") << 1.005 << "0.00"
                                      << "1,01";
        QTest::newRow("kaufmännisch 2") << 2.675 << "#,##0.00"
                                        << "2,68";
        // Rounding 999.995 to two places carries into a fourth integer digit, and the carry must
        // also bring in the group separator: "1.000,00".
        QTest::newRow("übertrag") << 999.995 << "#,##0.00"
                                  << "1.000,00";
        QTest::newRow("binärrest") << 0.1 + 0.2 << "0.00"
                                   << "0,30";
        // -0.001 rounds to zero, and the expected text has no minus sign.
        QTest::newRow("minus null") << -0.001 << "0.00"
                                    << "0,00";
        // 2.5 becomes "3": halves round up, not to the even neighbour.
        QTest::newRow("ganzzahl") << 2.5 << "0"
                                  << "3";
        QTest::newRow("führende nullen") << 5.0 << "000"
                                         << "005";
        // A lone '#' on zero gives empty text, unlike '0', which would print "0".
        QTest::newRow("raute bei null") << 0.0 << "#"
                                        << "";
        QTest::newRow("optionale stellen") << 1.5 << "0.##"
                                           << "1,5";
        QTest::newRow("ohne nachkomma") << 3.0 << "0.##"
                                        << "3";
        QTest::newRow("mit einheit") << 172.5 << "##,##0.00 €"
                                     << "172,50 €";
        // The minus sign goes before literal text that leads the pattern, not next to the digits.
        QTest::newRow("negativ mit text") << -5.0 << "Saldo 0.00"
                                          << "-Saldo 5,00";
    }
    void zahlen()
    {
        QFETCH(double, wert);
        QFETCH(QString, muster);
        QFETCH(QString, erwartet);
        QCOMPARE(ZahlFormatieren(wert, muster), erwartet);
    }

    void daten_data()
    {
        QTest::addColumn<QDateTime>("wert");
        QTest::addColumn<QString>("muster");
        QTest::addColumn<QString>("erwartet");
        // The sample moment has one-digit day, month, hour, minute and second, so every row shows
        // whether its pattern pads with zeros.
        const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 3));
        QTest::newRow("klassisch") << t << "DD.MM.YYYY"
                                   << "05.03.2024";
        // Lower-case date letters give the same result as upper-case ones.
        QTest::newRow("klein") << t << "dd.mm.yyyy"
                               << "05.03.2024";
        QTest::newRow("lang") << t << "Long Date"
                              << "Dienstag, 5. März 2024";
        QTest::newRow("kurz") << t << "Short Date"
                              << "05.03.2024";
        // "mm" after an hour reads as minutes, while in "dd.mm.yyyy" it reads as the month; "nn"
        // also gives minutes.
        QTest::newRow("uhrzeit") << t << "hh:mm"
                                 << "09:07";
        QTest::newRow("datum und zeit") << t << "dd.mm.yy hh:nn:ss"
                                        << "05.03.24 09:07:03";
        QTest::newRow("monatsname") << t << "mmmm yyyy"
                                    << "März 2024";
        // An invalid QDateTime formats as empty text, whatever the pattern.
        QTest::newRow("ungültig") << QDateTime() << "DD.MM.YYYY"
                                  << "";
    }
    void daten()
    {
        QFETCH(QDateTime, wert);
        QFETCH(QString, muster);
        QFETCH(QString, erwartet);
        QCOMPARE(DatumFormatieren(wert, muster), erwartet);
    }

    void werte()
    {
        // An empty value gives empty text even when a numeric pattern is passed.
        QCOMPARE(WertFormatieren(data::Wert(), QStringLiteral("0.00")), QString());
        QCOMPARE(WertFormatieren(data::Wert(QDate(2015, 12, 12))), QStringLiteral("12.12.2015"));
        // A text in ISO date form is read as a date when the pattern is a date pattern.
        QCOMPARE(WertFormatieren(data::Wert(QStringLiteral("2015-12-12")), QStringLiteral("DD.MM.YYYY")),
            QStringLiteral("12.12.2015"));
        QCOMPARE(WertFormatieren(data::Wert(12.5)), QStringLiteral("12,5"));
        // Without a pattern, a double gets a decimal comma and no grouping.
        QCOMPARE(WertFormatieren(data::Wert(1234567.25)), QStringLiteral("1234567,25"));
        // A number held as text with a decimal point is parsed and then formatted with the numeric
        // pattern.
        QCOMPARE(
            WertFormatieren(data::Wert(QStringLiteral("19.5")), QStringLiteral("#,##0.00")), QStringLiteral("19,50"));
        QCOMPARE(WertFormatieren(data::Wert(true)), QStringLiteral("Ja"));
        QCOMPARE(WertFormatieren(data::Wert(qint64(42))), QStringLiteral("42"));
        QCOMPARE(WertFormatieren(data::Wert(QStringLiteral("16032015")), QStringLiteral("@@.@@.@@@@")),
            QStringLiteral("16.03.2015"));
        // Each '@' takes the next character of the text; once the text runs out, the remaining
        // places become spaces, so "1103" leaves two blanks where the year would go.
        QCOMPARE(WertFormatieren(data::Wert(QStringLiteral("1103")), QStringLiteral("@@.@@.@@")),
            QStringLiteral("11.03.  "));
    }
};

// No widgets are created, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestZahlenformat)
#include "tst_zahlenformat.moc"
