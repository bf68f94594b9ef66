// Status texts and the bank text conversion.

#include "core/Texte.h"

#include <QTest>

using namespace korvella;

class TestTexte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verarbeitungsstatus_data();
    void verarbeitungsstatus();
    void textFuerDta_data();
    void textFuerDta();
};

void TestTexte::verarbeitungsstatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("10") << 10 << "Erfasst";
    QTest::newRow("20") << 20 << "Anschreiben zugestellt";
    QTest::newRow("30") << 30 << "Bankeinzugeinzug zugestellt";
    QTest::newRow("150") << 150 << "Storno";
    QTest::newRow("190") << 190 << "Gesperrt";
    QTest::newRow("200") << 200 << "Kündigung vorhanden";
    QTest::newRow("unbekannt") << 15 << "";
    QTest::newRow("null") << 0 << "";
}

void TestTexte::verarbeitungsstatus()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(core::VerarbeitungsstatusText(status), text);
}

void TestTexte::textFuerDta_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("roh");
    QTest::addColumn<QString>("erwartet");
    const QString blanks27(27, u' ');
    QTest::newRow("aufgefuellt") << "Müller & Söhne" << false << QStringLiteral("MUELLER & SOEHNE") + QString(11, u' ');
    QTest::newRow("roh") << "Müller & Söhne" << true << "MUELLER & SOEHNE";
    QTest::newRow("leer") << "" << false << blanks27;
    QTest::newRow("leer roh") << "" << true << blanks27;
    QTest::newRow("ß und grosse Umlaute bleiben") << "Straße Ärger Öl Übel" << true << "STRASSE ÄRGER ÖL ÜBEL";
    QTest::newRow("abgeschnitten") << "Verein der Freunde und Förderer e.V." << false << "VEREIN DER FREUNDE UND FOER";
    QTest::newRow("roh nicht gekuerzt") << "Verein der Freunde und Förderer e.V." << true
                                        << "VEREIN DER FREUNDE UND FOERDERER E.V.";
    QTest::newRow("Umlaut an der Grenze") << "abcdefghijklmnopqrstuvwxyzä" << false << "ABCDEFGHIJKLMNOPQRSTUVWXYZA";
}

void TestTexte::textFuerDta()
{
    QFETCH(QString, wert);
    QFETCH(bool, roh);
    QFETCH(QString, erwartet);
    const QString ergebnis = core::TextFuerDTA(wert, roh);
    QCOMPARE(ergebnis, erwartet);
    if (!roh)
        QCOMPARE(ergebnis.size(), 27);
}

QTEST_GUILESS_MAIN(TestTexte)
#include "tst_Texte.moc"
