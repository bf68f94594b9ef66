// Status texts and the bank text conversion.

#include "core/Texte.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace korvella;

class TestTexte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verarbeitungsstatus();
    void textFuerDta_data();
    void textFuerDta();
};

void TestTexte::verarbeitungsstatus()
{
    // Every 16-bit value: only the few processing statuses have a text, each its own.
    QMap<int, QString> mitText;
    // Every value from -32768 to 32767, all 65536 of them, is tried.
    for (int status = -32768; status <= 32767; ++status) {
        const QString text = core::VerarbeitungsstatusText(status);
        if (!text.isEmpty())
            mitText.insert(status, text);
    }
    QCOMPARE(mitText.size(), 6);
    const QList<QString> texte = mitText.values();
    // The set of texts also has six entries, so no two statuses share a text.
    QCOMPARE(QSet<QString>(texte.cbegin(), texte.cend()).size(), 6);
    for (const QString& t : texte)
        QCOMPARE(t, t.trimmed());
    // A new member starts at the column's default 10; a cancellation (200) ends the scale.
    QCOMPARE(mitText.firstKey(), 10);
    QCOMPARE(mitText.first(), QStringLiteral("Erfasst"));
    QCOMPARE(mitText.lastKey(), 200);
    QCOMPARE(mitText.last(), QStringLiteral("Kündigung vorhanden"));
    // 10 to 30 are the active members: three steps of ten.
    QCOMPARE(mitText.keys().mid(0, 3), (QList<int>{10, 20, 30}));
}

void TestTexte::textFuerDta_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("roh");
    QTest::addColumn<QString>("erwartet");
    // Padded output is always 27 characters wide.
    const QString blanks27(27, u' ');
    // "MUELLER & SOEHNE" is 16 characters, so 11 blanks bring it to 27.
    QTest::newRow("aufgefuellt") << "Müller & Söhne" << false << QStringLiteral("MUELLER & SOEHNE") + QString(11, u' ');
    QTest::newRow("roh") << "Müller & Söhne" << true << "MUELLER & SOEHNE";
    QTest::newRow("leer") << "" << false << blanks27;
    // Even in raw mode, an empty value gives 27 blanks.
    QTest::newRow("leer roh") << "" << true << blanks27;
    // Lowercase umlauts become two letters, ß becomes SS, and capital Ä, Ö and Ü stay as they are.
    QTest::newRow("ß und grosse Umlaute bleiben") << "Straße Ärger Öl Übel" << true << "STRASSE ÄRGER ÖL ÜBEL";
    // Truncation comes after conversion, so "Förderer" gets cut inside its "OE".
    QTest::newRow("abgeschnitten") << "Verein der Freunde und Förderer e.V." << false << "VEREIN DER FREUNDE UND FOER";
    QTest::newRow("roh nicht gekuerzt") << "Verein der Freunde und Förderer e.V." << true
                                        << "VEREIN DER FREUNDE UND FOERDERER E.V.";
    // 26 letters leave room for one more; "ä" would become "AE", so only the "A" fits.
    QTest::newRow("Umlaut an der Grenze") << "abcdefghijklmnopqrstuvwxyzä" << false << "ABCDEFGHIJKLMNOPQRSTUVWXYZA";
}

void TestTexte::textFuerDta()
{
    QFETCH(QString, wert);
    QFETCH(bool, roh);
    QFETCH(QString, erwartet);
    const QString ergebnis = core::TextFuerDTA(wert, roh);
    QCOMPARE(ergebnis, erwartet);
    // In padded mode the length is checked on top of the text.
    if (!roh)
        QCOMPARE(ergebnis.size(), 27);
}

QTEST_GUILESS_MAIN(TestTexte)
#include "tst_Texte.moc"
