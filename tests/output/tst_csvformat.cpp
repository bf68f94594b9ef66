// The exchange file format: fields read and written, quoting only where a value needs it, the
// reader over lines with quoted line breaks, Windows-1252, and the typing of imported values.

#include "output/CsvFormat.h"

#include <QRandomGenerator>
#include <QTest>

using namespace korvella;
using output::FelderTeilen;
using output::FeldLesen;

Q_DECLARE_METATYPE(korvella::data::Wert)

class TestCsvFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void feldLesen_data();
    void feldLesen();
    void feldSchreiben_data();
    void feldSchreiben();
    void leserZeilen_data();
    void leserZeilen();
    void codepage();
    void importWert_data();
    void importWert();
    void anzeigeText_data();
    void anzeigeText();
    void zufallszeilen();
};

// Each row gives a line, a field number counted from 1 and the field expected back. A number of
// zero or past the last field gives an empty string, the same result as a field that is present
// but empty. Leading blanks are dropped and trailing ones kept, so field 2 of "a;   b  " is "b  ".
void TestCsvFormat::feldLesen_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("zweites Feld") << "a;b;c" << 2 << "b";
    QTest::newRow("letztes Feld") << "a;b;c" << 3 << "c";
    QTest::newRow("zu wenige Felder") << "a;b" << 3 << "";
    QTest::newRow("n = 0") << "a;b" << 0 << "";
    QTest::newRow("führende Leerzeichen") << "a;   b  " << 2 << "b  ";
    QTest::newRow("leeres letztes Feld") << "a;" << 2 << "";
    QTest::newRow("leere Zeile") << "" << 1 << "";
    // A quote opens a quoted field only at the start of a field, so the separator inside "x;y"
    // stays part of field 1.
    QTest::newRow("Trenner in Anführung") << "\"x;y\";z" << 1 << "x;y";
    QTest::newRow("nach Anführung") << "\"x;y\";z" << 2 << "z";
    // Doubled quotes inside a quoted field read back as one quote each.
    QTest::newRow("verdoppelte Anführung") << "\"sagt \"\"Hallo\"\"\";b" << 1 << "sagt \"Hallo\"";
    QTest::newRow("Zeilenumbruch in Anführung") << "1;\"Zeile 1\nZeile 2\"" << 2 << "Zeile 1\nZeile 2";
    // A quote in the middle of a value is plain text, and both quotes stay in the result.
    QTest::newRow("Anführung mitten im Wert") << "Gasthof \"Zur Linde\";x" << 1 << "Gasthof \"Zur Linde\"";
    // A quote at the start whose closing quote is followed by more text does not make a quoted
    // field, so the whole field is taken literally, quotes included.
    QTest::newRow("Anführung am Anfang, danach Text") << "\"Zur Linde\" GmbH;x" << 1 << "\"Zur Linde\" GmbH";
    // With no closing quote, the opening quote is kept and the next separator still ends the
    // field, as the next row shows.
    QTest::newRow("nie geschlossen") << "\"abc;d" << 1 << "\"abc";
    QTest::newRow("nie geschlossen, Rest") << "\"abc;d" << 2 << "d";
    QTest::newRow("leere Anführung") << "\"\";x" << 1 << "";
}

// Passes ';' explicitly; zufallszeilen relies on the separator FeldLesen uses when none is given.
void TestCsvFormat::feldLesen()
{
    QFETCH(QString, zeile);
    QFETCH(int, n);
    QFETCH(QString, erwartet);
    QCOMPARE(FeldLesen(zeile, n, u';'), erwartet);
}

// A value is quoted only when it contains the separator or a line break, or starts with a quote. A
// quote in the middle of a value is written unchanged, because the reader takes it literally
// anyway.
void TestCsvFormat::feldSchreiben_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("unverändert") << "Müller"
                                 << "Müller";
    QTest::newRow("Jahreszahl") << "2013"
                                << "2013";
    QTest::newRow("leer") << ""
                          << "";
    QTest::newRow("Wagenrücklauf wird Leerzeichen") << "Zeile 1\rZeile 2"
                                                    << "Zeile 1 Zeile 2";
    QTest::newRow("Trenner") << "Müller; Meier"
                             << "\"Müller; Meier\"";
    // The carriage return becomes a blank before quoting, so "\r\n" is written as " \n" inside the
    // quotes.
    QTest::newRow("Zeilenumbruch") << "Zeile 1\r\nZeile 2"
                                   << "\"Zeile 1 \nZeile 2\"";
    // The whole value is quoted and each of its quotes is doubled, so the reader cannot mistake
    // the leading quote for the start of a quoted field.
    QTest::newRow("Anführung am Anfang") << "\"Zur Linde\" GmbH"
                                         << "\"\"\"Zur Linde\"\" GmbH\"";
    QTest::newRow("Anführung im Wert") << "Gasthof \"Zur Linde\""
                                       << "Gasthof \"Zur Linde\"";
}

void TestCsvFormat::feldSchreiben()
{
    QFETCH(QString, wert);
    QFETCH(QString, erwartet);
    // Writing the value as the second field of a line checks that it survives after a separator,
    // not just at the start of a line.
    QCOMPARE(output::FeldSchreiben(wert), erwartet);
    // Whatever was written reads back (carriage returns excepted, they were never written).
    QCOMPARE(FeldLesen(output::ZeileSchreiben({QStringLiteral("x"), wert}), 2), QString(wert).replace(u'\r', u' '));
}

// Each row gives the raw text, the logical lines the reader returns, and the line number it
// reports after each one. CR LF, a lone LF and a lone CR each end a line. A final line ending does
// not add an empty line.
void TestCsvFormat::leserZeilen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QList<int>>("nummern");

    QTest::newRow("CR LF, letzte mit Ende") << "a;b\r\n1;2\r\n" << QStringList{"a;b", "1;2"} << QList<int>{1, 2};
    QTest::newRow("ohne letztes Ende") << "a;b\r\n1;2" << QStringList{"a;b", "1;2"} << QList<int>{1, 2};
    // "\n\r" counts as two separate endings, which is why an empty line appears between "a" and
    // "b".
    QTest::newRow("LF und CR allein") << "a\n\rb\rc" << QStringList{"a", "", "b", "c"} << QList<int>{1, 2, 3, 4};
    QTest::newRow("leere Zeile dazwischen") << "k\r\n1\r\n\r\n2\r\n"
                                            << QStringList{"k", "1", "", "2"} << QList<int>{1, 2, 3, 4};
    QTest::newRow("Umbruch in Anführung") << "k;t\r\n1;\"a\nb\"\r\n2;c\r\n"
                                          << QStringList{"k;t", "1;\"a\nb\"", "2;c"} << QList<int>{1, 2, 4};
    QTest::newRow("Umbruch im mittleren Feld") << "1;\"a\r\nb\";x\r\n2\r\n"
                                               << QStringList{"1;\"a\r\nb\";x", "2"} << QList<int>{1, 3};
    // A quote never closed before the end of the text does not swallow the lines after it; the
    // line ending splits as usual.
    QTest::newRow("nie geschlossen bleibt eine Zeile") << "1;\"abc\r\n2;x\r\n"
                                                       << QStringList{"1;\"abc", "2;x"} << QList<int>{1, 2};
    // A closing quote followed by text rather than a separator or the line end is not a quoted
    // field, so the line break inside it ends the line.
    QTest::newRow("Anführung mit Text danach trägt nicht weiter") << "1;\"a\r\nb\" c\r\n"
                                                                  << QStringList{"1;\"a", "b\" c"} << QList<int>{1, 2};
}

void TestCsvFormat::leserZeilen()
{
    QFETCH(QString, text);
    QFETCH(QStringList, zeilen);
    QFETCH(QList<int>, nummern);
    output::CsvLeser leser(text);
    QStringList gelesen;
    QList<int> gezaehlt;
    QString z;
    // The line number is read right after each successful call, so it belongs to the line just
    // returned.
    while (leser.naechsteZeile(z)) {
        gelesen << z;
        gezaehlt << leser.zeilennummer();
    }
    QCOMPARE(gelesen, zeilen);
    QCOMPARE(gezaehlt, nummern);
}

void TestCsvFormat::codepage()
{
    // Each character here has a place in the code page, so the expected bytes contain exactly one
    // byte per character.
    const QString text = QStringLiteral("Grüße „Zoë“ – 5 € • Œuvre");
    const QByteArray bytes = output::CsvKodieren(text);
    QCOMPARE(bytes,
        QByteArray("Gr\xfc\xdf"
                   "e \x84Zo\xeb\x93 \x96 5 \x80 \x95 \x8cuvre"));
    QCOMPARE(output::CsvDekodieren(bytes), text);
    QVERIFY(output::CsvDarstellbar(text));
    // Characters the code page lacks become "?", one per character.
    QVERIFY(!output::CsvDarstellbar(QStringLiteral("Łódź")));
    // The emoji is two UTF-16 units but still yields a single "?". Six characters in, six bytes
    // out: "ó" and "d" and the blank are kept, and the other three characters become "?".
    QCOMPARE(output::CsvKodieren(QStringLiteral("Łódź 😀")),
        QByteArray("?\xf3"
                   "d? ?"));
    // Every byte reads as some character and writes back as the same byte.
    QByteArray alle;
    // Covers all 256 byte values, so the round trip is checked for every byte.
    for (int b = 0; b < 256; ++b)
        alle += static_cast<char>(b);
    QCOMPARE(output::CsvKodieren(output::CsvDekodieren(alle)), alle);
}

// "gueltig" false means ImportWert returns no value at all. Text that looks like a date or time
// but is not valid is rejected instead of being kept as text.
void TestCsvFormat::importWert_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<data::Wert>("erwartet");

    QTest::newRow("leer") << "" << true << data::Wert();
    QTest::newRow("Wahr") << "Wahr" << true << data::Wert(true);
    QTest::newRow("WAHR") << "WAHR" << true << data::Wert(true);
    QTest::newRow("Falsch") << "Falsch" << true << data::Wert(false);
    QTest::newRow("FALSCH") << "FALSCH" << true << data::Wert(false);
    // Only the exact spellings in the rows above become booleans; lowercase stays text.
    QTest::newRow("wahr klein bleibt Text") << "wahr" << true << data::Wert(QStringLiteral("wahr"));
    QTest::newRow("Datum") << "01.05.2013" << true << data::Wert(QDate(2013, 5, 1));
    QTest::newRow("Datum kurz") << "1.5.2013" << true << data::Wert(QDate(2013, 5, 1));
    QTest::newRow("ISO-Datum") << "2013-05-01" << true << data::Wert(QDate(2013, 5, 1));
    QTest::newRow("Datum mit Zeit") << "01.05.2013 14:30:05" << true
                                    << data::Wert(QDateTime(QDate(2013, 5, 1), QTime(14, 30, 5)));
    QTest::newRow("kein Datum") << "31.02.2013" << false << data::Wert();
    QTest::newRow("keine Uhrzeit") << "01.05.2013 25:00" << false << data::Wert();
    QTest::newRow("Jahreszahl") << "2013" << true << data::Wert(qint64(2013));
    QTest::newRow("negativ") << "-42" << true << data::Wert(qint64(-42));
    // A leading zero keeps digits as text so the zero is not lost when the number is converted.
    QTest::newRow("führende Null bleibt Text") << "01067" << true << data::Wert(QStringLiteral("01067"));
    QTest::newRow("Telefon") << "0301234567" << true << data::Wert(QStringLiteral("0301234567"));
    QTest::newRow("Dezimalkomma") << "35,5" << true << data::Wert(35.5);
    QTest::newRow("Tausenderpunkte") << "-1.234,50" << true << data::Wert(-1234.5);
    QTest::newRow("Null Komma") << "0,25" << true << data::Wert(0.25);
    // Dots count as thousands separators only together with a decimal comma; without one, the
    // value stays text.
    QTest::newRow("Punkt allein bleibt Text") << "1.234" << true << data::Wert(QStringLiteral("1.234"));
    QTest::newRow("Text mit Ziffern") << "12a" << true << data::Wert(QStringLiteral("12a"));
    QTest::newRow("Text") << "Müller" << true << data::Wert(QStringLiteral("Müller"));
    // The limit goes by digit count and not by range: these 19 digits would fit in a qint64, yet
    // they stay text.
    QTest::newRow("Zahl über 18 Stellen bleibt Text")
        << "1234567890123456789" << true << data::Wert(QStringLiteral("1234567890123456789"));
}

void TestCsvFormat::importWert()
{
    QFETCH(QString, feld);
    QFETCH(bool, gueltig);
    QFETCH(data::Wert, erwartet);
    const std::optional<data::Wert> w = output::ImportWert(feld);
    QCOMPARE(w.has_value(), gueltig);
    // Printing the imported value as text shows which type it actually got when the comparison
    // fails.
    if (gueltig)
        QVERIFY2(*w == erwartet, qPrintable(w->alsText()));
}

// Numbers use a decimal comma with no thousands separators, and whole doubles show no fraction. A
// date-time at midnight shows the date only; other times show hh:mm:ss with leading zeros. Texts
// pass through unchanged, line breaks included.
void TestCsvFormat::anzeigeText_data()
{
    QTest::addColumn<data::Wert>("wert");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("leer") << data::Wert() << "";
    QTest::newRow("Ganzzahl") << data::Wert(qint64(2013)) << "2013";
    QTest::newRow("Dezimal") << data::Wert(1234.5) << "1234,5";
    QTest::newRow("ganzer Betrag") << data::Wert(35.0) << "35";
    QTest::newRow("klein") << data::Wert(0.1) << "0,1";
    QTest::newRow("Datum") << data::Wert(QDate(2013, 5, 1)) << "01.05.2013";
    QTest::newRow("Mitternacht") << data::Wert(QDateTime(QDate(2013, 5, 1), QTime(0, 0))) << "01.05.2013";
    QTest::newRow("Zeit") << data::Wert(QDateTime(QDate(2013, 5, 1), QTime(8, 5, 9))) << "01.05.2013 08:05:09";
    QTest::newRow("wahr") << data::Wert(true) << "Wahr";
    QTest::newRow("Text") << data::Wert(QStringLiteral("a\r\nb")) << "a\r\nb";
}

void TestCsvFormat::anzeigeText()
{
    QFETCH(data::Wert, wert);
    QFETCH(QString, erwartet);
    const QString text = output::AnzeigeText(wert);
    QCOMPARE(text, erwartet);
    // What the list shows imports as the same value (texts aside).
    if (wert.typ() != data::Wert::Typ::Text && wert.typ() != data::Wert::Typ::Null) {
        const std::optional<data::Wert> zurueck = output::ImportWert(text);
        QVERIFY(zurueck);
        // Numbers and date-times are compared by value and not by type. "35" imports as an integer
        // although the value was the double 35.0, and the midnight "01.05.2013" imports as a date
        // rather than a date-time.
        if (wert.typ() == data::Wert::Typ::Zahl)
            QCOMPARE(zurueck->alsZahl(), wert.alsZahl());
        else if (wert.typ() == data::Wert::Typ::DatumZeit)
            QCOMPARE(zurueck->alsDatumZeit(), wert.alsDatumZeit());
        else
            QVERIFY(*zurueck == wert);
    }
}

// Random lines from the characters that matter: reading never fails, FeldLesen agrees with the
// split, and fields written by ZeileSchreiben come back through the reader as they were.
void TestCsvFormat::zufallszeilen()
{
    // A fixed seed draws the same lines on every run, so any failure can be reproduced.
    QRandomGenerator zufall(4711);
    // The blank appears twice, which makes it more likely to be drawn than the other characters.
    const QString zeichen = QStringLiteral(";\"\r\n  ab€ä\t");
    const auto zufallstext = [&](int laenge) {
        QString t;
        for (int i = 0; i < laenge; ++i)
            t += zeichen[zufall.bounded(static_cast<int>(zeichen.size()))];
        return t;
    };
    for (int runde = 0; runde < 3000; ++runde) {
        // Lengths run from 0 to 23, so empty lines are tested as well; even those must split into
        // at least one field.
        const QString zeile = zufallstext(zufall.bounded(24));
        const QStringList felder = FelderTeilen(zeile);
        QVERIFY(!felder.isEmpty());
        // Running n from 0 to one past the last field also checks the empty result at both ends.
        // QStringList::value returns an empty string for an index out of range.
        for (int n = 0; n <= felder.size() + 1; ++n)
            QCOMPARE(FeldLesen(zeile, n), n >= 1 ? felder.value(n - 1) : QString());
        output::CsvLeser roh(zeile);
        QString z;
        int zeilen = 0;
        while (roh.naechsteZeile(z))
            QVERIFY(++zeilen <= zeile.size() + 1);

        // Written fields: no carriage return (written as blanks) and no leading blanks (dropped).
        QStringList werte;
        const int anzahl = 1 + zufall.bounded(4);
        for (int i = 0; i < anzahl; ++i) {
            QString w = zufallstext(zufall.bounded(8)).remove(u'\r');
            while (w.startsWith(u' '))
                w.remove(0, 1);
            werte << w;
        }
        // The header line puts the data line after a line break. The checks then require that
        // exactly two lines come back and that the data line, including any quoted line breaks,
        // splits into the same values.
        const QString datei = output::ZeileSchreiben({QStringLiteral("kopf")}) + QStringLiteral("\r\n")
            + output::ZeileSchreiben(werte) + QStringLiteral("\r\n");
        output::CsvLeser leser(datei);
        QVERIFY(leser.naechsteZeile(z));
        QCOMPARE(z, QStringLiteral("kopf"));
        QVERIFY(leser.naechsteZeile(z));
        QCOMPARE(FelderTeilen(z), werte);
        QVERIFY(!leser.naechsteZeile(z));
    }
}

// Builds a main that runs every private slot without a GUI, each *_data slot supplying the rows
// for the slot of the same name.
QTEST_GUILESS_MAIN(TestCsvFormat)
#include "tst_csvformat.moc"
