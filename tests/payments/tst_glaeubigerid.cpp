// The creditor identifier check: structure, length and the MOD 97-10 check digits over the
// national identifier without the business code; its findings are warnings in German.

#include "payments/GlaeubigerId.h"

#include <QTest>

using namespace korvella::payments;

// Lets GlaeubigerIdBefund serve as a QTest data column.
Q_DECLARE_METATYPE(GlaeubigerIdBefund)

class TestGlaeubigerId : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pruefen_data();
    void pruefen();
    void hinweise();
};

void TestGlaeubigerId::pruefen_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<GlaeubigerIdBefund>("befund");
    const auto gueltig = GlaeubigerIdBefund::Gueltig;
    QTest::newRow("deutsche Test-ID") << "DE98ZZZ09999999999" << gueltig;
    // Other letters in the business code still pass, because they are left out of the check-digit
    // calculation.
    QTest::newRow("Geschäftsbereich zählt nicht") << "DE98ABC09999999999" << gueltig;
    // Lower case and spaces are accepted, unlike in IbanPruefen.
    QTest::newRow("klein und mit Leerzeichen") << "de98 zzz 0999 9999 999" << gueltig;
    QTest::newRow("andere Prüfziffern") << "DE97ZZZ09999999999" << GlaeubigerIdBefund::FalschePruefziffern;
    QTest::newRow("Zahlendreher") << "DE98ZZZ09999999990" << GlaeubigerIdBefund::FalschePruefziffern;
    QTest::newRow("deutsche ID zu kurz") << "DE98ZZZ0999999999" << GlaeubigerIdBefund::FalscheLaenge;
    // Seven characters plus 29 ones make 36 in all.
    QTest::newRow("zu lang") << QStringLiteral("AT61ZZZ") + QString(29, u'1') << GlaeubigerIdBefund::FalscheLaenge;
    QTest::newRow("nur Land und Prüfziffern") << "DE98ZZZ" << GlaeubigerIdBefund::FalscheLaenge;
    QTest::newRow("Sonderzeichen") << "DE98ZZZ0999-999999" << GlaeubigerIdBefund::UngueltigeZeichen;
    QTest::newRow("Umlaut") << "DE98ZZZ0999Ä999999" << GlaeubigerIdBefund::UngueltigeZeichen;
    // A wrong structure in the first four characters counts as invalid characters, not as a wrong
    // length or wrong check digits.
    QTest::newRow("ohne Ländercode") << "9898ZZZ09999999999" << GlaeubigerIdBefund::UngueltigeZeichen;
    QTest::newRow("Prüfziffern keine Ziffern") << "DEXXZZZ09999999999" << GlaeubigerIdBefund::UngueltigeZeichen;
    // Blanks alone count as empty.
    QTest::newRow("leer") << "  " << GlaeubigerIdBefund::Leer;
}

void TestGlaeubigerId::pruefen()
{
    QFETCH(QString, id);
    QFETCH(GlaeubigerIdBefund, befund);
    QCOMPARE(GlaeubigerIdPruefen(id), befund);
}

void TestGlaeubigerId::hinweise()
{
    // Valid and empty IDs get no warning. Each faulty finding gets a text that names the field and
    // ends by saying the ID is stored anyway.
    QCOMPARE(GlaeubigerIdHinweis(GlaeubigerIdBefund::Gueltig), QString());
    QCOMPARE(GlaeubigerIdHinweis(GlaeubigerIdBefund::Leer), QString());
    for (const auto befund : {GlaeubigerIdBefund::UngueltigeZeichen, GlaeubigerIdBefund::FalscheLaenge,
             GlaeubigerIdBefund::FalschePruefziffern}) {
        const QString text = GlaeubigerIdHinweis(befund);
        QVERIFY(text.contains(QStringLiteral("SEPA Gläubiger-ID")));
        QVERIFY(text.endsWith(QStringLiteral("sie wird trotzdem gespeichert.")));
    }
}

QTEST_GUILESS_MAIN(TestGlaeubigerId)
#include "tst_glaeubigerid.moc"
