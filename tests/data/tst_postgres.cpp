// The shared server engine: what differs from a file (refused connections, concurrent workstations,
// clients that die mid-transaction) and what must behave the same on both engines (column names
// as defined, value types, letter case, a failed statement inside a transaction).

#include "TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace korvella;
using namespace korvella::data;

namespace {

const char* const KindUrl = "KORVELLA_TST_KIND_URL";
const char* const KindKennwort = "KORVELLA_TST_KIND_KENNWORT";

DbFehler fehlerVon(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const DbFehler& f) {
        return f;
    }
    return DbFehler(0, QStringLiteral("kein Fehler"));
}

qint64 zahl(Verbindung& v, const QString& sql, const Parameter& werte = {})
{
    return v.Abfragen(sql, werte).zeilen.at(0).at(0).alsGanzzahl();
}

qint64 nummerZiehen(Verbindung& v)
{
    Transaktion t(v, true);
    const qint64 neu = zahl(v, QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = :k FOR UPDATE"),
                           {{QStringLiteral("k"), QStringLiteral("DTA")}})
        + 1;
    v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = :w WHERE Schluessel = :k"),
        {{QStringLiteral("w"), neu}, {QStringLiteral("k"), QStringLiteral("DTA")}});
    t.Commit();
    return neu;
}

// Run as a child process: holds a transaction with a written row and a locked number range open
// until it is killed.
int kindMitOffenerTransaktion()
{
    try {
        Verbindung v(Datenquelle::server(qEnvironmentVariable(KindUrl), qEnvironmentVariable(KindKennwort)));
        v.Begin(true);
        v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (77, 'Halbfertig')"));
        v.Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'DTA' FOR UPDATE"));
        fputs("bereit\n", stdout);
        fflush(stdout);
        std::this_thread::sleep_for(std::chrono::minutes(2));
    } catch (const DbFehler& f) {
        fprintf(stderr, "%s\n", qPrintable(f.text()));
    }
    return 1;
}

} // namespace

class TestPostgres : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void abgewieseneVerbindungNenntKeinKennwort();
    void spaltennamenWieDefiniert_data();
    void spaltennamenWieDefiniert();
    void neueTabelleBehaeltIhreSchreibweise();
    void werteBehaltenTypUndInhalt();
    void parameterNurAusserhalbVonText();
    void grossUndKleinschreibungWieEingebettet();
    void fehlerInDerTransaktionBeendetSieNicht();
    void zweiArbeitsplaetzeZiehenVerschiedeneNummern();
    void abgebrochenerClientHinterlaesstNichts();
    void abgerisseneVerbindungVerliertDieTransaktion();
};

void TestPostgres::abgewieseneVerbindungNenntKeinKennwort()
{
    // A port nobody listens on: taken, then released again.
    QTcpServer frei;
    QVERIFY(frei.listen(QHostAddress::LocalHost));
    const quint16 port = frei.serverPort();
    frei.close();
    for (const QString& url : {QStringLiteral("postgresql://korvella@127.0.0.1:%1/korvella").arg(port),
             QStringLiteral("postgresql://korvella:imUrlGeheim@127.0.0.1:%1/korvella").arg(port)}) {
        const DbFehler f = fehlerVon([&] { Verbindung v(Datenquelle::server(url, QStringLiteral("sehrGeheim"))); });
        QCOMPARE(f.nummer(), fehlernr::VerbindungFehlgeschlagen);
        QVERIFY2(f.text().startsWith(QStringLiteral("Die Verbindung zum Datenbankserver")), qPrintable(f.text()));
        QVERIFY(!f.text().contains(QStringLiteral("Geheim")));
        QVERIFY(!QString::fromUtf8(f.what()).contains(QStringLiteral("Geheim")));
    }
    const DbFehler keineAdresse = fehlerVon([] { Verbindung v(Datenquelle::server(QStringLiteral("host=x"), {})); });
    QCOMPARE(keineAdresse.nummer(), fehlernr::VerbindungFehlgeschlagen);
}

void TestPostgres::spaltennamenWieDefiniert_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("spalten");
    QTest::newRow("alle Spalten") << "SELECT * FROM AnwenderLogin"
                                  << QStringList{"AnwenderLoginID", "Anwender", "Datum", "UhrzeitEingeloggt",
                                         "Uhrzeitausgeloggt"};
    QTest::newRow("Alias in anderer Schreibung") << "SELECT plz AS PLZ, Ort FROM PLZ" << QStringList{"PLZ", "Ort"};
    QTest::newRow("Alias und Spalte") << "SELECT n.Schluessel, n.Wert AS LetzteNummer FROM NummernKreise n"
                                      << QStringList{"Schluessel", "LetzteNummer"};
    QTest::newRow("Ausdruck") << "SELECT COUNT(*) AS AnzahlAnreden FROM Anreden" << QStringList{"AnzahlAnreden"};
    QTest::newRow("Tabelle in Kleinschreibung")
        << "" << QStringList{"Schluessel", "Bezeichnung", "Wert", "DatumAenderung", "AenderungsAnwender"};
}

void TestPostgres::spaltennamenWieDefiniert()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, spalten);
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    if (sql.isEmpty()) {
        // Names given in any case come back as the table definition spells them, for record sets,
        // the catalogue and the column lists of an export.
        QCOMPARE(Recordset::Tabelle(v, QStringLiteral("nummernkreise")).Spalten(), spalten);
        QCOMPARE(v.Spalten(QStringLiteral("NUMMERNKREISE")), spalten);
        QCOMPARE(v.TabellenName(QStringLiteral("nummernkreise")), QStringLiteral("NummernKreise"));
        QVERIFY(v.Tabellen().contains(QStringLiteral("AnwenderLogin")));
        return;
    }
    QCOMPARE(Recordset::Sql(v, sql).Spalten(), spalten);
}

void TestPostgres::neueTabelleBehaeltIhreSchreibweise()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestKopf (KopfID INTEGER PRIMARY KEY, KopfName VARCHAR(20))"));
    v.Ausfuehren(QStringLiteral("ALTER TABLE TestKopf ADD COLUMN ZusatzText VARCHAR(20)"));
    const QStringList spalten{"KopfID", "KopfName", "ZusatzText"};
    QCOMPARE(v.TabellenName(QStringLiteral("TESTKOPF")), QStringLiteral("TestKopf"));
    QCOMPARE(v.Spalten(QStringLiteral("testkopf")), spalten);
    Recordset rs = Recordset::Tabelle(v, QStringLiteral("testkopf"));
    QCOMPARE(rs.Spalten(), spalten);
    rs.AddNew();
    rs.SetzeFeld(QStringLiteral("kopfid"), 1);
    rs.SetzeFeld(QStringLiteral("ZUSATZTEXT"), QStringLiteral("da"));
    rs.Update();
    rs.MoveFirst();
    QCOMPARE(rs.Feld(QStringLiteral("ZusatzText")).alsText(), QStringLiteral("da"));
}

void TestPostgres::werteBehaltenTypUndInhalt()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestWerte (WertID INTEGER PRIMARY KEY, Ganz BIGINT, Betrag DOUBLE "
                                "PRECISION, Name VARCHAR(50), Tag DATE, Zeitpunkt TIMESTAMP, Inhalt %1, Leer TEXT)")
                     .arg(db.istServer() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    const QByteArray bytes("\x00\xff\x27\x5c"
                           "Ende",
        8);
    const std::vector<Wert> erwartet{Wert(1), Wert(qint64(1) << 40), Wert(1234.56),
        Wert(QStringLiteral("Größe 'x'; :kein \"Parameter\"")), Wert(QDate(2024, 2, 29)),
        Wert(QDateTime(QDate(2024, 10, 27), QTime(12, 34, 56))), Wert(bytes), Wert()};
    v.Ausfuehren(
        QStringLiteral("INSERT INTO TestWerte VALUES (:id, :ganz, :betrag, :name, :tag, :zeit, :inhalt, :leer)"),
        {{QStringLiteral("id"), erwartet[0]}, {QStringLiteral("ganz"), erwartet[1]},
            {QStringLiteral("betrag"), erwartet[2]}, {QStringLiteral("name"), erwartet[3]},
            {QStringLiteral("tag"), erwartet[4]}, {QStringLiteral("zeit"), erwartet[5]},
            {QStringLiteral("inhalt"), erwartet[6]}, {QStringLiteral("leer"), erwartet[7]}});
    Recordset rs = Recordset::Tabelle(v, QStringLiteral("TestWerte"));
    QCOMPARE(rs.RecordCount(), 1);
    for (int i = 0; i < static_cast<int>(erwartet.size()); ++i) {
        QCOMPARE(rs.Feld(i).typ(), erwartet[static_cast<size_t>(i)].typ());
        QVERIFY2(rs.Feld(i) == erwartet[static_cast<size_t>(i)], qPrintable(rs.Spalten().at(i)));
    }
    // Written back through the record set, the row keeps its content (and the set finds it again).
    rs.Edit();
    rs.SetzeFeld(QStringLiteral("name"), QStringLiteral("Neu"));
    rs.Update();
    QCOMPARE(rs.Feld(QStringLiteral("Tag")).alsDatum(), QDate(2024, 2, 29));
    QCOMPARE(rs.Feld(QStringLiteral("NAME")).alsText(), QStringLiteral("Neu"));
    // A date parameter finds the row by its date on both engines.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM TestWerte WHERE Tag = :tag"),
                 {{QStringLiteral("tag"), QDate(2024, 2, 29)}}),
        1);
}

void TestPostgres::parameterNurAusserhalbVonText()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    // Only :zahl is a parameter: the literal and the comment keep their colons.
    const Ergebnis e = v.Abfragen(QStringLiteral("SELECT ':nicht' AS Text, :zahl + :ZAHL AS Summe -- :kommentar\n"),
        {{QStringLiteral("zahl"), 21}});
    QCOMPARE(e.zeilen.at(0).at(0).alsText(), QStringLiteral(":nicht"));
    QCOMPARE(e.zeilen.at(0).at(1).alsGanzzahl(), 42);
    QCOMPARE(
        fehlerVon([&] { v.Abfragen(QStringLiteral("SELECT :fehlt AS x")); }).nummer(), fehlernr::ZuWenigeParameter);
    if (db.istServer()) {
        // The server's own cast syntax stays intact.
        const Ergebnis c = v.Abfragen(QStringLiteral("SELECT '7'::integer + :n AS x"), {{QStringLiteral("n"), 1}});
        QCOMPARE(c.zeilen.at(0).at(0).alsGanzzahl(), 8);
    }
}

void TestPostgres::grossUndKleinschreibungWieEingebettet()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    const Ergebnis e = v.Abfragen(QStringLiteral("SELECT lower('ÄÖÜ Straße') AS k, upper('äöü x') AS g"));
    QCOMPARE(e.zeilen.at(0).at(0).alsText(), QStringLiteral("äöü straße"));
    QCOMPARE(e.zeilen.at(0).at(1).alsText(), QStringLiteral("ÄÖÜ X"));
    // LIKE ignores letter case on the embedded engine; stored queries rely on it on both.
    QCOMPARE(
        zahl(v, QStringLiteral("SELECT COUNT(*) FROM Anreden WHERE Anrede LIKE :m"), {{QStringLiteral("m"), "HE%"}}),
        1);
}

void TestPostgres::fehlerInDerTransaktionBeendetSieNicht()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    const QString einfuegen = QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (:id, :name)");
    {
        Transaktion t(v);
        v.Ausfuehren(einfuegen, {{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("Maurer")}});
        QCOMPARE(fehlerVon([&] {
            v.Ausfuehren(einfuegen, {{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("Doppelt")}});
        }).nummer(),
            fehlernr::DoppelterSchluessel);
        auto anweisung = v.Vorbereiten(einfuegen);
        QCOMPARE(fehlerVon([&] {
            anweisung->ausfuehren({{QStringLiteral("id"), 1}, {QStringLiteral("name"), "X"}});
        }).nummer(),
            fehlernr::DoppelterSchluessel);
        anweisung->ausfuehren({{QStringLiteral("id"), 2}, {QStringLiteral("name"), QStringLiteral("Tischler")}});
        t.Commit();
    }
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe")), 2);
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Berufsbezeichnung FROM Berufe WHERE BerufID = 1"))
                 .zeilen.at(0)
                 .at(0)
                 .alsText(),
        QStringLiteral("Maurer"));
}

void TestPostgres::zweiArbeitsplaetzeZiehenVerschiedeneNummern()
{
    if (!test::TestDatenbank::serverTest())
        QSKIP("Braucht den Datenbankserver (KORVELLA_TEST_ENGINE=postgres).");
    test::TestDatenbank db;
    const Datenquelle quelle = db.quelle();
    constexpr int JeArbeitsplatz = 40;
    std::mutex sperre;
    std::vector<qint64> gezogen;
    QStringList fehler;
    const auto arbeitsplatz = [&] {
        try {
            Verbindung v(quelle);
            for (int i = 0; i < JeArbeitsplatz; ++i) {
                const qint64 n = nummerZiehen(v);
                std::lock_guard<std::mutex> l(sperre);
                gezogen.push_back(n);
            }
        } catch (const DbFehler& f) {
            std::lock_guard<std::mutex> l(sperre);
            fehler << f.text();
        }
    };
    std::thread a(arbeitsplatz);
    std::thread b(arbeitsplatz);
    a.join();
    b.join();
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'\n')));
    std::sort(gezogen.begin(), gezogen.end());
    QCOMPARE(gezogen.size(), size_t(2 * JeArbeitsplatz));
    for (size_t i = 0; i < gezogen.size(); ++i)
        QCOMPARE(gezogen[i], qint64(i + 1));
}

void TestPostgres::abgebrochenerClientHinterlaesstNichts()
{
    if (!test::TestDatenbank::serverTest())
        QSKIP("Braucht den Datenbankserver (KORVELLA_TEST_ENGINE=postgres).");
    test::TestDatenbank db;
    const Datenquelle quelle = db.quelle();
    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(KindUrl), quelle.serverUrl);
    env.insert(QString::fromLatin1(KindKennwort), quelle.kennwort);
    kind.setProcessEnvironment(env);
    kind.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(kind.waitForReadyRead(60000));
    QCOMPARE(kind.readLine().trimmed(), QByteArray("bereit"));
    kind.kill();
    QVERIFY(kind.waitForFinished(10000));

    // The server rolled the dead client's work back and gave its row lock free: the next number
    // comes without waiting for the lock timeout, and the half-written row is gone.
    Verbindung v(quelle);
    QElapsedTimer uhr;
    uhr.start();
    QCOMPARE(nummerZiehen(v), 1);
    QVERIFY2(uhr.elapsed() < 4000, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe WHERE BerufID = 77")), 0);
}

void TestPostgres::abgerisseneVerbindungVerliertDieTransaktion()
{
    if (!test::TestDatenbank::serverTest())
        QSKIP("Braucht den Datenbankserver (KORVELLA_TEST_ENGINE=postgres).");
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    Verbindung andere = db.verbindung();
    const qint64 pid = zahl(v, QStringLiteral("SELECT pg_backend_pid()"));
    const QString einfuegen = QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (:id, 'x')");
    v.Begin();
    v.Ausfuehren(einfuegen, {{QStringLiteral("id"), 1}});
    andere.Abfragen(QStringLiteral("SELECT pg_terminate_backend(:pid)"), {{QStringLiteral("pid"), pid}});
    // The rest of the transaction must fail, not run on a fresh connection outside it.
    QCOMPARE(fehlerVon([&] {
        v.Ausfuehren(einfuegen, {{QStringLiteral("id"), 2}});
    }).nummer(),
        fehlernr::VerbindungFehlgeschlagen);
    QCOMPARE(fehlerVon([&] { v.Commit(); }).nummer(), fehlernr::VerbindungFehlgeschlagen);
    v.Rollback();
    // Between transactions the connection is opened again.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe")), 0);
    QVERIFY(zahl(v, QStringLiteral("SELECT pg_backend_pid()")) != pid);
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(KindUrl))
        return kindMitOffenerTransaktion();
    QCoreApplication app(argc, argv);
    TestPostgres t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_postgres.moc"
