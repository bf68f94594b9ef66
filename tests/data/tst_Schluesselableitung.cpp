// The key of an existing encrypted file, derived by the program: the same bytes the crypto
// library's PBKDF2 gives, and a file made by the engine from its password opens with it.

#include "data/Backend.h"
#include "data/DbFehler.h"
#include "data/sqlcipher/Schluesselableitung.h"
#include "data/sqlcipher/SqlCipherBackend.h"

#include <openssl/evp.h>

#include <QTemporaryDir>
#include <QTest>

using namespace korvella::data;

class TestSchluesselableitung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wieDieBibliothek_data();
    void wieDieBibliothek();
    void dateiDerEngineOeffnetMitAbgeleitetemSchluessel();
};

void TestSchluesselableitung::wieDieBibliothek_data()
{
    QTest::addColumn<QByteArray>("kennwort");
    QTest::addColumn<int>("runden");
    QTest::addColumn<int>("laenge");
    QTest::newRow("kurz, eine Runde") << QByteArray("a") << 1 << 20;
    QTest::newRow("zwei Runden, zwei Blöcke") << QByteArray("Kennwort mit Umlaut \xc3\xa4") << 2 << 32;
    QTest::newRow("genau ein Block") << QByteArray(64, 'k') << 1000 << 32;
    // Longer than the digest's block: HMAC hashes the password first.
    QTest::newRow("länger als ein Block") << QByteArray(100, 'x') << 1000 << 45;
}

void TestSchluesselableitung::wieDieBibliothek()
{
    QFETCH(QByteArray, kennwort);
    QFETCH(int, runden);
    QFETCH(int, laenge);
    const QByteArray salz = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    QByteArray erwartet(laenge, '\0');
    QVERIFY(PKCS5_PBKDF2_HMAC_SHA1(kennwort.constData(), static_cast<int>(kennwort.size()),
        reinterpret_cast<const unsigned char*>(salz.constData()), static_cast<int>(salz.size()), runden, laenge,
        reinterpret_cast<unsigned char*>(erwartet.data())));
    QCOMPARE(Pbkdf2HmacSha1(kennwort, salz, runden, laenge).toHex(), erwartet.toHex());
}

void TestSchluesselableitung::dateiDerEngineOeffnetMitAbgeleitetemSchluessel()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("Daten.db"));
    const QString kennwort = QStringLiteral("Zufällig-9f3a");
    {
        // A new file: the engine makes salt and key from the password.
        auto v = sqlCipherOeffnen(pfad, kennwort, true);
        v->ausfuehren(QStringLiteral("CREATE TABLE t (x TEXT)"), {});
        v->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('gelesen')"), {});
    }
    // The open below takes the derived key, not a second chance with the password.
    QVERIFY(RohschluesselAbleiten(pfad, kennwort.toUtf8()).startsWith("x'"));
    {
        auto v = sqlCipherOeffnen(pfad, kennwort, false);
        const Ergebnis e = v->abfragen(QStringLiteral("SELECT x FROM t"), {});
        QCOMPARE(e.zeilen.size(), size_t(1));
        QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("gelesen"));
    }
    try {
        sqlCipherOeffnen(pfad, QStringLiteral("zufällig-9f3a"), false);
        QFAIL("Ein falsches Kennwort hat die Datei geöffnet.");
    } catch (const DbFehler& f) {
        QCOMPARE(f.nummer(), fehlernr::UngueltigesKennwort);
    }
}

QTEST_GUILESS_MAIN(TestSchluesselableitung)
#include "tst_Schluesselableitung.moc"
