// Date completion, month names and the year, month and weekday lists.

#include "core/Datumshilfen.h"

#include <QTest>

using namespace korvella;

namespace {
// A fixed today, so the completed years and the default selections of the lists do not depend on
// the clock.
const QDate Heute(2015, 5, 18); // a Monday
}

class TestDatumshilfen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void datumErgaenzen_data();
    void datumErgaenzen();
    void monatsNummer_data();
    void monatsNummer();
    void monatsName_data();
    void monatsName();
    void listen();
    void wochentage_data();
    void wochentage();
};

void TestDatumshilfen::datumErgaenzen_data()
{
    // Each row gives the pressed key code, the text before the key, the century flag, and the
    // expected text and cursor afterwards.
    QTest::addColumn<int>("taste");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("jahrhundert");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<int>("cursor");
    QTest::newRow("Tag") << int('0') << "12" << false << "12." << 3;
    // After day and month, the year of Heute is appended, and the cursor moves to the end at
    // position 10.
    QTest::newRow("Monat") << int('0') << "12.05" << false << "12.05.2015" << 10;
    QTest::newRow("Monat mit Jahrhundert") << int('8') << "12.05" << true << "12.05.19" << 8;
    // Key code 8 is backspace: nothing is completed, even after day and month.
    QTest::newRow("Backspace") << 8 << "12" << false << "12" << 2;
    QTest::newRow("Backspace nach Monat") << 8 << "12.05" << false << "12.05" << 5;
    QTest::newRow("drei Zeichen") << int('0') << "12." << false << "12." << 3;
    QTest::newRow("leer") << int('1') << "" << false << "" << 0;
}

void TestDatumshilfen::datumErgaenzen()
{
    QFETCH(int, taste);
    QFETCH(QString, text);
    QFETCH(bool, jahrhundert);
    QFETCH(QString, erwartet);
    QFETCH(int, cursor);
    const core::DatumEingabe e
        = core::DatumEingabeErgaenzen(taste, text, static_cast<int>(text.size()), jahrhundert, Heute);
    QCOMPARE(e.text, erwartet);
    QCOMPARE(e.cursor, cursor);
    // ergaenzt must be true exactly when the text changed.
    QCOMPARE(e.ergaenzt, erwartet != text);
}

void TestDatumshilfen::monatsNummer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("nummer");
    // "Alle Anzeigen" maps to 100; English, unknown and empty names give 0.
    QTest::newRow("alle") << "Alle Anzeigen" << 100;
    QTest::newRow("Mai") << "Mai" << 5;
    QTest::newRow("März") << "März" << 3;
    QTest::newRow("Dezember") << "Dezember" << 12;
    QTest::newRow("englisch") << "May" << 0;
    QTest::newRow("leer") << "" << 0;
}

void TestDatumshilfen::monatsNummer()
{
    QFETCH(QString, name);
    QFETCH(int, nummer);
    QCOMPARE(core::MonatsNummer(name), nummer);
}

void TestDatumshilfen::monatsName_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("name");
    // 0 and 100 have their own captions; numbers outside 0 to 12, other than 100, give an empty
    // text.
    QTest::newRow("offen") << 0 << "Noch Offen";
    QTest::newRow("Januar") << 1 << "Januar";
    QTest::newRow("Dezember") << 12 << "Dezember";
    QTest::newRow("alle") << 100 << "Alle Monate";
    QTest::newRow("13") << 13 << "";
    QTest::newRow("negativ") << -1 << "";
}

void TestDatumshilfen::monatsName()
{
    QFETCH(int, nummer);
    QFETCH(QString, name);
    QCOMPARE(core::MonatsName(nummer), name);
}

void TestDatumshilfen::listen()
{
    QCOMPARE(core::HeuteAnzeigen(Heute), QStringLiteral("18.05.2015"));

    const core::Auswahlliste jahre = core::JahreAnzeigen(Heute);
    // 100 rows: "Alle Anzeigen", then the years 2001 to 2099; auswahl is the row of the year of
    // Heute.
    QCOMPARE(jahre.zeilen.size(), 100);
    QCOMPARE(jahre.zeilen.first(), QStringLiteral("Alle Anzeigen"));
    QCOMPARE(jahre.zeilen.at(1), QStringLiteral("2001"));
    QCOMPARE(jahre.zeilen.last(), QStringLiteral("2099"));
    QCOMPARE(jahre.zeilen.at(jahre.auswahl), QStringLiteral("2015"));
    QVERIFY(jahre.spalten.isEmpty());

    const core::Auswahlliste monate = core::MonateAnzeigen(Heute);
    QCOMPARE(monate.spalten.size(), 2);
    QCOMPARE(monate.spalten.at(0).titel, QStringLiteral("ID"));
    QCOMPARE(monate.spalten.at(0).breite, 550);
    QCOMPARE(monate.spalten.at(1).titel, QStringLiteral("Monat"));
    QCOMPARE(monate.spalten.at(1).breite, 1500);
    // The first column is bound and the second displayed; each row holds the number and the name
    // separated by a tab.
    QCOMPARE(monate.gebundeneSpalte, 1);
    QCOMPARE(monate.anzeigeSpalte, 2);
    QVERIFY(monate.autoVervollstaendigen);
    // 13 rows: "*" for all months, then 1 to 12. A month's row index therefore equals its number,
    // so May is row 5.
    QCOMPARE(monate.zeilen.size(), 13);
    QCOMPARE(monate.zeilen.first(), QStringLiteral("*\tAlle Anzeigen"));
    QCOMPARE(monate.zeilen.at(3), QStringLiteral("3\tMärz"));
    QCOMPARE(monate.zeilen.at(monate.auswahl), QStringLiteral("5\tMai"));
}

void TestDatumshilfen::wochentage_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QString>("angezeigt");
    QTest::newRow("Montag") << QDate(2015, 5, 18) << "Montag";
    QTest::newRow("Samstag") << QDate(2015, 5, 23) << "Samstag";
    QTest::newRow("Sonntag") << QDate(2015, 5, 24) << "Sonntag";
}

void TestDatumshilfen::wochentage()
{
    QFETCH(QDate, heute);
    QFETCH(QString, angezeigt);
    const core::Auswahlliste l = core::WochentageAnzeigen(heute);
    // The list always starts on Sunday, whatever the date; only auswahl follows the weekday of
    // heute.
    QCOMPARE(l.zeilen, (QStringList{"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"}));
    QCOMPARE(l.zeilen.value(l.auswahl), angezeigt);
}

QTEST_GUILESS_MAIN(TestDatumshilfen)
#include "tst_Datumshilfen.moc"
