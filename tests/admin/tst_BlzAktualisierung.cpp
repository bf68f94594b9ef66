// The bank-code update without its window: the list fetched from a web server into BLZ.csv, a
// failed transfer told in German with no file left behind, and the import that deletes the
// downloaded file afterwards.

#include "support/BlzTestServer.h"
#include "support/TestDatenbank.h"

#include "admin/BlzAktualisierung.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// User name handed to the import; the test later reads it back from the Anwender column of an
// imported row.
const QString Anwender = QStringLiteral("Testerin");
// Semicolon-separated list with CRLF line endings: a header line and two bank rows, the first with
// an empty last field. The test compares the downloaded file with it byte for byte and expects
// exactly two rows in BLZ after the import.
const QByteArray Liste("BLZ;Name;PLZ;Ort;BIC;PAN\r\n10000000;Bundesbank Filiale Berlin;10591;Berlin;MARKDEF1100;\r\n"
                       "76350000;Sparkasse Erlangen;91013;Erlangen;BYLADEM1ERH;12345\r\n");

// Counts the rows of BLZ and reads the single result cell as an integer. Used to show that a
// failed import leaves the table as it was.
qint64 blzZeilen(const test::TestDatenbank& db)
{
    return db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM BLZ")).zeilen[0][0].alsGanzzahl();
}

// What the fertig signal carried: success flag, the German message, the technical detail, and how
// often the signal came. Every test expects that count to be 1.
struct Ausgang {
    bool erfolg = false;
    QString meldung;
    QString technisch;
    int anzahl = 0;
};

// Runs one download to the end.
Ausgang laden(const QString& adresse, const QString& datei, int zeitlimit = 10000)
{
    admin::BlzDownload download;
    download.setzeZeitlimit(zeitlimit);
    // The spy is connected before starten. A fertig emitted inside starten is still counted, which
    // matters because wait runs only when starten returns true. The invalid-address row depends on
    // this, since it still expects one emission.
    QSignalSpy fertig(&download, &admin::BlzDownload::fertig);
    if (download.starten(adresse, datei))
        fertig.wait(20000);
    Ausgang a;
    // Counts every emission, but only the first one's arguments are read: flag, message, technical
    // text in that order.
    a.anzahl = static_cast<int>(fertig.size());
    if (!fertig.isEmpty()) {
        a.erfolg = fertig.first().at(0).toBool();
        a.meldung = fertig.first().at(1).toString();
        a.technisch = fertig.first().at(2).toString();
    }
    return a;
}

} // namespace

class TestBlzAktualisierung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void adresseAusEinstellungen();
    void herunterladenUndEinspielen();
    void fehlgeschlagenerDownload_data();
    void fehlgeschlagenerDownload();
    void fehlgeschlagenerImport_data();
    void fehlgeschlagenerImport();
};

void TestBlzAktualisierung::adresseAusEinstellungen()
{
    QTemporaryDir dir;
    const core::Programmordner ordner(dir.path());
    QCOMPARE(admin::BlzAdresse(ordner), admin::BlzStandardAdresse);
    QVERIFY(admin::BlzStandardAdresse.startsWith(QLatin1String("https://www.bundesbank.de/")));
    // The stored value has spaces around it, and BlzAdresse must hand it back trimmed.
    core::Installationseinstellungen(ordner).setzeWert(
        QStringLiteral("BLZ/Url"), QStringLiteral(" https://example.org/blz.txt "));
    QCOMPARE(admin::BlzAdresse(ordner), QStringLiteral("https://example.org/blz.txt"));
    // The download target is BLZ.csv directly in the program folder, not in a subfolder.
    QCOMPARE(admin::BlzDownloadDatei(ordner), dir.filePath(QStringLiteral("BLZ.csv")));
}

void TestBlzAktualisierung::herunterladenUndEinspielen()
{
    test::TestDatenbank db;
    test::BlzTestServer server(200, Liste);
    QVERIFY(server.laeuft());
    const QString datei = admin::BlzDownloadDatei(db.ordner());

    const Ausgang a = laden(server.adresse(), datei);
    QVERIFY2(a.erfolg, qPrintable(a.meldung + a.technisch));
    QCOMPARE(a.anzahl, 1);
    // The server records request lines, so this proves a single plain GET for the fixed path and
    // no retry.
    QCOMPARE(server.anfragen(), QList<QByteArray>{"GET /blz-aktuell.txt HTTP/1.1"});
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), Liste);
    f.close();

    QList<int> staende;
    // The callback gets the progress value; its second argument is ignored here. The final true
    // marks the file as downloaded, so a successful import deletes it (checked below).
    QVERIFY(admin::BlzDateiEinspielen(
        db.quelle(), datei, Anwender, [&staende](int stand, int) { staende << stand; }, true));
    // For this two-row list the import reports exactly the values 2 and 3, in that order.
    QCOMPARE(staende, (QList<int>{2, 3}));
    QCOMPARE(blzZeilen(db), qint64(2));
    QVERIFY(!QFile::exists(datei));
    const data::Ergebnis e
        = db.verbindung().Abfragen(QStringLiteral("SELECT Name, Anwender FROM BLZ WHERE BLZ = '76350000'"));
    QCOMPARE(e.zeilen.at(0).at(0).alsText(), QStringLiteral("Sparkasse Erlangen"));
    QCOMPARE(e.zeilen.at(0).at(1).alsText(), Anwender);
}

void TestBlzAktualisierung::fehlgeschlagenerDownload_data()
{
    QTest::addColumn<int>("status"); // 0: the server never answers; -1: nothing listens; -2: no web address
    QTest::addColumn<QString>("grund");

    QTest::newRow("404") << 404 << "Die Datei wurde auf dem Server nicht gefunden (HTTP 404).";
    QTest::newRow("500") << 500 << "Der Server hat die Anfrage abgelehnt (HTTP 500).";
    QTest::newRow("nicht erreichbar")
        << -1 << "Der Server 127.0.0.1 ist nicht erreichbar. Bitte prüfen Sie die Internetverbindung.";
    QTest::newRow("keine Antwort") << 0 << "Der Server 127.0.0.1 antwortet nicht.";
    QTest::newRow("keine Webadresse")
        << -2 << "Die Adresse „file:///etc/passwd“ ist keine gültige Internetadresse (korvella.ini, [BLZ] Url).";
}

void TestBlzAktualisierung::fehlgeschlagenerDownload()
{
    QFETCH(int, status);
    QFETCH(QString, grund);
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("BLZ.csv"));
    // Negative status codes still start a server, with status 0, which never answers. The -1 and
    // -2 rows then swap in a closed address or a file address instead.
    test::BlzTestServer server(std::max(status, 0), "<html>nicht gefunden</html>");
    QString adresse = server.adresse();
    if (status == -1)
        adresse = test::BlzTestServer::geschlosseneAdresse();
    else if (status == -2)
        adresse = QStringLiteral("file:///etc/passwd");

    // The short limit makes the non-answering server fail quickly instead of taking the default
    // 10000.
    const Ausgang a = laden(adresse, datei, 500);
    QCOMPARE(a.anzahl, 1);
    QVERIFY(!a.erfolg);
    // The message is two lines joined by CRLF: the fixed headline, then the row's specific reason.
    const QStringList zeilen = a.meldung.split(QStringLiteral("\r\n"));
    QCOMPARE(zeilen.value(0), admin::BlzDownloadFehlgeschlagen);
    QCOMPARE(zeilen.value(1), grund);
    QVERIFY(!a.technisch.isEmpty());
    // Neither the error page nor a part of the body is left as the list.
    QVERIFY(!QFile::exists(datei));
    // Hidden files are listed too, so no hidden partial download may remain in the folder either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestBlzAktualisierung::fehlgeschlagenerImport_data()
{
    QTest::addColumn<bool>("heruntergeladen");
    QTest::newRow("heruntergeladene Liste wird gelöscht") << true;
    QTest::newRow("gewählte Datei bleibt") << false;
}

void TestBlzAktualisierung::fehlgeschlagenerImport()
{
    QFETCH(bool, heruntergeladen);
    test::TestDatenbank db;
    const qint64 vorher = blzZeilen(db);
    const QString datei = admin::BlzDownloadDatei(db.ordner());
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A data row with far more fields than the header and the table allow, so the import must
    // refuse it.
    f.write("BLZ;Name\r\n1234;zu kurz;und;zu;viele;Felder;fuer;die;Tabelle;BLZ;mit;ihren;Spalten;a;b;c;d\r\n");
    f.close();
    QVERIFY(!admin::BlzDateiEinspielen(db.quelle(), datei, Anwender, {}, heruntergeladen));
    // The failed import adds no rows at all, not even the ones before the bad line.
    QCOMPARE(blzZeilen(db), vorher);
    // A downloaded list is deleted even after a failed import; a file the user chose is kept.
    QCOMPARE(QFile::exists(datei), !heruntergeladen);
}

QTEST_GUILESS_MAIN(TestBlzAktualisierung)
#include "tst_BlzAktualisierung.moc"
