// The database adapter against a real engine: navigation, find, changes, transactions, the
// error numbers the windows rely on, catalogue names, stored queries and layout upgrades.

#include "TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace korvella;
using namespace korvella::data;

namespace {

// Runs the action and returns the number of the first DbFehler it throws, or 0 when the action
// completes. Exceptions of other types pass straight through to the test framework. A result of 0
// therefore means "no error", so every expected fehlernr value compared against it has to differ
// from 0.
int fehlerNummer(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const DbFehler& f) {
        return f.nummer();
    }
    return 0;
}

// Counts a table's rows and takes the answer from the first cell of the first result row. The
// table name is appended to the SQL text unquoted, so callers pass only fixed names.
int anzahl(Verbindung& v, const QString& tabelle)
{
    return static_cast<int>(
        v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).zeilen.at(0).at(0).alsGanzzahl());
}

// Builds a head/position pair in which TestPosition.KopfID must name an existing head, and makes
// head 1 referenced by position 10. The 3200 case deletes that head and the 3201 case inserts a
// position for head 2, which does not exist. Both run it before the action is built, so only the
// failing step is measured.
void beziehungAnlegen(Verbindung& v)
{
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestKopf (KopfID INTEGER PRIMARY KEY, Name VARCHAR(20))"));
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestPosition (PosID INTEGER PRIMARY KEY, "
                                "KopfID INTEGER NOT NULL REFERENCES TestKopf (KopfID))"));
    v.Ausfuehren(QStringLiteral("INSERT INTO TestKopf (KopfID, Name) VALUES (1, 'eins')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO TestPosition (PosID, KopfID) VALUES (10, 1)"));
}

} // namespace

// Each slot creates its own TestDatenbank, so no test sees rows written by another;
// fehlernummern_data feeds the rows that fehlernummern runs once each, following the QtTest
// data-function convention.
class TestAdapter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigationMitBofUndEof();
    void leereMengeIstBofUndEof();
    void findFirstMitGebundenenWerten();
    void aenderungenErreichenDieDatenbank();
    void zuruckgesetzteTransaktionHinterlaesstNichts();
    void fehlernummern_data();
    void fehlernummern();
    void namenOhneGrossKleinschreibung();
    void gespeicherteAbfrageMitStern();
    void geaenderteTabelleZeigtIhreSpalten();
    void falschesKennwortWirdAbgewiesen();
    void dateiIstVerschluesselt();
    void aktualisierungBehaeltDaten();
    void neuererStandOeffnetNurLesend();
    void vieleZeilenBehaltenJedenWert();
};

void TestAdapter::navigationMitBofUndEof()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // The set is ordered by AnredeID, so the first row is "Herr" and the last "Firma". Field
    // lookups ignore case, as "anrede" and "ANREDE" show.
    Recordset rs = Recordset::Tabelle(
        v, QStringLiteral("Anreden"), Recordset::Modus::NurLesen, {}, {}, QStringLiteral("AnredeID"));
    QCOMPARE(rs.RecordCount(), 3);
    QVERIFY(!rs.Bof() && !rs.Eof());
    QCOMPARE(rs.Feld(QStringLiteral("anrede")).alsText(), QStringLiteral("Herr"));
    rs.MoveLast();
    QCOMPARE(rs.Feld(QStringLiteral("ANREDE")).alsText(), QStringLiteral("Firma"));
    // Moving past the last row leaves the set at Eof. From there, both reading a field and a
    // further MoveNext throw KeinAktuellerDatensatz rather than wrapping around.
    rs.MoveNext();
    QVERIFY(rs.Eof());
    QCOMPARE(fehlerNummer([&] { rs.Feld(QStringLiteral("Anrede")); }), fehlernr::KeinAktuellerDatensatz);
    QCOMPARE(fehlerNummer([&] { rs.MoveNext(); }), fehlernr::KeinAktuellerDatensatz);
    rs.MoveFirst();
    // MovePrevious from the first row reaches Bof and a second one throws. A MoveNext from Bof
    // lands on the first row again, which reports position 0 and AnredeID 1.
    rs.MovePrevious();
    QVERIFY(rs.Bof());
    QCOMPARE(fehlerNummer([&] { rs.MovePrevious(); }), fehlernr::KeinAktuellerDatensatz);
    rs.MoveNext();
    QCOMPARE(rs.AbsolutePosition(), 0);
    QCOMPARE(rs.Feld(QStringLiteral("AnredeID")).alsGanzzahl(), 1);
}

void TestAdapter::leereMengeIstBofUndEof()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // Named parameters are bound without their colon: the key "id" fills ":id". With 99, no Anrede
    // qualifies.
    Recordset rs = Recordset::Sql(
        v, QStringLiteral("SELECT Anrede FROM Anreden WHERE AnredeID > :id"), {{QStringLiteral("id"), 99}});
    QCOMPARE(rs.RecordCount(), 0);
    QVERIFY(rs.Bof() && rs.Eof());
    // An empty set is Bof and Eof at once, with position -1. The lambda returns the first error
    // thrown, so it passes whether MoveFirst or Feld(0) raises KeinAktuellerDatensatz.
    QCOMPARE(rs.AbsolutePosition(), -1);
    QCOMPARE(fehlerNummer([&] {
        rs.MoveFirst();
        rs.Feld(0);
    }),
        fehlernr::KeinAktuellerDatensatz);
}

void TestAdapter::findFirstMitGebundenenWerten()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    Recordset rs = Recordset::Tabelle(
        v, QStringLiteral("Einzugsermaechtigung"), Recordset::Modus::NurLesen, {}, {}, QStringLiteral("EinzugsID"));
    QVERIFY(
        rs.FindFirst(QStringLiteral("Einzugsbezeichnung = :b"), {{QStringLiteral("b"), QStringLiteral("jährlich")}}));
    QCOMPARE(rs.Feld(QStringLiteral("Intervall")).alsGanzzahl(), 12);
    // The LIKE pattern uses "*" as its wildcard, and the bound :n is mixed with literal text in
    // one condition; row 3 is the match.
    QVERIFY(
        rs.FindFirst(QStringLiteral("Intervall > :n AND Einzugsbezeichnung LIKE 'h*'"), {{QStringLiteral("n"), 3}}));
    QCOMPARE(rs.Feld(QStringLiteral("EinzugsID")).alsGanzzahl(), 3);
    // A failed search sets NoMatch and leaves the set on the row found before.
    QVERIFY(!rs.FindFirst(QStringLiteral("Intervall = 2")));
    QVERIFY(rs.NoMatch());
    QCOMPARE(rs.Feld(QStringLiteral("EinzugsID")).alsGanzzahl(), 3); // the current row stays
    // NOT, OR and IS NULL are accepted in the condition; row 3 also satisfies this one.
    QVERIFY(rs.FindFirst(QStringLiteral("NOT (Intervall < 6) OR Einzugsbezeichnung IS NULL")));
    QCOMPARE(rs.Feld(QStringLiteral("EinzugsID")).alsGanzzahl(), 3);
}

void TestAdapter::aenderungenErreichenDieDatenbank()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // Opened without a mode argument, the set is expected to accept AddNew, Edit and Delete.
    // SetzeFeld matches "berufsbezeichnung" to its column regardless of case.
    Recordset rs = Recordset::Tabelle(v, QStringLiteral("Berufe"));
    rs.AddNew();
    rs.SetzeFeld(QStringLiteral("BerufID"), 7);
    rs.SetzeFeld(QStringLiteral("berufsbezeichnung"), QStringLiteral("Bäckerin"));
    rs.Update();
    QCOMPARE(rs.Feld(QStringLiteral("Berufsbezeichnung")).alsText(), QStringLiteral("Bäckerin"));

    // A second connection sees the new row, so Update writes it through without any surrounding
    // transaction.
    Verbindung andere = db.verbindung();
    QCOMPARE(andere.Abfragen(QStringLiteral("SELECT Berufsbezeichnung FROM Berufe WHERE BerufID = 7"))
                 .zeilen.at(0)
                 .at(0)
                 .alsText(),
        QStringLiteral("Bäckerin"));

    rs.Edit();
    rs.SetzeFeld(QStringLiteral("Berufsbezeichnung"), QStringLiteral("Konditorin"));
    // CancelUpdate drops the pending "Konditorin" value. The later Update stores "Müllerin", and
    // Requery reloads exactly one row, the only one in Berufe.
    rs.CancelUpdate();
    rs.Edit();
    rs.SetzeFeld(QStringLiteral("Berufsbezeichnung"), QStringLiteral("Müllerin"));
    rs.Update();
    rs.Requery();
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Feld(QStringLiteral("Berufsbezeichnung")).alsText(), QStringLiteral("Müllerin"));

    rs.Delete();
    // After Delete, the current row reports DatensatzGeloescht, not KeinAktuellerDatensatz. An
    // Update with no AddNew or Edit pending throws UpdateOhneAddNewEdit.
    QCOMPARE(fehlerNummer([&] { rs.Feld(QStringLiteral("Berufsbezeichnung")); }), fehlernr::DatensatzGeloescht);
    QCOMPARE(anzahl(andere, QStringLiteral("Berufe")), 0);
    QCOMPARE(fehlerNummer([&] { rs.Update(); }), fehlernr::UpdateOhneAddNewEdit);
}

void TestAdapter::zuruckgesetzteTransaktionHinterlaesstNichts()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    const int vorher = anzahl(v, QStringLiteral("Branchen"));
    {
        // The transaction covers both the recordset inserts and the direct UPDATE on the same
        // connection. The count inside the block sees the three uncommitted rows.
        Transaktion t(v, true);
        Recordset rs = Recordset::Tabelle(v, QStringLiteral("Branchen"));
        for (int i = 1; i <= 3; ++i) {
            rs.AddNew();
            rs.SetzeFeld(QStringLiteral("BranchenID"), i);
            rs.SetzeFeld(QStringLiteral("Bezeichnung"), QStringLiteral("Branche %1").arg(i));
            rs.Update();
        }
        v.Ausfuehren(QStringLiteral("UPDATE Anreden SET Anrede = 'Herrn' WHERE AnredeID = 1"));
        QCOMPARE(anzahl(v, QStringLiteral("Branchen")), vorher + 3);
        // no Commit: the destructor rolls back
    }
    // After the scope ends, the Branchen count is back to its old value and Anrede 1 reads "Herr"
    // again, so the rollback took in both kinds of change.
    QCOMPARE(anzahl(v, QStringLiteral("Branchen")), vorher);
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Anrede FROM Anreden WHERE AnredeID = 1")).zeilen.at(0).at(0).alsText(),
        QStringLiteral("Herr"));

    Transaktion t(v);
    v.Ausfuehren(QStringLiteral("DELETE FROM Branchen"));
    t.Commit();
    // Commit on a transaction already committed is refused with Allgemein.
    QCOMPARE(fehlerNummer([&] { t.Commit(); }), fehlernr::Allgemein);
}

void TestAdapter::fehlernummern_data()
{
    // "fall" holds the expected error number as text, used only to choose which action to build;
    // "nummer" holds the fehlernr constant that must come back.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("nummer");
    QTest::newRow("kein aktueller Datensatz") << "3021" << fehlernr::KeinAktuellerDatensatz;
    QTest::newRow("doppelter Schlüssel") << "3022" << fehlernr::DoppelterSchluessel;
    QTest::newRow("Datei fehlt") << "3024" << fehlernr::DateiNichtGefunden;
    QTest::newRow("Datensatz referenziert") << "3200" << fehlernr::DatensatzReferenziert;
    QTest::newRow("Beziehung verbietet") << "3201" << fehlernr::BeziehungVerbietet;
    QTest::newRow("geschlossenes Objekt") << "3704" << fehlernr::ObjektGeschlossen;
    QTest::newRow("unbekannte Spalte") << "3265" << fehlernr::UnbekannterName;
}

void TestAdapter::fehlernummern()
{
    QFETCH(QString, fall);
    QFETCH(int, nummer);
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // The lambdas capture v by reference; fehlerNummer calls them before v goes out of scope.
    std::function<void()> aktion;
    if (fall == u"3021") {
        aktion = [&] {
            Recordset rs = Recordset::Tabelle(v, QStringLiteral("Berufe"));
            // Edit on an empty Berufe set has no current row.
            rs.Edit();
        };
    } else if (fall == u"3022") {
        aktion = [&] {
            Recordset rs = Recordset::Tabelle(v, QStringLiteral("Anreden"));
            rs.AddNew();
            // AnredeID 2 is expected to exist already among the three Anreden, so Update must hit
            // the primary key.
            rs.SetzeFeld(QStringLiteral("AnredeID"), 2);
            rs.SetzeFeld(QStringLiteral("Anrede"), QStringLiteral("Doppelt"));
            rs.Update();
        };
    } else if (fall == u"3024") {
        aktion = [&] {
            // The current source is copied and its location spoiled by appending a suffix: to the
            // file path for the embedded engine, or to the server URL otherwise. Opening a
            // Verbindung on it is what throws.
            Datenquelle q = v.quelle();
            if (q.art == Datenquelle::Art::Eingebettet)
                q.pfad += QStringLiteral(".fehlt");
            else
                q.serverUrl += QStringLiteral("_fehlt");
            Verbindung fehlt(q);
        };
    } else if (fall == u"3200") {
        beziehungAnlegen(v);
        aktion = [&] {
            Recordset rs = Recordset::Tabelle(v, QStringLiteral("TestKopf"));
            // The newly opened set stands on head 1, which position 10 still references.
            rs.Delete();
        };
    } else if (fall == u"3201") {
        beziehungAnlegen(v);
        aktion = [&] { v.Ausfuehren(QStringLiteral("INSERT INTO TestPosition (PosID, KopfID) VALUES (11, 2)")); };
    } else if (fall == u"3704") {
        aktion = [&] {
            Recordset rs = Recordset::Tabelle(v, QStringLiteral("Anreden"));
            rs.Close();
            rs.MoveFirst();
        };
    } else {
        // A column name carrying extra SQL must be reported as UnbekannterName rather than
        // resolved or executed.
        aktion = [&] { v.SpaltenName(QStringLiteral("Anreden"), QStringLiteral("Anrede; DROP TABLE Anreden")); };
    }
    QCOMPARE(fehlerNummer(aktion), nummer);
}

void TestAdapter::namenOhneGrossKleinschreibung()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // Catalogue lookups accept any case and return the stored spelling, such as "bic" giving
    // "BIC".
    QCOMPARE(v.TabellenName(QStringLiteral("einzugsERMAECHTIGUNG")), QStringLiteral("Einzugsermaechtigung"));
    QCOMPARE(v.SpaltenName(QStringLiteral("blz"), QStringLiteral("bic")), QStringLiteral("BIC"));
    // Spalten returns columns in table order with their stored spelling, lower-case "plz"
    // included; only the first six are compared.
    QCOMPARE(v.Spalten(QStringLiteral("BLZ")).mid(0, 6), (QStringList{"BLZ", "Name", "plz", "Ort", "BIC", "PAN"}));
    Recordset rs = Recordset::Tabelle(v, QStringLiteral("anreden"), Recordset::Modus::NurLesen);
    QCOMPARE(rs.RecordCount(), 3);
    // HatSpalte ignores case, while Spalten() gives back the stored name "AnredeID".
    QVERIFY(rs.HatSpalte(QStringLiteral("ANREDEID")));
    QCOMPARE(rs.Spalten().first(), QStringLiteral("AnredeID"));
    // Users are found by name regardless of case, umlauts included.
    v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, AdminRechte) VALUES (:n, 0)"),
        {{QStringLiteral("n"), QStringLiteral("Jürgen")}});
    const Ergebnis e = v.Abfragen(QStringLiteral("SELECT Anwender FROM Anwender WHERE lower(Anwender) = lower(:n)"),
        {{QStringLiteral("n"), QStringLiteral("JÜRGEN")}});
    // size_t(1) matches the type of zeilen.size() for QCOMPARE.
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(fehlerNummer([&] {
        // A second user differing from "Jürgen" only in the case of its first letter is refused as
        // DoppelterSchluessel, so uniqueness on Anwender ignores case.
        v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, AdminRechte) VALUES ('jürgen', 0)"));
    }),
        fehlernr::DoppelterSchluessel);
}

void TestAdapter::gespeicherteAbfrageMitStern()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // The doubled quotes inside the SQL literal store a single-quoted '*' in SqlText. Passing "*"
    // for :prmAnrede makes the first OR branch true for every row.
    v.Ausfuehren(QStringLiteral("INSERT INTO Abfragen (Name, SqlText) VALUES ('qryTestAnreden', "
                                "'SELECT Anrede FROM Anreden WHERE (:prmAnrede = ''*'' OR Anrede = :prmAnrede) "
                                "ORDER BY AnredeID')"));
    // Query names are matched regardless of case, and with "*" all three Anreden come back.
    QCOMPARE(v.AbfrageLesen(QStringLiteral("qrytestanreden"), {{QStringLiteral("prmAnrede"), QStringLiteral("*")}})
                 .zeilen.size(),
        size_t(3));
    // The parameter name "PRMANREDE" still fills :prmAnrede, so binding ignores case as well.
    Recordset rs = Recordset::Abfrage(
        v, QStringLiteral("qryTestAnreden"), {{QStringLiteral("PRMANREDE"), QStringLiteral("Frau")}});
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Feld(QStringLiteral("Anrede")).alsText(), QStringLiteral("Frau"));
    QCOMPARE(fehlerNummer([&] { v.AbfrageLesen(QStringLiteral("qryGibtEsNicht")); }), fehlernr::UnbekannterName);
    // Abfragen() with no SQL argument lists the stored query names.
    QVERIFY(v.Abfragen().contains(QStringLiteral("qryPLZOrt")));
    QCOMPARE(v.AbfrageLesen(QStringLiteral("qryPLZOrt")).spalten, (QStringList{"PLZ", "Ort"}));
}

void TestAdapter::geaenderteTabelleZeigtIhreSpalten()
{
    // The connection keeps its statements and what their results look like; a table whose
    // columns changed since the last call must show its new ones.
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    const QString sql = QStringLiteral("SELECT * FROM TestForm");
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestForm (A INTEGER, B DATE)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO TestForm (A, B) VALUES (1, '2026-12-14')"));
    Ergebnis e = v.Abfragen(sql);
    QCOMPARE(e.spalten.join(u','), QStringLiteral("A,B"));
    // A DATE column comes back as a QDate value.
    QCOMPARE(e.zeilen.at(0).at(1), Wert(QDate(2026, 12, 14)));

    // As many columns as before, with other names and types.
    v.Ausfuehren(QStringLiteral("DROP TABLE TestForm"));
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestForm (X INTEGER, Y VARCHAR(20))"));
    v.Ausfuehren(QStringLiteral("INSERT INTO TestForm (X, Y) VALUES (2, '2026-12-14')"));
    e = v.Abfragen(sql);
    // toUpper allows for the engine reporting the new names in a different case.
    QCOMPARE(e.spalten.join(u',').toUpper(), QStringLiteral("X,Y"));
    // The same text in a VARCHAR column must stay text. Reusing the DATE type remembered for
    // column two would have turned it into a date.
    QCOMPARE(e.zeilen.at(0).at(1), Wert(QStringLiteral("2026-12-14")));

    // One column more.
    v.Ausfuehren(QStringLiteral("ALTER TABLE TestForm ADD COLUMN Z VARCHAR(5)"));
    v.Ausfuehren(QStringLiteral("UPDATE TestForm SET Z = 'neu'"));
    e = v.Abfragen(sql);
    QCOMPARE(e.spalten.join(u',').toUpper(), QStringLiteral("X,Y,Z"));
    // The added column shows up in a statement whose text has not changed.
    QCOMPARE(e.zeilen.at(0).werte(), (std::vector<Wert>{2, QStringLiteral("2026-12-14"), QStringLiteral("neu")}));
}

void TestAdapter::falschesKennwortWirdAbgewiesen()
{
    test::TestDatenbank db;
    Datenquelle q = db.quelle();
    q.kennwort = QStringLiteral("falsch");
    // The pool is emptied first, so the connection with the wrong password has to be opened anew
    // rather than taken from it.
    Verbindung::PoolLeeren();
    QCOMPARE(fehlerNummer([&] { Verbindung v(q); }), fehlernr::UngueltigesKennwort);
}

void TestAdapter::dateiIstVerschluesselt()
{
    if (test::TestDatenbank::serverTest())
        QSKIP("Nur die eingebettete Datenbank ist eine Datei.");
    test::TestDatenbank db;
    // The whole database file is read in one go. It must exceed 100000 bytes, must not start with
    // the SQLite file header, and must not show a user name or a table name in plain text.
    QFile f(db.ordner().datenbankPfad());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    QVERIFY(inhalt.size() > 100000);
    QVERIFY(!inhalt.startsWith("SQLite format 3"));
    QVERIFY(!inhalt.contains("Administrator"));
    QVERIFY(!inhalt.contains("Einzugsermaechtigung"));
}

void TestAdapter::aktualisierungBehaeltDaten()
{
    if (schema::ProgrammVersion() < 2)
        QSKIP("Es gibt erst einen Stand des Datenbankaufbaus.");
    if (test::TestDatenbank::serverTest())
        QSKIP("Der alte Stand wird hier als Datei angelegt; die Serverdatenbank hat keinen solchen Weg.");
    test::TestDatenbank db;
    Datenquelle q = db.quelle();
    // The old-layout database is written beside the test database under the ".alt" suffix, so the
    // test database stays untouched.
    q.pfad += QStringLiteral(".alt");
    {
        Verbindung alt(q, Verbindung::Modus::Anlegen);
        // The layout is created at version 1 in its own scope, and the connection ends before data
        // is added.
        schema::Anlegen(alt, 1);
    }
    {
        Verbindung alt(q, Verbindung::Modus::Anlegen);
        alt.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Gärtner')"));
        // An administrator's own query, and a program query whose text the upgrade replaces.
        alt.Ausfuehren(QStringLiteral("INSERT INTO Abfragen (Name, SqlText) VALUES ('qryEigeneBerufe', "
                                      "'SELECT Berufsbezeichnung FROM Berufe')"));
        // The program query's text is overwritten so the test can later see that the upgrade
        // replaced it.
        alt.Ausfuehren(QStringLiteral("UPDATE Abfragen SET SqlText = 'SELECT 1' WHERE Name = 'qryBLZDeleteForUpdate'"));
        QCOMPARE(schema::StandLesen(alt).version, 1);
    }
    // With the pool emptied, the plain open below goes through the version check and upgrades the
    // file to ProgrammVersion.
    Verbindung::PoolLeeren();
    Verbindung neu(q);
    QCOMPARE(schema::StandLesen(neu).version, schema::ProgrammVersion());
    QCOMPARE(neu.Abfragen(QStringLiteral("SELECT Berufsbezeichnung FROM Berufe")).zeilen.at(0).at(0).alsText(),
        QStringLiteral("Gärtner"));
    // The administrator's own stored query survives and still runs against the kept rows.
    QCOMPARE(
        neu.AbfrageLesen(QStringLiteral("qryEigeneBerufe")).zeilen.at(0).at(0).alsText(), QStringLiteral("Gärtner"));
    QVERIFY(neu.Abfragen(QStringLiteral("SELECT SqlText FROM Abfragen WHERE Name = 'qryBLZDeleteForUpdate'"))
                .zeilen.at(0)
                .at(0)
                .alsText()
        != QStringLiteral("SELECT 1"));
    // An upgraded file opens writable.
    QVERIFY(!neu.NurLesen());
}

void TestAdapter::neuererStandOeffnetNurLesend()
{
    test::TestDatenbank db;
    {
        Verbindung v = db.verbindung();
        // Raising the stored minimum to 9999 puts the program below what the file demands. The
        // inner scope ends this connection before the pool is emptied and the file reopened.
        v.Ausfuehren(QStringLiteral("UPDATE Systeminfo SET Wert = '9999' WHERE Schluessel = 'MindestProgrammVersion'"));
    }
    Verbindung::PoolLeeren();
    Verbindung v = db.verbindung();
    // The reopened connection is read-only: reads still work, and writes are refused with
    // NurLesen.
    QVERIFY(v.NurLesen());
    QCOMPARE(anzahl(v, QStringLiteral("Anreden")), 3);
    QCOMPARE(fehlerNummer([&] { v.Ausfuehren(QStringLiteral("DELETE FROM Berufe")); }), fehlernr::NurLesen);
}

// Enough rows to fill several storage blocks, every value type, empty texts apart from missing
// ones, a text longer than a block, rows written by the set and read back on demand.
void TestAdapter::vieleZeilenBehaltenJedenWert()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestWerte (ID INTEGER PRIMARY KEY, Betrag DOUBLE PRECISION, "
                                "Name VARCHAR(50), Notiz TEXT, Datum DATE, Zeitpunkt TIMESTAMP, Daten %1)")
                     .arg(db.istServer() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    // 300000 copies of 'ä' form the text longer than a block; only row 1500 gets it.
    const QString lang(300000, u'ä');
    const QStringList namen{QStringLiteral("ID"), QStringLiteral("Betrag"), QStringLiteral("Name"),
        QStringLiteral("Notiz"), QStringLiteral("Datum"), QStringLiteral("Zeitpunkt"), QStringLiteral("Daten")};
    // Gives the expected row i. Betrag is null when i is a multiple of 7 and Name is empty text
    // when i is a multiple of 5. Seconds run as i % 60, and Daten embeds a zero byte. For i = 35:
    // Betrag null and Name "". For i = 12: Betrag 3.0, Name "Mitglied ö 12", Daten "12", zero,
    // "x".
    const auto erwartet = [&](int i) -> std::vector<Wert> {
        return {Wert(i), i % 7 == 0 ? Wert() : Wert(i * 0.25),
            i % 5 == 0 ? Wert(QStringLiteral("")) : Wert(QStringLiteral("Mitglied ö %1").arg(i)),
            i == 1500 ? Wert(lang) : Wert(), Wert(QDate(2026, 1, 1).addDays(i)),
            Wert(QDateTime(QDate(2025, 1, 1).addDays(i % 400), QTime(13, 45, i % 60))),
            Wert(QByteArray::number(i) + QByteArray(1, '\0') + "x")};
    };
    constexpr int Zeilen = 3000;
    {
        Transaktion tx(v, true);
        Recordset rs = Recordset::Tabelle(v, QStringLiteral("TestWerte"));
        for (int i = 1; i <= Zeilen; ++i) {
            rs.AddNew();
            const std::vector<Wert> w = erwartet(i);
            // Null values are never set, so those fields depend on an untouched field being stored
            // as null.
            for (size_t k = 0; k < w.size(); ++k)
                if (!w[k].istNull()) // a changing set of fields from row to row
                    rs.SetzeFeld(namen[static_cast<qsizetype>(k)], w[k]);
            rs.Update();
        }
        // Committed before the checks, so the rows are kept when the scope ends.
        tx.Commit();
        QCOMPARE(rs.RecordCount(), Zeilen);
        // Positions count from 0, so 1499 is row 1500, the one holding the long Notiz.
        rs.SetzePosition(1499);
        QCOMPARE(rs.Feld(QStringLiteral("Notiz")).alsText(), lang);
        QCOMPARE(rs.Feld(QStringLiteral("Name")), erwartet(1500)[2]);
    }

    Recordset rs
        = Recordset::Tabelle(v, QStringLiteral("TestWerte"), Recordset::Modus::Aenderbar, {}, {}, QStringLiteral("ID"));
    QCOMPARE(rs.RecordCount(), Zeilen);
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const std::vector<Wert> w = erwartet(++i);
        for (size_t k = 0; k < w.size(); ++k)
            if (rs.Feld(static_cast<int>(k)) != w[k])
                QFAIL(qPrintable(QStringLiteral("Zeile %1, Feld %2: %3 statt %4")
                                     .arg(i)
                                     .arg(namen[static_cast<qsizetype>(k)],
                                         rs.Feld(static_cast<int>(k)).alsText().left(40), w[k].alsText().left(40))));
    }
    QCOMPARE(i, Zeilen);
    // Position 4 is row 5. Since 5 % 5 == 0, its Name was set to empty text.
    rs.SetzePosition(4);
    QCOMPARE(rs.Feld(QStringLiteral("Name")).typ(), Wert::Typ::Text); // empty, not missing

    rs.SetzePosition(1499);
    // Deleting row 1500 and moving on lands on ID 1501, and the count drops to 2999.
    rs.Delete();
    rs.MoveNext();
    QCOMPARE(rs.Feld(QStringLiteral("ID")).alsGanzzahl(), 1501);
    QCOMPARE(rs.RecordCount(), Zeilen - 1);

    // A failed Requery keeps the rows the set had.
    v.Ausfuehren(QStringLiteral("DROP TABLE TestWerte"));
    // Only a nonzero error is required, since the exact number for a missing table is not checked.
    QVERIFY(fehlerNummer([&] { rs.Requery(); }) != 0);
    QCOMPARE(rs.RecordCount(), Zeilen - 1);
    QCOMPARE(rs.Feld(QStringLiteral("ID")).alsGanzzahl(), 1501);
}

QTEST_GUILESS_MAIN(TestAdapter)
#include "tst_adapter.moc"
