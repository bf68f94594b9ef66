// Calendar files: listing, adding an invoice appointment, finding and deleting it; every file
// written is checked by parsing it again with libical.

#include "scheduling/Kalenderoperationen.h"
#include "support/TestDatenbank.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QTest>

using namespace korvella;

namespace {

// A parsed calendar file, freed at the end of the scope.
struct Geparst {
    // The whole file is parsed as one string; if it cannot be opened, kalender stays null, which
    // the tests check before they use it.
    explicit Geparst(const QString& pfad)
    {
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly))
            kalender = icalparser_parse_string(f.readAll().constData());
    }
    ~Geparst()
    {
        if (kalender)
            icalcomponent_free(kalender);
    }
    // Collects the VEVENT children in file order, which the tests use to check which appointment
    // was removed.
    QList<icalcomponent*> ereignisse() const
    {
        QList<icalcomponent*> liste;
        for (icalcomponent* e = icalcomponent_get_first_component(kalender, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(kalender, ICAL_VEVENT_COMPONENT))
            liste << e;
        return liste;
    }
    icalcomponent* kalender = nullptr;
};

QString text(const char* wert)
{
    // A null pointer from libical becomes a null QString, so a missing property fails the
    // comparison.
    return wert ? QString::fromUtf8(wert) : QString();
}

QDateTime zeit(icaltimetype t)
{
    // The time is read against the UTC zone and turned into seconds since the epoch; QDateTime
    // then compares instants, not wall-clock text.
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()));
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    // A failed QVERIFY here records the failure but returns only from this helper, not from the
    // calling test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

} // namespace

class TestKalender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kalenderAnzeigen();
    void eintragenFindenLoeschen();
    void fehlerWerdenProtokolliert();
    void kalenderNameBleibtImOrdner();

private:
    static scheduling::Kalendereintrag rechnung(const QString& betreff, bool offen);
    static data::Ergebnis logbuch(test::TestDatenbank& db);
};

scheduling::Kalendereintrag TestKalender::rechnung(const QString& betreff, bool offen)
{
    scheduling::Kalendereintrag e;
    e.betreff = betreff;
    // A fixed 15-minute appointment, so the test can compare the times that are read back.
    e.beginn = QDateTime(QDate(2015, 12, 14), QTime(16, 15));
    e.ende = QDateTime(QDate(2015, 12, 14), QTime(16, 30));
    // An open invoice gets a 15-minute reminder and category OFFEN, while a paid one gets no
    // reminder and category BEZAHLT.
    e.erinnerungMinuten = offen ? 15 : 0;
    e.erinnerungAn = offen;
    // Non-ASCII letters, semicolons and commas, which the iCalendar text must escape, so the round
    // trip checks that they are escaped and read back unchanged.
    e.text = QStringLiteral("Kunde: Bäckerei Größe; fällig: 14.12.2015; Betrag: 1.234,50 €");
    e.ort = QStringLiteral("Geschäftsstelle");
    e.kategorien = offen ? QStringLiteral("OFFEN") : QStringLiteral("BEZAHLT");
    return e;
}

data::Ergebnis TestKalender::logbuch(test::TestDatenbank& db)
{
    // Sorted by LogbuchID, so the rows come in the order they were written.
    return db.verbindung().Abfragen(
        QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID"));
}

void TestKalender::kalenderAnzeigen()
{
    QTemporaryDir wurzel;
    const QString ordner = wurzel.filePath(QStringLiteral("Kalender"));
    QStringList liste{QStringLiteral("vorher")};
    // A missing folder is created and holds no calendar yet.
    QVERIFY(scheduling::OutlookKalenderAnzeigen(ordner, liste));
    // The list is left as it was when the folder holds no calendar.
    QCOMPARE(liste, QStringList{QStringLiteral("vorher")});
    QVERIFY(QDir(ordner).exists());

    for (const char* name : {"zentrale.ics", "Buchhaltung.ics", "Äußeres.ics", "notizen.txt"})
        schreiben(ordner + u'/' + QString::fromUtf8(name), QByteArray());
    // A folder named like a calendar, and a .txt file, must both be left out.
    QDir(ordner).mkdir(QStringLiteral("unter.ics"));
    liste.clear();
    QVERIFY(scheduling::OutlookKalenderAnzeigen(ordner, liste));
    // Names come without ".ics", and "Äußeres" comes first. In plain code-point order "Ä" would
    // sort after "z", so the list is not sorted that way.
    QCOMPARE(
        liste, (QStringList{QStringLiteral("Äußeres"), QStringLiteral("Buchhaltung"), QStringLiteral("zentrale")}));

    // A file where the folder should be: failure, the list keeps what it had.
    const QString kein = wurzel.filePath(QStringLiteral("datei"));
    schreiben(kein, "x");
    QStringList behalten{QStringLiteral("a")};
    QVERIFY(!scheduling::OutlookKalenderAnzeigen(kein, behalten));
    QCOMPARE(behalten, QStringList{QStringLiteral("a")});
}

void TestKalender::eintragenFindenLoeschen()
{
    test::TestDatenbank db;
    // Invoices 7 and 8 of 2015 must exist, because entering an appointment sets their
    // ImKalenderEingetragenJN flag.
    for (int nr : {7, 8})
        db.verbindung().Ausfuehren(
            QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr) VALUES (:nr, 2015)"), {{"nr", nr}});
    const scheduling::KalenderUmgebung u{
        scheduling::KalenderOrdner(db.ordner()), db.quelle(), QStringLiteral("Administrator")};
    const QString kalender = QStringLiteral("Rechnungen");
    const QString pfad = scheduling::KalenderPfad(u.ordner, kalender);

    QVERIFY(scheduling::InOutlookEintragen(u, rechnung(QStringLiteral("Rechnung: 2015-7"), true), 7, 2015, kalender));
    QVERIFY(scheduling::InOutlookEintragen(u, rechnung(QStringLiteral("Rechnung: 2015-8"), false), 8, 2015, kalender));
    // A second appointment for invoice 7 is added beside the first and does not replace it, which
    // is why three events are counted below.
    QVERIFY(scheduling::InOutlookEintragen(u, rechnung(QStringLiteral("Rechnung: 2015-7"), false), 7, 2015, kalender));
    QCOMPARE(db.verbindung()
                 .Abfragen(QStringLiteral("SELECT ImKalenderEingetragenJN FROM RechnungsKopf WHERE RechnungsNr = 7"))
                 .zeilen.at(0)
                 .at(0)
                 .alsGanzzahl(),
        1);

    {
        Geparst g(pfad);
        QVERIFY(g.kalender);
        QCOMPARE(icalcomponent_isa(g.kalender), ICAL_VCALENDAR_COMPONENT);
        QCOMPARE(icalcomponent_count_errors(g.kalender), 0);
        QCOMPARE(text(icalproperty_get_version(icalcomponent_get_first_property(g.kalender, ICAL_VERSION_PROPERTY))),
            QStringLiteral("2.0"));
        const auto ereignisse = g.ereignisse();
        QCOMPARE(ereignisse.size(), 3);
        icalcomponent* offen = ereignisse[0];
        QCOMPARE(text(icalcomponent_get_summary(offen)), QStringLiteral("Rechnung: 2015-7"));
        QCOMPARE(zeit(icalcomponent_get_dtstart(offen)), QDateTime(QDate(2015, 12, 14), QTime(16, 15)));
        QCOMPARE(zeit(icalcomponent_get_dtend(offen)), QDateTime(QDate(2015, 12, 14), QTime(16, 30)));
        QCOMPARE(text(icalcomponent_get_description(offen)), rechnung({}, true).text);
        QCOMPARE(text(icalcomponent_get_location(offen)), QStringLiteral("Geschäftsstelle"));
        QCOMPARE(text(icalproperty_get_categories(icalcomponent_get_first_property(offen, ICAL_CATEGORIES_PROPERTY))),
            QStringLiteral("OFFEN"));
        QVERIFY(icalcomponent_get_first_property(offen, ICAL_UID_PROPERTY));
        QVERIFY(icalcomponent_get_first_property(offen, ICAL_DTSTAMP_PROPERTY));
        icalcomponent* alarm = icalcomponent_get_first_component(offen, ICAL_VALARM_COMPONENT);
        QVERIFY(alarm);
        const icaltriggertype ausloeser
            = icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
        // The reminder fires 15 minutes, that is 900 seconds, before the start.
        QCOMPARE(icaldurationtype_as_int(ausloeser.duration), -15 * 60);
        // A paid invoice's appointment carries no reminder.
        QVERIFY(!icalcomponent_get_first_component(ereignisse[1], ICAL_VALARM_COMPONENT));
    }

    QVERIFY(scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-8"), false, kalender));
    QVERIFY(!scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-9"), false, kalender));
    // The subject must match in full; a prefix of an existing subject is not found.
    QVERIFY(!scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-"), false, kalender));
    // The same subject in another calendar is not found.
    QVERIFY(!scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-8"), false, QStringLiteral("Anderer")));

    // Deleting removes only the first appointment of that subject.
    QVERIFY(scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-7"), true, kalender));
    {
        Geparst g(pfad);
        QVERIFY(g.kalender);
        QCOMPARE(icalcomponent_count_errors(g.kalender), 0);
        const auto ereignisse = g.ereignisse();
        QCOMPARE(ereignisse.size(), 2);
        QCOMPARE(text(icalcomponent_get_summary(ereignisse[0])), QStringLiteral("Rechnung: 2015-8"));
        QCOMPARE(text(icalcomponent_get_summary(ereignisse[1])), QStringLiteral("Rechnung: 2015-7"));
        QCOMPARE(text(icalproperty_get_categories(
                     icalcomponent_get_first_property(ereignisse[1], ICAL_CATEGORIES_PROPERTY))),
            QStringLiteral("BEZAHLT"));
    }
    // The second deletion removes the remaining 2015-7 appointment, and the third finds nothing
    // and returns false.
    QVERIFY(scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-7"), true, kalender));
    QVERIFY(!scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-7"), true, kalender));
    // Successful calls write nothing to the log.
    QCOMPARE(logbuch(db).zeilen.size(), size_t(0));
}

void TestKalender::fehlerWerdenProtokolliert()
{
    test::TestDatenbank db;
    const scheduling::KalenderUmgebung u{scheduling::KalenderOrdner(db.ordner()), db.quelle(), QStringLiteral("Erika")};
    QDir().mkpath(u.ordner);
    const QString pfad = scheduling::KalenderPfad(u.ordner, QStringLiteral("Kaputt"));
    const QByteArray kaputt = "Dies ist kein Kalender\r\n";
    schreiben(pfad, kaputt);

    // A file that does not parse as a calendar makes adding fail, and the file is left unchanged,
    // as the read-back below shows.
    QVERIFY(!scheduling::InOutlookEintragen(
        u, rechnung(QStringLiteral("Rechnung: 2015-1"), true), 1, 2015, QStringLiteral("Kaputt")));
    QVERIFY(!scheduling::CheckRechnung(u, QStringLiteral("Rechnung: 2015-1"), true, QStringLiteral("Kaputt")));
    // ".." yields no calendar path, so this third failure is logged as well.
    QVERIFY(!scheduling::InOutlookEintragen(
        u, rechnung(QStringLiteral("Rechnung: 2015-1"), true), 1, 2015, QStringLiteral("..")));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kaputt);

    const data::Ergebnis e = logbuch(db);
    QCOMPARE(e.zeilen.size(), size_t(3));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Fehler beim Erstellen des Fälligkeitstermin"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("InOutlookEintragen"));
    QCOMPARE(e.zeilen[0][2].alsText(), QStringLiteral("Erika"));
    QCOMPARE(e.zeilen[1][0].alsText(), QStringLiteral("Fehler beim Löschen des Termins"));
    QCOMPARE(e.zeilen[1][1].alsText(), QStringLiteral("CheckRechnung"));
    // Only the function name is checked in the third entry.
    QCOMPARE(e.zeilen[2][1].alsText(), QStringLiteral("InOutlookEintragen"));
}

void TestKalender::kalenderNameBleibtImOrdner()
{
    const QString ordner = QStringLiteral("/daten/Kalender");
    // KalenderPfad only builds a string, so the folder does not need to exist.
    QCOMPARE(scheduling::KalenderPfad(ordner, QStringLiteral("Team")), QStringLiteral("/daten/Kalender/Team.ics"));
    // A name with a path keeps only its last part, so the file stays in the calendar folder.
    QCOMPARE(scheduling::KalenderPfad(ordner, QStringLiteral("../../etc/passwd")),
        QStringLiteral("/daten/Kalender/passwd.ics"));
    // Names left with nothing usable, or holding a NUL or a line break, give an empty path and not
    // a file name.
    QCOMPARE(scheduling::KalenderPfad(ordner, QStringLiteral("..")), QString());
    QCOMPARE(scheduling::KalenderPfad(ordner, QStringLiteral("  ")), QString());
    // The system would cut the path at the NUL and write "Team" without ".ics".
    QCOMPARE(scheduling::KalenderPfad(ordner, QStringLiteral("Team") + QChar(u'\0') + QStringLiteral("x")), QString());
    QCOMPARE(scheduling::KalenderPfad(ordner, QStringLiteral("Team\nx")), QString());

    QTemporaryDir dir;
    const QString mitNull = dir.filePath(QStringLiteral("Team")) + QChar(u'\0') + QStringLiteral(".ics");
    // Opening a calendar file by a path that contains NUL throws std::runtime_error.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, scheduling::Kalenderdatei{mitNull});
    // With a NUL in the calendar name, adding fails and no file is created in the folder.
    QVERIFY(!scheduling::InOutlookEintragen({dir.path(), {}, QStringLiteral("Erika")},
        rechnung(QStringLiteral("Rechnung: 2015-1"), true), 1, 2015, QStringLiteral("Team") + QChar(u'\0')));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestKalender)
#include "tst_Kalender.moc"
