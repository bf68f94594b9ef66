// The error log and the failure pattern of the shared operations.

#include "core/Logbuch.h"
#include "data/DbFehler.h"
#include "support/TestDatenbank.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace korvella;

namespace {

// Reads every log row in LogbuchID order. The selected columns are FehlerNr, Description,
// Beschreibung, Funktionsname, Datum and Anwender, matching the indices 0 to 5 used by the checks.
data::Ergebnis logbuch(data::Verbindung& v)
{
    return v.Abfragen(QStringLiteral("SELECT FehlerNr, Description, Beschreibung, Funktionsname, Datum, Anwender "
                                     "FROM Logbuch ORDER BY LogbuchID"));
}

// The rows written since `vorher` rows were there.
std::vector<std::vector<data::Wert>> neueZeilen(data::Verbindung& v, size_t vorher)
{
    auto zeilen = logbuch(v).zeilen;
    // std::min keeps the erase inside the vector when vorher exceeds the row count. For example,
    // vorher 3 with 5 rows returns the last 2 rows, and vorher 7 with 5 rows returns none.
    zeilen.erase(zeilen.begin(), zeilen.begin() + static_cast<std::ptrdiff_t>(std::min(vorher, zeilen.size())));
    return zeilen;
}

} // namespace

class TestLogbuch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void schreibtEineZeile();
    void unerreichbareDatenbankMeldetFalse();
    void fehlschlagMuster_data();
    void fehlschlagMuster();
    void fuellerBehaeltTeilliste();
    void inDerTransaktionDesAufrufers();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
    // The shared log grows from test to test. init stores the current row count here before each
    // test function, and each test then looks only at the rows added after it.
    size_t m_vorher = 0;
};

void TestLogbuch::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
}

void TestLogbuch::cleanupTestCase()
{
    m_db.reset();
}

void TestLogbuch::init()
{
    auto v = m_db->verbindung();
    m_vorher = logbuch(v).zeilen.size();
}

void TestLogbuch::schreibtEineZeile()
{
    // A fixed timestamp lets the stored Datum be compared for exact equality.
    const QDateTime zeit(QDate(2015, 3, 4), QTime(10, 11, 12));
    QVERIFY(core::FehlerProtokollieren(m_db->quelle(), 3022, QStringLiteral("Doppelter Schlüssel"),
        QStringLiteral("Fehler beim Einloggen"), QStringLiteral("AnwenderEinloggen"), zeit, QStringLiteral("Erika")));
    auto v = m_db->verbindung();
    const auto neu = neueZeilen(v, m_vorher);
    QCOMPARE(neu.size(), size_t(1));
    const auto& z = neu.front();
    QCOMPARE(z[0].alsGanzzahl(), 3022);
    QCOMPARE(z[1].alsText(), QStringLiteral("Doppelter Schlüssel"));
    QCOMPARE(z[2].alsText(), QStringLiteral("Fehler beim Einloggen"));
    QCOMPARE(z[3].alsText(), QStringLiteral("AnwenderEinloggen"));
    QCOMPARE(z[4].alsDatumZeit(), zeit);
    QCOMPARE(z[5].alsText(), QStringLiteral("Erika"));
}

void TestLogbuch::unerreichbareDatenbankMeldetFalse()
{
    // The temporary directory is empty, so DB/Daten.db does not exist and the embedded source
    // cannot reach a log.
    QTemporaryDir leer;
    const auto quelle
        = data::Datenquelle::eingebettet(leer.filePath(QStringLiteral("DB/Daten.db")), QStringLiteral("egal"));
    // An unreachable log makes FehlerProtokollieren return false instead of throwing.
    QVERIFY(!core::FehlerProtokollieren(quelle, 1, {}, {}, QStringLiteral("Test"), QDateTime::currentDateTime(), {}));
    // The failure pattern must not throw either when the log is out of reach.
    const QString r = core::Protokolliert(quelle, QStringLiteral("Erika"), QStringLiteral("x"), QStringLiteral("y"),
        QStringLiteral("leer"),
        [&]() -> QString { throw data::DbFehler(data::fehlernr::DateiNichtGefunden, "fehlt"); });
    // When the body throws, Protokolliert returns the fallback passed as its fifth argument, here
    // "leer".
    QCOMPARE(r, QStringLiteral("leer"));
}

void TestLogbuch::fehlschlagMuster_data()
{
    QTest::addColumn<bool>("datenbankFehler");
    QTest::addColumn<QString>("anwender");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("geloggterAnwender");
    QTest::newRow("Datenbankfehler") << true << "Erika" << 3200 << "wird verwendet"
                                     << "Erika";
    QTest::newRow("ohne Anwender") << true << "" << 3200 << "wird verwendet"
                                   << "Kein Anwender";
    QTest::newRow("anderer Fehler") << false << "Erika" << 5 << "kaputt"
                                    << "Erika";
}

// In every row the body throws and Protokolliert returns the fallback 0 and writes one row. A
// DbFehler is expected to log 3200 with its message. Any other exception is expected to log 5 with
// the what() text. An empty user is expected to be logged as "Kein Anwender".
void TestLogbuch::fehlschlagMuster()
{
    QFETCH(bool, datenbankFehler);
    QFETCH(QString, anwender);
    QFETCH(int, nummer);
    QFETCH(QString, description);
    QFETCH(QString, geloggterAnwender);
    // One second of slack on each side of the call lets the Datum check tolerate how the time is
    // stored.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    const int r = core::Protokolliert(m_db->quelle(), anwender, QStringLiteral("Fehler beim Testen"),
        QStringLiteral("modTest.Pruefen"), 0, [&]() -> int {
            if (datenbankFehler)
                throw data::DbFehler(data::fehlernr::DatensatzReferenziert, QStringLiteral("wird verwendet"));
            throw std::runtime_error("kaputt");
        });
    QCOMPARE(r, 0);
    auto v = m_db->verbindung();
    const auto neu = neueZeilen(v, m_vorher);
    QCOMPARE(neu.size(), size_t(1));
    const auto& z = neu.front();
    QCOMPARE(z[0].alsGanzzahl(), nummer);
    QCOMPARE(z[1].alsText(), description);
    QCOMPARE(z[2].alsText(), QStringLiteral("Fehler beim Testen"));
    QCOMPARE(z[3].alsText(), QStringLiteral("modTest.Pruefen"));
    QVERIFY(z[4].alsDatumZeit() >= vorher);
    QVERIFY(z[4].alsDatumZeit() <= QDateTime::currentDateTime().addSecs(1));
    QCOMPARE(z[5].alsText(), geloggterAnwender);
}

void TestLogbuch::fuellerBehaeltTeilliste()
{
    // The body receives the starting list by reference. On failure, ProtokolliertFuellen returns
    // the list as the body left it, here "alt" plus "neu", and logs once.
    const QStringList r = core::ProtokolliertFuellen(m_db->quelle(), QStringLiteral("Erika"), QStringLiteral("b"),
        QStringLiteral("f"), QStringList{QStringLiteral("alt")}, [](QStringList& l) {
            l << QStringLiteral("neu");
            throw data::DbFehler(data::fehlernr::Allgemein, "halb");
        });
    QCOMPARE(r, (QStringList{"alt", "neu"}));
    auto v = m_db->verbindung();
    QCOMPARE(neueZeilen(v, m_vorher).size(), size_t(1));
    // Success logs nothing.
    core::Protokolliert(
        m_db->quelle(), QStringLiteral("Erika"), QStringLiteral("b"), QStringLiteral("f"), 0, [] { return 1; });
    QCOMPARE(neueZeilen(v, m_vorher).size(), size_t(1));
}

void TestLogbuch::inDerTransaktionDesAufrufers()
{
    auto v = m_db->verbindung();
    QElapsedTimer uhr;
    uhr.start();
    {
        // The UPDATE takes the write lock inside the caller's transaction before the failure is
        // logged on the same connection.
        data::Transaktion t(v, true);
        v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 5 WHERE Schluessel = 'DTA'"));
        QVERIFY(core::FehlschlagProtokollieren(v, data::DbFehler(data::fehlernr::Allgemein, "Lauf"),
            QStringLiteral("b"), QStringLiteral("f"), QStringLiteral("Erika")));
        t.Commit();
    }
    // Written without waiting for the caller's own write lock.
    QVERIFY(uhr.elapsed() < 4000);
    QCOMPARE(neueZeilen(v, m_vorher).size(), size_t(1));
    // Index 3 is Funktionsname, which identifies the row written by this call.
    QCOMPARE(neueZeilen(v, m_vorher).front()[3].alsText(), QStringLiteral("f"));

    // After a failed statement the caller's transaction may be unusable (it is on the server);
    // the row still gets written.
    {
        data::Transaktion t(v, true);
        // The failing statement is run inside the open transaction before logging, to show the row
        // is still written after it.
        QVERIFY_THROWS_EXCEPTION(data::DbFehler, v.Abfragen(QStringLiteral("SELECT * FROM GibtEsNicht")));
        QVERIFY(core::FehlschlagProtokollieren(v, data::DbFehler(data::fehlernr::UnbekannterName, "fehlt"),
            QStringLiteral("b"), QStringLiteral("nach Fehler"), QStringLiteral("Erika")));
        t.Commit();
    }
    // Both rows survive their commits, and the newer one comes last in LogbuchID order.
    QCOMPARE(neueZeilen(v, m_vorher).size(), size_t(2));
    QCOMPARE(neueZeilen(v, m_vorher).back()[3].alsText(), QStringLiteral("nach Fehler"));
}

QTEST_GUILESS_MAIN(TestLogbuch)
#include "tst_Logbuch.moc"
