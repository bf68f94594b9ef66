// The bank-code update: the Bundesbank's fixed-width file, its CSV and the update's own list are
// recognised by layout; a file that fails anywhere keeps the old table complete.

#include "support/TestDatenbank.h"

#include "admin/Bankleitzahlen.h"
#include "output/CsvFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

const QString Anwender = QStringLiteral("Testerin");
// One-row fingerprint of the whole table: row count, lowest and highest code, number of non-null
// BICs, largest name and earliest creation date. Comparing it before and after a failed import
// detects rows that were added, deleted or changed in these columns.
const QString Zustand
    = QStringLiteral("SELECT COUNT(*), MIN(BLZ), MAX(BLZ), COUNT(BIC), MAX(Name), MIN(DatumAnlage) FROM BLZ");

// Flattens a result for QCOMPARE: fields joined with '|', rows joined with '\n', and SQL NULL
// written as "<null>" so it differs from an empty string.
QString text(data::Verbindung& v, const QString& sql)
{
    QStringList zeilen;
    for (const auto& z : v.Abfragen(sql).zeilen) {
        QStringList felder;
        for (const data::Wert& w : z)
            felder << (w.istNull() ? QStringLiteral("<null>") : w.alsText());
        zeilen << felder.join(u'|');
    }
    return zeilen.join(u'\n');
}

// The first lines of the installed Bundesbank file.
QByteArray bundesbankAnfang(int zeilen)
{
    // Returns an empty array when the installed file cannot be opened; layouts rejects that case
    // with QVERIFY(!inhalt.isEmpty()). readLine keeps each line ending, so the bytes match the
    // file exactly.
    QFile f(admin::BundesbankDateiFinden());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b;
    for (int i = 0; i < zeilen && !f.atEnd(); ++i)
        b += f.readLine();
    return b;
}

QByteArray bundesbankCsv()
{
    // Quoted, semicolon-separated fields with CRLF line endings and two data rows; the second row
    // has an empty PAN, which is expected to come out as NULL. The text goes through CsvKodieren
    // before it is imported.
    return output::CsvKodieren(QStringLiteral(
        "\"Bankleitzahl\";\"Merkmal\";\"Bezeichnung\";\"PLZ\";\"Ort\";\"Kurzbezeichnung\";\"PAN\";\"BIC\";"
        "\"Prüfzifferberechnungsmethode\";\"Datensatznummer\";\"Änderungskennzeichen\";\"Bankleitzahl löschen\";"
        "\"Nachfolge-Bankleitzahl\"\r\n"
        "\"10000000\";\"1\";\"Bundesbank\";\"10591\";\"Berlin\";\"BBk Berlin\";\"20100\";\"MARKDEF1100\";\"09\";"
        "\"000001\";\"U\";\"0\";\"00000000\"\r\n"
        "\"76350000\";\"1\";\"Sparkasse Erlangen Höchstadt Herzogenaurach\";\"91013\";\"Erlangen\";\"Spk "
        "Erlangen\";\"\";\"BYLADEM1ERH\";\"00\";\"000002\";\"U\";\"0\";\"00000000\"\r\n"));
}

} // namespace

class TestBlzImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layouts_data();
    void layouts();
    void fehlschlagBehaeltAlteZeilen_data();
    void fehlschlagBehaeltAlteZeilen();
    void fortschritt();

private:
    QString datei(const QByteArray& inhalt);

    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<QTemporaryDir> m_temp;
};

void TestBlzImport::init()
{
    // The skip in init applies to every test function, including fortschritt, which does not read
    // the installed file itself.
    if (admin::BundesbankDateiFinden().isEmpty())
        QSKIP("Keine Bankleitzahlendatei der Bundesbank installiert.");
    m_db = std::make_unique<test::TestDatenbank>();
    m_temp = std::make_unique<QTemporaryDir>();
}

void TestBlzImport::cleanup()
{
    // The database is released before the temporary directory it may live in.
    m_db.reset();
    m_temp.reset();
}

QString TestBlzImport::datei(const QByteArray& inhalt)
{
    // Always the same name, so each call overwrites the previous test file.
    const QString pfad = m_temp->filePath(QStringLiteral("BLZ.csv"));
    QFile f(pfad);
    // A short write aborts the whole run rather than letting the import see a partial file.
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("Testdatei nicht geschrieben");
    return pfad;
}

void TestBlzImport::layouts_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QString>("bank"); // BLZ|Name|plz|Ort|BIC|PAN|Anwender of the bank 76350000 or 10000000

    // The first 25 lines of the fixed-width file are expected to give 25 rows, and bank 10000000
    // is checked.
    QTest::newRow("Bundesbank, feste Breite")
        << bundesbankAnfang(25) << 25 << "10000000|Bundesbank|10591|Berlin|MARKDEF1100|20100|Testerin";
    QTest::newRow("Bundesbank, CSV")
        << bundesbankCsv() << 2
        << "76350000|Sparkasse Erlangen Höchstadt Herzogenaurach|91013|Erlangen|BYLADEM1ERH|<null>|Testerin";
    // The blank line between the two records is skipped, so 2 rows result; the second row's PAN
    // 12345 is kept as text.
    QTest::newRow("Liste nach Spaltenfolge")
        << output::CsvKodieren(QStringLiteral("BLZ;Name;PLZ;Ort;BIC;PAN\r\n10000000;Bundesbank Filiale Berlin;"
                                              "10591;Berlin;MARKDEF1100;\r\n\r\n76350000;Sparkasse Erlangen;91013;"
                                              "Erlangen;BYLADEM1ERH;12345\r\n"))
        << 2 << "76350000|Sparkasse Erlangen|91013|Erlangen|BYLADEM1ERH|12345|Testerin";
    // With DatumAnlage and Anwender columns, both come from the file, so the expected user is
    // "Import" rather than the Anwender argument; the empty BIC and PAN become NULL.
    QTest::newRow("Liste mit Anlage und Anwender") << QByteArray(
        "BLZ;Name;PLZ;Ort;BIC;PAN;DatumAnlage;Anwender\r\n10000000;Bundesbank;10591;Berlin;;;"
        "01.01.2020 10:00:00;Import\r\n") << 1 << "10000000|Bundesbank|10591|Berlin|<null>|<null>|Import";
}

void TestBlzImport::layouts()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, zeilen);
    QFETCH(QString, bank);
    QVERIFY(!inhalt.isEmpty());
    QVERIFY(admin::BLZImportieren(m_db->quelle(), datei(inhalt), Anwender));
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(text(v, QStringLiteral("SELECT COUNT(*) FROM BLZ")), QString::number(zeilen));
    // bank.left(8) is the code. Only the first row ordered by Name is compared, in case the code
    // occurs more than once.
    QCOMPARE(text(v,
                 QStringLiteral("SELECT BLZ, Name, plz, Ort, BIC, PAN, Anwender FROM BLZ WHERE BLZ = '%1' ORDER BY "
                                "Name")
                     .arg(bank.left(8)))
                 .section(u'\n', 0, 0),
        bank);
    // Every imported row must get a creation date, including rows from files that have no date
    // column.
    QCOMPARE(text(v, QStringLiteral("SELECT COUNT(*) FROM BLZ WHERE DatumAnlage IS NULL")), QStringLiteral("0"));
}

void TestBlzImport::fehlschlagBehaeltAlteZeilen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<bool>("protokolliert");

    const QByteArray kopf = "BLZ;Name;PLZ;Ort;BIC;PAN\r\n";
    // A file with no data rows gives false without a log entry, as the expected counts show.
    QTest::newRow("leere Datei") << QByteArray() << false;
    QTest::newRow("nur Kopfzeile") << kopf << false;
    QTest::newRow("Bankleitzahl fehlt mitten in der Datei")
        << kopf + "10000000;Bundesbank;10591;Berlin;MARKDEF1100;\r\n;Ohne Nummer;;;;\r\n20000000;Bank;;;;\r\n"
        << true;
    // Twelve fields under a six-column header.
    QTest::newRow("zu viele Felder") << kopf + "10000000;Bundesbank;10591;Berlin;MARKDEF1100;;;;;;;;\r\n" << true;
    QTest::newRow("kein Datum") << QByteArray("BLZ;Name;PLZ;Ort;BIC;PAN;DatumAnlage\r\n10000000;B;;;;;morgen\r\n")
                                << true;
    // Cutting 100 bytes off ten fixed-width lines leaves the last record incomplete.
    QByteArray abgeschnitten = bundesbankAnfang(10);
    abgeschnitten.chop(100);
    QTest::newRow("feste Breite abgeschnitten") << abgeschnitten << true;
    QByteArray csv = bundesbankCsv();
    // A 4-digit code in place of the 8-digit one.
    csv.replace("\"76350000\"", "\"7635\"");
    QTest::newRow("Bundesbank-CSV mit falscher Bankleitzahl") << csv << true;
    // The explicit length of 13 keeps the embedded NUL bytes that a C string would cut off.
    QTest::newRow("Binärdaten") << QByteArray("BLZ;Name\r\n\x00\x01\x02", 13) << true;
}

// Whatever fails, the table keeps its rows; the failure is logged (a file without rows is no
// failure of the program and only gives false).
void TestBlzImport::fehlschlagBehaeltAlteZeilen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, protokolliert);
    data::Verbindung v = m_db->verbindung();
    const QString vorher = text(v, Zustand);
    // The test database must already hold a full table; otherwise "keeps the old rows" would prove
    // nothing.
    QVERIFY(text(v, QStringLiteral("SELECT COUNT(*) FROM BLZ")).toInt() > 15000);
    const QString logVorher = text(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch"));
    QVERIFY(!admin::BLZImportieren(m_db->quelle(), datei(inhalt), Anwender));
    QCOMPARE(text(v, Zustand), vorher);
    const QString logNachher = text(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch"));
    // Exactly one new log row when protokolliert is true, none otherwise.
    QCOMPARE(logNachher.toInt(), logVorher.toInt() + (protokolliert ? 1 : 0));
    if (protokolliert)
        QCOMPARE(
            text(v, QStringLiteral("SELECT Funktionsname FROM Logbuch ORDER BY LogbuchID DESC")).section(u'\n', 0, 0),
            QStringLiteral("BLZImportieren"));

    // A file that is not there fails the same way.
    QVERIFY(!admin::BLZImportieren(m_db->quelle(), m_temp->filePath(QStringLiteral("fehlt.csv")), Anwender));
    QCOMPARE(text(v, Zustand), vorher);
}

void TestBlzImport::fortschritt()
{
    QList<QPair<int, int>> stand;
    QVERIFY(admin::BLZImportieren(m_db->quelle(), datei("BLZ;Name\r\n10000000;A\r\n20000000;B\r\n30000000;C\r\n"),
        Anwender, [&stand](int wert, int hoechstens) { stand << qMakePair(wert, hoechstens); }));
    QCOMPARE(stand, (QList<QPair<int, int>>{{2, 20000}, {3, 20000}, {4, 20000}}));
}

QTEST_GUILESS_MAIN(TestBlzImport)
#include "tst_blzimport.moc"
