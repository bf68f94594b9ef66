// Single-value look-ups, the existence check and the user list.

#include "core/Nachschlagen.h"
#include "data/DbFehler.h"
#include "support/TestDatenbank.h"

#include <QTest>

#include <functional>
#include <map>

using namespace korvella;

namespace {

const QString Anwender = QStringLiteral("Erika");

// Seeds the look-up data. PLZ 99991 appears under two towns, and Überlingen am Test appears under
// 99992 and 99990. Schulz exists in firm 1 (id 7) and in firm 2 (id 8). Member 101 has a NULL
// first name and member 102 an empty one. Revenue accounts 8400 and 8300 get ids 1 and 2.
void stammdaten(data::Verbindung& v)
{
    for (const char* sql : {
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99991', 'Testhausen', 3)",
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99991', 'Testhausen-Nord', 3)",
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99992', 'Überlingen am Test', 3)",
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99990', 'Überlingen am Test', 3)",
             "INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, 'Verband Nord')",
             "INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Verband Süd')",
             "INSERT INTO FirmenstammIntern (FirmenID, Name) VALUES (5, 'Geschäftsstelle')",
             "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (1, 7, 'Schulz', '99991')",
             "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (2, 8, 'Schulz', '99991')",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname) VALUES (100, 'Müller', 'Hans')",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname) VALUES (101, 'Meier', NULL)",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname) VALUES (102, 'Kurz', '')",
             "INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto, Bemerkung) VALUES (1, 8400, 'Erlöse')",
             "INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto, Bemerkung) VALUES (2, 8300, 'Erlöse 7 %')",
             "INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (1, 'Bauhandwerk')",
         })
        v.Ausfuehren(QString::fromUtf8(sql));
}

// COUNT(*) always returns one row. The tests compare this count with m_logVorher to see whether a
// look-up logged.
qint64 logZeilen(data::Verbindung& v)
{
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen.at(0).at(0).alsGanzzahl();
}

} // namespace

class TestNachschlagen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void gefunden_data();
    void gefunden();
    void keinTrefferWirdProtokolliert_data();
    void keinTrefferWirdProtokolliert();
    void keinTrefferOhneProtokoll();
    void erloeskontoIdGibtFehlerWeiter();
    void wertVorhanden_data();
    void wertVorhanden();
    void wertVorhandenPrueftNamenImKatalog_data();
    void wertVorhandenPrueftNamenImKatalog();
    void anwenderLesen();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
    // Set by init before every test function, so each test checks only the log rows its own calls
    // added.
    qint64 m_logVorher = 0;
};

void TestNachschlagen::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    stammdaten(v);
}

void TestNachschlagen::cleanupTestCase()
{
    m_db.reset();
}

void TestNachschlagen::init()
{
    auto v = m_db->verbindung();
    m_logVorher = logZeilen(v);
}

using Aufruf = std::function<QString(const data::Datenquelle&)>;
// Registering the std::function type lets the rows carry a look-up as data. Each look-up returns
// text, and numeric results are converted with QString::number.
Q_DECLARE_METATYPE(Aufruf)

void TestNachschlagen::gefunden_data()
{
    QTest::addColumn<Aufruf>("aufruf");
    QTest::addColumn<QString>("erwartet");
    // Of the two towns under 99991, FindeOrt returns Testhausen.
    QTest::newRow("FindeOrt erster Treffer")
        << Aufruf([](auto& q) { return core::FindeOrt(q, Anwender, "99991"); }) << "Testhausen";
    // The mixed-case name, including ü against the stored Ü, is expected to match 'Überlingen am
    // Test', and 99990 is expected out of its two codes.
    QTest::newRow("FindePLZ ohne Gross/klein")
        << Aufruf([](auto& q) { return core::FindePLZ(q, Anwender, QStringLiteral("überlingen AM test")); }) << "99990";
    // The same surname exists in both firms. Firm 2 yields 8, not 7, and the lower-case query
    // still matches.
    QTest::newRow("FindePersonalID je Verband")
        << Aufruf([](auto& q) { return core::FindePersonalID(q, Anwender, QStringLiteral("schulz"), 2); }) << "8";
    // The arguments are the firm id and then the kind. Kind 2 reads FirmenstammExtern and kind 1
    // reads FirmenstammIntern.
    QTest::newRow("FindeFirmenstammName extern")
        << Aufruf([](auto& q) { return core::FindeFirmenstammName(q, Anwender, 2, 2); }) << "Verband Süd";
    QTest::newRow("FindeFirmenstammName intern")
        << Aufruf([](auto& q) { return core::FindeFirmenstammName(q, Anwender, 5, 1); }) << "Geschäftsstelle";
    QTest::newRow("FindeFirmenstammID") << Aufruf([](auto& q) {
        return QString::number(core::FindeFirmenstammID(q, Anwender, QStringLiteral("VERBAND SÜD"), 2));
    }) << "2";
    // A first name is appended after ", ". A NULL or empty first name gives the surname alone,
    // with no comma.
    QTest::newRow("FindeMitgliederName mit Vorname")
        << Aufruf([](auto& q) { return core::FindeMitgliederName(q, Anwender, 100); }) << "Müller, Hans";
    QTest::newRow("FindeMitgliederName Vorname Null")
        << Aufruf([](auto& q) { return core::FindeMitgliederName(q, Anwender, 101); }) << "Meier";
    QTest::newRow("FindeMitgliederName Vorname leer")
        << Aufruf([](auto& q) { return core::FindeMitgliederName(q, Anwender, 102); }) << "Kurz";
    // FindeErloeskontoID maps the account number 8300 to id 2. FindeErloeskonto below maps id 1
    // back to account 8400.
    QTest::newRow("FindeErloeskontoID") << Aufruf([](auto& q) {
        return QString::number(core::FindeErloeskontoID(q, 8300));
    }) << "2";
    QTest::newRow("FindeErloeskonto") << Aufruf([](auto& q) {
        return QString::number(core::FindeErloeskonto(q, Anwender, 1));
    }) << "8400";
}

void TestNachschlagen::gefunden()
{
    QFETCH(Aufruf, aufruf);
    QFETCH(QString, erwartet);
    QCOMPARE(aufruf(m_db->quelle()), erwartet);
    auto v = m_db->verbindung();
    QCOMPARE(logZeilen(v), m_logVorher);
}

// Each row gives a look-up with no match, the empty result it must return, and the Beschreibung
// and Funktionsname it must log.
void TestNachschlagen::keinTrefferWirdProtokolliert_data()
{
    QTest::addColumn<Aufruf>("aufruf");
    QTest::addColumn<QString>("leer");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("funktion");
    QTest::newRow("FindeOrt") << Aufruf([](auto& q) { return core::FindeOrt(q, Anwender, "00000"); }) << ""
                              << "Fehler beim Ermitteln der PLZ."
                              << "FindeOrt";
    QTest::newRow("FindePLZ") << Aufruf([](auto& q) { return core::FindePLZ(q, Anwender, "Nirgendwo"); }) << ""
                              << "Fehler beim Ermitteln der PLZ."
                              << "FindePLZ";
    // Firm 5 exists only as an internal firm, so kind 2 finds nothing. Kind 3 selects no table at
    // all.
    QTest::newRow("FindeFirmenstammName")
        << Aufruf([](auto& q) { return core::FindeFirmenstammName(q, Anwender, 5, 2); }) << ""
        << "Fehler beim FindeFirmenstammName"
        << "modFunktion.FindeFirmenstammName";
    QTest::newRow("FindeFirmenstammName falsche Art")
        << Aufruf([](auto& q) { return core::FindeFirmenstammName(q, Anwender, 1, 3); }) << ""
        << "Fehler beim FindeFirmenstammName"
        << "modFunktion.FindeFirmenstammName";
    QTest::newRow("FindeMitgliederName") << Aufruf([](auto& q) { return core::FindeMitgliederName(q, Anwender, 999); })
                                         << ""
                                         << "Fehler beim ermitteln des Names."
                                         << "FindeMitgliederName";
    // An unknown id gives 0, and the logged Beschreibung equals the function name.
    QTest::newRow("FindeErloeskonto") << Aufruf([](auto& q) {
        return QString::number(core::FindeErloeskonto(q, Anwender, 99));
    }) << "0"
                                      << "FindeErloeskonto"
                                      << "FindeErloeskonto";
}

void TestNachschlagen::keinTrefferWirdProtokolliert()
{
    QFETCH(Aufruf, aufruf);
    QFETCH(QString, leer);
    QFETCH(QString, beschreibung);
    QFETCH(QString, funktion);
    QCOMPARE(aufruf(m_db->quelle()), leer);
    auto v = m_db->verbindung();
    // Exactly one new row. Sorting by LogbuchID DESC puts it first.
    QCOMPARE(logZeilen(v), m_logVorher + 1);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID DESC"));
    QCOMPARE(e.zeilen.front()[0].alsText(), beschreibung);
    QCOMPARE(e.zeilen.front()[1].alsText(), funktion);
    QCOMPARE(e.zeilen.front()[2].alsText(), Anwender);
}

void TestNachschlagen::keinTrefferOhneProtokoll()
{
    // No match returns "*" and writes no log row.
    QCOMPARE(core::FindePersonalID(m_db->quelle(), Anwender, QStringLiteral("Niemand"), 1), QStringLiteral("*"));
    // A name of another association's staff is no match either.
    QCOMPARE(core::FindePersonalID(m_db->quelle(), Anwender, QStringLiteral("Schulz"), 5), QStringLiteral("*"));
    // No match returns 0 and writes no log row.
    QCOMPARE(core::FindeFirmenstammID(m_db->quelle(), Anwender, QStringLiteral("Unbekannt"), 2), 0);
    // Verband Nord is an external firm, so kind 1, which searches the internal firms, returns 0.
    QCOMPARE(core::FindeFirmenstammID(m_db->quelle(), Anwender, QStringLiteral("Verband Nord"), 1), 0);
    auto v = m_db->verbindung();
    QCOMPARE(logZeilen(v), m_logVorher);
}

void TestNachschlagen::erloeskontoIdGibtFehlerWeiter()
{
    // FindeErloeskontoID takes no user. An unknown account number escapes as a DbFehler with
    // KeinAktuellerDatensatz and is not logged.
    try {
        core::FindeErloeskontoID(m_db->quelle(), 1234);
        QFAIL("a missing account must reach the caller");
    } catch (const data::DbFehler& e) {
        QCOMPARE(e.nummer(), data::fehlernr::KeinAktuellerDatensatz);
    }
    auto v = m_db->verbindung();
    QCOMPARE(logZeilen(v), m_logVorher);
}

// Each row gives a table, an id column, a condition column, a value, the expected result, and
// whether the message must be set to the invalid-parameter text.
void TestNachschlagen::wertVorhanden_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("bedingung");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<bool>("meldung");
    QTest::newRow("Text vorhanden") << "Branchen"
                                    << "BranchenID"
                                    << "Bezeichnung"
                                    << "Bauhandwerk" << true << false;
    // Table, column and value are matched regardless of case.
    QTest::newRow("ohne Gross/klein") << "branchen"
                                      << "brancheNID"
                                      << "BEZEICHNUNG"
                                      << "BAUHANDWERK" << true << false;
    QTest::newRow("Text fehlt") << "Branchen"
                                << "BranchenID"
                                << "Bezeichnung"
                                << "Malerei" << false << false;
    // A numeric column is matched by its text form, so "8400" finds account 8400 and "8401" does
    // not.
    QTest::newRow("Zahl als Text") << "Erloeskonten"
                                   << "ErloeskontoID"
                                   << "Erloeskonto"
                                   << "8400" << true << false;
    QTest::newRow("Zahl fehlt") << "Erloeskonten"
                                << "ErloeskontoID"
                                << "Erloeskonto"
                                << "8401" << false << false;
    // An empty value or an empty table name returns false and sets the invalid-parameter message,
    // without logging.
    QTest::newRow("leerer Wert") << "Branchen"
                                 << "BranchenID"
                                 << "Bezeichnung"
                                 << "" << false << true;
    QTest::newRow("leere Tabelle") << ""
                                   << "BranchenID"
                                   << "Bezeichnung"
                                   << "Bau" << false << true;
}

void TestNachschlagen::wertVorhanden()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(QString, bedingung);
    QFETCH(QString, wert);
    QFETCH(bool, vorhanden);
    QFETCH(bool, meldung);
    // Presetting the text to "alt" proves WertVorhanden overwrites it in every case, either with
    // an empty string or with the message.
    QString text = QStringLiteral("alt");
    QCOMPARE(core::WertVorhanden(m_db->quelle(), tabelle, spalte, bedingung, wert, &text), vorhanden);
    QCOMPARE(text, meldung ? core::WertVorhandenParameterUngueltig : QString());
    auto v = m_db->verbindung();
    QCOMPARE(logZeilen(v), m_logVorher);
}

void TestNachschlagen::wertVorhandenPrueftNamenImKatalog_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("bedingung");
    // Each name carries extra SQL and so matches no table or column in the catalogue.
    QTest::newRow("Tabelle unbekannt") << "Branchen; DELETE FROM Anreden"
                                       << "BranchenID"
                                       << "Bezeichnung";
    QTest::newRow("Spalte unbekannt") << "Branchen"
                                      << "BranchenID FROM Anreden --"
                                      << "Bezeichnung";
    QTest::newRow("Bedingungsspalte unbekannt") << "Branchen"
                                                << "BranchenID"
                                                << "1=1 OR Bezeichnung";
}

void TestNachschlagen::wertVorhandenPrueftNamenImKatalog()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(QString, bedingung);
    try {
        core::WertVorhanden(m_db->quelle(), tabelle, spalte, bedingung, QStringLiteral("Bauhandwerk"));
        QFAIL("a name outside the catalogue must be refused");
    } catch (const data::DbFehler& e) {
        // A name missing from the catalogue throws UnbekannterName instead of returning false.
        QCOMPARE(e.nummer(), data::fehlernr::UnbekannterName);
    }
    auto v = m_db->verbindung();
    // Anreden still holds its 3 rows, so the DELETE inside the table name was never run.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anreden")).zeilen.at(0).at(0).alsGanzzahl(), 3);
}

void TestNachschlagen::anwenderLesen()
{
    // A fresh database with an empty Logbuch. It already holds the Administrator user, since only
    // Bernd is inserted here.
    test::TestDatenbank db;
    auto v = db.verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, AdminRechte) VALUES ('Bernd', 0)"));
    const core::Auswahlliste l = core::AnwenderLesen(db.quelle());
    QCOMPARE(l.zeilen, (QStringList{"Administrator", "Bernd"}));
    QVERIFY(l.spalten.isEmpty());
    QVERIFY(l.leerenZuerst);
    QCOMPARE(logZeilen(v), 0);

    // An empty users table is a failure, logged without a user.
    v.Ausfuehren(QStringLiteral("DELETE FROM Anwender"));
    // Without a user parameter, the failure is logged under "Kein Anwender".
    QVERIFY(core::AnwenderLesen(db.quelle()).zeilen.isEmpty());
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen.front()[0].alsText(), QStringLiteral("Anwender konnte nicht ermittelt werden"));
    QCOMPARE(e.zeilen.front()[1].alsText(), QStringLiteral("AnwenderLesen"));
    QCOMPARE(e.zeilen.front()[2].alsText(), QStringLiteral("Kein Anwender"));
}

QTEST_GUILESS_MAIN(TestNachschlagen)
#include "tst_Nachschlagen.moc"
