// The database window's services: tables and their rows, stored queries kept by name, the
// read-only syntax check that changes nothing even for a DELETE, and SQL run in one transaction
// that leaves nothing behind when it fails.

#include "support/TestDatenbank.h"

#include "admin/Datenbankpflege.h"
#include "data/DbFehler.h"

#include <QTest>

using namespace korvella;

namespace {

// Builds an "ID=Text" list in AnredeID order joined by commas, for example
// "1=Herr,2=Frau,3=Firma". Tests use it as a fingerprint to show a statement changed nothing.
QString anreden(const test::TestDatenbank& db)
{
    QStringList r;
    for (const auto& z :
        db.verbindung().Abfragen(QStringLiteral("SELECT AnredeID, Anrede FROM Anreden ORDER BY AnredeID")).zeilen)
        r << z[0].alsText() + u'=' + z[1].alsText();
    return r.join(u',');
}

// The seed contents of Anreden in the test database, in the form anreden() produces.
const QString Anreden = QStringLiteral("1=Herr,2=Frau,3=Firma");

// Exact, case-sensitive lookup in the stored-query list.
bool abfrageVorhanden(const test::TestDatenbank& db, const QString& name)
{
    return admin::AbfragenListe(db.quelle()).contains(name);
}

} // namespace

class TestDatenbankpflege : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabellen();
    void syntaxPruefenZeigtErgebnis();
    void syntaxPruefenAendertNichts_data();
    void syntaxPruefenAendertNichts();
    void sqlAusfuehren();
    void sqlAusfuehrenAbgelehnt_data();
    void sqlAusfuehrenAbgelehnt();
    void abfragenPflegen();
    void sqlZerlegen_data();
    void sqlZerlegen();
};

void TestDatenbankpflege::tabellen()
{
    test::TestDatenbank db;
    // Engine tables are "MSys" written exactly so; another spelling is a table like any other.
    admin::SqlAusfuehren(db.quelle(), QStringLiteral("CREATE TABLE \"MSysVerwaltung\" (Nr INTEGER)"));
    // Same name with different letter case; it must stay visible.
    admin::SqlAusfuehren(db.quelle(), QStringLiteral("CREATE TABLE \"msysEigene\" (Nr INTEGER)"));
    const QStringList tabellen = admin::TabellenListe(db.quelle());
    QVERIFY(tabellen.contains(QStringLiteral("Anreden")));
    QVERIFY(tabellen.contains(QStringLiteral("BLZ")));
    QVERIFY(tabellen.contains(QStringLiteral("msysEigene")));
    // Only the exact spelling is hidden from the list.
    QVERIFY(!tabellen.contains(QStringLiteral("MSysVerwaltung")));

    // Any letter case of a listed name reads the table; a name that is none is refused.
    const data::Ergebnis e = admin::TabellenInhalt(db.quelle(), QStringLiteral("anreden"));
    QVERIFY(e.spalten.contains(QStringLiteral("Anrede")));
    // All three seed rows come back for the lower-case name.
    QCOMPARE(e.zeilen.size(), size_t(3));
    try {
        // The name with an appended statement matches no listed table, so it is refused with
        // UnbekannterName. The check after the catch shows the DELETE never ran.
        admin::TabellenInhalt(db.quelle(), QStringLiteral("Anreden; DELETE FROM Anreden"));
        QFAIL("Unbekannte Tabelle gelesen");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::UnbekannterName);
    }
    QCOMPARE(anreden(db), Anreden);
}

void TestDatenbankpflege::syntaxPruefenZeigtErgebnis()
{
    test::TestDatenbank db;
    // A valid SELECT returns its result; a trailing semicolon is accepted.
    const data::Ergebnis e = admin::SyntaxPruefen(
        db.quelle(), QStringLiteral("SELECT AnredeID, Anrede, Anwender FROM Anreden ORDER BY AnredeID;"));
    QCOMPARE(e.spalten, (QStringList{"AnredeID", "Anrede", "Anwender"}));
    QCOMPARE(e.zeilen.size(), size_t(3));
    QCOMPARE(admin::Anzeigetext(e.zeilen[1][1]), QStringLiteral("Frau"));
    // A null value shows as an empty string, and a date shows as two-digit day, two-digit month
    // and four-digit year separated by dots.
    QCOMPARE(admin::Anzeigetext(data::Wert()), QString());
    QCOMPARE(admin::Anzeigetext(data::Wert(QDate(2024, 3, 5))), QStringLiteral("05.03.2024"));
    // The connection goes back to the pool writable.
    admin::SqlAusfuehren(db.quelle(), QStringLiteral("UPDATE Anreden SET Anrede = 'Damen' WHERE AnredeID = 2"));
    // The update took effect, so the check left no read-only state on the pooled connection.
    QCOMPARE(anreden(db), QStringLiteral("1=Herr,2=Damen,3=Firma"));
}

void TestDatenbankpflege::syntaxPruefenAendertNichts_data()
{
    QTest::addColumn<QString>("sql");
    // Each row must throw: writes, a second statement, a parameter, a syntax error, and text that
    // is only a comment and a semicolon.
    QTest::newRow("DELETE") << "DELETE FROM Anreden";
    QTest::newRow("UPDATE") << "UPDATE Anreden SET Anrede = 'x'";
    QTest::newRow("INSERT") << "INSERT INTO Anreden (AnredeID, Anrede) VALUES (9, 'Divers')";
    QTest::newRow("DROP") << "DROP TABLE Anreden";
    QTest::newRow("zweite Anweisung") << "SELECT 1; DELETE FROM Anreden";
    QTest::newRow("Parameter") << "SELECT Anrede FROM Anreden WHERE AnredeID = :prmID";
    QTest::newRow("Syntaxfehler") << "SELEC Anrede FROM Anreden";
    QTest::newRow("leer") << " -- nichts\n ; ";
}

void TestDatenbankpflege::syntaxPruefenAendertNichts()
{
    QFETCH(QString, sql);
    test::TestDatenbank db;
    QVERIFY_THROWS_EXCEPTION(data::DbFehler, admin::SyntaxPruefen(db.quelle(), sql));
    // Even the DELETE and DROP rows changed nothing before the exception.
    QCOMPARE(anreden(db), Anreden);
    // Nothing stays read-only behind the check.
    admin::SqlAusfuehren(db.quelle(), QStringLiteral("UPDATE Anreden SET Anrede = 'Damen' WHERE AnredeID = 2"));
    QCOMPARE(anreden(db), QStringLiteral("1=Herr,2=Damen,3=Firma"));
}

void TestDatenbankpflege::sqlAusfuehren()
{
    test::TestDatenbank db;
    // The semicolon inside the string literal and the line comment do not split the statement, and
    // the trailing semicolon is allowed.
    admin::SqlAusfuehren(
        db.quelle(), QStringLiteral("UPDATE Anreden SET Anrede = 'Frau;Herr' -- beide\nWHERE AnredeID = 2;\n"));
    // The stored text keeps its semicolon.
    QCOMPARE(anreden(db), QStringLiteral("1=Herr,2=Frau;Herr,3=Firma"));
    // The temporary query used to run the text is removed after success; the rejected cases check
    // the same after failure.
    QVERIFY(!abfrageVorhanden(db, admin::TemporaereAbfrage));
}

void TestDatenbankpflege::sqlAusfuehrenAbgelehnt_data()
{
    QTest::addColumn<QString>("sql");
    // Refused: a statement returning rows, two statements, an unknown column, and a parameter that
    // has no value.
    QTest::newRow("liefert Datensätze") << "SELECT * FROM Anreden";
    QTest::newRow("zwei Anweisungen") << "UPDATE Anreden SET Anrede = 'x' WHERE AnredeID = 1; DELETE FROM Anreden";
    QTest::newRow("unbekannte Spalte") << "UPDATE Anreden SET Keine = 'x'";
    QTest::newRow("Parameter") << "DELETE FROM Anreden WHERE AnredeID = :prmID";
}

void TestDatenbankpflege::sqlAusfuehrenAbgelehnt()
{
    QFETCH(QString, sql);
    test::TestDatenbank db;
    QVERIFY_THROWS_EXCEPTION(data::DbFehler, admin::SqlAusfuehren(db.quelle(), sql));
    QCOMPARE(anreden(db), Anreden);
    QVERIFY(!abfrageVorhanden(db, admin::TemporaereAbfrage));
}

void TestDatenbankpflege::abfragenPflegen()
{
    test::TestDatenbank db;
    const auto q = db.quelle();
    using admin::AbfrageAenderung;
    const QString name = QStringLiteral("qryTestAnreden");
    // A new name is stored and its text can be read back unchanged.
    QCOMPARE(admin::AbfrageAnlegen(q, name, QStringLiteral("SELECT Anrede FROM Anreden")), AbfrageAenderung::Erledigt);
    QVERIFY(abfrageVorhanden(db, name));
    QCOMPARE(admin::AbfrageSql(q, name), QStringLiteral("SELECT Anrede FROM Anreden"));
    // Names are compared without regard to letter case, so the upper-case spelling counts as
    // taken.
    QCOMPARE(admin::AbfrageAnlegen(q, QStringLiteral("QRYTESTANREDEN"), QStringLiteral("SELECT 1")),
        AbfrageAenderung::NameVorhanden);
    // A 101-character name is refused as invalid.
    QCOMPARE(admin::AbfrageAnlegen(q, QString(101, u'x'), QStringLiteral("SELECT 1")), AbfrageAenderung::NameUngueltig);

    // A text the engine refuses is not stored; an action query with parameters is, without running.
    QString fehler;
    // The engine's complaint is written to the optional out-parameter.
    QCOMPARE(admin::AbfrageAnlegen(q, QStringLiteral("qryFalsch"), QStringLiteral("SELEC 1"), &fehler),
        AbfrageAenderung::SqlUngueltig);
    QVERIFY(!fehler.isEmpty());
    QVERIFY(!abfrageVorhanden(db, QStringLiteral("qryFalsch")));
    // A parameterised DELETE is stored without being run; the unchanged Anreden rows show that.
    QCOMPARE(admin::AbfrageAnlegen(
                 q, QStringLiteral("qryAnredeLoeschen"), QStringLiteral("DELETE FROM Anreden WHERE AnredeID = :prmID")),
        AbfrageAenderung::Erledigt);
    QCOMPARE(anreden(db), Anreden);

    QCOMPARE(admin::AbfrageUeberschreiben(q, name, QStringLiteral("SELECT AnredeID FROM Anreden")),
        AbfrageAenderung::Erledigt);
    QCOMPARE(admin::AbfrageSql(q, name), QStringLiteral("SELECT AnredeID FROM Anreden"));
    // A refused new text leaves the old stored text in place.
    QCOMPARE(admin::AbfrageUeberschreiben(q, name, QStringLiteral("SELECT Keine FROM Anreden")),
        AbfrageAenderung::SqlUngueltig);
    QCOMPARE(admin::AbfrageSql(q, name), QStringLiteral("SELECT AnredeID FROM Anreden"));
    QCOMPARE(admin::AbfrageUeberschreiben(q, QStringLiteral("qryGibtEsNicht"), QStringLiteral("SELECT 1")),
        AbfrageAenderung::NichtVorhanden);

    // A query overwritten here runs its new text on either engine.
    QCOMPARE(admin::AbfrageUeberschreiben(
                 q, QStringLiteral("qryBLZDeleteForUpdate"), QStringLiteral("DELETE FROM BLZ WHERE BLZ = '0'")),
        AbfrageAenderung::Erledigt);
    // The connection reads back the newly stored text for a query that already existed in the test
    // database.
    QCOMPARE(db.verbindung().AbfrageText(QStringLiteral("qryBLZDeleteForUpdate")),
        QStringLiteral("DELETE FROM BLZ WHERE BLZ = '0'"));

    QCOMPARE(admin::AbfrageLoeschen(q, name), AbfrageAenderung::Erledigt);
    QVERIFY(!abfrageVorhanden(db, name));
    // Deleting twice reports NichtVorhanden the second time instead of throwing.
    QCOMPARE(admin::AbfrageLoeschen(q, name), AbfrageAenderung::NichtVorhanden);
}

void TestDatenbankpflege::sqlZerlegen_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("leer");
    QTest::addColumn<bool>("mehrere");
    QTest::addColumn<QStringList>("parameter");

    // Parameters are matched without regard to case and listed once, in first-seen order and
    // spelling. So :prmA and :PRMA give one "prmA", followed by "prmB".
    QTest::newRow("eine") << "SELECT * FROM A WHERE x = :prmA AND y = :PRMA OR z = :prmB" << false << false
                          << QStringList{"prmA", "prmB"};
    // Trailing semicolons and a comment after the only statement do not make it two.
    QTest::newRow("Schlusszeichen und Kommentar") << "DELETE FROM A; -- fertig\n;" << false << false << QStringList{};
    QTest::newRow("zwei") << "DELETE FROM A; DELETE FROM B" << false << true << QStringList{};
    // A doubled quote stays inside the literal, so neither the semicolon nor :prmX in it counts.
    QTest::newRow("Semikolon im Text") << "UPDATE A SET t = 'a;b'';:prmX'" << false << false << QStringList{};
    // Double quotes and square brackets enclose names, so semicolons inside them do not split.
    QTest::newRow("Semikolon im Namen") << "SELECT \"a;b\" FROM [c;d]" << false << false << QStringList{};
    QTest::newRow("Semikolon im Kommentar") << "SELECT 1 /* ; */ -- ;\n" << false << false << QStringList{};
    // A double colon is a type cast, not a parameter; ":prmDatum::date" yields just prmDatum.
    QTest::newRow("Typumwandlung") << "SELECT x::date FROM A WHERE d = :prmDatum::date" << false << false
                                   << QStringList{"prmDatum"};
    // Text with only comments and a semicolon counts as empty.
    QTest::newRow("leer") << "  /* nur */ -- Kommentar\n ;" << true << false << QStringList{};
}

void TestDatenbankpflege::sqlZerlegen()
{
    QFETCH(QString, sql);
    QFETCH(bool, leer);
    QFETCH(bool, mehrere);
    QFETCH(QStringList, parameter);
    const admin::SqlAufbau a = admin::SqlZerlegen(sql);
    QCOMPARE(a.leer, leer);
    QCOMPARE(a.mehrereAnweisungen, mehrere);
    QCOMPARE(a.parameter, parameter);
}

QTEST_GUILESS_MAIN(TestDatenbankpflege)
#include "tst_Datenbankpflege.moc"
