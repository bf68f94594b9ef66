// Sign-in check, connection check and the database file look-up of the start-up.

#include "core/Kennwort.h"
#include "data/Verbindung.h"
#include "shell/Anmeldung.h"
#include "shell/Verbindungspruefung.h"
#include "support/TestDatenbank.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace korvella;

// Tests the shell's sign-in check, the signed-in state, the connection check, the connection
// prepared ahead of time and the case-insensitive look-up of the database file. The rows of
// anwenderPruefen share one database built in initTestCase; the other tests each use a fresh
// TestDatenbank so that what they change or log stays their own.
class TestAnmeldung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void anwenderPruefen_data();
    void anwenderPruefen();
    void fehlschlagWirdOhneKennwortProtokolliert();
    void anmeldungUebernehmen();
    void verbindungPruefen();
    void verbindungVorbereiten();
    void datenbankDateiOhneGrossKlein();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestAnmeldung::initTestCase()
{
    // Three accounts are added: Meier with the hash of "Geheim1", Leer with the hash of the empty
    // string, and Ohne with no stored password at all but admin rights. The "Administrator" row of
    // the table is expected to exist in the test database already.
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    const QString sql = QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte) VALUES (:n, :p, :a)");
    v.Ausfuehren(sql, {{"n", "Meier"}, {"p", core::KennwortHashBilden(QStringLiteral("Geheim1"))}, {"a", 0}});
    v.Ausfuehren(sql, {{"n", "Leer"}, {"p", core::KennwortHashBilden(QString())}, {"a", 0}});
    // A null Wert leaves Passwort empty; the "ohne gespeichertes Kennwort" row expects that
    // account to sign in with an empty password.
    v.Ausfuehren(sql, {{"n", "Ohne"}, {"p", data::Wert()}, {"a", 1}});
}

void TestAnmeldung::anwenderPruefen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<QString>("erwartet"); // stored name, "" when refused
    QTest::addColumn<bool>("admin");

    // The first three rows expect the password to be compared without regard to case, and the name
    // to be looked up without regard to case while the stored spelling is returned.
    QTest::newRow("wie gespeichert") << "Meier"
                                     << "Geheim1"
                                     << "Meier" << false;
    QTest::newRow("Kennwort klein") << "Meier"
                                    << "geheim1"
                                    << "Meier" << false;
    QTest::newRow("Kennwort gross, Name klein") << "meier"
                                                << "GEHEIM1"
                                                << "Meier" << false;
    QTest::newRow("falsches Kennwort") << "Meier"
                                       << "Geheim2"
                                       << "" << false;
    // An empty password is refused for an account whose password is set, while Leer, whose hash
    // was made from the empty string, accepts only the empty password.
    QTest::newRow("leeres Kennwort fuer gesetztes") << "Meier"
                                                    << ""
                                                    << "" << false;
    QTest::newRow("leeres Kennwort gehasht") << "Leer"
                                             << ""
                                             << "Leer" << false;
    QTest::newRow("Kennwort fuer leeres") << "Leer"
                                          << "x"
                                          << "" << false;
    QTest::newRow("ohne gespeichertes Kennwort") << "Ohne"
                                                 << ""
                                                 << "Ohne" << true;
    // An unknown name is refused even with an empty password.
    QTest::newRow("unbekannt") << "Niemand"
                               << ""
                               << "" << false;
    QTest::newRow("Administrator") << "ADMINISTRATOR"
                                   << ""
                                   << "Administrator" << true;
}

void TestAnmeldung::anwenderPruefen()
{
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(QString, erwartet);
    QFETCH(bool, admin);
    // AnwenderPruefen yields an empty optional on refusal, so an empty expected name in the row
    // stands for "refused".
    const auto daten = shell::AnwenderPruefen(m_db->quelle(), name, kennwort, QDateTime::currentDateTime());
    QCOMPARE(daten.has_value(), !erwartet.isEmpty());
    if (daten) {
        QCOMPARE(daten->anwender, erwartet);
        QCOMPARE(daten->adminRechte, admin);
    }
}

// A fresh database, so that the Logbuch holds exactly the two failed attempts made here and none
// from other tests.
void TestAnmeldung::fehlschlagWirdOhneKennwortProtokolliert()
{
    test::TestDatenbank db;
    const QDateTime jetzt(QDate(2015, 3, 2), QTime(9, 30));
    QVERIFY(
        !shell::AnwenderPruefen(db.quelle(), QStringLiteral("Administrator"), QStringLiteral("Streng#Geheim"), jetzt));
    auto v = db.verbindung();
    // With the table renamed the look-up itself fails instead of finding a wrong password, giving
    // a second kind of failure to log.
    v.Ausfuehren(QStringLiteral("ALTER TABLE Anwender RENAME TO AnwenderWeg"));
    QVERIFY(
        !shell::AnwenderPruefen(db.quelle(), QStringLiteral("Administrator"), QStringLiteral("Streng#Geheim"), jetzt));

    const data::Ergebnis e = v.Abfragen(QStringLiteral(
        "SELECT FehlerNr, Description, Beschreibung, Funktionsname, Datum, Anwender FROM Logbuch ORDER BY LogbuchID"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    // Every column of both rows is searched for the password without regard to case, so the
    // password must not appear in the log in any spelling.
    for (const auto& zeile : e.zeilen) {
        QCOMPARE(zeile[2].alsText(), QStringLiteral("Fehler beim Anmelden"));
        QCOMPARE(zeile[3].alsText(), QStringLiteral("AnwenderLogin"));
        QCOMPARE(zeile[4].alsDatumZeit(), jetzt);
        QCOMPARE(zeile[5].alsText(), QStringLiteral("Administrator"));
        for (const auto& wert : zeile)
            QVERIFY(!wert.alsText().contains(QStringLiteral("GEHEIM"), Qt::CaseInsensitive));
    }
    // The wrong password and the failed query are logged under different error numbers, 3021 being
    // the one for the wrong password.
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), 3021);
    QVERIFY(e.zeilen[1][0].alsGanzzahl() != 3021);
}

void TestAnmeldung::anmeldungUebernehmen()
{
    shell::Anmeldezustand z;
    const QDateTime jetzt(QDate(2015, 3, 2), QTime(9, 30, 12));
    // The password is kept exactly as typed, mixed case included, and the next appointment check
    // is set to the moment of sign-in.
    shell::AnmeldungUebernehmen(
        z, QStringLiteral("Administrator"), QStringLiteral("gEhEiM"), {QStringLiteral("Administrator"), true}, jetzt);
    QCOMPARE(z.Anwender, QStringLiteral("Administrator"));
    QCOMPARE(z.Kennwort, QStringLiteral("gEhEiM"));
    QVERIFY(z.AdminRechte);
    QVERIFY(z.Angemeldet);
    QCOMPARE(z.NaechsteTerminpruefung, jetzt);
    // The window title shows the name in upper case, umlauts included.
    QCOMPARE(shell::HauptfensterTitel(QStringLiteral("Müller")), QStringLiteral("Korvella 2015 - Anwender: MÜLLER"));
}

void TestAnmeldung::verbindungPruefen()
{
    test::TestDatenbank db;
    QVERIFY(shell::VerbindungPruefen(db.quelle()));
    // The wrong-password, missing-file and empty-table cases below are run only for a file
    // database.
    if (db.istServer())
        return;
    QString ursache;
    data::Datenquelle falsch = db.quelle();
    falsch.kennwort = QStringLiteral("falsch");
    QVERIFY(!shell::VerbindungPruefen(falsch, ursache));
    // The cause is appended to the general message after a blank line.
    QCOMPARE(shell::VerbindungFehltMeldungMit(ursache),
        shell::VerbindungFehltMeldung
            + QStringLiteral("\r\n\r\nKennwort falsch oder die Datei ist keine Korvella-Datenbank."));
    data::Datenquelle fehlt = db.quelle();
    fehlt.pfad = db.ordner().pfad(QStringLiteral("DB/Anders.db"));
    QVERIFY(!shell::VerbindungPruefen(fehlt, ursache));
    QCOMPARE(ursache, QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(fehlt.pfad));
    // The check must not create the missing file on its way.
    QVERIFY(!QFile::exists(fehlt.pfad));
    // With no accounts the check fails, but no cause is added to the general message.
    db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM Anwender"));
    QVERIFY(!shell::VerbindungPruefen(db.quelle(), ursache));
    QCOMPARE(shell::VerbindungFehltMeldungMit(ursache), shell::VerbindungFehltMeldung);
}

void TestAnmeldung::verbindungVorbereiten()
{
    // Opened beside the splash: the check takes that very connection instead of opening another.
    test::TestDatenbank db;
    // The pool is emptied first, so the counts below see only the connection opened here.
    data::Verbindung::PoolLeeren();
    {
        shell::VerbindungVorbereiten vorab(db.quelle());
        vorab.abwarten();
        QCOMPARE(data::Verbindung::PoolGroesse(db.quelle()), size_t(1));
        QVERIFY(shell::VerbindungPruefen(db.quelle()));
        // Still one pooled connection: the check took the prepared connection instead of opening a
        // second one.
        QCOMPARE(data::Verbindung::PoolGroesse(db.quelle()), size_t(1));
    }
    if (db.istServer())
        return;
    // A failure stays for the check to report; nothing is created on the way.
    data::Datenquelle fehlt = db.quelle();
    fehlt.pfad = db.ordner().pfad(QStringLiteral("DB/Anders.db"));
    // Preparing a missing file must neither raise the failure early nor create the file; the later
    // check reports it with the path.
    shell::VerbindungVorbereiten vorab(fehlt);
    vorab.abwarten();
    QString ursache;
    QVERIFY(!shell::VerbindungPruefen(fehlt, ursache));
    QCOMPARE(ursache, QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(fehlt.pfad));
    QVERIFY(!QFile::exists(fehlt.pfad));
}

void TestAnmeldung::datenbankDateiOhneGrossKlein()
{
    QTemporaryDir ordner;
    QDir(ordner.path()).mkpath(QStringLiteral("DB"));
    const QString gesucht = ordner.filePath(QStringLiteral("DB/Daten.db"));
    // Nothing is found while the folder holds no file, and an empty string is returned.
    QCOMPARE(shell::DatenbankDateiFinden(gesucht), QString());
    QFile datei(ordner.filePath(QStringLiteral("DB/DATEN.DB")));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    // The file stored as "DATEN.DB" is found for "Daten.db", and its name as it stands on disk is
    // returned.
    QCOMPARE(shell::DatenbankDateiFinden(gesucht), datei.fileName());
    QCOMPARE(shell::DatenbankFehltMeldung(core::Programmordner(ordner.path())),
        QStringLiteral("Die Datenbank wurde nicht gefunden.\r\nBitte überprüfen Sie das Installationsverzeichnis.\r\n"
                       "Die Datenbank muß sich im Verzeichnis: %1/DB befinden.\r\n"
                       "Das Programm kann nicht fortgesetzt werden!")
            .arg(QDir(ordner.path()).absolutePath()));
}

QTEST_GUILESS_MAIN(TestAnmeldung)
#include "tst_Anmeldung.moc"
