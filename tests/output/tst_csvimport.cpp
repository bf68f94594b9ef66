// Export and import of exchange files on the engine under test: the file written, rows read
// back with their types, keys already present counted, malformed files refused as a whole, the
// filter as a bound comparison, random files without a crash, and the same through korvella-admin.

#include "support/TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"
#include "output/CsvFormat.h"
#include "output/Schnittstelle.h"
#include "output/SchnittstelleImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;
using output::Importergebnis;

namespace {

// Every import and export here runs as this user; fehlerhafteDatei checks that the same name lands
// in the Anwender column of the error log.
const QString Anwender = QStringLiteral("Testerin");

// Renders a query result as one line per row, with fields joined by '|' and rows by '\n'. A null
// is written as "<null>" so it stays distinct from empty text; the tests compare these strings
// before and after an import.
QString inhalt(data::Verbindung& v, const QString& sql)
{
    const data::Ergebnis e = v.Abfragen(sql);
    QStringList zeilen;
    for (const auto& z : e.zeilen) {
        QStringList felder;
        for (const data::Wert& w : z)
            felder << (w.istNull() ? QStringLiteral("<null>") : w.alsText());
        zeilen << felder.join(u'|');
    }
    return zeilen.join(u'\n');
}

// Reads the first field of the first row as an integer, so it is only used with COUNT(*) or keyed
// queries that are sure to return a row.
qint64 zahl(data::Verbindung& v, const QString& sql)
{
    return v.Abfragen(sql).zeilen.at(0).at(0).alsGanzzahl();
}

} // namespace

// Each slot gets a fresh test database and temporary folder from init, and cleanup drops both, so
// rows inserted by one test never reach the next.
class TestCsvImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void exportDatei();
    void exportOhneZeilenNurKopf();
    void exportKeinZugriff();
    void rundreise();
    void zweiNamenImKopf();
    void leereZeileUebersprungen();
    void wahrUndFalsch_data();
    void wahrUndFalsch();
    void vorhandeneSchluessel();
    void fehlerhafteDatei_data();
    void fehlerhafteDatei();
    void filter_data();
    void filter();
    void unbekannteNamen();
    void zufallsdateien();
    void kommandozeile();

private:
    QString datei(const QByteArray& inhalt);
    Importergebnis importieren(const QString& tabelle, const QByteArray& inhalt);

    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<QTemporaryDir> m_temp;
    // Numbers the files written by datei so that two calls in one test never overwrite each other.
    // It is not reset in init, so numbers keep rising across tests, which does no harm because
    // each test has its own folder.
    int m_dateien = 0;
};

void TestCsvImport::init()
{
    // Berufe is emptied and refilled with three known rows: one with a creation date and user, one
    // whose name holds a semicolon, and one with CR LF and double quotes. The export, round-trip
    // and filter tests rely on exactly these rows.
    m_db = std::make_unique<test::TestDatenbank>();
    m_temp = std::make_unique<QTemporaryDir>();
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("DELETE FROM Berufe"));
    // The date is bound as a parameter, so it is stored as a date-time value rather than as text
    // in some format.
    v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung, DatumAnlage, Anwender) VALUES "
                                "(1, 'Imker', :d, 'Anna')"),
        {{QStringLiteral("d"), QDateTime(QDate(2013, 5, 1), QTime(8, 30))}});
    v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (2, 'Bäcker; Konditor')"));
    // Bound as a parameter so the CR LF and the double quotes reach the column unchanged, with no
    // SQL quoting in the way.
    v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (3, :t)"),
        {{QStringLiteral("t"), QStringLiteral("Meister\r\n\"Zur Linde\" 2013")}});
}

void TestCsvImport::cleanup()
{
    m_db.reset();
    m_temp.reset();
}

QString TestCsvImport::datei(const QByteArray& inhalt)
{
    // Bytes are written exactly as given, with no text encoding applied, so each test controls the
    // file's encoding and line ends itself.
    const QString pfad = m_temp->filePath(QStringLiteral("datei%1.csv").arg(++m_dateien));
    QFile f(pfad);
    // A short or failed write aborts the whole run, since no import result could be trusted after
    // it.
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("Testdatei nicht geschrieben");
    return pfad;
}

Importergebnis TestCsvImport::importieren(const QString& tabelle, const QByteArray& inhalt)
{
    // Writes the bytes to a fresh file, then imports it into the named table as Anwender through
    // the database's source.
    return output::TabelleImportieren(m_db->quelle(), Anwender, tabelle, datei(inhalt));
}

// The list's texts as they stand: CR LF line ends, Windows-1252, quotes only where needed, a
// carriage return as a blank, a year unchanged.
void TestCsvImport::exportDatei()
{
    data::Verbindung v = m_db->verbindung();
    const output::Tabelleninhalt t = output::DatenLesen(v, QStringLiteral("Berufe"));
    // Six columns: the key, the name and the four creation and change columns.
    QCOMPARE(t.spalten.size(), 6);
    QCOMPARE(t.zeilen.size(), size_t(3));
    const QString pfad = m_temp->filePath(QStringLiteral("berufe.csv"));
    QCOMPARE(output::ListeExportieren(t.spalten, t.zeilen, pfad), output::Exportergebnis::Erfolg);
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Besides the quoting rules above, nulls become empty fields and inner quotes are doubled. The
    // literal is split after \xe4 because a hex escape is greedy and would otherwise swallow the
    // following 'c'.
    QCOMPARE(f.readAll(),
        QByteArray("BerufID;Berufsbezeichnung;DatumAnlage;Anwender;DatumAenderung;AenderungsAnwender\r\n"
                   "1;Imker;01.05.2013 08:30:00;Anna;;\r\n"
                   "2;\"B\xe4"
                   "cker; Konditor\";;;;\r\n"
                   "3;\"Meister \n\"\"Zur Linde\"\" 2013\";;;;\r\n"));
}

void TestCsvImport::exportOhneZeilenNurKopf()
{
    const QString pfad = m_temp->filePath(QStringLiteral("leer.csv"));
    // A file with other content exists first; the check below expects only the header, so the
    // export replaces the file rather than appending to it.
    QFile alt(pfad);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    alt.write("vorher\r\n");
    alt.close();
    // An empty row list still writes the header line with its CR LF.
    QCOMPARE(output::ListeExportieren({QStringLiteral("AnredeID"), QStringLiteral("Anrede")}, {}, pfad),
        output::Exportergebnis::Erfolg);
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("AnredeID;Anrede\r\n"));
}

void TestCsvImport::exportKeinZugriff()
{
    const QString ordner = m_temp->filePath(QStringLiteral("gesperrt"));
    QVERIFY(QDir().mkpath(ordner));
    // Owner may read and enter but not write; when the process has rights that ignore this,
    // isWritable stays true and the test is skipped.
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(ordner).isWritable())
        QSKIP("Der Ordner bleibt beschreibbar (Verwalterrechte).");
    // Writing into the locked folder must be reported as KeinZugriff, not as some other result.
    QCOMPARE(
        output::ListeExportieren({QStringLiteral("a")}, {{QStringLiteral("1")}}, ordner + QStringLiteral("/x.csv")),
        output::Exportergebnis::KeinZugriff);
    // Write permission is restored so the temporary folder can be deleted in cleanup.
    QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Exported rows come back as they were: text with ";", quotes and a line break, a date with
// time, empty values as no value, numbers in an integer column.
void TestCsvImport::rundreise()
{
    data::Verbindung v = m_db->verbindung();
    const QString vorher = inhalt(v, QStringLiteral("SELECT * FROM Berufe ORDER BY BerufID"));
    const output::Tabelleninhalt t = output::DatenLesen(v, QStringLiteral("Berufe"));
    const QString pfad = m_temp->filePath(QStringLiteral("berufe.csv"));
    QCOMPARE(output::ListeExportieren(t.spalten, t.zeilen, pfad), output::Exportergebnis::Erfolg);
    // The table is emptied first so that all three rows are inserted instead of being counted as
    // present, as in vorhandeneSchluessel.
    v.Ausfuehren(QStringLiteral("DELETE FROM Berufe"));
    // The table is named in lower case here and the import still succeeds.
    const Importergebnis e = output::TabelleImportieren(m_db->quelle(), Anwender, QStringLiteral("berufe"), pfad);
    QVERIFY2(e.ok(), qPrintable(e.meldung));
    QCOMPARE(e.importiert, 3);
    // The carriage return of the line break was written as a blank.
    QCOMPARE(inhalt(v, QStringLiteral("SELECT * FROM Berufe ORDER BY BerufID")),
        QString(vorher).replace(QStringLiteral("Meister\r\n"), QStringLiteral("Meister \n")));
    // The text view alone would not show that the date came back as a date-time, so the value is
    // also compared as a QDateTime.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT DatumAnlage FROM Berufe WHERE BerufID = 1")).zeilen[0][0].alsDatumZeit(),
        QDateTime(QDate(2013, 5, 1), QTime(8, 30)));

    // Postcodes keep their leading zero, plain numbers go into text columns as written.
    const Importergebnis plz = importieren(
        QStringLiteral("PLZ"), "plz;Ort;vorwahl;landerid\r\n01067;Dresden;0351;3\r\n12345;Musterstadt;;3\r\n");
    QVERIFY2(plz.ok(), qPrintable(plz.meldung));
    // The empty vorwahl field comes back as null ("<null>"), not as empty text.
    QCOMPARE(inhalt(v,
                 QStringLiteral("SELECT plz, Ort, vorwahl, landerid FROM PLZ WHERE Ort IN ('Dresden', "
                                "'Musterstadt') ORDER BY plz")),
        QStringLiteral("01067|Dresden|0351|3\n12345|Musterstadt|<null>|3"));
}

void TestCsvImport::zweiNamenImKopf()
{
    // The header names only two of the table's columns, and the import fills just those.
    const Importergebnis e = importieren(QStringLiteral("Anreden"), "AnredeID;Anrede\r\n50;Frau Dr.\r\n");
    QVERIFY2(e.ok(), qPrintable(e.meldung));
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(inhalt(v, QStringLiteral("SELECT AnredeID, Anrede FROM Anreden WHERE AnredeID = 50")),
        QStringLiteral("50|Frau Dr."));
}

void TestCsvImport::leereZeileUebersprungen()
{
    // One fully empty line and one holding only blanks sit between the rows. Both are skipped and
    // not counted, so importiert is 2 and neither line is refused for having too few fields.
    const Importergebnis e
        = importieren(QStringLiteral("Anreden"), "AnredeID;Anrede\r\n50;Frau Dr.\r\n\r\n  \r\n51;Herr Dr.\r\n");
    QVERIFY2(e.ok(), qPrintable(e.meldung));
    QCOMPARE(e.importiert, 2);
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Anreden WHERE AnredeID IN (50, 51)")), 2);
}

void TestCsvImport::wahrUndFalsch_data()
{
    QTest::addColumn<QByteArray>("feld");
    QTest::addColumn<int>("erwartet");
    // Both capitalised and all-caps spellings are tried, and each maps to 1 or 0 in the yes/no
    // column.
    QTest::newRow("Wahr") << QByteArray("Wahr") << 1;
    QTest::newRow("WAHR") << QByteArray("WAHR") << 1;
    QTest::newRow("Falsch") << QByteArray("Falsch") << 0;
    QTest::newRow("FALSCH") << QByteArray("FALSCH") << 0;
}

void TestCsvImport::wahrUndFalsch()
{
    QFETCH(QByteArray, feld);
    QFETCH(int, erwartet);
    const Importergebnis e
        = importieren(QStringLiteral("Schnittstelle"), "ID;Tabelle;Bezeichnung;AnzeigenJN\r\n77;Berufe;Test;" + feld);
    QVERIFY2(e.ok(), qPrintable(e.meldung));
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(zahl(v, QStringLiteral("SELECT AnzeigenJN FROM Schnittstelle WHERE ID = 77")), erwartet);
}

// Re-importing an exported keyed table: every row is counted as present, nothing changes.
void TestCsvImport::vorhandeneSchluessel()
{
    data::Verbindung v = m_db->verbindung();
    const QString vorher = inhalt(v, QStringLiteral("SELECT * FROM Berufe ORDER BY BerufID"));
    const output::Tabelleninhalt t = output::DatenLesen(v, QStringLiteral("Berufe"));
    const QString pfad = m_temp->filePath(QStringLiteral("berufe.csv"));
    QCOMPARE(output::ListeExportieren(t.spalten, t.zeilen, pfad), output::Exportergebnis::Erfolg);
    Importergebnis e = output::TabelleImportieren(m_db->quelle(), Anwender, QStringLiteral("Berufe"), pfad);
    // Vorhanden is a status of its own; ok() is false for it even though nothing failed.
    QCOMPARE(e.status, Importergebnis::Status::Vorhanden);
    QVERIFY(!e.ok());
    QCOMPARE(e.verworfen, 3);
    // The message separates its lines with CR LF; the admin tool prints the same text with plain
    // '\n', as kommandozeile shows.
    QCOMPARE(e.meldung,
        QStringLiteral("Einige Daten waren bereits im System vorhanden\r\nund konnten daher nicht importiert "
                       "werden!\r\nAnzahl der nicht importieren Daten: 3"));
    QCOMPARE(inhalt(v, QStringLiteral("SELECT * FROM Berufe ORDER BY BerufID")), vorher);

    // New rows among present ones are kept.
    e = importieren(QStringLiteral("Berufe"), "BerufID;Berufsbezeichnung\r\n1;Imker\r\n9;G\xe4rtner\r\n");
    QCOMPARE(e.status, Importergebnis::Status::Vorhanden);
    QCOMPARE(e.importiert, 1);
    QCOMPARE(e.verworfen, 1);
    QCOMPARE(
        inhalt(v, QStringLiteral("SELECT Berufsbezeichnung FROM Berufe WHERE BerufID = 9")), QStringLiteral("Gärtner"));
}

void TestCsvImport::fehlerhafteDatei_data()
{
    QTest::addColumn<QByteArray>("datei");
    // Errors in the file's structure log "TabelleImportieren"; errors in a field log "Import-Feld
    // <name>: <value>", where the value is empty for a bad column name.
    QTest::addColumn<QString>("funktion"); // the error log's function name

    QTest::newRow("zu wenige Felder") << QByteArray("BerufID;Berufsbezeichnung\r\n7;Gärtner\r\n8\r\n")
                                      << "TabelleImportieren";
    QTest::newRow("zu viele Felder (Semikolon ohne Anführung)")
        << QByteArray("BerufID;Berufsbezeichnung\r\n7;Gärtner\r\n8;Maler; Lackierer\r\n") << "TabelleImportieren";
    // The first data row is valid; the invalid date in the second row still refuses the whole
    // file.
    QTest::newRow("falsches Datum") << QByteArray("BerufID;Berufsbezeichnung;DatumAnlage\r\n7;Gärtner;01.05.2013\r\n"
                                                  "8;Maler;31.02.2013\r\n")
                                    << "Import-Feld DatumAnlage: 31.02.2013";
    // The length is given because the literal holds a NUL byte that would otherwise end the array.
    // The 34 bytes stop just before the final CR LF: 27 for the header line, 3 for "7;G" and 4 for
    // the binary bytes.
    QTest::newRow("Binärdaten") << QByteArray("BerufID;Berufsbezeichnung\r\n7;G\x00\x01\xff\xfe\r\n", 34)
                                << "TabelleImportieren";
    QTest::newRow("unbekannte Spalte") << QByteArray("BerufID;Beruf\r\n7;Gärtner\r\n") << "Import-Feld Beruf: ";
    // The same name in a different case counts as a duplicate column.
    QTest::newRow("Spalte doppelt") << QByteArray("BerufID;berufid\r\n7;7\r\n") << "Import-Feld berufid: ";
    // The first row is valid; the second leaves plz, a required field, empty.
    QTest::newRow("Pflichtfeld leer") << QByteArray("plz;Ort\r\n99999;Irgendwo\r\n;Nirgendwo\r\n")
                                      << "Import-Feld plz: ";
}

// A malformed file: the defined message, one error-log row, and the table as it was, also the
// rows before the bad line.
void TestCsvImport::fehlerhafteDatei()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, funktion);
    // Only the required-field case starts with "plz", so only it goes to PLZ.
    const QString tabelle = datei.startsWith("plz") ? QStringLiteral("PLZ") : QStringLiteral("Berufe");
    data::Verbindung v = m_db->verbindung();
    // ORDER BY 1, 2 sorts by column position, which works for both tables without naming their
    // columns.
    const QString abfrage = QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(tabelle);
    const QString vorher = inhalt(v, abfrage);
    const qint64 logVorher = zahl(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch"));
    const Importergebnis e = importieren(tabelle, datei);
    QCOMPARE(e.status, Importergebnis::Status::Fehler);
    QCOMPARE(e.meldung, QStringLiteral("Ein Fehler beim Import ist aufgetreten!"));
    QCOMPARE(inhalt(v, abfrage), vorher);
    // Exactly one log row per refused file, however many lines are bad.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch")), logVorher + 1);
    // The newest row by LogbuchID is the one this import wrote.
    const data::Ergebnis log = v.Abfragen(
        QStringLiteral("SELECT Funktionsname, Anwender, Description FROM Logbuch ORDER BY LogbuchID DESC"));
    QCOMPARE(log.zeilen[0][0].alsText(), funktion);
    QCOMPARE(log.zeilen[0][1].alsText(), Anwender);
    QVERIFY(!log.zeilen[0][2].alsText().isEmpty());
}

void TestCsvImport::filter_data()
{
    QTest::addColumn<QString>("spalte");
    // Operator spelled as the filter takes it: comparison signs or "like".
    QTest::addColumn<QString>("operant");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("größer als Zahl") << "BerufID"
                                     << ">"
                                     << "1" << QStringList{"2", "3"};
    QTest::newRow("kleiner gleich") << "BerufID"
                                    << "<="
                                    << "2" << QStringList{"1", "2"};
    QTest::newRow("ungleich") << "BerufID"
                              << "<>"
                              << "2" << QStringList{"1", "3"};
    // As text, "10" sorts before "2" and "3", so a text comparison would find only 1; the numeric
    // comparison finds all three.
    QTest::newRow("Zahl nicht als Text verglichen") << "BerufID"
                                                    << "<"
                                                    << "10" << QStringList{"1", "2", "3"};
    QTest::newRow("Text gleich, ohne Groß/klein") << "Berufsbezeichnung"
                                                  << "="
                                                  << "imker" << QStringList{"1"};
    // "*" is the wildcard, and "kon" matches "Konditor" despite the case.
    QTest::newRow("like mit Stern") << "Berufsbezeichnung"
                                    << "like"
                                    << "*kon*" << QStringList{"2"};
    // Without a wildcard, like must match the whole value, and "Imk" is not "Imker".
    QTest::newRow("like ohne Stern") << "Berufsbezeichnung"
                                     << "like"
                                     << "Imk" << QStringList{};
    // Compared as a date; rows 2 and 3 have no date and never match.
    QTest::newRow("Datum") << "DatumAnlage"
                           << ">="
                           << "01.05.2013" << QStringList{"1"};
    // like on a date matches the text as exported, "01.05.2013 08:30:00".
    QTest::newRow("Datum like wie angezeigt") << "DatumAnlage"
                                              << "like"
                                              << "01.05.*" << QStringList{"1"};
    QTest::newRow("Apostroph ist nur ein Zeichen") << "Berufsbezeichnung"
                                                   << "="
                                                   << "x' OR '1'='1" << QStringList{};
    QTest::newRow("SQL im Wert bleibt Wert") << "BerufID"
                                             << "="
                                             << "1 OR 1=1" << QStringList{};
    // An empty value leaves the filter out, so all rows are read.
    QTest::newRow("unvollständig: alles") << "BerufID"
                                          << ">"
                                          << "" << QStringList{"1", "2", "3"};
}

// The condition narrows the rows read; the value is compared, never part of SQL text.
void TestCsvImport::filter()
{
    QFETCH(QString, spalte);
    QFETCH(QString, operant);
    QFETCH(QString, wert);
    QFETCH(QStringList, ids);
    data::Verbindung v = m_db->verbindung();
    // The filter is built from column, operator and value in that order.
    const output::Tabelleninhalt t = output::DatenLesen(v, QStringLiteral("Berufe"), {spalte, operant, wert});
    QStringList gefunden;
    for (const QStringList& z : t.zeilen)
        gefunden << z.first();
    // Sorted because the order of the rows read is not part of what is checked.
    gefunden.sort();
    QCOMPARE(gefunden, ids);
    // The row count stays at three, so none of the injected values ran as SQL.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe")), 3);
}

void TestCsvImport::unbekannteNamen()
{
    data::Verbindung v = m_db->verbindung();
    // Returns the number of the DbFehler thrown by DatenLesen, or 0 if nothing is thrown.
    const auto fehlernummer = [&v](const QString& tabelle, const output::Filter& f) {
        try {
            output::DatenLesen(v, tabelle, f);
        } catch (const data::DbFehler& e) {
            return e.nummer();
        }
        return 0;
    };
    // A table name carrying a second statement is refused as an unknown name.
    QCOMPARE(fehlernummer(QStringLiteral("Berufe; DROP TABLE Berufe"), {}), data::fehlernr::UnbekannterName);
    // A column name carrying SQL is refused the same way.
    QCOMPARE(fehlernummer(QStringLiteral("Berufe"),
                 {QStringLiteral("1=1 OR BerufID"), QStringLiteral("="), QStringLiteral("1")}),
        data::fehlernr::UnbekannterName);
    // A stored query without parameters is offered like a table.
    QCOMPARE(output::DatenLesen(v, QStringLiteral("qryPLZOrt")).spalten, (QStringList{"PLZ", "Ort"}));

    // The window's reading logs instead of throwing.
    const qint64 logVorher = zahl(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch"));
    const output::Tabelleninhalt leer
        = output::DatenAnzeigen(m_db->quelle(), Anwender, QStringLiteral("GibtEsNicht"), {});
    QVERIFY(leer.spalten.isEmpty() && leer.zeilen.empty());
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch")), logVorher + 1);
    // section keeps only the first line, which is the newest log row.
    QCOMPARE(inhalt(v, QStringLiteral("SELECT Beschreibung, Funktionsname FROM Logbuch ORDER BY LogbuchID DESC"))
                 .section(u'\n', 0, 0),
        QStringLiteral("Fehler beim Anzeigen der Statistik-Daten|DatenAnzeigen"));
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe")), 3);
}

// Random files, some from plausible lines, some from noise: never a crash, and the table either
// gains exactly the rows reported or stays as it was.
void TestCsvImport::zufallsdateien()
{
    // The fixed seed makes every run produce the same 40 files, so a failure repeats.
    QRandomGenerator zufall(20131);
    // The pieces mix numbers, valid and invalid dates, a truth word, quoted and unbalanced quotes,
    // separators, embedded line ends and non-text bytes.
    const QList<QByteArray> teile{"1", "42", "-7", "Gärtner", "01.05.2013", "31.02.2013", "Wahr", "\"a;b\"", "\"", "",
        " ", ";", "12,5", "x\ny", "\r\n", "\xff\xfe", "\x01"};
    data::Verbindung v = m_db->verbindung();
    for (int runde = 0; runde < 40; ++runde) {
        QByteArray text
            = zufall.bounded(4) == 0 ? "BerufID;Berufsbezeichnung;Beruf\r\n" : "BerufID;Berufsbezeichnung\r\n";
        const int zeilen = zufall.bounded(6);
        for (int z = 0; z < zeilen; ++z) {
            const int stuecke = zufall.bounded(5);
            for (int s = 0; s < stuecke; ++s)
                text += teile[zufall.bounded(static_cast<int>(teile.size()))];
            if (zufall.bounded(2))
                text += QByteArray::number(100 + runde * 10 + z) + ";Beruf " + QByteArray::number(z);
            text += "\r\n";
        }
        const qint64 vorher = zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe"));
        const Importergebnis e = importieren(QStringLiteral("Berufe"), text);
        const qint64 nachher = zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe"));
        // On Fehler the count must not change; otherwise, Vorhanden included, it must rise by
        // exactly importiert.
        if (e.status == Importergebnis::Status::Fehler)
            QCOMPARE(nachher, vorher);
        else
            QCOMPARE(nachher, vorher + e.importiert);
    }
}

// korvella-admin runs the same export (with a filter) and import.
void TestCsvImport::kommandozeile()
{
    // The path to the admin program comes from the environment; without it the test is skipped.
    const QString programm = qEnvironmentVariable("KORVELLA_ADMIN");
    if (programm.isEmpty())
        QSKIP("KORVELLA_ADMIN ist nicht gesetzt.");
    const auto aufrufen = [&](const QStringList& argumente, QString* fehler = nullptr) {
        QProcess p;
        // --datadir points the program at this test's database folder. The process waits up to 60
        // s, stderr is captured on request, and the exit code is returned.
        p.start(programm, argumente + QStringList{QStringLiteral("--datadir"), m_db->ordner().wurzel()});
        p.waitForFinished(60000);
        if (fehler)
            *fehler = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    const QString pfad = m_temp->filePath(QStringLiteral("cli.csv"));
    QString fehler;
    // "*e*" matches all three names, so the file equals the unfiltered export.
    QCOMPARE(aufrufen({QStringLiteral("csv-export"), QStringLiteral("Berufe"), pfad, QStringLiteral("--filter"),
                          QStringLiteral("Berufsbezeichnung"), QStringLiteral("like"), QStringLiteral("*e*")},
                 &fehler),
        0);
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(),
        QByteArray("BerufID;Berufsbezeichnung;DatumAnlage;Anwender;DatumAenderung;AenderungsAnwender\r\n"
                   "1;Imker;01.05.2013 08:30:00;Anna;;\r\n"
                   "2;\"B\xe4"
                   "cker; Konditor\";;;;\r\n"
                   "3;\"Meister \n\"\"Zur Linde\"\" 2013\";;;;\r\n"));
    // An unknown operator gives exit code 1 and a message on stderr.
    QCOMPARE(aufrufen({QStringLiteral("csv-export"), QStringLiteral("Berufe"), pfad, QStringLiteral("--filter"),
                          QStringLiteral("BerufID"), QStringLiteral("~"), QStringLiteral("1")},
                 &fehler),
        1);
    QVERIFY(fehler.startsWith(QStringLiteral("Der Operand ~ ist unbekannt")));

    // Importing the exported rows again finds every key present, which gives exit code 1.
    QCOMPARE(aufrufen({QStringLiteral("csv-import"), QStringLiteral("Berufe"), pfad}, &fehler), 1);
    QVERIFY2(fehler.startsWith(QStringLiteral("Einige Daten waren bereits im System vorhanden\n")), qPrintable(fehler));
    // A new key, 20, imports with exit code 0.
    const QString neu = datei("BerufID;Berufsbezeichnung\r\n20;Schreiner\r\n");
    QCOMPARE(aufrufen({QStringLiteral("csv-import"), QStringLiteral("Berufe"), neu}, &fehler), 0);
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe WHERE Berufsbezeichnung = 'Schreiner'")), 1);
}

// Supplies a main without a GUI application that runs every private slot.
QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
