// Page sizes of the encrypted file: new files have 4 KiB pages; files of earlier versions (1 KiB,
// the engine's default) still open, read and write, and survive compaction, restore and a new
// key; a wrong password says the same on either size; a rollback journal left by a crash of an
// old file is played back with the file's own page size.

#include "TestDatenbank.h"

#include "data/DbFehler.h"
#include "data/Sicherung.h"
#include "data/Umschluesseln.h"
#include "data/sqlcipher/SqlCipherBackend.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace korvella;
using namespace korvella::data;

namespace {

const QString FalschesKennwort = QStringLiteral("Kennwort falsch oder die Datei ist keine Korvella-Datenbank.");

// The engine's own API, without the program's opening code: the fixtures must not depend on what
// is tested.
struct Roh {
    sqlite3* db = nullptr;
    Roh(const QString& pfad, const QString& kennwort, int seiten)
    {
        sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray k = kennwort.toUtf8();
        sqlite3_key(db, k.constData(), static_cast<int>(k.size()));
        ausfuehren(QStringLiteral("PRAGMA cipher_page_size = %1").arg(seiten));
        sqlCipherFunktionenAnmelden(db);
    }
    ~Roh() { sqlite3_close_v2(db); }
    Roh(const Roh&) = delete;
    Roh& operator=(const Roh&) = delete;

    bool ausfuehren(const QString& sql)
    {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    QString text(const QString& sql)
    {
        sqlite3_stmt* s = nullptr;
        QString t;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return t;
    }
    qint64 zahl(const QString& sql)
    {
        sqlite3_stmt* s = nullptr;
        qint64 z = -1;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            z = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return z;
    }
};

int fehlerNummer(const std::function<void()>& aktion, QString* text = nullptr)
{
    try {
        aktion();
    } catch (const DbFehler& f) {
        if (text)
            *text = f.text();
        return f.nummer();
    }
    return 0;
}

QByteArray dateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 zahl(Verbindung& v, const QString& sql)
{
    return v.Abfragen(sql).zeilen.at(0).at(0).alsGanzzahl();
}

QString sqlText(QString text)
{
    return text.replace(QStringLiteral("'"), QStringLiteral("''"));
}

// Rewrites the root's database as an earlier version made it: 1 KiB pages, the same password,
// and a table `Polster` of at least 100 200-byte rows, filled until the file's length is (or is not) a
// multiple of 4 KiB, which is all the opening code can see of the file without the key.
void alsAlteDatei(const QString& pfad, const QString& kennwort, bool vielfachesVon4KiB)
{
    const QString alt = pfad + QStringLiteral(".alt");
    {
        Roh r(pfad, kennwort, NeueSeitengroesse);
        QVERIFY(
            r.ausfuehren(QStringLiteral("ATTACH DATABASE '%1' AS alt KEY '%2'").arg(sqlText(alt), sqlText(kennwort))));
        QVERIFY(r.ausfuehren(QStringLiteral("PRAGMA alt.cipher_page_size = 1024")));
        QVERIFY(r.ausfuehren(QStringLiteral("SELECT sqlcipher_export('alt')")));
        QVERIFY(r.ausfuehren(QStringLiteral("DETACH DATABASE alt")));
    }
    QVERIFY(QFile::remove(pfad));
    QVERIFY(QFile::rename(alt, pfad));
    Roh r(pfad, kennwort, 1024);
    QVERIFY(r.ausfuehren(QStringLiteral("CREATE TABLE Polster (Nr INTEGER PRIMARY KEY, Inhalt BLOB)")));
    QVERIFY(r.ausfuehren(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                                        "INSERT INTO Polster (Inhalt) SELECT randomblob(200) FROM n")));
    for (int i = 0; i < 200 && (r.zahl(QStringLiteral("PRAGMA page_count")) % 4 == 0) != vielfachesVon4KiB; ++i)
        QVERIFY(r.ausfuehren(QStringLiteral("INSERT INTO Polster (Inhalt) VALUES (randomblob(200))")));
    QCOMPARE(r.zahl(QStringLiteral("PRAGMA cipher_page_size")), 1024);
    QCOMPARE(r.text(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(QFileInfo(pfad).size() % 4096 == 0, vielfachesVon4KiB);
}

} // namespace

class TestSeitengroesse : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (test::TestDatenbank::serverTest())
            QSKIP("Seitengrößen gibt es nur in der eingebetteten Datenbankdatei.");
        Verbindung::PoolLeeren();
    }
    void cleanup() { Verbindung::PoolLeeren(); }

    void neueDateiHatSeitenVon4KiB();
    void alteDateiWirdGelesenUndGeschrieben_data();
    void alteDateiWirdGelesenUndGeschrieben();
    void alteDateiUeberstehtVerdichtenRuecksichernUmschluesseln();
    void falschesKennwortGleicheMeldung_data();
    void falschesKennwortGleicheMeldung();
    void journalEinerAltenDateiWirdZurueckgespielt();
};

void TestSeitengroesse::neueDateiHatSeitenVon4KiB()
{
    const test::TestDatenbank db;
    const Datenquelle q = db.quelle();
    QCOMPARE(sqlCipherSeitengroesse(q.pfad, q.kennwort), 4096);
    QCOMPARE(QFileInfo(q.pfad).size() % 4096, 0);
    QTemporaryDir temp;
    const QString kopie = temp.filePath(QStringLiteral("Kopie.db"));
    DatenbankVerdichten(q.pfad, q.kennwort, kopie);
    QCOMPARE(sqlCipherSeitengroesse(kopie, q.kennwort), 4096);
    // The engine's default still is 1 KiB: the size really is in the file.
    Roh r(q.pfad, q.kennwort, 1024);
    QCOMPARE(r.zahl(QStringLiteral("SELECT count(*) FROM sqlite_master")), -1);
}

void TestSeitengroesse::alteDateiWirdGelesenUndGeschrieben_data()
{
    QTest::addColumn<bool>("vielfaches");
    QTest::newRow("Länge kein Vielfaches von 4 KiB") << false;
    QTest::newRow("Länge ein Vielfaches von 4 KiB") << true;
}

void TestSeitengroesse::alteDateiWirdGelesenUndGeschrieben()
{
    QFETCH(bool, vielfaches);
    const test::TestDatenbank db;
    const Datenquelle q = db.quelle();
    qint64 banken = 0;
    {
        Verbindung v = db.verbindung();
        banken = zahl(v, QStringLiteral("SELECT count(*) FROM BLZ"));
    }
    QVERIFY(banken > 1000);
    Verbindung::PoolLeeren();
    alsAlteDatei(q.pfad, q.kennwort, vielfaches);
    if (QTest::currentTestFailed())
        return;
    const qint64 polster = Roh(q.pfad, q.kennwort, 1024).zahl(QStringLiteral("SELECT count(*) FROM Polster"));

    {
        Verbindung v = db.verbindung();
        QCOMPARE(zahl(v, QStringLiteral("SELECT count(*) FROM BLZ")), banken);
        QCOMPARE(zahl(v, QStringLiteral("SELECT count(*) FROM Polster")), polster);
        Transaktion t(v, true);
        v.Ausfuehren(QStringLiteral("INSERT INTO Polster (Nr, Inhalt) VALUES (100000, 'neu')"));
        v.Ausfuehren(QStringLiteral("DELETE FROM BLZ WHERE rowid IN (SELECT rowid FROM BLZ ORDER BY rowid LIMIT 10)"));
        t.Commit();
    }
    Verbindung::PoolLeeren();
    // Written in the file's own format: 1 KiB pages, whole, readable by the engine itself.
    QCOMPARE(sqlCipherSeitengroesse(q.pfad, q.kennwort), 1024);
    DatenbankPruefen(q.pfad, q.kennwort);
    Roh r(q.pfad, q.kennwort, 1024);
    QCOMPARE(r.zahl(QStringLiteral("SELECT count(*) FROM Polster WHERE Nr = 100000")), 1);
    QCOMPARE(r.zahl(QStringLiteral("SELECT count(*) FROM BLZ")), banken - 10);
}

void TestSeitengroesse::alteDateiUeberstehtVerdichtenRuecksichernUmschluesseln()
{
    const test::TestDatenbank db;
    const Datenquelle q = db.quelle();
    alsAlteDatei(q.pfad, q.kennwort, true);
    if (QTest::currentTestFailed())
        return;
    const auto inhalt = [&](const Datenquelle& quelle) {
        Verbindung v(quelle);
        return QStringLiteral("%1/%2/%3")
            .arg(zahl(v, QStringLiteral("SELECT count(*) FROM BLZ")))
            .arg(zahl(v, QStringLiteral("SELECT count(*) FROM Anwender")))
            .arg(zahl(v, QStringLiteral("SELECT sum(length(Inhalt)) FROM Polster")));
    };
    const QString vorher = inhalt(q);
    Verbindung::PoolLeeren();

    // Compaction (the backup's copy) moves to 4 KiB pages; the checked copy holds everything.
    QTemporaryDir temp;
    const QString sicherung = temp.filePath(QStringLiteral("Daten.db"));
    const QString alteSicherung = temp.filePath(QStringLiteral("Alt.db"));
    QVERIFY(QFile::copy(q.pfad, alteSicherung));
    DatenbankVerdichten(q.pfad, q.kennwort, sicherung);
    QCOMPARE(sqlCipherSeitengroesse(sicherung, q.kennwort), 4096);
    QCOMPARE(inhalt(Datenquelle::eingebettet(sicherung, q.kennwort)), vorher);
    Verbindung::PoolLeeren();

    // Restored by copying: the new backup, then the old one of 1 KiB pages, over the live file.
    for (const QString& quelle : {sicherung, alteSicherung}) {
        QVERIFY(QFile::remove(q.pfad));
        QVERIFY(QFile::copy(quelle, q.pfad));
        QCOMPARE(inhalt(q), vorher);
        Verbindung::PoolLeeren();
    }
    QCOMPARE(sqlCipherSeitengroesse(q.pfad, q.kennwort), 1024);

    // A new key keeps the pages' size; the old password no longer opens the file.
    const QString neu = QStringLiteral("ganz#neues#Kennwort");
    DatenbankUmschluesseln(q.pfad, q.kennwort, neu);
    QCOMPARE(sqlCipherSeitengroesse(q.pfad, neu), 1024);
    QCOMPARE(inhalt(Datenquelle::eingebettet(q.pfad, neu)), vorher);
    Verbindung::PoolLeeren();
    DatenbankPruefen(q.pfad, neu);
    QCOMPARE(fehlerNummer([&] { DatenbankPruefen(q.pfad, q.kennwort); }), fehlernr::UngueltigesKennwort);
}

void TestSeitengroesse::falschesKennwortGleicheMeldung_data()
{
    QTest::addColumn<int>("seiten");
    QTest::addColumn<bool>("vielfaches");
    QTest::newRow("4 KiB") << 4096 << true;
    QTest::newRow("1 KiB, Länge kein Vielfaches von 4 KiB") << 1024 << false;
    QTest::newRow("1 KiB, Länge ein Vielfaches von 4 KiB") << 1024 << true;
}

void TestSeitengroesse::falschesKennwortGleicheMeldung()
{
    QFETCH(int, seiten);
    QFETCH(bool, vielfaches);
    const test::TestDatenbank db;
    const Datenquelle q = db.quelle();
    if (seiten == 1024)
        alsAlteDatei(q.pfad, q.kennwort, vielfaches);
    if (QTest::currentTestFailed())
        return;
    const QByteArray vorher = dateiInhalt(q.pfad);
    const Datenquelle falsch = Datenquelle::eingebettet(q.pfad, QStringLiteral("falsch"));
    QString text;
    QCOMPARE(fehlerNummer([&] { Verbindung v(falsch); }, &text), fehlernr::UngueltigesKennwort);
    QCOMPARE(text, FalschesKennwort);
    text.clear();
    QCOMPARE(fehlerNummer([&] { DatenbankPruefen(q.pfad, falsch.kennwort); }, &text), fehlernr::UngueltigesKennwort);
    QCOMPARE(text, FalschesKennwort);
    text.clear();
    QCOMPARE(fehlerNummer([&] { DatenbankUmschluesseln(q.pfad, falsch.kennwort, QStringLiteral("x")); }, &text),
        fehlernr::UngueltigesKennwort);
    QCOMPARE(text, FalschesKennwort);
    // Trying the other page size wrote nothing; the right password still opens the file.
    QVERIFY(dateiInhalt(q.pfad) == vorher);
    QCOMPARE(sqlCipherSeitengroesse(q.pfad, q.kennwort), seiten);
}

void TestSeitengroesse::journalEinerAltenDateiWirdZurueckgespielt()
{
    // A 1 KiB file whose length alone suggests 4 KiB pages, left by a crash in the middle of a
    // change: its pages partly changed, the journal with the old ones beside it.
    const test::TestDatenbank db;
    const Datenquelle q = db.quelle();
    alsAlteDatei(q.pfad, q.kennwort, true);
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir temp;
    const QString absturz = temp.filePath(QStringLiteral("Daten.db"));
    qint64 vorher = 0;
    {
        Roh r(q.pfad, q.kennwort, 1024);
        vorher = r.zahl(QStringLiteral("SELECT count(*) FROM Polster WHERE Inhalt <> zeroblob(200)"));
        QVERIFY(vorher > 0);
        // A tiny cache writes changed pages into the file before the commit.
        QVERIFY(r.ausfuehren(QStringLiteral("PRAGMA cache_size = 2")));
        QVERIFY(r.ausfuehren(QStringLiteral("BEGIN")));
        QVERIFY(r.ausfuehren(QStringLiteral("UPDATE Polster SET Inhalt = zeroblob(200)")));
        QVERIFY(QFileInfo(q.pfad + QStringLiteral("-journal")).size() > 0);
        QVERIFY(QFile::copy(q.pfad, absturz));
        QVERIFY(QFile::copy(q.pfad + QStringLiteral("-journal"), absturz + QStringLiteral("-journal")));
        QVERIFY(r.ausfuehren(QStringLiteral("ROLLBACK")));
    }
    QCOMPARE(QFileInfo(absturz).size() % 4096, 0);
    // The crashed file holds changed pages; the one rolled back does not.
    QVERIFY(dateiInhalt(absturz) != dateiInhalt(q.pfad));
    {
        Verbindung v(Datenquelle::eingebettet(absturz, q.kennwort));
        QCOMPARE(zahl(v, QStringLiteral("SELECT count(*) FROM Polster WHERE Inhalt <> zeroblob(200)")), vorher);
    }
    Verbindung::PoolLeeren();
    QVERIFY(!QFileInfo::exists(absturz + QStringLiteral("-journal")));
    DatenbankPruefen(absturz, q.kennwort);
    QCOMPARE(sqlCipherSeitengroesse(absturz, q.kennwort), 1024);
}

QTEST_GUILESS_MAIN(TestSeitengroesse)
#include "tst_seitengroesse.moc"
