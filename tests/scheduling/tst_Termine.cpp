// Appointments: kept per user, and looked up for the reminder.

#include "data/DbFehler.h"
#include "scheduling/Terminholen.h"
#include "scheduling/Terminpflege.h"
#include "support/TestDatenbank.h"

#include <QTest>

#include <stdexcept>

using namespace korvella;

// Qt Test slots. Each slot creates its own test database.
class TestTermine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pflegenNurEigeneTermine();
    void ungueltigeTermineWerdenNichtGeschrieben_data();
    void ungueltigeTermineWerdenNichtGeschrieben();
    void terminholen();
};

namespace {

// Builds an appointment that ends minuten after its start. A negative value makes the end fall
// before the start. The reminder interval defaults to 15.
scheduling::Termin termin(const QString& betreff, const QDateTime& beginn, int minuten, int intervall = 15)
{
    scheduling::Termin t;
    t.betreff = betreff;
    t.beginn = beginn;
    t.ende = beginn.addSecs(minuten * 60);
    t.erinnerungsintervall = intervall;
    return t;
}

} // namespace

void TestTermine::pflegenNurEigeneTermine()
{
    test::TestDatenbank db;
    const QDateTime jetzt(QDate(2015, 5, 4), QTime(8, 0));
    auto a = termin(QStringLiteral("Kassenprüfung"), QDateTime(QDate(2015, 5, 6), QTime(10, 0)), 90);
    a.ort = QStringLiteral("Raum 2");
    a.bemerkungen = QStringLiteral("Belege mitbringen");
    // Numbers rise in order of creation across users, so Bernd's appointment, created last, has
    // the highest.
    a.terminID = scheduling::TerminAnlegen(db.quelle(), QStringLiteral("Erika"), a, jetzt);
    const auto b = termin(QStringLiteral("Jahresabschluss"), QDateTime(QDate(2015, 5, 5), QTime(9, 0)), 30);
    const int idB = scheduling::TerminAnlegen(db.quelle(), QStringLiteral("Erika"), b, jetzt);
    const int fremd = scheduling::TerminAnlegen(db.quelle(), QStringLiteral("Bernd"),
        termin(QStringLiteral("Fremd"), QDateTime(QDate(2015, 5, 5), QTime(8, 0)), 30), jetzt);
    QVERIFY(a.terminID > 0 && idB > a.terminID && fremd > idB);

    // Reading with ERIKA finds Erika's two appointments, so users are compared without regard to
    // letter case. Bernd's is left out. b, on 5 May, comes before a, on 6 May.
    auto liste = scheduling::TermineLesen(db.quelle(), QStringLiteral("ERIKA"));
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste[0].terminID, idB); // earliest first
    QCOMPARE(liste[1].betreff, QStringLiteral("Kassenprüfung"));
    QCOMPARE(liste[1].beginn, a.beginn);
    QCOMPARE(liste[1].ende, a.ende);
    QCOMPARE(liste[1].ort, QStringLiteral("Raum 2"));
    QCOMPARE(liste[1].bemerkungen, QStringLiteral("Belege mitbringen"));

    a.betreff = QStringLiteral("Kassenprüfung (verschoben)");
    a.erinnerungsintervall = 30;
    // The changed subject and interval are written under a's number, one day later.
    QVERIFY(scheduling::TerminAendern(db.quelle(), QStringLiteral("Erika"), a, jetzt.addDays(1)));
    // Someone else's appointment can neither be changed nor deleted.
    auto anderer = a;
    anderer.terminID = fremd;
    // Changing or deleting Bernd's appointment as Erika returns false. Deleting her own
    // appointment b returns true.
    QVERIFY(!scheduling::TerminAendern(db.quelle(), QStringLiteral("Erika"), anderer, jetzt));
    QVERIFY(!scheduling::TerminLoeschen(db.quelle(), QStringLiteral("Erika"), fremd));
    QVERIFY(scheduling::TerminLoeschen(db.quelle(), QStringLiteral("Erika"), idB));

    // Read directly from the table: a's row and Bernd's remain. The creation time keeps its first
    // value, and the change time and changing user come from the change.
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral(
        "SELECT TerminID, Anwender, Betreff, Erinnerungsintervall, DatumAnlage, DatumAenderung, AenderungsAnwender "
        "FROM Termine ORDER BY TerminID"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Erika"));
    QCOMPARE(e.zeilen[0][2].alsText(), QStringLiteral("Kassenprüfung (verschoben)"));
    QCOMPARE(e.zeilen[0][3].alsGanzzahl(), 30);
    QCOMPARE(e.zeilen[0][4].alsDatumZeit(), jetzt);
    QCOMPARE(e.zeilen[0][5].alsDatumZeit(), jetzt.addDays(1));
    QCOMPARE(e.zeilen[0][6].alsText(), QStringLiteral("Erika"));
    QCOMPARE(e.zeilen[1][2].alsText(), QStringLiteral("Fremd"));
}

// Each row breaks one rule, and grund is the message TerminPruefen returns for it. A subject of
// only a space counts as missing, and -1 minutes ends one minute before the start. The third row
// has 0 minutes, so an end equal to the start fails only on the interval, and 256 lies outside 0
// to 255.
void TestTermine::ungueltigeTermineWerdenNichtGeschrieben_data()
{
    QTest::addColumn<QString>("betreff");
    QTest::addColumn<int>("minuten");
    QTest::addColumn<int>("intervall");
    QTest::addColumn<QString>("grund");

    QTest::newRow("ohne Betreff") << " " << 30 << 15 << "Bitte geben Sie einen Betreff ein!";
    QTest::newRow("Ende vor Beginn") << "X" << -1 << 15 << "Das Termin-Ende darf nicht vor dem Terminbeginn liegen!";
    QTest::newRow("Intervall zu gross") << "X" << 0 << 256
                                        << "Das Erinnerungsintervall muss zwischen 0 und 255 Minuten liegen!";
}

void TestTermine::ungueltigeTermineWerdenNichtGeschrieben()
{
    QFETCH(QString, betreff);
    QFETCH(int, minuten);
    QFETCH(int, intervall);
    QFETCH(QString, grund);
    test::TestDatenbank db;
    const auto t = termin(betreff, QDateTime(QDate(2015, 5, 6), QTime(10, 0)), minuten, intervall);
    QCOMPARE(scheduling::TerminPruefen(t), grund);
    // Creating an invalid appointment throws invalid_argument. The count that follows shows no row
    // was written.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
        scheduling::TerminAnlegen(db.quelle(), QStringLiteral("Erika"), t, QDateTime::currentDateTime()));
    QCOMPARE(db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Termine")).zeilen[0][0].alsGanzzahl(), 0);
}

void TestTermine::terminholen()
{
    test::TestDatenbank db;
    const QDate tag(2015, 12, 12);
    const auto jetzt = QDateTime(tag, QTime(7, 0));
    // Erika gets Spät, from 11:00 to 12:00, and Früh, from 10:00 to 10:30.
    scheduling::TerminAnlegen(db.quelle(), QStringLiteral("Erika"),
        termin(QStringLiteral("Spät"), QDateTime(tag, QTime(11, 0)), 60, 10), jetzt);
    scheduling::TerminAnlegen(db.quelle(), QStringLiteral("Erika"),
        termin(QStringLiteral("Früh"), QDateTime(tag, QTime(10, 0)), 30, 5), jetzt);

    // At 10:10 only Früh has begun, so it is returned with its times and its own interval of 5.
    // The lowercase user name still matches.
    const auto t = scheduling::Terminholen(db.quelle(), QStringLiteral("erika"), tag, QTime(10, 10));
    QVERIFY(t.has_value());
    QCOMPARE(t->betreff, QStringLiteral("Früh"));
    QCOMPARE(t->beginn, QDateTime(tag, QTime(10, 0)));
    QCOMPARE(t->ende, QDateTime(tag, QTime(10, 30)));
    QCOMPARE(t->erinnerungsintervall, 5);
    // 9:59 is before any start, the next day has no appointments, and Bernd has none; all three
    // give an empty result.
    QVERIFY(!scheduling::Terminholen(db.quelle(), QStringLiteral("Erika"), tag, QTime(9, 59)));
    QVERIFY(!scheduling::Terminholen(db.quelle(), QStringLiteral("Erika"), tag.addDays(1), QTime(10, 10)));
    QVERIFY(!scheduling::Terminholen(db.quelle(), QStringLiteral("Bernd"), tag, QTime(10, 10)));
    // Failures reach the caller.
    db.verbindung().Ausfuehren(QStringLiteral("DROP TABLE Termine"));
    // Once the table is gone, Terminholen throws DbFehler instead of returning an empty result.
    QVERIFY_THROWS_EXCEPTION(
        data::DbFehler, scheduling::Terminholen(db.quelle(), QStringLiteral("Erika"), tag, QTime(10, 10)));
}

QTEST_GUILESS_MAIN(TestTermine)
#include "tst_Termine.moc"
