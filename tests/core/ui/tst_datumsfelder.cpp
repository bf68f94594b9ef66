/*
 * These tests cover the date helpers. A line edit set up by DatumfeldEinrichten completes a date
 * while keys are typed, inserting dots and filling in the year. The year, month and weekday
 * fillers put entries into an Auswahlfeld and preselect the one matching a given date.
 * HeuteAnzeigen writes a date as dd.MM.yyyy. Each test builds its own widgets and passes a fixed
 * date, except the year completion, which depends on today.
 */
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"

#include <QLineEdit>
#include <QtTest>

using namespace korvella;

class TestDatumsfelder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getipptesDatumWirdErgaenzt_data();
    void getipptesDatumWirdErgaenzt();
    void listenMitHeutigerAuswahl();
    void heuteAnzeigen();
};

void TestDatumsfelder::getipptesDatumWirdErgaenzt_data()
{
    QTest::addColumn<bool>("jahrhundert");
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("ergebnis");
    // Without the century flag, the completed year is the current one, so the expected text is
    // built at run time.
    const QString jahr = QString::number(QDate::currentDate().year());
    QTest::newRow("Tag") << false << "12"
                         << "12";
    // After two day digits, a dot is inserted before the next digit: "120" shows "12.0".
    QTest::newRow("Tag und Monat") << false << "120"
                                   << "12.0";
    // After day and month, the typed 8 does not appear. The field ends with the current year
    // instead.
    QTest::newRow("Jahr ergänzt") << false << "12058"
                                  << "12.05." + jahr;
    // With the flag set, the two-digit year 80 becomes 1980.
    QTest::newRow("Geburtsjahr") << true << "120580"
                                 << "12.05.1980";
}

void TestDatumsfelder::getipptesDatumWirdErgaenzt()
{
    QFETCH(bool, jahrhundert);
    QFETCH(QString, tasten);
    QFETCH(QString, ergebnis);
    QLineEdit feld;
    core::DatumfeldEinrichten(&feld, jahrhundert);
    feld.show();
    QTest::keyClicks(&feld, tasten);
    QCOMPARE(feld.text(), ergebnis);
}

void TestDatumsfelder::listenMitHeutigerAuswahl()
{
    // A fixed date keeps the preselected entries independent of the day the test runs.
    const QDate mai(2015, 5, 18); // a Monday
    core::Auswahlfeld jahre;
    core::JahreAnzeigen(&jahre, mai);
    // The count of 100 includes the leading "Alle Anzeigen" entry.
    QCOMPARE(jahre.count(), 100);
    QCOMPARE(jahre.itemText(0), QStringLiteral("Alle Anzeigen"));
    QCOMPARE(jahre.currentText(), QStringLiteral("2015"));

    core::Auswahlfeld monate;
    core::MonateAnzeigen(&monate, mai);
    QCOMPARE(monate.currentText(), QStringLiteral("Mai"));
    // The Auswahlfeld shows "Mai" while its bound value is "5". Setting "*" selects the "Alle
    // Anzeigen" entry and returns true.
    QCOMPARE(monate.wert(), QStringLiteral("5"));
    QVERIFY(monate.wertSetzen(QStringLiteral("*")));
    QCOMPARE(monate.currentText(), QStringLiteral("Alle Anzeigen"));

    core::Auswahlfeld tage;
    core::WochentageAnzeigen(&tage, mai);
    QCOMPARE(tage.count(), 7);
    QCOMPARE(tage.currentText(), QStringLiteral("Montag"));
}

void TestDatumsfelder::heuteAnzeigen()
{
    QLineEdit feld;
    core::HeuteAnzeigen(&feld, QDate(2015, 12, 12));
    QCOMPARE(feld.text(), QStringLiteral("12.12.2015"));
}

QTEST_MAIN(TestDatumsfelder)
#include "tst_datumsfelder.moc"
