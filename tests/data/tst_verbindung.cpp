// Connections: what the pool takes back, the engines' failures in German words with their own
// codes kept, and field look-up by name.

#include "FakeVerbindung.h"
#include "TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"
#include "data/postgres/PgFehler.h"
#include "data/sqlcipher/SqlCipherBackend.h"

#include <QTest>

using namespace korvella;
using namespace korvella::data;

namespace {

// Texts that must never reach the user in the engine's own words.
bool englisch(const QString& text)
{
    // Returns on the first word found, case-insensitively and as a substring, so "Disk", "ERROR"
    // or "errors" all count. The words are taken from the engines' texts in the data rows; the
    // German messages must contain none of them.
    for (const char* wort :
        {"database", "locked", "disk", "error", "readonly", "attempt", "connection", "server closed"})
        if (text.contains(QLatin1String(wort), Qt::CaseInsensitive))
            return true;
    // Reached only when no word matched, so an empty text also gives false.
    return false;
}

} // namespace

// Each test starts and ends with an empty pool, so a connection left by one test is never handed
// to the next and PoolGroesse counts start from zero.
class TestVerbindung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Verbindung::PoolLeeren(); }
    void cleanup() { Verbindung::PoolLeeren(); }

    void gescheiterterRollbackKommtNichtInDenPool_data();
    void gescheiterterRollbackKommtNichtInDenPool();
    void engineFehlerAufDeutsch_data();
    void engineFehlerAufDeutsch();
    void gesperrteDatenMeldenSichAufDeutsch();
    void nativerCodeBleibtErhalten();
    void feldnamenNachInhaltNichtNachAdresse();
};

// The three ways of leaving a transaction open are each run with a rollback that succeeds and one
// that fails; in every row imPool is the opposite of rollbackScheitert.
void TestVerbindung::gescheiterterRollbackKommtNichtInDenPool_data()
{
    QTest::addColumn<int>("weg");
    QTest::addColumn<bool>("rollbackScheitert");
    QTest::addColumn<bool>("imPool");
    // weg 0: Transaktion object left without commit; 1: Verbindung closed with its transaction
    // open; 2: explicit Rollback.
    QTest::newRow("Transaktion, Rollback gelingt") << 0 << false << true;
    QTest::newRow("Transaktion, Rollback scheitert") << 0 << true << false;
    QTest::newRow("offen geschlossen, Rollback gelingt") << 1 << false << true;
    QTest::newRow("offen geschlossen, Rollback scheitert") << 1 << true << false;
    QTest::newRow("Rollback gelingt") << 2 << false << true;
    QTest::newRow("Rollback scheitert") << 2 << true << false;
}

// No file is opened here: the source only keys the pool, and every call the Verbindung makes goes
// to the FakeVerbindung, which records it in the shared protokoll.
void TestVerbindung::gescheiterterRollbackKommtNichtInDenPool()
{
    QFETCH(int, weg);
    QFETCH(bool, rollbackScheitert);
    QFETCH(bool, imPool);
    const Datenquelle quelle = Datenquelle::eingebettet(QStringLiteral("/gibt/es/nicht/Daten.db"), QStringLiteral("k"));
    // Shared ownership keeps the counters readable after the Verbindung and its fake connection
    // are gone at the end of the inner block.
    auto protokoll = std::make_shared<test::FakeProtokoll>();
    protokoll->rollbackScheitert = rollbackScheitert;
    {
        Verbindung v(quelle, std::make_unique<test::FakeVerbindung>(protokoll));
        // The Transaktion is destroyed at the end of this block without a Commit, so its
        // destructor has to roll back.
        if (weg == 0) {
            Transaktion t(v);
        } else if (weg == 1) {
            // Only Begin: the rollback has to come from the Verbindung's own destruction at the
            // closing brace.
            v.Begin();
        } else {
            // Explicit Rollback; when the fake fails it, the failure must reach the caller as a
            // DbFehler with DatentraegerFehler, and not be swallowed.
            v.Begin();
            bool geworfen = false;
            try {
                v.Rollback();
            } catch (const DbFehler& f) {
                geworfen = true;
                QCOMPARE(f.nummer(), fehlernr::DatentraegerFehler);
            }
            QCOMPARE(geworfen, rollbackScheitert);
        }
        // Checked inside the block: up to here there was one Begin and no close, so any close seen
        // below comes from giving the connection up.
        QCOMPARE(protokoll->begonnen, 1);
        QVERIFY(!protokoll->geschlossen);
    }
    // Expected 1 when the rollback succeeds and 0 when it fails, on all three ways.
    QCOMPARE(protokoll->zurueckgesetzt, rollbackScheitert ? 0 : 1);
    // Pool size and close are complements: a connection whose rollback failed is closed instead of
    // pooled, and one that rolled back is kept open in the pool.
    QCOMPARE(Verbindung::PoolGroesse(quelle), size_t(imPool ? 1 : 0));
    QCOMPARE(protokoll->geschlossen, !imPool);

    if (imPool) {
        // The pooled one is handed out again, with no transaction left over.
        Verbindung wieder(quelle);
        // Taking the connection out leaves the pool empty again.
        QCOMPARE(Verbindung::PoolGroesse(quelle), size_t(0));
        wieder.Begin();
        // The count rises from 1 to 2 on the same protokoll, which shows the pooled fake itself
        // was handed out and accepted a new Begin.
        QCOMPARE(protokoll->begonnen, 2);
        wieder.Commit();
    }
}

// Each row fills only the field its engine uses: embedded rows pass an empty state, server rows
// pass code 0.
void TestVerbindung::engineFehlerAufDeutsch_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("code"); // embedded engine: extended result code
    QTest::addColumn<QByteArray>("state"); // server: SQLSTATE
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("meldung");

    // Several codes share each of these four texts, so the rows below compare against one string
    // per kind of failure.
    const QString gesperrt = QStringLiteral("Die Daten werden gerade an einem anderen Arbeitsplatz geändert. "
                                            "Bitte versuchen Sie es in einem Moment noch einmal.");
    const QString datentraeger
        = QStringLiteral("Beim Lesen oder Schreiben der Datenbank ist ein Fehler des Datenträgers aufgetreten.");
    const QString nurLesen
        = QStringLiteral("Die Datenbank ist schreibgeschützt; die Änderung kann nicht gespeichert werden.");
    const QString voll
        = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei; die Änderung wurde nicht gespeichert.");
    // Codes of the embedded engine: 5 BUSY, 6 LOCKED, 261 BUSY_RECOVERY, 10 IOERR, 778 IOERR_WRITE,
    // 8 READONLY, 1032 READONLY_DBMOVED, 13 FULL, 11 CORRUPT, 26 NOTADB, 14 CANTOPEN, 7 NOMEM.
    QTest::newRow("locked") << false << 5 << QByteArray() << "database is locked" << fehlernr::Gesperrt << gesperrt;
    QTest::newRow("table locked") << false << 6 << QByteArray() << "database table is locked" << fehlernr::Gesperrt
                                  << gesperrt;
    // 261 is 256 + 5, an extended code whose low byte is the plain busy code, and it expects the
    // same number and text as 5.
    QTest::newRow("busy recovery") << false << 261 << QByteArray() << "database is locked" << fehlernr::Gesperrt
                                   << gesperrt;
    QTest::newRow("io") << false << 10 << QByteArray() << "disk I/O error" << fehlernr::DatentraegerFehler
                        << datentraeger;
    // 778 is 3 × 256 + 10: an extended form of the I/O code, mapped like 10.
    QTest::newRow("io write") << false << 778 << QByteArray() << "disk I/O error" << fehlernr::DatentraegerFehler
                              << datentraeger;
    QTest::newRow("readonly") << false << 8 << QByteArray() << "attempt to write a readonly database"
                              << fehlernr::NurLesen << nurLesen;
    // 1032 is 4 × 256 + 8, mapped like the plain read-only code 8.
    QTest::newRow("readonly moved") << false << 1032 << QByteArray() << "attempt to write a readonly database"
                                    << fehlernr::NurLesen << nurLesen;
    QTest::newRow("full") << false << 13 << QByteArray() << "database or disk is full" << fehlernr::DatentraegerVoll
                          << voll;
    QTest::newRow("corrupt") << false << 11 << QByteArray() << "database disk image is malformed"
                             << fehlernr::DateiBeschaedigt << QStringLiteral("Die Datenbankdatei ist beschädigt.");
    QTest::newRow("notadb") << false << 26 << QByteArray() << "file is not a database" << fehlernr::UngueltigesKennwort
                            << QStringLiteral(
                                   "Das Datenbankkennwort ist falsch, oder die Datei ist keine Korvella-Datenbank.");
    QTest::newRow("cantopen") << false << 14 << QByteArray() << "unable to open database file" << fehlernr::KeinZugriff
                              << QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden: Es fehlen Rechte, "
                                                "oder sie wird anderweitig benutzt.");
    // Running out of memory has no number of its own and falls to Allgemein, but still gets a
    // German text.
    QTest::newRow("nomem") << false << 7 << QByteArray() << "out of memory" << fehlernr::Allgemein
                           << QStringLiteral("Für die Datenbankoperation ist nicht genug Arbeitsspeicher frei.");
    // From here on the number comes from the SQLSTATE alone; the engine text only goes into the
    // log.
    QTest::newRow("server lock timeout") << true << 0 << QByteArray("55P03")
                                         << "canceling statement due to lock timeout" << fehlernr::Gesperrt << gesperrt;
    QTest::newRow("server deadlock") << true << 0 << QByteArray("40P01") << "deadlock detected" << fehlernr::Gesperrt
                                     << gesperrt;
    QTest::newRow("server read only") << true << 0 << QByteArray("25006")
                                      << "cannot execute UPDATE in a read-only transaction" << fehlernr::NurLesen
                                      << nurLesen;
    QTest::newRow("server disk full") << true << 0 << QByteArray("53100") << "could not extend file"
                                      << fehlernr::DatentraegerVoll << voll;
    QTest::newRow("server io") << true << 0 << QByteArray("58030") << "could not read block"
                               << fehlernr::DatentraegerFehler << datentraeger;
    // A server that ends the session maps to VerbindungFehlgeschlagen, not to a disk or lock
    // number.
    QTest::newRow("server shut down") << true << 0 << QByteArray("57P01")
                                      << "terminating connection due to administrator command"
                                      << fehlernr::VerbindungFehlgeschlagen
                                      << QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen.");
    // Texts written for the user by the schema's own rules pass unchanged.
    QTest::newRow("rule") << false << 1811 << QByteArray() << "3200: Die Firma hat noch Mitglieder."
                          << fehlernr::DatensatzReferenziert << QString();
    // An empty meldung here means deutscherText must return an empty text for these numbers, and
    // the block guarded by the meldung being non-empty is skipped for both rows.
    QTest::newRow("server rule") << true << 0 << QByteArray("P0001") << "3201: Die Postleitzahl fehlt."
                                 << fehlernr::BeziehungVerbietet << QString();
}

// Two steps as in production: the engine's code or state becomes the program's number, then number
// plus engine data give the German text.
void TestVerbindung::engineFehlerAufDeutsch()
{
    QFETCH(bool, server);
    QFETCH(int, code);
    QFETCH(QByteArray, state);
    QFETCH(QString, engineText);
    QFETCH(int, nummer);
    QFETCH(QString, meldung);
    const QString sql = QStringLiteral("UPDATE Mitglieder SET Name = 'x'");
    // Both mappers get the same UPDATE statement; the server mapper also gets the statement's kind
    // derived from it, an empty third argument and the engine text.
    const int nr = server ? pg::nummerAusSqlState(state, pg::Anweisungsart::aus(sql), {}, engineText)
                          : sqliteFehlernummer(code, sql, engineText);
    QCOMPARE(nr, nummer);
    // Built from all three fields even though each row fills only one of code and state.
    const EngineFehler engine{code, state, engineText};
    QCOMPARE(deutscherText(nr, engine), meldung);
    if (!meldung.isEmpty()) {
        QVERIFY(!englisch(meldung));
        // The engine's own words stay for the error log.
        const DbFehler f(nr, meldung, sql, {}, engine);
        QVERIFY(f.protokollText().startsWith(meldung));
        QVERIFY(f.protokollText().contains(engineText));
    }
}

// Two connections to the same test database: a holds a write on the DTA row, so b's write to the
// same row has to fail.
void TestVerbindung::gesperrteDatenMeldenSichAufDeutsch()
{
    test::TestDatenbank db;
    Verbindung a = db.verbindung();
    Verbindung b = db.verbindung();
    a.Begin(true);
    a.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = Wert + 1 WHERE Schluessel = 'DTA'"));
    // The second writer waits out the engine's lock time, then hears why in German.
    try {
        b.Begin(true);
        b.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = Wert + 1 WHERE Schluessel = 'DTA'"));
        QFAIL("the second writer must not get the lock");
    } catch (const DbFehler& f) {
        QCOMPARE(f.nummer(), fehlernr::Gesperrt);
        QCOMPARE(f.text(),
            QStringLiteral("Die Daten werden gerade an einem anderen Arbeitsplatz geändert. "
                           "Bitte versuchen Sie es in einem Moment noch einmal."));
        QVERIFY2(!f.engineText().isEmpty(), qPrintable(f.protokollText()));
        // On the embedded engine only the low byte of the native code is compared, so an extended
        // busy code passes as well: 261 & 0xff is 5. The server must report 55P03, the state of
        // the lock-timeout row in the table test.
        QVERIFY(db.istServer() ? f.sqlState() == "55P03" : (f.nativerCode() & 0xff) == 5);
    }
    // Ends a's transaction, which discards its increment of the counter.
    a.Rollback();
}

// The DTA key already exists in NummernKreise, as the locking test's UPDATE relies on, so this
// INSERT must fail as a duplicate key.
void TestVerbindung::nativerCodeBleibtErhalten()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    const QString sql = QStringLiteral("INSERT INTO NummernKreise (Schluessel, Wert) VALUES ('DTA', 1)");
    try {
        v.Ausfuehren(sql);
        QFAIL("a duplicate key must fail");
    } catch (const DbFehler& f) {
        QCOMPARE(f.nummer(), fehlernr::DoppelterSchluessel);
        // The server gives the SQLSTATE for a unique violation; the embedded engine may report
        // either of two native codes, and the failure message shows which one arrived.
        if (db.istServer())
            QCOMPARE(f.sqlState(), QByteArray("23505"));
        else
            QVERIFY2(f.nativerCode() == 1555 || f.nativerCode() == 2067, qPrintable(QString::number(f.nativerCode())));
    }
}

void TestVerbindung::feldnamenNachInhaltNichtNachAdresse()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    Recordset rs = Recordset::Sql(v, QStringLiteral("SELECT 1 AS Nord, 2 AS Sued"));
    // One buffer, reused for another name of the same length: the look-up must follow the text,
    // not the address.
    QChar puffer[4] = {u'N', u'o', u'r', u'd'};
    // QString::fromRawData shares the array without copying, so this string and the one built
    // below point at the same four QChars; only their text differs.
    QCOMPARE(rs.Feld(QString::fromRawData(puffer, 4)).alsGanzzahl(), 1);
    const QString sued = QStringLiteral("Sued");
    // Same length, so all four QChars are overwritten and the raw string of length 4 now reads
    // "Sued"; a look-up cached by address would still answer 1.
    std::copy(sued.cbegin(), sued.cend(), puffer);
    QCOMPARE(rs.Feld(QString::fromRawData(puffer, 4)).alsGanzzahl(), 2);
    // The look-up ignores case: "NORD" finds the column named Nord.
    QCOMPARE(rs.Feld(QStringLiteral("NORD")).alsGanzzahl(), 1);
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestVerbindung)
#include "tst_verbindung.moc"
