// The relations the database enforces: a refused change surfaces as the error number the
// windows test (3200 row still referenced, 3201 relation forbids the change, 3022 duplicate key),
// and the changes a relation carries along (cascades, staff deletion) leave consistent rows.

#include "TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <QTest>

using namespace korvella;
using namespace korvella::data;

namespace {

// The IBAN of the bank account that the DTA_Archiv row points at; the "Bankkonto eines Laufs" case
// selects it by this value.
const QString kontoMitLauf = QStringLiteral("DE89370400440532013000");

// One association with staff, a member, an invoice, a plan, a journal entry, a document and two
// bank accounts, the first of which an archived run collected onto.
void grundbestand(Verbindung& v)
{
    // Rows are inserted so that each one follows the rows it references. PLZ 99084 gets two rows
    // and 48143 only one. Staff 1 lives in 48143 and staff 2 in 99084. Member 1001 uses Anrede 1,
    // Beruf 1, Beitrag 1, Einzug 1 and staff 1. Invoice 1/2024 has one position and one Fahrkosten
    // row, and plan 1 has two positions.
    const QStringList sql = {
        "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('48143', 'Münster', 3)",
        "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99084', 'Erfurt', 3)",
        "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99084', 'Erfurt-Altstadt', 3)",
        "INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, 'Rechnungen')",
        "INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (1, 'Vereine')",
        "INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Lehrer/in')",
        "INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Monatsbeitrag) VALUES (1, 'A', 5)",
        "INSERT INTO Planungstypen (PlanungsTypID, PlanungsTyp) VALUES (1, 'Sommerfest')",
        "INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 8100)",
        "INSERT INTO Dokumententypen (DokumententypID, Dokumententyp) VALUES (1, 'Satzung')",
        "INSERT INTO FirmenstammExtern (FirmenID, AnredeID, BranchenID, Name, KalenderID) VALUES (1, 3, 1, 'Verein', "
        "1)",
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (1, 1, 'Schäfer', '48143')",
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (1, 2, 'Weiß', '99084')",
        "INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, AnredeID, BerufID, BeitragsID, EinzugsID, Name) "
        "VALUES (1001, 1, 1, 1, 1, 1, 'Müller')",
        "INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, FirmenID, ZahlungsbedingungID, MitgliederID) "
        "VALUES (1, 2024, 1, 2, 1001)",
        "INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, AnzahlStunden, Lohn, MwSt) "
        "VALUES (1, 2024, 1, 1, 100, 19)",
        "INSERT INTO Fahrkosten (RechnungsNr, RechnungsJahr, AnzahlFahrten) VALUES (1, 2024, 1)",
        "INSERT INTO Planungskopf (PlanungsID, PlanungsTypID, Kurzbezeichnung) VALUES (1, 1, 'Fest')",
        "INSERT INTO Planungspositionen (PlanungsID, Pos, MitgliederID) VALUES (1, 1, 1001)",
        "INSERT INTO Planungspositionen (PlanungsID, Pos, MitgliederID) VALUES (1, 2, 1001)",
        "INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, FirmenID, ErloeskontoID, Betrag) "
        "VALUES (1, 2024, 1, 1, 50)",
        "INSERT INTO MSysDokumentenmanagement (Key, FileName, SystemJN) VALUES ('Satzung', 'Satzung.txt', 0)",
        "INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, IBAN) VALUES (1, 1, 'DE89370400440532013000')",
        "INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, IBAN) VALUES (1, 0, 'DE02370400440000000024')",
        "INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, IBAN, SEPAJN) "
        "VALUES (1, 1, 1, 'DE89370400440532013000', 1)",
    };
    // All base rows are written in one transaction and committed together.
    Transaktion t(v, true);
    for (const QString& s : sql)
        v.Ausfuehren(s);
    t.Commit();
}

} // namespace

class TestBeziehungen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void verweigert_data();
    void verweigert();
    void erlaubt_data();
    void erlaubt();

private:
    // Held through a pointer so one database, made in initTestCase and dropped in cleanupTestCase,
    // serves every data row of both tests.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestBeziehungen::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    Verbindung v = m_db->verbindung();
    grundbestand(v);
}

void TestBeziehungen::cleanupTestCase()
{
    m_db.reset();
}

void TestBeziehungen::verweigert_data()
{
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<int>("nummer");

    // An "rs:Table:Filter" statement means "delete through a recordset filtered this way"; any
    // other text is run as plain SQL.
    const auto zeile = [](const char* name, const QString& sql, int nummer) { QTest::newRow(name) << sql << nummer; };
    zeile("Anrede eines Mitglieds", "DELETE FROM Anreden WHERE AnredeID = 1", fehlernr::DatensatzReferenziert);
    zeile("Anrede über die Datensatzgruppe", "rs:Anreden:AnredeID = 1", fehlernr::DatensatzReferenziert);
    zeile("Beruf", "DELETE FROM Berufe WHERE BerufID = 1", fehlernr::DatensatzReferenziert);
    zeile("Beitragsstufe", "DELETE FROM Beitraege WHERE BeitragsID = 1", fehlernr::DatensatzReferenziert);
    zeile("Einzugsintervall", "DELETE FROM Einzugsermaechtigung WHERE EinzugsID = 1", fehlernr::DatensatzReferenziert);
    zeile("Branche", "DELETE FROM Branchen WHERE BranchenID = 1", fehlernr::DatensatzReferenziert);
    zeile("Kalender über die Datensatzgruppe", "rs:Kalender:KalenderID = 1", fehlernr::DatensatzReferenziert);
    // Invoice 1/2024 uses ZahlungsbedingungID 2.
    zeile("Zahlungsbedingung", "DELETE FROM Zahlungsbedingungen WHERE ZahlungsbedingungID = 2",
        fehlernr::DatensatzReferenziert);
    zeile("Planungstyp", "DELETE FROM Planungstypen WHERE PlanungsTypID = 1", fehlernr::DatensatzReferenziert);
    zeile("Erlöskonto", "DELETE FROM Erloeskonten WHERE ErloeskontoID = 1", fehlernr::DatensatzReferenziert);
    zeile("Dokumententyp", "DELETE FROM Dokumententypen WHERE DokumententypID = 1", fehlernr::DatensatzReferenziert);
    zeile("Verband mit Personal", "DELETE FROM FirmenstammExtern WHERE FirmenID = 1", fehlernr::DatensatzReferenziert);
    zeile(
        "Bankkonto eines Laufs", "rs:FirmenstammBanken:IBAN = '" + kontoMitLauf + "'", fehlernr::DatensatzReferenziert);
    // 48143 has a single PLZ row that staff 1 uses, so deleting or renaming it is refused.
    // Removing one of the two 99084 rows is allowed in erlaubt.
    zeile("letzte Zeile einer Personal-PLZ", "DELETE FROM PLZ WHERE plz = '48143'", fehlernr::DatensatzReferenziert);
    zeile(
        "Personal-PLZ umbenannt", "UPDATE PLZ SET plz = '48144' WHERE plz = '48143'", fehlernr::DatensatzReferenziert);
    zeile("Position ohne Kopf",
        "INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position) VALUES (1, 2023, 1)",
        fehlernr::BeziehungVerbietet);
    zeile("Fahrtkosten ohne Kopf", "INSERT INTO Fahrkosten (RechnungsNr, RechnungsJahr) VALUES (2, 2024)",
        fehlernr::BeziehungVerbietet);
    zeile("Personal mit unbekannter PLZ",
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (1, 9, 'Neu', '00000')",
        fehlernr::BeziehungVerbietet);
    zeile("Personal-PLZ geändert", "UPDATE PersonalstammExtern SET plz = '00000' WHERE PersonalID = 1",
        fehlernr::BeziehungVerbietet);
    zeile("Mitglied mit unbekannter Anrede", "INSERT INTO Mitgliederstamm (MitgliederID, AnredeID) VALUES (1002, 99)",
        fehlernr::BeziehungVerbietet);
    zeile("Planposition ohne Plan", "INSERT INTO Planungspositionen (PlanungsID, Pos) VALUES (9, 1)",
        fehlernr::BeziehungVerbietet);
    // The document Key refers to a Dokumententyp by its text, as the renaming case in erlaubt
    // shows, and no type is called "Brief".
    zeile("Dokument mit unbekanntem Typ", "INSERT INTO MSysDokumentenmanagement (Key, SystemJN) VALUES ('Brief', 0)",
        fehlernr::BeziehungVerbietet);
    zeile("Mitgliedsnummer doppelt", "INSERT INTO Mitgliederstamm (MitgliederID, Name) VALUES (1001, 'Zweiter')",
        fehlernr::DoppelterSchluessel);
    zeile("Rechnung doppelt", "INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr) VALUES (1, 2024)",
        fehlernr::DoppelterSchluessel);
    // The new ID is free, but the name "Satzung" is already taken, so the type name has to be
    // unique.
    zeile("Dokumententyp doppelt", "INSERT INTO Dokumententypen (DokumententypID, Dokumententyp) VALUES (2, 'Satzung')",
        fehlernr::DoppelterSchluessel);
}

void TestBeziehungen::verweigert()
{
    QFETCH(QString, anweisung);
    QFETCH(int, nummer);
    Verbindung v = m_db->verbindung();
    // The transaction is never committed. Each row relies on its change being undone when t ends,
    // so the next row starts from the same base data.
    Transaktion t(v);
    // erhalten stays 0 if nothing throws, so a change that should have been refused fails the
    // comparison.
    int erhalten = 0;
    try {
        if (anweisung.startsWith(u"rs:")) {
            // The text after "rs:" is split at colons into a table name and a filter, so a filter
            // itself must not contain a colon.
            const QStringList teile = anweisung.mid(3).split(u':');
            Recordset rs = Recordset::Tabelle(v, teile.at(0), Recordset::Modus::Aenderbar, teile.at(1));
            // Exactly one row must match before Delete, so the error comes from that row and not
            // from an empty set.
            QCOMPARE(rs.RecordCount(), 1);
            rs.Delete();
        } else {
            v.Ausfuehren(anweisung);
        }
    } catch (const DbFehler& f) {
        erhalten = f.nummer();
    }
    QCOMPARE(erhalten, nummer);
}

void TestBeziehungen::erlaubt_data()
{
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<QString>("pruefung");
    // Each row gives the allowed change, a query returning one integer, and the value that integer
    // must have.
    QTest::addColumn<qint64>("ergebnis");

    // Deleting the plan takes both of its positions along.
    QTest::newRow("Planung mit Positionen löschen") << "DELETE FROM Planungskopf WHERE PlanungsID = 1"
                                                    << "SELECT COUNT(*) FROM Planungspositionen" << qint64(0);
    // Deleting staff 1 leaves member 1001 with PersonalID 1 instead of deleting or clearing it.
    QTest::newRow("Personal löschen, Mitglieder behalten ihre PersonalID")
        << "DELETE FROM PersonalstammExtern WHERE PersonalID = 1"
        << "SELECT PersonalID FROM Mitgliederstamm WHERE MitgliederID = 1001" << qint64(1);
    QTest::newRow("Rechnung verwerfen entfernt Positionen")
        << "DELETE FROM RechnungsKopf WHERE RechnungsNr = 1 AND RechnungsJahr = 2024"
        << "SELECT (SELECT COUNT(*) FROM RechnungsPositionen) + (SELECT COUNT(*) FROM Fahrkosten)" << qint64(0);
    // The new year is carried into the one position and the one Fahrkosten row: 1 + 1 = 2.
    QTest::newRow("Rechnungsjahr ändern nimmt Positionen mit")
        << "UPDATE RechnungsKopf SET RechnungsJahr = 2025 WHERE RechnungsNr = 1 AND RechnungsJahr = 2024"
        << "SELECT (SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsJahr = 2025) "
           "+ (SELECT COUNT(*) FROM Fahrkosten WHERE RechnungsJahr = 2025)"
        << qint64(2);
    QTest::newRow("eine von zwei Zeilen einer Personal-PLZ")
        << "DELETE FROM PLZ WHERE Ort = 'Erfurt-Altstadt'"
        << "SELECT COUNT(*) FROM PLZ WHERE plz = '99084'" << qint64(1);
    QTest::newRow("Dokumententyp umbenennen nimmt Dokumente mit")
        << "UPDATE Dokumententypen SET Dokumententyp = 'Statut' WHERE DokumententypID = 1"
        << "SELECT COUNT(*) FROM MSysDokumentenmanagement WHERE Key = 'Statut'" << qint64(1);
    // Only the second account has StandardkontoJN 0 and no archived run, so its deletion is
    // allowed and one account remains.
    QTest::newRow("Bankkonto ohne Lauf") << "DELETE FROM FirmenstammBanken WHERE StandardkontoJN = 0"
                                         << "SELECT COUNT(*) FROM FirmenstammBanken" << qint64(1);
    // A staff row without a PLZ is accepted: 2 existing rows plus 1 gives 3.
    QTest::newRow("Personal ohne PLZ")
        << "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name) VALUES (1, 3, 'X')"
        << "SELECT COUNT(*) FROM PersonalstammExtern" << qint64(3);
}

void TestBeziehungen::erlaubt()
{
    QFETCH(QString, anweisung);
    QFETCH(QString, pruefung);
    QFETCH(qint64, ergebnis);
    Verbindung v = m_db->verbindung();
    // Like verweigert, this transaction is left uncommitted. The check query runs on the same
    // connection inside it, so it sees the change before it is undone.
    Transaktion t(v);
    v.Ausfuehren(anweisung);
    QCOMPARE(v.Abfragen(pruefung).zeilen.at(0).at(0).alsGanzzahl(), ergebnis);
}

QTEST_GUILESS_MAIN(TestBeziehungen)
#include "tst_beziehungen.moc"
