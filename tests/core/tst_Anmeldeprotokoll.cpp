// Sign-in and sign-out rows of AnwenderLogin.

#include "core/Anmeldeprotokoll.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;

class TestAnmeldeprotokoll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void einUndAusloggen();
    void fehlerWirdProtokolliert();
};

// Erika signs in twice on the same day and once the day before. Her sign-out fills
// Uhrzeitausgeloggt only on her latest row of that day, the one at 13:45. The time is kept to the
// minute, so 17:02:59 is stored as "17:02". Successful calls write nothing to Logbuch.
void TestAnmeldeprotokoll::einUndAusloggen()
{
    test::TestDatenbank db;
    // A fixed date keeps the expected Datum texts independent of when the test runs.
    const QDate heute(2015, 6, 1);
    const QDateTime gestern(heute.addDays(-1), QTime(8, 0));
    QVERIFY(core::AnwenderEinloggen(db.quelle(), QStringLiteral("Erika"), gestern));
    QVERIFY(core::AnwenderEinloggen(db.quelle(), QStringLiteral("Erika"), QDateTime(heute, QTime(7, 5))));
    QVERIFY(core::AnwenderEinloggen(db.quelle(), QStringLiteral("Bernd"), QDateTime(heute, QTime(8, 0))));
    QVERIFY(core::AnwenderEinloggen(db.quelle(), QStringLiteral("Erika"), QDateTime(heute, QTime(13, 45))));

    QVERIFY(core::AnwenderAusloggen(db.quelle(), QStringLiteral("Erika"), QDateTime(heute, QTime(17, 2, 59))));
    // Nobody signed in under that name today: nothing changes.
    QVERIFY(!core::AnwenderAusloggen(db.quelle(), QStringLiteral(""), QDateTime(heute, QTime(17, 3))));

    auto v = db.verbindung();
    const data::Ergebnis e = v.Abfragen(QStringLiteral(
        "SELECT Anwender, Datum, UhrzeitEingeloggt, Uhrzeitausgeloggt FROM AnwenderLogin ORDER BY AnwenderLoginID"));
    QCOMPARE(e.zeilen.size(), size_t(4));
    const auto zeile = [&](size_t i) {
        const auto& z = e.zeilen.at(i);
        return QStringList{z[0].alsText(), z[1].alsDatum().toString(Qt::ISODate), z[2].alsText(), z[3].alsText()};
    };
    QCOMPARE(zeile(0), (QStringList{"Erika", "2015-05-31", "08:00", ""}));
    QCOMPARE(zeile(1), (QStringList{"Erika", "2015-06-01", "07:05", ""}));
    QCOMPARE(zeile(2), (QStringList{"Bernd", "2015-06-01", "08:00", ""}));
    QCOMPARE(zeile(3), (QStringList{"Erika", "2015-06-01", "13:45", "17:02"}));
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen.at(0).at(0).alsGanzzahl(), 0);
}

// Renaming the table makes both calls fail. Each returns false and writes one Logbuch row with its
// description, its function name and the user.
void TestAnmeldeprotokoll::fehlerWirdProtokolliert()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    v.Ausfuehren(QStringLiteral("ALTER TABLE AnwenderLogin RENAME TO AnwenderLoginAlt"));
    QVERIFY(!core::AnwenderEinloggen(db.quelle(), QStringLiteral("Erika"), QDateTime::currentDateTime()));
    QVERIFY(!core::AnwenderAusloggen(db.quelle(), QStringLiteral("Erika"), QDateTime::currentDateTime()));
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(e.zeilen.at(0)[0].alsText(), QStringLiteral("Fehler beim Einloggen"));
    QCOMPARE(e.zeilen.at(0)[1].alsText(), QStringLiteral("AnwenderEinloggen"));
    QCOMPARE(e.zeilen.at(0)[2].alsText(), QStringLiteral("Erika"));
    QCOMPARE(e.zeilen.at(1)[0].alsText(), QStringLiteral("Fehler beim Ausloggen"));
    QCOMPARE(e.zeilen.at(1)[1].alsText(), QStringLiteral("AnwenderAusloggen"));
}

QTEST_GUILESS_MAIN(TestAnmeldeprotokoll)
#include "tst_Anmeldeprotokoll.moc"
