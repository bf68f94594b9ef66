// The shared server from the administrator's side: creating a server data set, linking an
// installation to another database, moving the local data to the server, and the tool's commands.

#include "TestDatenbank.h"

#include "admin/Datenverknuepfung.h"
#include "admin/ServerAdresse.h"
#include "admin/ServerDatenbank.h"
#include "admin/ServerUmzug.h"
#include "admin/ServerWartung.h"
#include "data/DbFehler.h"
#include "data/Schema.h"
#include "demo/DemoDaten.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>

using namespace korvella;

namespace {

// Builds a fresh database address from KORVELLA_TEST_PG_URL. Everything up to and including the
// last slash is kept, and the database name is replaced by "korvella_test_" plus the first 16
// characters of a new UUID in Id128 form. Id128 form is lowercase hex with no braces or dashes, so
// the name passes the rules tested below: no capitals and no hyphen. If the variable is unset,
// lastIndexOf gives -1 and left(0) is empty, so only the name remains.
QString neueServerUrl()
{
    const QString basis = qEnvironmentVariable("KORVELLA_TEST_PG_URL");
    return basis.left(basis.lastIndexOf(u'/') + 1) + QStringLiteral("korvella_test_")
        + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// The server password comes from the environment. It is empty when the variable is unset.
QString serverKennwort()
{
    return qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT");
}

// Runs the action and returns the number of the DbFehler it throws, or 0 if it finishes. Other
// exception types pass through to the caller.
int fehlerNummer(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const data::DbFehler& f) {
        return f.nummer();
    }
    return 0;
}

// Reads the first column of the first row as an integer, so the query must return at least one
// row.
qint64 zahl(data::Verbindung& v, const QString& sql)
{
    return v.Abfragen(sql).zeilen.at(0).at(0).alsGanzzahl();
}

// Every row of a table as text, in a fixed order, to compare two databases' content.
QStringList inhalt(data::Verbindung& v, const QString& tabelle)
{
    QStringList zeilen;
    // The table name is lowercased inside double quotes, and quoting keeps its case. The same
    // lowercase name is then looked up on the local connection and on the server connection in
    // umzugKopiertAllesUndZaehltNach.
    for (const auto& z : v.Abfragen(QStringLiteral("SELECT * FROM \"%1\"").arg(tabelle.toLower())).zeilen) {
        QStringList felder;
        for (const data::Wert& w : z)
            felder << (w.istNull() ? QStringLiteral("<null>") : w.alsText());
        zeilen << felder.join(u'|');
    }
    // Sorting removes any dependence on the order rows come back in, which a SELECT without ORDER
    // BY does not fix.
    zeilen.sort();
    return zeilen;
}

// A server database this test made, dropped again at the end.
struct ServerDatenbank {
    // Each instance gets its own new address when it is built. The database itself is not created
    // here; the tests create it or let the code under test do so.
    QString url = neueServerUrl();
    // Drops the database at scope end. Failures are only logged, because an exception leaving a
    // destructor during stack unwinding would end the program.
    ~ServerDatenbank()
    {
        try {
            admin::ServerDatenbankEntfernen(url, serverKennwort());
        } catch (const std::exception& e) {
            qWarning("%s", e.what());
        }
    }
};

// Outcome of one run of the admin tool. code stays -1 unless the process exited normally; ausgabe
// and fehler hold stdout and stderr as UTF-8.
struct Lauf {
    int code = -1;
    QString ausgabe;
    QString fehler;
};

// Runs the program named by KORVELLA_ADMIN with the given arguments and waits up to 300000 ms
// (five minutes) for it.
Lauf adminAufruf(const QStringList& argumente, const QString& kennwortUmgebung = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited KORVELLA_PG_KENNWORT is removed first, so a value from the test's own
    // environment cannot reach runs that must go without one. It is only set when kennwortUmgebung
    // is non-empty.
    env.remove(QStringLiteral("KORVELLA_PG_KENNWORT"));
    if (!kennwortUmgebung.isEmpty())
        env.insert(QStringLiteral("KORVELLA_PG_KENNWORT"), kennwortUmgebung);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("KORVELLA_ADMIN"), argumente);
    p.waitForFinished(300000);
    // A crashed process reports -1 instead of its exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

// Skips the current test unless the test database runs on the server engine. The macro expands to
// a brace-less if, so it must stand alone as the first statement of a test.
#define NUR_MIT_SERVER()                                                                                               \
    if (!test::TestDatenbank::serverTest())                                                                            \
    QSKIP("Braucht den Datenbankserver (KORVELLA_TEST_ENGINE=postgres).")

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the test of the same
// name.
class TestServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ungueltigeAdressenWerdenAbgewiesen_data();
    void ungueltigeAdressenWerdenAbgewiesen();
    void verknuepfenMitDatei();
    void serverDatenbankMitGrunddaten();
    void fehlgeschlagenesAnlegenHinterlaesstNichts();
    void verknuepfenMitServer_data();
    void verknuepfenMitServer();
    void umzugKopiertAllesUndZaehltNach();
    void umzugNachAbgebrochenemUmzug_data();
    void umzugNachAbgebrochenemUmzug();
    void kommandozeile();
};

// Rows of addresses that must be refused: no scheme, another scheme, a capital or a hyphen in the
// name, percent-encoded characters in the name, and no name at all.
void TestServer::ungueltigeAdressenWerdenAbgewiesen_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("keine Adresse") << "Korvella";
    QTest::newRow("anderes Schema") << "mysql://korvella@127.0.0.1/korvella";
    QTest::newRow("Großbuchstaben") << "postgresql://korvella@127.0.0.1/Korvella";
    QTest::newRow("Bindestrich") << "postgresql://korvella@127.0.0.1/korvella-test";
    QTest::newRow("SQL im Namen") << "postgresql://korvella@127.0.0.1/x%22%3BDROP%20DATABASE%20postgres";
    QTest::newRow("ohne Namen") << "postgresql://korvella@127.0.0.1/";
}

void TestServer::ungueltigeAdressenWerdenAbgewiesen()
{
    QFETCH(QString, url);
    // Refused before any server is asked: this works without one.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::ServerDatenbankAnlegen(url, {}, {}));
    // Removal checks the address by the same rules as creation.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::ServerDatenbankEntfernen(url, {}));
}

// Runs without a server. A missing target file gives DateiNichtGefunden with the fixed message. A
// target whose users were deleted gives DateiBeschaedigt and leaves the client on its own file.
// Once haupt is created again, the link succeeds and the settings point at haupt's file.
void TestServer::verknuepfenMitDatei()
{
    QTemporaryDir temp;
    const core::Programmordner client(temp.filePath(QStringLiteral("client")));
    const core::Programmordner haupt(temp.filePath(QStringLiteral("haupt")));
    admin::DatenbestandAnlegen(client, {});
    admin::DatenbestandAnlegen(haupt, {});
    core::Installationseinstellungen einstellungen(client);
    // Every root has its own key: the shared file is opened with its own.
    const QString kennwort = core::Installationseinstellungen(haupt).datenbankKennwort();

    const auto ziel = [&](const QString& pfad) { return data::Datenquelle::eingebettet(pfad, kennwort); };
    try {
        admin::TabellenVerknuepfen(client, ziel(temp.filePath(QStringLiteral("fehlt/Daten.db"))));
        QFAIL("Verknüpfung mit fehlender Datei");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::DateiNichtGefunden);
        QCOMPARE(f.text(), admin::ServerdatenbankFehltMeldung);
    }
    {
        // Nobody could sign in to a database without users.
        data::Verbindung v(ziel(haupt.datenbankPfad()));
        v.Ausfuehren(QStringLiteral("DELETE FROM Anwender"));
    }
    // Emptying the pool makes the link open the changed file with a new connection instead of one
    // opened before the DELETE.
    data::Verbindung::PoolLeeren();
    QCOMPARE(fehlerNummer([&] { admin::TabellenVerknuepfen(client, ziel(haupt.datenbankPfad())); }),
        data::fehlernr::DateiBeschaedigt);
    // The failed link left the client's own data source as it was.
    QCOMPARE(einstellungen.datenquelle().pfad, client.datenbankPfad());

    // ueberschreiben lets DatenbestandAnlegen write over the existing root, which brings back its
    // users.
    admin::InitOptionen neu;
    neu.ueberschreiben = true;
    admin::DatenbestandAnlegen(haupt, neu);
    data::Verbindung::PoolLeeren();
    admin::TabellenVerknuepfen(client, ziel(haupt.datenbankPfad()));
    QCOMPARE(einstellungen.datenquelle().art, data::Datenquelle::Art::Eingebettet);
    QCOMPARE(einstellungen.datenquelle().pfad, haupt.datenbankPfad());
}

void TestServer::serverDatenbankMitGrunddaten()
{
    NUR_MIT_SERVER();
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    QVERIFY(v.backend().istServer());
    // The seed holds exactly one Administrator, more than 1000 BLZ rows and 3 Anreden.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Anwender WHERE Anwender = 'Administrator'")), 1);
    QVERIFY(zahl(v, QStringLiteral("SELECT COUNT(*) FROM BLZ")) > 1000);
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Anreden")), 3);
    // Generated keys continue after the rows the seed wrote with explicit keys.
    v.Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (BausteinID, Baustein) VALUES (5, 'vorhanden')"));
    // Moves the key sequence past the highest stored key. Here that is the explicit 5, so the next
    // generated key is 6. The expected 6 also shows that no seeded row had a key above 5.
    admin::SequenzenNachziehen(v);
    v.Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('neu')"));
    QCOMPARE(zahl(v, QStringLiteral("SELECT BausteinID FROM Textbausteine WHERE Baustein = 'neu'")), 6);
}

// Creation fails on a BLZ file that does not exist. Connecting afterwards gives
// DateiNichtGefunden, which shows that the half-made database was dropped again.
void TestServer::fehlgeschlagenesAnlegenHinterlaesstNichts()
{
    NUR_MIT_SERVER();
    ServerDatenbank neu;
    admin::InitOptionen o;
    o.blzDatei = QStringLiteral("/gibt/es/nicht/blz.txt");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::ServerDatenbankAnlegen(neu.url, serverKennwort(), o));
    data::Verbindung::PoolLeeren();
    QCOMPARE(fehlerNummer([&] { data::Verbindung v(data::Datenquelle::server(neu.url, serverKennwort())); }),
        data::fehlernr::DateiNichtGefunden);
}

// Each row names a case and the error number the link must give. 0 means the link succeeds.
void TestServer::verknuepfenMitServer_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("nummer");
    QTest::newRow("verknüpft") << "gut" << 0;
    QTest::newRow("Datenbank fehlt") << "fehlt" << data::fehlernr::DateiNichtGefunden;
    QTest::newRow("falsches Kennwort") << "kennwort" << data::fehlernr::UngueltigesKennwort;
    QTest::newRow("leere Datenbank") << "leer" << data::fehlernr::DateiBeschaedigt;
    QTest::newRow("Tabelle fehlt") << "tabelle" << data::fehlernr::DateiBeschaedigt;
}

void TestServer::verknuepfenMitServer()
{
    NUR_MIT_SERVER();
    QFETCH(QString, fall);
    QFETCH(int, nummer);
    test::TestDatenbank db;
    const data::Datenquelle server = db.quelle();
    core::Installationseinstellungen einstellungen(db.ordner());
    // Without the "Server" setting the installation falls back to its embedded file, so every
    // failing row can check that it stays there.
    einstellungen.entfernen(QStringLiteral("Server"));
    QCOMPARE(einstellungen.datenquelle().art, data::Datenquelle::Art::Eingebettet);

    data::Datenquelle ziel = server;
    // Built in every row so each row has an unused address. Only "fehlt" and "leer" point the
    // target at it.
    ServerDatenbank leer;
    if (fall == u"fehlt") {
        ziel.serverUrl = leer.url;
    } else if (fall == u"kennwort") {
        ziel.kennwort = QStringLiteral("falsch");
    } else if (fall == u"leer") {
        // Creates the database with no tables at all, which the link reports as DateiBeschaedigt.
        QVERIFY(admin::ServerDatenbankErzeugen(admin::ServerAdresse::lesen(leer.url), serverKennwort()));
        ziel.serverUrl = leer.url;
    } else if (fall == u"tabelle") {
        data::Verbindung v(server);
        // Removes one table from the otherwise complete server database, which is also reported as
        // DateiBeschaedigt.
        v.Ausfuehren(QStringLiteral("DROP TABLE Webverlauf"));
    }
    data::Verbindung::PoolLeeren();
    QCOMPARE(fehlerNummer([&] { admin::TabellenVerknuepfen(db.ordner(), ziel); }), nummer);
    if (nummer != 0) {
        QCOMPARE(einstellungen.datenquelle().art, data::Datenquelle::Art::Eingebettet);
        return;
    }
    const data::Datenquelle jetzt = einstellungen.datenquelle();
    QCOMPARE(jetzt.art, data::Datenquelle::Art::Server);
    // On success the settings name the server address. The single user counted below is the seeded
    // Administrator.
    QCOMPARE(jetzt.serverUrl, server.serverUrl);
    data::Verbindung v(jetzt);
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Anwender")), 1);
}

// Builds a local root with demo data and 25 members and adds a row at key 9000, then moves
// everything into a fresh server database. Each table is compared row by row, and the report's
// totals are checked against the compared rows.
void TestServer::umzugKopiertAllesUndZaehltNach()
{
    NUR_MIT_SERVER();
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
    admin::InitOptionen o;
    o.demo = true;
    o.beispieldaten = demo::DemoDatenAnlegen;
    o.mitglieder = 25;
    admin::DatenbestandAnlegen(ordner, o);
    data::Verbindung lokal(core::Installationseinstellungen(ordner).datenquelle());
    lokal.Ausfuehren(
        QStringLiteral("INSERT INTO Textbausteine (BausteinID, Baustein) VALUES (9000, 'Grüße; \"zitiert\"')"));

    ServerDatenbank ziel;
    const admin::UmzugsBericht bericht = admin::DatenbestandAufServer(lokal, ziel.url, serverKennwort());
    data::Verbindung server(data::Datenquelle::server(ziel.url, serverKennwort()));
    const QStringList tabellen = lokal.Tabellen();
    // The report has one entry for each local table.
    QCOMPARE(bericht.tabellen.size(), tabellen.size());
    qint64 summe = 0;
    for (const QString& t : tabellen) {
        const QStringList vorher = inhalt(lokal, t);
        QCOMPARE(inhalt(server, t), vorher);
        summe += vorher.size();
    }
    QCOMPARE(bericht.zeilen, summe);
    // More than 16000 rows overall makes sure the demo data was really there to copy.
    QVERIFY(summe > 16000);
    // The next generated key follows the highest copied one.
    server.Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('neu')"));
    // 9000 is the highest copied key, so the sequence continues at 9001.
    QCOMPARE(zahl(server, QStringLiteral("SELECT BausteinID FROM Textbausteine WHERE Baustein = 'neu'")), 9001);

    // A second move into the same database is refused and leaves it as it was.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::DatenbestandAufServer(lokal, ziel.url, serverKennwort()));
    data::Verbindung nochmal(data::Datenquelle::server(ziel.url, serverKennwort()));
    // The local count plus one, for the 'neu' row added on the server above. The refused second
    // move added and removed nothing.
    QCOMPARE(zahl(nochmal, QStringLiteral("SELECT COUNT(*) FROM Textbausteine")),
        zahl(lokal, QStringLiteral("SELECT COUNT(*) FROM Textbausteine")) + 1);
}

void TestServer::umzugNachAbgebrochenemUmzug_data()
{
    // Rows: the leftover database is empty, or it has the full schema but no users.
    QTest::addColumn<bool>("mitAufbau");
    QTest::newRow("ohne Tabellen") << false;
    QTest::newRow("Aufbau ohne Anwender") << true;
}

void TestServer::umzugNachAbgebrochenemUmzug()
{
    NUR_MIT_SERVER();
    QFETCH(bool, mitAufbau);
    // What a move leaves when the server goes away before it can drop its new database.
    test::TestDatenbank lokalDb;
    ServerDatenbank ziel;
    // Creates the leftover database on the server with no tables.
    QVERIFY(admin::ServerDatenbankErzeugen(admin::ServerAdresse::lesen(ziel.url), serverKennwort()));
    if (mitAufbau) {
        // Modus::Anlegen connects for building. schema::Anlegen then creates the tables but writes
        // no Anwender rows.
        data::Verbindung rest(data::Datenquelle::server(ziel.url, serverKennwort()), data::Verbindung::Modus::Anlegen);
        data::schema::Anlegen(rest);
    }
    data::Verbindung::PoolLeeren();

    // A second root beside the test database's own, named by appending "2", gets fresh local data
    // to move.
    const core::Programmordner ordner(lokalDb.ordner().wurzel() + QStringLiteral("2"));
    admin::DatenbestandAnlegen(ordner, {});
    data::Verbindung lokal(core::Installationseinstellungen(ordner).datenquelle());
    const admin::UmzugsBericht bericht = admin::DatenbestandAufServer(lokal, ziel.url, serverKennwort());
    // The move replaces the leftover and says so, naming it by the address's display form.
    QCOMPARE(bericht.hinweis,
        QStringLiteral("Die leere Datenbank %1 eines abgebrochenen Umzugs wurde ersetzt.")
            .arg(admin::ServerAdresse::lesen(ziel.url).anzeige()));
    data::Verbindung server(data::Datenquelle::server(ziel.url, serverKennwort()));
    QCOMPARE(zahl(server, QStringLiteral("SELECT COUNT(*) FROM Anwender")), 1);
    // One user and the same BLZ count as the local data show that the whole data set arrived.
    QCOMPARE(zahl(server, QStringLiteral("SELECT COUNT(*) FROM BLZ")),
        zahl(lokal, QStringLiteral("SELECT COUNT(*) FROM BLZ")));
}

// Drives the admin tool as a separate process. server-init reads the password from a file. init
// creates a client root. link refuses a password inside the address with exit code 1, and accepts
// one from KORVELLA_PG_KENNWORT, storing both address and password.
void TestServer::kommandozeile()
{
    NUR_MIT_SERVER();
    QTemporaryDir temp;
    const QString datei = temp.filePath(QStringLiteral("kennwort"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file holds the password followed by a newline, and server-init is expected to succeed
    // with it.
    f.write(serverKennwort().toUtf8() + "\n");
    f.close();
    ServerDatenbank neu;

    const Lauf init = adminAufruf(
        {QStringLiteral("server-init"), QStringLiteral("--url"), neu.url, QStringLiteral("--kennwort-datei"), datei});
    // On failure the tool's stderr is shown.
    QVERIFY2(init.code == 0, qPrintable(init.fehler));
    QVERIFY(init.ausgabe.startsWith(QStringLiteral("Serverdatenbank angelegt: ")));

    const QString wurzel = temp.filePath(QStringLiteral("client"));
    QCOMPARE(adminAufruf({QStringLiteral("init"), QStringLiteral("--datadir"), wurzel}).code, 0);
    // A password in the address would stand in the process list: refused.
    QString mitKennwort = neu.url;
    // Puts the password "geheim" into the user part of the address.
    mitKennwort.replace(QStringLiteral("://korvella@"), QStringLiteral("://korvella:geheim@"));
    const Lauf abgelehnt = adminAufruf(
        {QStringLiteral("link"), QStringLiteral("--url"), mitKennwort, QStringLiteral("--datadir"), wurzel});
    QCOMPARE(abgelehnt.code, 1);
    QVERIFY(abgelehnt.fehler.contains(QStringLiteral("kein Kennwort")));
    // This time the password reaches the tool only through the child's environment.
    const Lauf link
        = adminAufruf({QStringLiteral("link"), QStringLiteral("--url"), neu.url, QStringLiteral("--datadir"), wurzel},
            serverKennwort());
    QVERIFY2(link.code == 0, qPrintable(link.fehler));
    const data::Datenquelle q = core::Installationseinstellungen(core::Programmordner(wurzel)).datenquelle();
    QCOMPARE(q.serverUrl, neu.url);
    QCOMPARE(q.kennwort, serverKennwort());
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
