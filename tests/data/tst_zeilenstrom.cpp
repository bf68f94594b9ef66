// A streamed result on the embedded engine: read with a small page cache, so that a large run
// never grows the process, and the connection's own cache back afterwards.

#include "TestDatenbank.h"

#include "data/Verbindung.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using namespace korvella;
using namespace korvella::data;

namespace {

// Hands each row to a function.
class Zeilen : public ZeilenStrom {
public:
    explicit Zeilen(std::function<void(const std::vector<Wert>&)> f)
        : m_f(std::move(f))
    {
    }
    void spalten(const QStringList&) override { }
    void zeile(const std::vector<Wert>& z) override { m_f(z); }

private:
    std::function<void(const std::vector<Wert>&)> m_f;
};

qint64 seitencache(Verbindung& v)
{
    return v.Abfragen(QStringLiteral("PRAGMA cache_size")).zeilen.at(0).at(0).alsGanzzahl();
}

} // namespace

class TestZeilenstrom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Verbindung::PoolLeeren();
        if (test::TestDatenbank::serverTest())
            QSKIP("The page cache belongs to the embedded engine.");
    }
    void cleanup() { Verbindung::PoolLeeren(); }

    void kleinerSeitencacheNurWaehrendDesStroms_data();
    void kleinerSeitencacheNurWaehrendDesStroms();
};

void TestZeilenstrom::kleinerSeitencacheNurWaehrendDesStroms_data()
{
    QTest::addColumn<bool>("abbruch");
    QTest::newRow("gelesen") << false;
    QTest::newRow("Empfänger bricht ab") << true;
}

void TestZeilenstrom::kleinerSeitencacheNurWaehrendDesStroms()
{
    QFETCH(bool, abbruch);
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    const qint64 vorher = seitencache(v);
    QCOMPARE(vorher, -32768);

    int gelesen = 0;
    qint64 waehrend = 0;
    Zeilen strom([&](const std::vector<Wert>& z) {
        // Read on the same connection while its statement is open.
        waehrend = seitencache(v);
        QCOMPARE(z.at(0).alsGanzzahl(), gelesen + 1);
        if (++gelesen == 2 && abbruch)
            throw std::runtime_error("Abbruch");
    });
    const QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                                       "SELECT i FROM n");
    if (abbruch)
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, v.backend().abfragenZeilenweise(sql, {}, strom));
    else
        v.backend().abfragenZeilenweise(sql, {}, strom);
    QCOMPARE(gelesen, abbruch ? 2 : 3);
    QCOMPARE(waehrend, -2000);
    // The pooled connection keeps its large cache for the next operation.
    QCOMPARE(seitencache(v), vorher);
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT count(*) FROM sqlite_master")).zeilen.size(), size_t{1});
}

QTEST_GUILESS_MAIN(TestZeilenstrom)
#include "tst_zeilenstrom.moc"
