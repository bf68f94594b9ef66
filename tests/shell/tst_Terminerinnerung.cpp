// The appointment reminder's tick: due appointments, the next check, midnight, failing look-ups.

#include "shell/Terminerinnerung.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;

// Tests the appointment reminder's check on each tick: when a message is due, how the next check
// moves forward, a look-ahead that crosses midnight, and a failing look-up that must be logged
// only once. Each test builds its own database and a signed-in state through the two helpers.
class TestTerminerinnerung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faelligerTerminUndWiederholung();
    void nichtsFaellig_data();
    void nichtsFaellig();
    void ueberMitternacht();
    void fehlschlagWirdEinmalProtokolliert();

private:
    // Inserts one appointment with a fixed subject for the given user; the interval is the
    // reminder repeat in minutes.
    static void terminEintragen(test::TestDatenbank& db, const QString& anwender, const QDateTime& beginn,
        const QDateTime& ende, int intervall);
    // A signed-in Administrator whose next appointment check lies at the given time.
    static shell::Anmeldezustand angemeldet(const QDateTime& ab);
};

void TestTerminerinnerung::terminEintragen(
    test::TestDatenbank& db, const QString& anwender, const QDateTime& beginn, const QDateTime& ende, int intervall)
{
    db.verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Termine (Anwender, Betreff, ZeitBeginn, ZeitEnde, Erinnerungsintervall) "
                       "VALUES (:a, 'Vorstandssitzung', :b, :e, :i)"),
        {{"a", anwender}, {"b", beginn}, {"e", ende}, {"i", intervall}});
}

shell::Anmeldezustand TestTerminerinnerung::angemeldet(const QDateTime& ab)
{
    shell::Anmeldezustand z;
    z.Anwender = QStringLiteral("Administrator");
    z.Angemeldet = true;
    z.NaechsteTerminpruefung = ab;
    return z;
}

void TestTerminerinnerung::faelligerTerminUndWiederholung()
{
    test::TestDatenbank db;
    const QDate tag(2015, 12, 12);
    // The user is stored in lower case, so the match against "Administrator" must ignore case.
    terminEintragen(
        db, QStringLiteral("administrator"), QDateTime(tag, QTime(16, 15)), QDateTime(tag, QTime(16, 30)), 5);
    auto z = angemeldet(QDateTime(tag, QTime(8, 0)));
    shell::Terminerinnerung erinnerung;

    // 16:00 + 15 minutes reaches the start.
    const QDateTime jetzt(tag, QTime(16, 0, 5));
    const auto meldung = erinnerung.pruefen(z, db.quelle(), jetzt);
    QVERIFY(meldung.has_value());
    QCOMPARE(*meldung,
        QStringLiteral("Es steht ein Termin an!\r\nStarten Sie Ihren Terminplaner\r\n\r\n"
                       "Terminbeginn: 12.12.2015 16:15\r\nTermin-Ende : 12.12.2015 16:30\r\n\r\n"
                       "Diese Meldung erhalten Sie in 5 Min. wieder"));
    // After a message the next check lies one reminder interval after now, here 16:00:05 + 5
    // minutes = 16:05:05.
    QCOMPARE(z.NaechsteTerminpruefung, jetzt.addSecs(5 * 60));
    // The next ticks stay silent until the interval has passed, then the message comes again.
    QVERIFY(!erinnerung.pruefen(z, db.quelle(), jetzt.addSecs(10)));
    QVERIFY(!erinnerung.pruefen(z, db.quelle(), jetzt.addSecs(4 * 60 + 50)));
    // At exactly the next check time, 16:05:05, the message comes again.
    QVERIFY(erinnerung.pruefen(z, db.quelle(), jetzt.addSecs(5 * 60)).has_value());
    // Once the appointment is over it is no longer announced.
    QVERIFY(!erinnerung.pruefen(z, db.quelle(), QDateTime(tag, QTime(16, 31))));
}

// Three reasons for silence: the appointment belongs to someone else; 15:59 + 15 minutes is 16:14,
// still before the start at 16:15; or nobody is signed in.
void TestTerminerinnerung::nichtsFaellig_data()
{
    QTest::addColumn<QString>("anwender");
    QTest::addColumn<QTime>("jetzt");
    QTest::addColumn<bool>("angemeldet");

    QTest::newRow("anderer Anwender") << "Meier" << QTime(16, 10) << true;
    QTest::newRow("zu frueh") << "Administrator" << QTime(15, 59) << true;
    QTest::newRow("niemand angemeldet") << "Administrator" << QTime(16, 10) << false;
}

void TestTerminerinnerung::nichtsFaellig()
{
    QFETCH(QString, anwender);
    QFETCH(QTime, jetzt);
    QFETCH(bool, angemeldet);
    test::TestDatenbank db;
    const QDate tag(2015, 12, 12);
    terminEintragen(db, anwender, QDateTime(tag, QTime(16, 15)), QDateTime(tag, QTime(16, 30)), 15);
    auto z = TestTerminerinnerung::angemeldet(QDateTime(tag, QTime(8, 0)));
    z.Angemeldet = angemeldet;
    shell::Terminerinnerung erinnerung;
    QVERIFY(!erinnerung.pruefen(z, db.quelle(), QDateTime(tag, jetzt)));
    // When nothing is announced the next check time stays where it was.
    QCOMPARE(z.NaechsteTerminpruefung, QDateTime(tag, QTime(8, 0)));
}

void TestTerminerinnerung::ueberMitternacht()
{
    test::TestDatenbank db;
    const QDate tag(2015, 12, 31);
    // Starts at 23:58: 23:50 + 15 minutes lies on the next day, the look-ahead still finds it.
    terminEintragen(db, QStringLiteral("Administrator"), QDateTime(tag, QTime(23, 58)),
        QDateTime(tag.addDays(1), QTime(0, 30)), 20);
    auto z = angemeldet(QDateTime(tag, QTime(8, 0)));
    shell::Terminerinnerung erinnerung;
    QVERIFY(erinnerung.pruefen(z, db.quelle(), QDateTime(tag, QTime(23, 50))).has_value());
    // The next check is 23:50 + the interval of 20 minutes = 00:10 on the next day.
    QCOMPARE(z.NaechsteTerminpruefung, QDateTime(tag.addDays(1), QTime(0, 10)));
    // The next check lies after midnight: later that evening nothing is announced again.
    QVERIFY(!erinnerung.pruefen(z, db.quelle(), QDateTime(tag, QTime(23, 55))));
    QVERIFY(!erinnerung.pruefen(z, db.quelle(), QDateTime(tag, QTime(23, 59, 50))));
}

void TestTerminerinnerung::fehlschlagWirdEinmalProtokolliert()
{
    test::TestDatenbank db;
    // With the table dropped every look-up fails.
    db.verbindung().Ausfuehren(QStringLiteral("DROP TABLE Termine"));
    auto z = angemeldet(QDateTime(QDate(2015, 6, 1), QTime(8, 0)));
    shell::Terminerinnerung erinnerung;
    // Three ticks ten seconds apart, none of them giving a message.
    for (int tick = 0; tick < 3; ++tick)
        QVERIFY(!erinnerung.pruefen(z, db.quelle(), QDateTime(QDate(2015, 6, 1), QTime(9, 0, tick * 10))));
    const data::Ergebnis e
        = db.verbindung().Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    // Only one log entry for the three failed ticks.
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Fehler beim Ermitteln der Termine"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Terminholen"));
    QCOMPARE(e.zeilen[0][2].alsText(), QStringLiteral("Administrator"));
}

QTEST_GUILESS_MAIN(TestTerminerinnerung)
#include "tst_Terminerinnerung.moc"
