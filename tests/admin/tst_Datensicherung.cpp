// The backup: compacted, checked and encrypted copy in Backup/, the live database replaced only
// while nobody has it open and never left incomplete, the log line, the further copy, and the
// same through korvella-admin backup, also when the process dies between the steps.

#include "support/TestDatenbank.h"

#include "admin/Datensicherung.h"
#include "data/DbFehler.h"
#include "data/Sicherung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// User name recorded in the log line; its non-ASCII letters check that the log is written and read
// as UTF-8.
const QString Sachbearbeiterin = QStringLiteral("Änne Müller");

// Result of one command-line run. abgestuerzt is set when the process did not exit normally, for
// example when it was killed or crashed.
struct Lauf {
    bool abgestuerzt = false;
    int code = -1;
    QString ausgabe;
    QString fehler;
};

// Runs the executable named by KORVELLA_ADMIN with "backup" plus the arguments, waiting up to
// 120000 ms. A non-empty abbruchNach puts a step name into KORVELLA_TEST_SICHERUNG_ABBRUCH; the
// dying-process test expects the child to then end abnormally.
Lauf backupAufruf(const QStringList& argumente, const QString& abbruchNach = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!abbruchNach.isEmpty())
        env.insert(QStringLiteral("KORVELLA_TEST_SICHERUNG_ABBRUCH"), abbruchNach);
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("KORVELLA_ADMIN"), QStringList{QStringLiteral("backup")} + argumente);
    p.waitForFinished(120000);
    return {p.exitStatus() != QProcess::NormalExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

// Rows of every table: what a backup must keep exactly.
QMap<QString, qint64> bestand(const data::Datenquelle& quelle)
{
    // Row count per table, using the names the connection reports. Two results compare equal only
    // if every table and every count match.
    data::Verbindung v(quelle);
    QMap<QString, qint64> zeilen;
    for (const QString& t : v.Tabellen())
        zeilen[t] = v.Abfragen(QStringLiteral("SELECT count(*) FROM ") + t).zeilen[0][0].alsGanzzahl();
    return zeilen;
}

// Reads Backup.txt from the backup folder. A missing file gives an empty list, and empty lines are
// dropped, so the blank line after each entry is not counted.
QStringList protokollZeilen(const core::Programmordner& ordner)
{
    QFile f(QDir(ordner.backupOrdner()).filePath(QStringLiteral("Backup.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Returns the DbFehler number thrown by the action, or 0 when nothing is thrown. Other exception
// types pass through.
int fehlerNummer(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const data::DbFehler& f) {
        return f.nummer();
    }
    return 0;
}

// A fixed timestamp makes the log line predictable. An empty ziel means no further copy is made.
admin::Sicherungsauftrag auftrag(const test::TestDatenbank& db, const QString& ziel = {})
{
    return {db.ordner(), db.quelle(), Sachbearbeiterin, ziel, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))};
}

// Where the backup file is expected: the backup folder plus the name SicherungsDateiname gives for
// this source.
QString sicherungsDatei(const test::TestDatenbank& db)
{
    return QDir(db.ordner().backupOrdner()).filePath(admin::SicherungsDateiname(db.quelle()));
}

} // namespace

class TestDatensicherung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function, so no pooled connection keeps the embedded file open into the
    // next test.
    void cleanup() { data::Verbindung::PoolLeeren(); }
    void nurDatensicherung();
    void verschluesselteKopieUndVerdichteteDatei();
    void offeneVerbindungVerhindertErsetzen();
    void weitereKopie_data();
    void weitereKopie();
    void fehlerZwischenDenSchritten_data();
    void fehlerZwischenDenSchritten();
    void befehlszeile();
    void serverNichtErreichbar();
    void prozessStirbtZwischenDenSchritten_data();
    void prozessStirbtZwischenDenSchritten();
};

void TestDatensicherung::nurDatensicherung()
{
    test::TestDatenbank db;
    const auto vorher = bestand(db.quelle());
    QStringList schritte;
    admin::Sicherungsbegleitung b;
    // Records step names in the order the backup reports them.
    b.schritt = [&](admin::Sicherungsschritt s, const QString&) { schritte << admin::SchrittName(s); };

    const QString datei = admin::DatensicherungDurchfuehren(auftrag(db), b);

    QCOMPARE(datei, sicherungsDatei(db));
    QVERIFY(QFileInfo(datei).size() > 0);
    // The server variant reports no "ersetzt" step, because its live database is never replaced.
    const QStringList erwartet = db.istServer()
        ? QStringList{QStringLiteral("verdichtet"), QStringLiteral("gesichert"), QStringLiteral("protokolliert")}
        : QStringList{QStringLiteral("verdichtet"), QStringLiteral("gesichert"), QStringLiteral("ersetzt"),
            QStringLiteral("protokolliert")};
    QCOMPARE(schritte, erwartet);
    QCOMPARE(protokollZeilen(db.ordner()),
        QStringList{
            QStringLiteral("Letzte Sicherung erfolgte am: 05.03.2026 um: 14:07:09 durch den Anwender: Änne Müller")});
    {
        QFile f(QDir(db.ordner().backupOrdner()).filePath(QStringLiteral("Backup.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each entry is followed by an empty line; the file ends with two newlines.
        QVERIFY(f.readAll().endsWith("Änne Müller\n\n"));
    }
    // The live database still opens with everything in it.
    QCOMPARE(bestand(db.quelle()), vorher);
    // On the server the backup is an archive that pg_restore can list, including the anwender
    // table.
    if (db.istServer()) {
        // The server's own archive, readable by its restore tool.
        QProcess liste;
        liste.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), datei});
        QVERIFY(liste.waitForFinished(60000));
        QCOMPARE(liste.exitCode(), 0);
        QVERIFY(QString::fromUtf8(liste.readAllStandardOutput()).contains(QStringLiteral("TABLE public anwender")));
    }

    // A second backup adds its own line.
    admin::DatensicherungDurchfuehren(auftrag(db));
    // A second backup appends its line rather than overwriting the first.
    QCOMPARE(protokollZeilen(db.ordner()).size(), 2);
}

void TestDatensicherung::verschluesselteKopieUndVerdichteteDatei()
{
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("Die verschlüsselte Kopie gibt es nur bei der eingebetteten Datenbank.");
    {
        data::Verbindung v = db.verbindung();
        // A name with an umlaut, used below to check letter-case folding in the compacted file.
        v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, AdminRechte) VALUES ('Ärger', 0)"));
        // Room the compaction gives back.
        const QString lang(4000, u'x');
        // The 300 inserts of 4000 characters each are deleted again in the same transaction. That
        // leaves free space, so compaction must make the file smaller.
        data::Transaktion t(v, true);
        for (int i = 0; i < 300; ++i)
            v.Ausfuehren(QStringLiteral("INSERT INTO Logbuch (FehlerNr, Description) VALUES (1, :t)"),
                {{QStringLiteral("t"), lang}});
        v.Ausfuehren(QStringLiteral("DELETE FROM Logbuch"));
        t.Commit();
    }
    // With the pool empty, nothing holds the file while its size is measured or while it is
    // replaced.
    data::Verbindung::PoolLeeren();
    const qint64 groesseVorher = QFileInfo(db.quelle().pfad).size();
    const auto vorher = bestand(db.quelle());

    const QString datei = admin::DatensicherungDurchfuehren(auftrag(db));

    QVERIFY(QFileInfo(db.quelle().pfad).size() < groesseVorher);
    // The temporary compacted file is gone from the data folder after success.
    QVERIFY(!QFile::exists(QFileInfo(db.quelle().pfad).dir().filePath(QStringLiteral("Daten.tmp"))));
    // The copy opens with the root's key only, and is complete.
    data::DatenbankPruefen(datei, db.quelle().kennwort);
    QCOMPARE(bestand(data::Datenquelle::eingebettet(datei, db.quelle().kennwort)), vorher);
    // A wrong password is refused with UngueltigesKennwort rather than opening the copy.
    QCOMPARE(fehlerNummer([&] { data::DatenbankPruefen(datei, QStringLiteral("falsch")); }),
        data::fehlernr::UngueltigesKennwort);
    QFile roh(datei);
    QVERIFY(roh.open(QIODevice::ReadOnly));
    // The copy does not start with the plain SQLite header, so it is not stored unencrypted.
    QVERIFY(!roh.read(16).startsWith("SQLite format 3"));
    // The live file is the compacted copy; names are found with the program's letter-case folding.
    data::DatenbankPruefen(db.quelle().pfad, db.quelle().kennwort);
    data::Verbindung v = db.verbindung();
    // lower() folds the umlaut too, so "äRGER" finds the row inserted as "Ärger".
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Anwender FROM Anwender WHERE lower(Anwender) = lower(:n)"),
                  {{QStringLiteral("n"), QStringLiteral("äRGER")}})
                 .zeilen.size(),
        size_t(1));
    // The same name in capitals collides as a duplicate key, so uniqueness ignores letter case
    // here as well.
    QCOMPARE(fehlerNummer([&] {
        v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, AdminRechte) VALUES ('ÄRGER', 0)"));
    }),
        data::fehlernr::DoppelterSchluessel);
}

void TestDatensicherung::offeneVerbindungVerhindertErsetzen()
{
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("Der Server wird gesichert, während andere arbeiten.");
    // The live file's bytes are captured with the pool empty, to prove later that the refused
    // backup did not touch them.
    const QByteArray vorher = [&] {
        data::Verbindung::PoolLeeren();
        QFile f(db.quelle().pfad);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        // A window holding its table open.
        data::Verbindung offen = db.verbindung();
        try {
            admin::DatensicherungDurchfuehren(auftrag(db));
            QFAIL("Die Sicherung hätte abgelehnt werden müssen.");
        } catch (const admin::Sicherungsfehler& f) {
            // An open connection makes the backup fail with InBenutzung before anything is
            // written, and the message is two lines joined by CRLF.
            QCOMPARE(int(f.art), int(admin::Sicherungsfehlerart::InBenutzung));
            QCOMPARE(f.meldung(),
                QStringLiteral("Die Datenbank ist exklusiv in Benutzung.\r\nBitte führen Sie diese Funktion nach "
                               "Programmstart aus."));
        }
        // The held connection still works after the refusal.
        QCOMPARE(offen.Abfragen(QStringLiteral("SELECT count(*) FROM Anwender")).zeilen[0][0].alsGanzzahl(), 1);
    }
    data::Verbindung::PoolLeeren();
    QFile f(db.quelle().pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Refused means untouched: same bytes, no backup file, no log line.
    QVERIFY(f.readAll() == vorher);
    QVERIFY(!QFile::exists(sicherungsDatei(db)));
    QVERIFY(protokollZeilen(db.ordner()).isEmpty());

    // Closed again, the backup runs; a connection opened while it holds the file waits for it.
    admin::DatensicherungDurchfuehren(auftrag(db));
    {
        // While Alleinnutzung holds the file, a Nutzungsmarke gives up after its wait with
        // Gesperrt. Once the holder leaves scope, the same call succeeds.
        const data::Alleinnutzung allein(db.quelle().pfad);
        QCOMPARE(fehlerNummer([&] { data::Nutzungsmarke warten(db.quelle().pfad, 200); }), data::fehlernr::Gesperrt);
    }
    data::Nutzungsmarke frei(db.quelle().pfad, 200);
}

void TestDatensicherung::weitereKopie_data()
{
    QTest::addColumn<bool>("ordnerDa");
    QTest::newRow("Ordner vorhanden") << true;
    QTest::newRow("Ordner fehlt") << false;
}

void TestDatensicherung::weitereKopie()
{
    QFETCH(bool, ordnerDa);
    test::TestDatenbank db;
    QTemporaryDir stick;
    // The target is given with a trailing slash; the second row points to a subfolder that does
    // not exist.
    const QString ziel = ordnerDa ? stick.path() + u'/' : stick.filePath(QStringLiteral("fehlt/"));
    try {
        admin::DatensicherungDurchfuehren(auftrag(db, ziel));
        // Reaching this line is correct only when the folder exists; otherwise the copy must have
        // thrown.
        QVERIFY(ordnerDa);
    } catch (const admin::Sicherungsfehler& f) {
        QVERIFY(!ordnerDa);
        // A missing target folder is a Pfad error with its own two-line message.
        QCOMPARE(int(f.art), int(admin::Sicherungsfehlerart::Pfad));
        QCOMPARE(f.meldung(),
            QStringLiteral("Die Datei konnte nicht kopiert werden.\r\nNetzwerkpfad konnte nicht ermittelt werden!"));
    }
    const QString kopie = QDir(ziel).filePath(admin::SicherungsDateiname(db.quelle()));
    QCOMPARE(QFile::exists(kopie), ordnerDa);
    // The backup itself is done either way; the log line follows only a complete backup.
    QVERIFY(QFile::exists(sicherungsDatei(db)));
    // The backup file exists either way, but the log line is written only when the further copy
    // also succeeded.
    QCOMPARE(protokollZeilen(db.ordner()).size(), ordnerDa ? 1 : 0);
    if (ordnerDa) {
        QFile a(kopie);
        QFile b(sicherungsDatei(db));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());
        // The target holds only the copy, with no temporary or hidden file beside it.
        QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(kopie).fileName()});
    }
}

void TestDatensicherung::fehlerZwischenDenSchritten_data()
{
    QTest::addColumn<QString>("schritt");
    QTest::newRow("nach dem Verdichten") << QStringLiteral("verdichtet");
    QTest::newRow("nach der Sicherung") << QStringLiteral("gesichert");
    QTest::newRow("nach dem Ersetzen") << QStringLiteral("ersetzt");
}

void TestDatensicherung::fehlerZwischenDenSchritten()
{
    QFETCH(QString, schritt);
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("Nur die eingebettete Datenbank wird ersetzt.");
    const auto vorher = bestand(db.quelle());
    admin::Sicherungsbegleitung b;
    // Throws from the progress callback at the chosen step, simulating a failure between steps.
    b.schritt = [&](admin::Sicherungsschritt s, const QString&) {
        if (admin::SchrittName(s) == schritt)
            throw std::runtime_error("Datenträger entfernt");
    };
    try {
        admin::DatensicherungDurchfuehren(auftrag(db), b);
        QFAIL("Der Fehler ist verloren gegangen.");
    } catch (const std::exception& f) {
        // The callback's own exception reaches the caller with its text unchanged.
        QVERIFY(QString::fromUtf8(f.what()).contains(QStringLiteral("Datenträger entfernt")));
    }
    // The live database still opens with its key and holds every row, and no log line was written.
    data::DatenbankPruefen(db.quelle().pfad, db.quelle().kennwort);
    QCOMPARE(bestand(db.quelle()), vorher);
    QVERIFY(protokollZeilen(db.ordner()).isEmpty());
    // The next backup clears what the broken one left.
    data::Verbindung::PoolLeeren();
    admin::DatensicherungDurchfuehren(auftrag(db));
    QCOMPARE(bestand(db.quelle()), vorher);
    // The next backup removes the temporary file a broken run left in the data folder.
    QVERIFY(!QFile::exists(QFileInfo(db.quelle().pfad).dir().filePath(QStringLiteral("Daten.tmp"))));
}

void TestDatensicherung::befehlszeile()
{
    test::TestDatenbank db;
    QTemporaryDir ziel;
    // Points the command line at the test's program folder.
    const QStringList wurzel{QStringLiteral("--datadir"), db.ordner().wurzel()};

    const Lauf kopiert = backupAufruf(wurzel + QStringList{QStringLiteral("--ziel"), ziel.path()});
    QCOMPARE(kopiert.fehler, QString());
    QCOMPARE(kopiert.code, 0);
    // On success stdout holds the message followed by the path of the backup file.
    QCOMPARE(kopiert.ausgabe.trimmed(),
        QStringLiteral("Datensicherung erfolgreich durchgeführt! Die Datenbank wurde in das Zielverzeichnis kopiert! ")
            + sicherungsDatei(db));
    QVERIFY(QFile::exists(QDir(ziel.path()).filePath(admin::SicherungsDateiname(db.quelle()))));
    QCOMPARE(protokollZeilen(db.ordner()).size(), 1);
    QVERIFY(protokollZeilen(db.ordner())[0].startsWith(QStringLiteral("Letzte Sicherung erfolgte am: ")));

    if (db.istServer())
        return;
    // This process has the database open: the other one must not replace it.
    data::Verbindung offen = db.verbindung();
    // With this process holding the file, the child exits with code 1. Its stderr carries the
    // message on one line, with a space where the in-process message has CRLF.
    const Lauf belegt = backupAufruf(wurzel);
    QCOMPARE(belegt.code, 1);
    QVERIFY2(belegt.fehler.startsWith(QStringLiteral(
                 "Die Datenbank ist exklusiv in Benutzung. Bitte führen Sie diese Funktion nach Programmstart aus.")),
        qPrintable(belegt.fehler));
    // The refused run adds no log line.
    QCOMPARE(protokollZeilen(db.ordner()).size(), 1);
}

void TestDatensicherung::serverNichtErreichbar()
{
    test::TestDatenbank db;
    if (!db.istServer())
        QSKIP("Nur bei einer Installation mit Datenbankserver.");
    admin::Sicherungsauftrag a = auftrag(db);
    // Wrong password, so the dump cannot run.
    a.quelle.kennwort = QStringLiteral("falsch");
    try {
        admin::DatensicherungDurchfuehren(a);
        QFAIL("Die Sicherung hätte scheitern müssen.");
    } catch (const admin::Sicherungsfehler& f) {
        QCOMPARE(int(f.art), int(admin::Sicherungsfehlerart::Sonstiges));
        QVERIFY2(f.meldung().startsWith(QStringLiteral("Es trat ein Fehler bei der Datensicherung auf!\r\nDie "
                                                       "Serverdatenbank konnte nicht gesichert werden: ")),
            qPrintable(f.meldung()));
        // The error text must not contain the password that was used.
        QVERIFY(!f.text.contains(QStringLiteral("falsch")));
    }
    // Neither a dump nor a piece of one, and no log line.
    QCOMPARE(QDir(db.ordner().backupOrdner()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestDatensicherung::prozessStirbtZwischenDenSchritten_data()
{
    QTest::addColumn<QString>("schritt");
    QTest::newRow("verdichtet") << QStringLiteral("verdichtet");
    QTest::newRow("gesichert") << QStringLiteral("gesichert");
    QTest::newRow("ersetzt") << QStringLiteral("ersetzt");
    QTest::newRow("protokolliert") << QStringLiteral("protokolliert");
}

void TestDatensicherung::prozessStirbtZwischenDenSchritten()
{
    QFETCH(QString, schritt);
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("Nur die eingebettete Datenbank wird ersetzt.");
    const auto vorher = bestand(db.quelle());
    // The pool is emptied so the child can get exclusive use of the file.
    data::Verbindung::PoolLeeren();
    const QStringList wurzel{QStringLiteral("--datadir"), db.ordner().wurzel()};

    const Lauf tot = backupAufruf(wurzel, schritt);
    // The child must die at the named step rather than exit normally; its output is shown if it
    // did not.
    QVERIFY2(tot.abgestuerzt, qPrintable(tot.ausgabe + tot.fehler));

    // Killed at any point, the live database is complete and opens with its key.
    data::DatenbankPruefen(db.quelle().pfad, db.quelle().kennwort);
    // Whichever step it died after, the live database is complete and opens with its key.
    QCOMPARE(bestand(db.quelle()), vorher);
    data::Verbindung::PoolLeeren();
    // Nothing the dead process held stops the next backup.
    const Lauf weiter = backupAufruf(wurzel);
    QCOMPARE(weiter.fehler, QString());
    QCOMPARE(weiter.code, 0);
    QCOMPARE(bestand(db.quelle()), vorher);
    // The new backup is a valid database that opens with the same key.
    data::DatenbankPruefen(sicherungsDatei(db), db.quelle().kennwort);
    // Only the format is fixed here, because these command-line runs do not use the fixed
    // timestamp and user of auftrag.
    QRegularExpression zeile(QStringLiteral(
        "^Letzte Sicherung erfolgte am: \\d\\d\\.\\d\\d\\.\\d{4} um: \\d\\d:\\d\\d:\\d\\d durch den Anwender: .+$"));
    // Every line must match, including one the killed run may have written when it died after
    // logging.
    for (const QString& z : protokollZeilen(db.ordner()))
        QVERIFY2(zeile.match(z).hasMatch(), qPrintable(z));
}

QTEST_GUILESS_MAIN(TestDatensicherung)
#include "tst_Datensicherung.moc"
