// The staff services: a new staff member takes the next number of its range, the database refuses
// a postcode missing from PLZ (3201) without writing anything, a change keeps to its association,
// and a deleted staff member's members keep their PersonalID.

#include "members/Personal.h"
#include "members/ProvisionTestdaten.h"
#include "support/TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <QTest>

using namespace korvella;

namespace {

// Exercises the staff-record service against a fresh fixture database for every test: init builds
// it and fills it with test::provisionAnlegen, and cleanup drops it. Saves go through
// members::PersonalSpeichern, which takes the mode, the association, the staff ID and two parallel
// lists, column descriptors from spalten() and values from werte(). Results are read back with
// plain SQL through lesen. Failures arrive as data::DbFehler, whose number each slot compares, and
// the reads that follow confirm the table kept its earlier contents.
const QString Anwender = QStringLiteral("Tester");
// A fixed timestamp is passed as the current time, so creation and change stamps can be compared
// exactly.
const QDateTime Jetzt(QDate(2026, 3, 2), QTime(9, 30));

// The descriptors must stay in the same order as the values from werte(), because the two lists
// are matched by position.
QList<core::Spalte> spalten()
{
    using core::Feldart;
    return {{QStringLiteral("AnredeID"), Feldart::Ganzzahl}, {QStringLiteral("Name")}, {QStringLiteral("Vorname")},
        {QStringLiteral("Strasse")}, {QStringLiteral("Land")}, {QStringLiteral("plz")}, {QStringLiteral("Ort")},
        {QStringLiteral("BLZ")}, {QStringLiteral("Konto")}, {QStringLiteral("ProvJN"), Feldart::JaNein},
        {QStringLiteral("ProvSatz"), Feldart::Betrag}, {QStringLiteral("SperreJN"), Feldart::JaNein},
        {QStringLiteral("DatumSperre"), Feldart::Datum}};
}

// Only the postcode, the bank box text and the commission rate vary; the block date is an empty
// Wert.
QList<data::Wert> werte(const QString& plz, const QString& blz, const data::Wert& satz)
{
    return {data::Wert(2), data::Wert(QStringLiteral("Lange")), data::Wert(QStringLiteral("Petra")),
        data::Wert(QStringLiteral("Am Markt 4")), data::Wert(QStringLiteral("DE")), data::Wert(plz),
        data::Wert(QStringLiteral("Testhausen")), data::Wert(blz), data::Wert(QStringLiteral("1234567")),
        data::Wert(true), satz, data::Wert(false), data::Wert()};
}

data::Ergebnis lesen(const test::TestDatenbank& db, const QString& sql)
{
    return db.verbindung().Abfragen(sql);
}

// Counts staff rows across all associations, which is used to show that a rejected save added
// nothing.
qint64 anzahl(const test::TestDatenbank& db)
{
    return lesen(db, QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern")).zeilen[0][0].alsGanzzahl();
}

} // namespace

class TestPersonal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void erstellenNaechsteNummer();
    void bearbeitenNurImVerband();
    void postleitzahlAbgelehnt_data();
    void postleitzahlAbgelehnt();
    void fremdeSpalteAbgelehnt();
    void loeschenBehaeltPersonalIDderMitglieder();
    void liste();

private:
    // Created in init and released in cleanup, so no slot sees another slot's writes.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestPersonal::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    test::provisionAnlegen(v);
}

void TestPersonal::cleanup()
{
    m_db.reset();
}

void TestPersonal::erstellenNaechsteNummer()
{
    // Staff ID 0 on creation lets the service take the number from the range counter; 6 is
    // returned and the counter must read 6 afterwards.
    const qint32 id = members::PersonalSpeichern(m_db->quelle(), members::Personalvorgang::Erstellen, 1, 0, spalten(),
        werte(QStringLiteral("99992"), QStringLiteral("99912345 Testbank"), data::Wert()), Anwender, Jetzt);
    QCOMPARE(id, 6);
    const data::Ergebnis e = lesen(*m_db,
        QStringLiteral("SELECT FirmenID, Name, plz, BLZ, ProvJN, ProvSatz, SperreJN, DatumSperre, Anwender, "
                       "DatumAnlage, DatumAenderung FROM PersonalstammExtern WHERE PersonalID = 6"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    const auto& z = e.zeilen[0];
    QCOMPARE(z[0].alsGanzzahl(), qint64(1));
    QCOMPARE(z[1].alsText(), QStringLiteral("Lange"));
    QCOMPARE(z[2].alsText(), QStringLiteral("99992"));
    // The bank code keeps its first 8 characters; an empty rate is 0, an empty block date Null.
    QCOMPARE(z[3].alsText(), QStringLiteral("99912345"));
    // Yes/no columns are stored as 1 and 0.
    QCOMPARE(z[4].alsGanzzahl(), qint64(1));
    QCOMPARE(z[5].alsZahl(), 0.0);
    QCOMPARE(z[6].alsGanzzahl(), qint64(0));
    QVERIFY(z[7].istNull());
    // Creation sets the user and the creation time, and leaves the change date Null.
    QCOMPARE(z[8].alsText(), Anwender);
    QCOMPARE(z[9].alsDatumZeit(), Jetzt);
    QVERIFY(z[10].istNull());
    QCOMPARE(lesen(*m_db, QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'PersonalstammExtern'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        qint64(6));
}

void TestPersonal::bearbeitenNurImVerband()
{
    const qint32 id = members::PersonalSpeichern(m_db->quelle(), members::Personalvorgang::Bearbeiten, 1, 2, spalten(),
        werte(QStringLiteral("99991"), QString(), data::Wert(4.25)), Anwender, Jetzt);
    QCOMPARE(id, 2);
    const data::Ergebnis e = lesen(*m_db,
        QStringLiteral("SELECT Name, BLZ, ProvSatz, AenderungsAnwender, DatumAenderung FROM PersonalstammExtern "
                       "WHERE PersonalID = 2"));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Lange"));
    QVERIFY(e.zeilen[0][1].istNull());
    QCOMPARE(e.zeilen[0][2].alsZahl(), 4.25);
    QCOMPARE(e.zeilen[0][3].alsText(), Anwender);
    QCOMPARE(e.zeilen[0][4].alsDatumZeit(), Jetzt);

    // Staff member 3 belongs to association 2: not found in association 1, nothing changed.
    try {
        members::PersonalSpeichern(m_db->quelle(), members::Personalvorgang::Bearbeiten, 1, 3, spalten(),
            werte(QStringLiteral("99991"), QString(), data::Wert(1.0)), Anwender, Jetzt);
        QFAIL("a staff member of another association was changed");
    } catch (const data::DbFehler& f) {
        // A staff member outside the given association is reported as having no current record.
        QCOMPARE(f.nummer(), data::fehlernr::KeinAktuellerDatensatz);
    }
    QCOMPARE(lesen(*m_db, QStringLiteral("SELECT Name FROM PersonalstammExtern WHERE PersonalID = 3"))
                 .zeilen[0][0]
                 .alsText(),
        QStringLiteral("Müller"));
}

void TestPersonal::postleitzahlAbgelehnt_data()
{
    QTest::addColumn<bool>("neu");
    QTest::newRow("Erstellen") << true;
    QTest::newRow("Bearbeiten") << false;
}

void TestPersonal::postleitzahlAbgelehnt()
{
    QFETCH(bool, neu);
    // The total is taken first so it can be compared after the rejected save.
    const qint64 vorher = anzahl(*m_db);
    try {
        members::PersonalSpeichern(m_db->quelle(),
            neu ? members::Personalvorgang::Erstellen : members::Personalvorgang::Bearbeiten, 1, 1, spalten(),
            werte(QStringLiteral("12345"), QString(), data::Wert(2.0)), Anwender, Jetzt);
        QFAIL("a postcode missing from PLZ was stored");
    } catch (const data::DbFehler& f) {
        // The database's relation check refuses the postcode, and IstPostleitzahlFehler recognises
        // this error as the postcode case.
        QCOMPARE(f.nummer(), data::fehlernr::BeziehungVerbietet);
        QVERIFY(members::IstPostleitzahlFehler(f));
    }
    // In both modes, no row was added and staff member 1 keeps its name and postcode.
    QCOMPARE(anzahl(*m_db), vorher);
    const data::Ergebnis e
        = lesen(*m_db, QStringLiteral("SELECT Name, plz FROM PersonalstammExtern WHERE PersonalID = 1"));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Schäfer"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("99991"));
}

void TestPersonal::fremdeSpalteAbgelehnt()
{
    // Column names reach the SQL text; a name outside the staff columns never does.
    QList<core::Spalte> s = spalten();
    // A column name carrying SQL text is refused with UnbekannterName.
    s[1] = core::Spalte{QStringLiteral("Name = 'x', FirmenID")};
    try {
        members::PersonalSpeichern(m_db->quelle(), members::Personalvorgang::Bearbeiten, 1, 1, s,
            werte(QStringLiteral("99991"), QString(), data::Wert()), Anwender, Jetzt);
        QFAIL("an unknown column was written");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::UnbekannterName);
    }
    // The column check ignores letter case and excludes FirmenID.
    QVERIFY(members::IstPersonalspalte(QStringLiteral("provsatz")));
    QVERIFY(!members::IstPersonalspalte(QStringLiteral("FirmenID")));
}

void TestPersonal::loeschenBehaeltPersonalIDderMitglieder()
{
    // Deleting returns true when a row went. The three members pointing at that staff ID still
    // carry it afterwards.
    QVERIFY(members::PersonalLoeschen(m_db->quelle(), 1, 1));
    QCOMPARE(lesen(*m_db, QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern WHERE PersonalID = 1"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        qint64(0));
    const data::Ergebnis e = lesen(
        *m_db, QStringLiteral("SELECT MitgliederID FROM Mitgliederstamm WHERE PersonalID = 1 ORDER BY MitgliederID"));
    QCOMPARE(e.zeilen.size(), size_t(3));
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(101));
    // A staff member of another association is not deleted through this one.
    QVERIFY(!members::PersonalLoeschen(m_db->quelle(), 1, 3));
    // Four rows remain in the table as a whole.
    QCOMPARE(anzahl(*m_db), qint64(4));
}

void TestPersonal::liste()
{
    // The list for association 1 has four rows and starts on staff ID 1. neuLesen(4) moves to that
    // ID. For ID 3, which is not in this association, it returns false and the position goes back
    // to the first row.
    members::Personalliste l(m_db->quelle(), 1);
    QCOMPARE(l.anzahl(), 4);
    QCOMPARE(l.datensatz().Feld(QStringLiteral("PersonalID")).alsGanzzahl(), qint64(1));
    QCOMPARE(l.datensatz().Feld(QStringLiteral("Anrede")).istNull(), true);
    QVERIFY(l.neuLesen(4));
    QCOMPARE(l.datensatz().Feld(QStringLiteral("Name")).alsText(), QStringLiteral("Köhler"));
    QVERIFY(!l.neuLesen(3));
    QCOMPARE(l.datensatz().Feld(QStringLiteral("PersonalID")).alsGanzzahl(), qint64(1));
}

QTEST_GUILESS_MAIN(TestPersonal)
#include "tst_Personal.moc"
