// The invoice editor's storage: headers with their texts, positions written twice or refused
// without a header, travel costs, the change of an invoice's year with everything that belongs to
// it, discarding, and the overview's totals. Runs on either engine.

#include "TestDatenbank.h"

#include "invoicing/Rechnungsdaten.h"

#include "core/NummernKreise.h"
#include "data/DbFehler.h"

#include <QTest>

using namespace korvella;
using namespace korvella::invoicing;

namespace {

// Every header in these tests is created by this user, and koepfeDesAnwenders reads back only this
// user's headers, so a header created under another name is left out.
const QString Anwender = QStringLiteral("Administrator");
const int Jahr = 2031;

// Demo data with 25 members gives the foreign-key tables at least one row each, and init reads its
// IDs from those rows.
admin::InitOptionen mitBeispielen()
{
    admin::InitOptionen o;
    o.demo = true;
    o.mitglieder = 25;
    return o;
}

// Returns the first column of the first row as an integer, so it is only used with COUNT or MIN
// queries that yield one row.
qint64 zahl(data::Verbindung& v, const QString& sql, const data::Parameter& p = {})
{
    return v.Abfragen(sql, p).zeilen.at(0).at(0).alsGanzzahl();
}

// Builds a position from hours (anzahl), rate (lohn) and VAT percent, with all other fields left
// at their defaults; its value is anzahl × lohn, e.g. 2 × 10 = 20,00.
RechnungsPosition position(
    int nr, double anzahl, double lohn, double mwst, const QString& text = QStringLiteral("Arbeit"))
{
    RechnungsPosition p;
    p.position = nr;
    p.anzahl = anzahl;
    p.lohn = lohn;
    p.mwst = mwst;
    p.taetigkeit = text;
    return p;
}

} // namespace

// Qt Test calls init before and cleanup after each slot, so each case starts on a new database,
// and no invoice number or row carries over.
class TestRechnungsdaten : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void kopfMitLeerenTexten();
    void positionOhneKopfAbgewiesen();
    void positionZweimalGespeichertUndGeloescht();
    void fahrtkostenEinmalProRechnung();
    void summenDerUebersicht();
    void jahreswechselNimmtAllesMit();
    void jahreswechselAbgewiesen_data();
    void jahreswechselAbgewiesen();
    void verwerfenNurUngedruckt();
    void koepfeDesAnwenders();

private:
    // Builds a header dated 14 March of the given year and due on the 28th; the MIN IDs read in
    // init make its foreign keys resolve.
    RechnungsKopfDaten kopf(int nummer, int jahr = Jahr);
    std::unique_ptr<test::TestDatenbank> m_db;
    // Captured in init from the seeded tables; kopf uses them, and koepfeDesAnwenders compares the
    // read firm against m_firma.
    qint64 m_firma = 0;
    qint64 m_zahlung = 0;
    qint64 m_mitglied = 0;
};

void TestRechnungsdaten::init()
{
    // A new database for every case, so headers created by one case are never in the way of
    // another.
    m_db = std::make_unique<test::TestDatenbank>(mitBeispielen());
    data::Verbindung v = m_db->verbindung();
    m_firma = zahl(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern"));
    m_zahlung = zahl(v, QStringLiteral("SELECT MIN(ZahlungsbedingungID) FROM Zahlungsbedingungen"));
    m_mitglied = zahl(v, QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm"));
}

void TestRechnungsdaten::cleanup()
{
    m_db.reset();
}

RechnungsKopfDaten TestRechnungsdaten::kopf(int nummer, int jahr)
{
    RechnungsKopfDaten k;
    k.nummer = nummer;
    k.jahr = jahr;
    k.datum = QDate(jahr, 3, 14);
    k.mitgliederID = m_mitglied;
    k.name = QStringLiteral("Muster Max");
    k.firmenID = m_firma;
    k.zahlungsbedingungID = m_zahlung;
    k.mwst = true;
    k.faelligAm = QDate(jahr, 3, 28);
    return k;
}

// kopf leaves the header and footer texts unset, so this checks what the store puts in their
// place, along with the defaults it adds by itself.
void TestRechnungsdaten::kopfMitLeerenTexten()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9001), Anwender);
    data::Verbindung v = m_db->verbindung();
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT Kopftext, Fusstext, Bemerkung, Verarbeitungsstatus, Monat, DatumAnlage, Anwender, "
                       "GedrucktJN FROM RechnungsKopf WHERE RechnungsNr = 9001 AND RechnungsJahr = :j"),
        {{QStringLiteral("j"), Jahr}});
    QCOMPARE(e.zeilen.size(), size_t(1));
    const auto& z = e.zeilen[0];
    // An empty header or footer text is stored as a single space, not as an empty string or NULL.
    QCOMPARE(z[0].alsText(), QStringLiteral(" "));
    QCOMPARE(z[1].alsText(), QStringLiteral(" "));
    QVERIFY(!z[2].istNull());
    // New headers start with status 10 and are not printed; Monat is taken from the date, so 14
    // March gives 3.
    QCOMPARE(z[3].alsGanzzahl(), 10);
    QCOMPARE(z[4].alsGanzzahl(), 3);
    QCOMPARE(z[5].alsDatum(), QDate(Jahr, 3, 14));
    QCOMPARE(z[6].alsText(), Anwender);
    QCOMPARE(z[7].alsGanzzahl(), 0);

    // The same number and year twice is a duplicate, not a second header.
    try {
        // A second header with the same number and year is reported as a DbFehler with
        // DoppelterSchluessel, so a caller can tell a duplicate apart from other database errors.
        RechnungsKopfAnlegen(m_db->quelle(), kopf(9001), Anwender);
        QFAIL("zweiter Kopf angelegt");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::DoppelterSchluessel);
    }
}

void TestRechnungsdaten::positionOhneKopfAbgewiesen()
{
    // Without a header the call returns KopfFehlt instead of throwing, and the following COUNT
    // shows that no row was written.
    QCOMPARE(
        RechnungsPositionSpeichern(m_db->quelle(), 9002, Jahr, position(1, 1, 10, 19)), PositionGespeichert::KopfFehlt);
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = 9002")), 0);
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9002), Anwender);
    QCOMPARE(RechnungsPositionSpeichern(m_db->quelle(), 9002, Jahr, position(1, 1, 10, 19)), PositionGespeichert::Ja);
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = 9002")), 1);
}

void TestRechnungsdaten::positionZweimalGespeichertUndGeloescht()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9003), Anwender);
    // A header with the same number in the next year, so that the saving and deleting below must
    // keep to the year as well as the number.
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9003, Jahr + 1), Anwender);
    RechnungsPosition p = position(1, 2, 10, 19);
    // The currency is cleared on purpose; it reads back as €, so an empty currency is replaced
    // when the position is saved.
    p.waehrung.clear();
    RechnungsPositionSpeichern(m_db->quelle(), 9003, Jahr, p);
    RechnungsPositionSpeichern(m_db->quelle(), 9003, Jahr + 1, position(1, 7, 7, 7));
    p.anzahl = 3;
    p.pauschale = true;
    p.tagespauschale = 80;
    p.taetigkeit = QStringLiteral("Beratung\nvor Ort");
    // Saving position 1 again replaces the first row instead of adding one: the read below finds a
    // single row with the later values.
    RechnungsPositionSpeichern(m_db->quelle(), 9003, Jahr, p);

    const QList<RechnungsPosition> gelesen = RechnungsPositionenLesen(m_db->quelle(), 9003, Jahr);
    QCOMPARE(gelesen.size(), 1);
    QCOMPARE(gelesen[0].anzahl, 3.0);
    QVERIFY(gelesen[0].pauschale);
    QCOMPARE(gelesen[0].waehrung, QStringLiteral("€"));
    QCOMPARE(gelesen[0].taetigkeit, QStringLiteral("Beratung\nvor Ort"));
    // With pauschale set the value comes from the daily rate instead of lohn: 3 × 80 = 240,00,
    // i.e. 24000 cents.
    QCOMPARE(gelesen[0].wert.cent(), 24000);

    // Deleting a position number that does not exist returns false, and nothing is removed.
    QVERIFY(!RechnungsPositionLoeschen(m_db->quelle(), 9003, Jahr, 2));
    QVERIFY(RechnungsPositionLoeschen(m_db->quelle(), 9003, Jahr, 1));
    QVERIFY(RechnungsPositionenLesen(m_db->quelle(), 9003, Jahr).isEmpty());
    // The invoice of the same number in the next year keeps its position.
    QCOMPARE(RechnungsPositionenLesen(m_db->quelle(), 9003, Jahr + 1).size(), 1);
}

void TestRechnungsdaten::fahrtkostenEinmalProRechnung()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9004), Anwender);
    Fahrtkosten f;
    f.anzahlFahrten = 2;
    f.kilometerbetrag = 0.3;
    f.gefahreneKilometer = 50;
    f.tag = QStringLiteral("Montag");
    f.monat = QStringLiteral("März");
    // Travel costs are kept once per invoice: the second save overwrites the first, leaving one
    // row with AnzahlFahrten 3.
    FahrtkostenSpeichern(m_db->quelle(), 9004, Jahr, f);
    f.anzahlFahrten = 3;
    FahrtkostenSpeichern(m_db->quelle(), 9004, Jahr, f);
    data::Verbindung v = m_db->verbindung();
    // The table is named Fahrkosten, and the queries must use that name.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Fahrkosten WHERE RechnungsNr = 9004")), 1);
    QCOMPARE(zahl(v, QStringLiteral("SELECT AnzahlFahrten FROM Fahrkosten WHERE RechnungsNr = 9004")), 3);
    // Without a header the database refuses the row.
    QVERIFY_THROWS_EXCEPTION(data::DbFehler, FahrtkostenSpeichern(m_db->quelle(), 9005, Jahr, f));
}

// Worked sums: 2 × 10 = 20,00 at 19% gives 3,80 and 1 × 5 = 5,00 at 7% gives 0,35, so netto 25,00,
// tax 4,15, brutto 29,15 and 3 hours.
void TestRechnungsdaten::summenDerUebersicht()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9006), Anwender);
    RechnungsPositionSpeichern(m_db->quelle(), 9006, Jahr, position(1, 2, 10, 19));
    RechnungsPositionSpeichern(m_db->quelle(), 9006, Jahr, position(2, 1, 5, 7));
    const RechnungsUebersicht u = RechnungsUebersichtLesen(m_db->quelle(), 9006, Jahr);
    QCOMPARE(u.positionen.size(), 2);
    QCOMPARE(u.netto.text(), QStringLiteral("25,00"));
    QCOMPARE(u.steuer.text(), QStringLiteral("4,15"));
    QCOMPARE(u.brutto().text(), QStringLiteral("29,15"));
    QCOMPARE(u.stunden, 3.0);
    // Positions come back in position order, and the first one is worth 2 × 10.
    QCOMPARE(u.positionen[0].wert.text(), QStringLiteral("20,00"));
}

void TestRechnungsdaten::jahreswechselNimmtAllesMit()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9007), Anwender);
    for (int i = 1; i <= 3; ++i)
        RechnungsPositionSpeichern(m_db->quelle(), 9007, Jahr, position(i, i, 10, 19));
    // One trip, 0.3 and 10: the travel costs of 3,00 that the overview later adds to the
    // positions.
    FahrtkostenSpeichern(m_db->quelle(), 9007, Jahr, Fahrtkosten{1, 0.3, 10, {}, {}, {}});

    RechnungsAenderung a;
    a.datum = QDate(Jahr + 1, 1, 5);
    a.zahlungsbedingungID = m_zahlung;
    a.bemerkung = QStringLiteral("verlegt");
    a.mwst = true;
    // Date moved into January of the next year; the invoice's year follows the new date.
    a.fahrtkosten = true;
    QCOMPARE(
        RechnungAendern(m_db->quelle(), 9007, Jahr, a, Anwender, QDate(Jahr + 1, 1, 6)), AenderungErgebnis::Geaendert);

    data::Verbindung v = m_db->verbindung();
    const data::Parameter alt{{QStringLiteral("j"), Jahr}};
    const data::Parameter neu{{QStringLiteral("j"), Jahr + 1}};
    // Header, positions and travel costs must all leave the old year and appear in the new one, or
    // the invoice would be split across two years.
    for (const QString& tabelle :
        {QStringLiteral("RechnungsKopf"), QStringLiteral("RechnungsPositionen"), QStringLiteral("Fahrkosten")}) {
        const QString sql
            = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RechnungsNr = 9007 AND RechnungsJahr = :j").arg(tabelle);
        QCOMPARE(zahl(v, sql, alt), 0);
        QVERIFY2(zahl(v, sql, neu) > 0, qPrintable(tabelle));
    }
    QCOMPARE(RechnungsPositionenLesen(m_db->quelle(), 9007, Jahr + 1).size(), 3);
    const data::Ergebnis k = v.Abfragen(QStringLiteral("SELECT Monat, Bemerkung, DatumAenderung FROM RechnungsKopf "
                                                       "WHERE RechnungsNr = 9007 AND RechnungsJahr = :j"),
        neu);
    // Monat is recomputed from the new date (5 January gives 1), and the remark is written with
    // the change.
    QCOMPARE(k.zeilen[0][0].alsGanzzahl(), 1);
    QCOMPARE(k.zeilen[0][1].alsText(), QStringLiteral("verlegt"));
    QCOMPARE(k.zeilen[0][2].alsDatum(), QDate(Jahr + 1, 1, 6));
    // Positions of 1, 2 and 3 hours at 10 give 60,00, and the travel costs of 3,00 bring the total
    // to 63,00.
    QCOMPARE(RechnungsUebersichtLesen(m_db->quelle(), 9007, Jahr + 1).netto.text(), QStringLiteral("63,00"));
}

void TestRechnungsdaten::jahreswechselAbgewiesen_data()
{
    // The expected result is carried as an int, because the enum is not registered as a metatype;
    // it is cast back for the comparison.
    QTest::addColumn<bool>("gedruckt");
    QTest::addColumn<bool>("belegt");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("gedruckt") << true << false << int(AenderungErgebnis::Gesperrt);
    QTest::newRow("Nummer im neuen Jahr vergeben") << false << true << int(AenderungErgebnis::JahrBelegt);
}

void TestRechnungsdaten::jahreswechselAbgewiesen()
{
    QFETCH(bool, gedruckt);
    QFETCH(bool, belegt);
    QFETCH(int, erwartet);
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9008), Anwender);
    RechnungsPositionSpeichern(m_db->quelle(), 9008, Jahr, position(1, 1, 10, 19));
    data::Verbindung v = m_db->verbindung();
    // Marks the invoice as printed directly in the table (status 60, GedrucktJN 1), which locks it
    // against changes.
    if (gedruckt)
        v.Ausfuehren(QStringLiteral("UPDATE RechnungsKopf SET Verarbeitungsstatus = 60, GedrucktJN = 1 "
                                    "WHERE RechnungsNr = 9008"));
    if (belegt)
        RechnungsKopfAnlegen(m_db->quelle(), kopf(9008, Jahr + 1), Anwender);

    RechnungsAenderung a;
    a.datum = QDate(Jahr + 1, 2, 1);
    a.zahlungsbedingungID = m_zahlung;
    a.bemerkung = QStringLiteral("geändert");
    // Both rows ask to move into the next year, and each is refused for its own reason.
    QCOMPARE(int(RechnungAendern(m_db->quelle(), 9008, Jahr, a, Anwender, QDate(Jahr + 1, 2, 1))), erwartet);
    // Nothing moved, nothing written.
    QCOMPARE(RechnungsPositionenLesen(m_db->quelle(), 9008, Jahr).size(), 1);
    // A refused change writes nothing: the new remark must not appear on any header with this
    // number.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM RechnungsKopf WHERE RechnungsNr = 9008 AND Bemerkung = :b"),
                 {{QStringLiteral("b"), a.bemerkung}}),
        0);
    // An unknown number is reported as NichtGefunden, not as an exception.
    QCOMPARE(
        RechnungAendern(m_db->quelle(), 9999, Jahr, a, Anwender, QDate(Jahr, 2, 1)), AenderungErgebnis::NichtGefunden);
}

void TestRechnungsdaten::verwerfenNurUngedruckt()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9009), Anwender);
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9010), Anwender);
    RechnungsPositionSpeichern(m_db->quelle(), 9009, Jahr, position(1, 1, 10, 19));
    RechnungsPositionSpeichern(m_db->quelle(), 9010, Jahr, position(1, 1, 10, 19));
    data::Verbindung v = m_db->verbindung();
    // Invoice 9010 is printed, and 9009 stays unprinted, to compare the two cases.
    v.Ausfuehren(QStringLiteral("UPDATE RechnungsKopf SET GedrucktJN = 1, Verarbeitungsstatus = 60 "
                                "WHERE RechnungsNr = 9010"));
    // A printed invoice cannot be discarded: the call returns false and its status and positions
    // stay.
    QVERIFY(!RechnungVerwerfen(m_db->quelle(), 9010, Jahr));
    QVERIFY(RechnungsStatus(m_db->quelle(), 9010, Jahr) == 60);
    QCOMPARE(RechnungsPositionenLesen(m_db->quelle(), 9010, Jahr).size(), 1);
    QVERIFY(RechnungVerwerfen(m_db->quelle(), 9009, Jahr));
    // Once discarded, the invoice has no status and its positions are removed together with the
    // header.
    QVERIFY(!RechnungsStatus(m_db->quelle(), 9009, Jahr));
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = 9009")), 0);
}

void TestRechnungsdaten::koepfeDesAnwenders()
{
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9012), Anwender);
    // Created out of order and with a header of another user, to check both the filter by user and
    // the sorting by number.
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9011), Anwender);
    RechnungsKopfAnlegen(m_db->quelle(), kopf(9013), QStringLiteral("Jemand"));
    FahrtkostenSpeichern(m_db->quelle(), 9011, Jahr, Fahrtkosten{2, 0.3, 12, QStringLiteral("Fahrt"), {}, {}});
    // Returns only this user's headers in ascending number order; fahrt is filled only where
    // travel costs exist.
    const QList<RechnungsKopfZeile> k = RechnungsKoepfeLesen(m_db->quelle(), Anwender, Jahr);
    QCOMPARE(k.size(), 2);
    QCOMPARE(k[0].nummer, 9011);
    QCOMPARE(k[1].nummer, 9012);
    QVERIFY(k[0].fahrt);
    QCOMPARE(k[0].fahrt->anzahlFahrten, 2);
    QCOMPARE(k[0].fahrt->positionstext, QStringLiteral("Fahrt"));
    QVERIFY(!k[1].fahrt);
    QCOMPARE(k[0].firmenID, m_firma);
    QCOMPARE(k[0].status, 10);
    QCOMPARE(k[0].datum, QDate(Jahr, 3, 14));
}

QTEST_GUILESS_MAIN(TestRechnungsdaten)
#include "tst_Rechnungsdaten.moc"
