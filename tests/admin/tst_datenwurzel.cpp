// The data root as other local accounts and concurrent runs see it: private modes, a database key
// of its own, re-keying, settings that must really be written, and the lock on the root.

#include "admin/Datenbestand.h"
#include "admin/Datenverknuepfung.h"
#include "core/Kennwort.h"
#include "core/Ordnersperre.h"
#include "data/DbFehler.h"
#include "data/Umschluesseln.h"
#include "data/Verbindung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace korvella;

namespace {

// Outcome of one run of the administration tool: exit code, standard output and standard error;
// code stays -1 when the process did not exit normally.
struct Lauf {
    int code = -1;
    QString ausgabe;
    QString fehler;
};

// Runs the program named by the KORVELLA_ADMIN environment variable, writes eingabe to its
// standard input and then closes that channel, so a command reading a password from standard input
// sees end of input after it. Waits up to 120 seconds; a crash is reported as code -1.
Lauf adminAufruf(const QStringList& argumente, const QByteArray& eingabe = {})
{
    QProcess p;
    p.start(qEnvironmentVariable("KORVELLA_ADMIN"), argumente);
    p.write(eingabe);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

// Returns the permission bits of a path from stat, including setuid, setgid and sticky (mask
// 07777), so a directory with rwx for the owner only yields 0700 and any extra bit fails the
// comparison; -1 when stat fails, e.g. for a missing path.
int modus(const QString& pfad)
{
    struct stat st { };
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Writes inhalt to a new file in dir and returns its path; the QFile is closed when it goes out of
// scope, so the content is on disk before a child process reads it.
QString dateiMit(const QTemporaryDir& dir, const QString& name, const QByteArray& inhalt)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(inhalt);
    return f.fileName();
}

// Runs aktion and returns the number of the DbFehler it throws, or 0 when it throws none; other
// exceptions pass through to the test.
int fehlerNummer(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const data::DbFehler& f) {
        return f.nummer();
    }
    return 0;
}

// Opens a connection on q and counts Anwender rows; used both as proof that the key opens the file
// and as a check that a fresh root holds exactly one user.
qint64 anwender(const data::Datenquelle& q)
{
    data::Verbindung v(q);
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anwender")).zeilen.at(0).at(0).alsGanzzahl();
}

} // namespace

class TestDatenwurzel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void neueWurzelIstPrivat();
    void offeneRechteWerdenEingeschraenktUndGemeldet();
    void wurzelOhneEigenenSchluessel();
    void kennwortAendern();
    void einstellungenNichtSchreibbar();
    void verknuepfenMitKennwortdatei();
    void zweiteInitWartetAufDieErste();
    void adminKennwortNichtAufDerKommandozeile();
    // Empties the connection pool after each test function, so no pooled connection carries over
    // into the next test's temporary directory.
    void cleanup() { data::Verbindung::PoolLeeren(); }
};

void TestDatenwurzel::neueWurzelIstPrivat()
{
    QTemporaryDir temp;
    const core::Programmordner a(temp.filePath(QStringLiteral("a")));
    const core::Programmordner b(temp.filePath(QStringLiteral("b")));
    // Root a is made by the tool in its own process, root b in-process with default options; both
    // ways must give the same private modes.
    QCOMPARE(adminAufruf({QStringLiteral("init"), QStringLiteral("--datadir"), a.wurzel()}).code, 0);
    admin::DatenbestandAnlegen(b, {});

    // Every folder of the root must be 0700, so no other account can list or enter it.
    for (const QString& ordner : {a.wurzel(), a.pfad(QStringLiteral("DB")), a.backupOrdner(), a.schriftverkehrOrdner(),
             a.hilfeOrdner(), a.datenaustauschOrdner()})
        QVERIFY2(modus(ordner) == 0700, qPrintable(ordner));
    // The database, the settings file and the shipped manual must be 0600.
    for (const QString& datei :
        {a.datenbankPfad(), a.iniPfad(), a.hilfeOrdner() + QStringLiteral("/Benutzerhandbuch.pdf")})
        QVERIFY2(modus(datei) == 0600, qPrintable(datei));
    // Each file placed in Schriftverkehr is checked as well.
    for (const QFileInfo& f : QDir(a.schriftverkehrOrdner()).entryInfoList(QDir::Files))
        QCOMPARE(modus(f.filePath()), 0600);
    QCOMPARE(modus(b.datenbankPfad()), 0600);
    QCOMPARE(modus(b.wurzel()), 0700);

    // Each root has a random key of its own, kept in its settings; the well-known one opens neither.
    const QString schluesselA = core::Installationseinstellungen(a).datenbankKennwort();
    const QString schluesselB = core::Installationseinstellungen(b).datenbankKennwort();
    // Keys are at least 40 characters long and differ between a and b.
    QVERIFY(schluesselA.size() >= 40);
    QVERIFY(schluesselA != schluesselB);
    QVERIFY(schluesselA != core::StandardDatenbankKennwort);
    // The stored key opens a, which holds exactly the one initial user, while the standard key is
    // rejected with UngueltigesKennwort.
    QCOMPARE(anwender(core::Installationseinstellungen(a).datenquelle()), 1);
    QCOMPARE(fehlerNummer(
                 [&] { anwender(data::Datenquelle::eingebettet(a.datenbankPfad(), core::StandardDatenbankKennwort)); }),
        data::fehlernr::UngueltigesKennwort);
    // No temporary database is left beside the real one.
    QCOMPARE(QDir(a.pfad(QStringLiteral("DB"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("Daten.db")});
}

void TestDatenwurzel::offeneRechteWerdenEingeschraenktUndGemeldet()
{
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("d")));
    admin::DatenbestandAnlegen(ordner, {});
    // As an older version or a copy with default rights left it.
    ::chmod(QFile::encodeName(ordner.wurzel()).constData(), 0755);
    ::chmod(QFile::encodeName(ordner.pfad(QStringLiteral("DB"))).constData(), 0755);
    ::chmod(QFile::encodeName(ordner.datenbankPfad()).constData(), 0644);
    ::chmod(QFile::encodeName(ordner.iniPfad()).constData(), 0644);

    // On a root whose modes were opened up the tool still succeeds with code 0 and reports on
    // standard error which paths it narrowed, the root by full path and the rest relative to it.
    const Lauf erster = adminAufruf({QStringLiteral("tables"), QStringLiteral("--datadir"), ordner.wurzel()});
    QCOMPARE(erster.code, 0);
    QCOMPARE(erster.fehler.trimmed(),
        QStringLiteral("Hinweis: Im Programmordner %1 waren Dateien für andere Benutzer des Rechners zugänglich; die "
                       "Rechte wurden auf den Eigentümer beschränkt: %1, DB, DB/Daten.db, korvella.ini")
            .arg(ordner.wurzel()));
    // All four paths are back to owner-only modes.
    QCOMPARE(modus(ordner.wurzel()), 0700);
    QCOMPARE(modus(ordner.pfad(QStringLiteral("DB"))), 0700);
    QCOMPARE(modus(ordner.datenbankPfad()), 0600);
    QCOMPARE(modus(ordner.iniPfad()), 0600);
    // Told once.
    const Lauf zweiter = adminAufruf({QStringLiteral("tables"), QStringLiteral("--datadir"), ordner.wurzel()});
    QCOMPARE(zweiter.code, 0);
    // Nothing is left to fix, so the second run prints nothing on standard error.
    QCOMPARE(zweiter.fehler, QString());
    // rechteSichern called directly likewise returns an empty report, as no path still has open
    // rights.
    QCOMPARE(ordner.rechteSichern(), QString());
}

void TestDatenwurzel::wurzelOhneEigenenSchluessel()
{
    // A root from before random keys: its settings name no key, its file has the old default.
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("alt")));
    admin::DatenbestandAnlegen(ordner, {});
    // Rebuilds that old state: the file is re-keyed from its random key to the standard key and
    // the key entry is removed from the settings.
    core::Installationseinstellungen e(ordner);
    data::DatenbankUmschluesseln(ordner.datenbankPfad(), e.datenbankKennwort(), core::StandardDatenbankKennwort);
    e.entfernen(QStringLiteral("Datenbank/Kennwort"));
    // Without an entry, datenbankKennwort falls back to the standard key, which now opens the
    // file.
    QCOMPARE(e.datenbankKennwort(), core::StandardDatenbankKennwort);
    QCOMPARE(anwender(e.datenquelle()), 1);
    // A new init on it keeps the key the root has.
    admin::InitOptionen neu;
    neu.ueberschreiben = true;
    admin::DatenbestandAnlegen(ordner, neu);
    QVERIFY(!e.wert(QStringLiteral("Datenbank/Kennwort")).isValid());
    QCOMPARE(anwender(e.datenquelle()), 1);
}

void TestDatenwurzel::kennwortAendern()
{
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("d")));
    admin::DatenbestandAnlegen(ordner, {});
    const core::Installationseinstellungen e(ordner);
    const QString alt = e.datenbankKennwort();

    // Without --kennwort-datei a new random key is chosen; the output names only the database
    // path.
    const Lauf zufall = adminAufruf({QStringLiteral("kennwort-aendern"), QStringLiteral("--datadir"), ordner.wurzel()});
    QVERIFY2(zufall.code == 0, qPrintable(zufall.fehler));
    QCOMPARE(zufall.ausgabe.trimmed(), QStringLiteral("Datenbankkennwort geändert: %1").arg(ordner.datenbankPfad()));
    const QString neu = e.datenbankKennwort();
    // The new key differs from the old one, has at least 40 characters and appears in neither
    // output stream.
    QVERIFY(neu != alt && neu.size() >= 40);
    QVERIFY(!zufall.ausgabe.contains(neu) && !zufall.fehler.contains(neu));
    QCOMPARE(anwender(e.datenquelle()), 1);
    // The old key no longer opens the file.
    QCOMPARE(fehlerNummer([&] { anwender(data::Datenquelle::eingebettet(ordner.datenbankPfad(), alt)); }),
        data::fehlernr::UngueltigesKennwort);

    // A chosen password from standard input; the tool still works on the data afterwards.
    const Lauf gewaehlt = adminAufruf({QStringLiteral("kennwort-aendern"), QStringLiteral("--kennwort-datei"),
                                          QStringLiteral("-"), QStringLiteral("--datadir"), ordner.wurzel()},
        "Neues Kennwort 1\n");
    // With - the key is read from standard input; the trailing newline is not part of the stored
    // key.
    QVERIFY2(gewaehlt.code == 0, qPrintable(gewaehlt.fehler));
    QCOMPARE(e.datenbankKennwort(), QStringLiteral("Neues Kennwort 1"));
    // A query run afterwards works, so the tool picks up the new key from the settings.
    QCOMPARE(adminAufruf(
                 {QStringLiteral("query"), QStringLiteral("qryPLZOrt"), QStringLiteral("--datadir"), ordner.wurzel()})
                 .code,
        0);

    // While another process holds the file open for writing the key stays as it is.
    data::Verbindung offen(e.datenquelle());
    // An open write transaction with an inserted row keeps the database busy while the tool runs.
    data::Transaktion t(offen, true);
    offen.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Imker')"));
    // The re-keying attempt fails with code 1 and a message naming the database path.
    const Lauf belegt = adminAufruf({QStringLiteral("kennwort-aendern"), QStringLiteral("--datadir"), ordner.wurzel()});
    QCOMPARE(belegt.code, 1);
    QVERIFY2(
        belegt.fehler.startsWith(QStringLiteral("Das Kennwort der Datenbank %1 wurde nicht geändert: Die Datenbank "
                                                "wird gerade benutzt")
                                     .arg(ordner.datenbankPfad())),
        qPrintable(belegt.fehler));
    // After the rollback the key in the settings is still the chosen one and it still opens the
    // file with its one user.
    t.Rollback();
    QCOMPARE(e.datenbankKennwort(), QStringLiteral("Neues Kennwort 1"));
    QCOMPARE(anwender(e.datenquelle()), 1);
}

void TestDatenwurzel::einstellungenNichtSchreibbar()
{
    QTemporaryDir temp;
    const core::Programmordner client(temp.filePath(QStringLiteral("client")));
    const core::Programmordner haupt(temp.filePath(QStringLiteral("haupt")));
    admin::DatenbestandAnlegen(client, {});
    admin::DatenbestandAnlegen(haupt, {});
    // Source for linking client to haupt, carrying haupt's own key.
    const data::Datenquelle ziel = data::Datenquelle::eingebettet(
        haupt.datenbankPfad(), core::Installationseinstellungen(haupt).datenbankKennwort());

    // A settings file that cannot be replaced (here: a folder in its place) is an error, never a
    // silent success.
    QVERIFY(QFile::remove(client.iniPfad()));
    // A folder takes the place of the settings file, so replacing it must fail.
    QVERIFY(QDir().mkdir(client.iniPfad()));
    core::Installationseinstellungen e(client);
    // Writing a setting throws EinstellungsFehler.
    QVERIFY_THROWS_EXCEPTION(core::EinstellungsFehler, e.setzeWert(QStringLiteral("Karte/Host"), QStringLiteral("x")));
    // Linking reports the same failure as a DbFehler with KeinZugriff.
    QCOMPARE(fehlerNummer([&] { admin::TabellenVerknuepfen(client, ziel); }), data::fehlernr::KeinZugriff);
    // The folder is left in place.
    QVERIFY(QFileInfo(client.iniPfad()).isDir());
    // No half-written file is left beside it.
    QCOMPARE(
        QDir(client.wurzel()).entryList({QStringLiteral(".korvella.ini*")}, QDir::Files | QDir::Hidden), QStringList());
}

void TestDatenwurzel::verknuepfenMitKennwortdatei()
{
    QTemporaryDir temp;
    const QString client = temp.filePath(QStringLiteral("client"));
    const core::Programmordner haupt(temp.filePath(QStringLiteral("haupt")));
    // The client root is made by the tool, the main root in-process, so each has its own random
    // key.
    QCOMPARE(adminAufruf({QStringLiteral("init"), QStringLiteral("--datadir"), client}).code, 0);
    admin::DatenbestandAnlegen(haupt, {});
    const QString hauptKennwort = core::Installationseinstellungen(haupt).datenbankKennwort();

    // The shared file has its own key: without it the link fails and changes nothing.
    const Lauf ohne = adminAufruf({QStringLiteral("link"), QStringLiteral("--datei"), haupt.datenbankPfad(),
        QStringLiteral("--datadir"), client});
    // Linking without the main root's key fails with code 1.
    QCOMPARE(ohne.code, 1);
    QVERIFY(ohne.fehler.startsWith(QStringLiteral("Die Verknüpfung wurde nicht geändert.")));
    // The client's data source still points at its own database.
    const core::Installationseinstellungen e{core::Programmordner(client)};
    QCOMPARE(e.datenquelle().pfad, core::Programmordner(client).datenbankPfad());

    // The key file ends in a newline; the link still succeeds with it, so the newline is not taken
    // as part of the key.
    const QString datei = dateiMit(temp, QStringLiteral("schluessel"), hauptKennwort.toUtf8() + "\n");
    const Lauf mit = adminAufruf({QStringLiteral("link"), QStringLiteral("--datei"), haupt.datenbankPfad(),
        QStringLiteral("--kennwort-datei"), datei, QStringLiteral("--datadir"), client});
    QVERIFY2(mit.code == 0, qPrintable(mit.fehler));
    QCOMPARE(mit.ausgabe.trimmed(), QStringLiteral("Client-Datenbank aktualisiert: %1").arg(haupt.datenbankPfad()));
    const data::Datenquelle q = e.datenquelle();
    // The client's source now names the main database with the main key, and that pair opens it.
    QCOMPARE(q.pfad, haupt.datenbankPfad());
    QCOMPARE(q.kennwort, hauptKennwort);
    QCOMPARE(anwender(q), 1);
    // The client's own key is not touched by the link.
    QVERIFY(e.datenbankKennwort() != hauptKennwort);
}

void TestDatenwurzel::zweiteInitWartetAufDieErste()
{
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("d")));
    {
        // While another run holds the root, init says so and leaves it alone.
        const core::Ordnersperre sperre(ordner);
        // While this process holds the lock, init in another process exits with code 1 and the
        // busy message, and creates no root.
        const Lauf l = adminAufruf({QStringLiteral("init"), QStringLiteral("--datadir"), ordner.wurzel()});
        QCOMPARE(l.code, 1);
        QCOMPARE(l.fehler.trimmed(),
            QStringLiteral("Der Programmordner %1 wird gerade von einem anderen Vorgang bearbeitet (Anlegen, Umzug, "
                           "Verknüpfen oder Datensicherung). Bitte warten, bis er beendet ist, und dann erneut "
                           "versuchen.")
                .arg(ordner.wurzel()));
        QVERIFY(!QFileInfo::exists(ordner.wurzel()));
        // A second lock on the same root, even from the same process, throws OrdnerGesperrt.
        QVERIFY_THROWS_EXCEPTION(core::OrdnerGesperrt, core::Ordnersperre{ordner});
    }

    // Two real runs at once: one creates the root, the other is turned away; the root is whole.
    QProcess eins, zwei;
    // Both runs are started before either is waited for, so they overlap.
    for (QProcess* p : {&eins, &zwei})
        p->start(qEnvironmentVariable("KORVELLA_ADMIN"),
            {QStringLiteral("init"), QStringLiteral("--datadir"), ordner.wurzel()});
    for (QProcess* p : {&eins, &zwei})
        QVERIFY(p->waitForFinished(120000));
    // Exactly one run fails: the exit codes add up to 1, one 0 and one 1.
    QCOMPARE(eins.exitCode() + zwei.exitCode(), 1);
    // Standard error of the run with the non-zero code.
    const QString abgewiesen = QString::fromUtf8((eins.exitCode() ? eins : zwei).readAllStandardError());
    // The refused run either met the lock or started after the other had finished and found the
    // database already there.
    QVERIFY2(abgewiesen.contains(QStringLiteral("wird gerade von einem anderen Vorgang bearbeitet"))
            || abgewiesen.contains(QStringLiteral("gibt es bereits eine Datenbank")),
        qPrintable(abgewiesen));
    // The root is complete with its one user and its Schriftverkehr folder, and the lock file is
    // gone.
    QCOMPARE(anwender(core::Installationseinstellungen(ordner).datenquelle()), 1);
    QVERIFY(QFileInfo(ordner.schriftverkehrOrdner()).isDir());
    QVERIFY(!QFileInfo::exists(core::Ordnersperre::sperrdatei(ordner)));
}

void TestDatenwurzel::adminKennwortNichtAufDerKommandozeile()
{
    QTemporaryDir temp;
    const QString wurzel = temp.filePath(QStringLiteral("d"));
    // A password given as --kennwort is refused with code 1, and no root is created.
    const Lauf alt = adminAufruf({QStringLiteral("init"), QStringLiteral("--kennwort"), QStringLiteral("Geheim1"),
        QStringLiteral("--datadir"), wurzel});
    QCOMPARE(alt.code, 1);
    QCOMPARE(alt.fehler.trimmed(),
        QStringLiteral("--kennwort stünde in der Prozessliste; bitte --kennwort-datei DATEI "
                       "verwenden (- liest das Kennwort von der Standardeingabe)."));
    QVERIFY(!QFileInfo::exists(wurzel));

    // Reads the Administrator's stored hash through the root's settings and key.
    const auto hash = [](const QString& w) {
        data::Verbindung v(core::Installationseinstellungen(core::Programmordner(w)).datenquelle());
        return v.Abfragen(QStringLiteral("SELECT Passwort FROM Anwender WHERE Anwender = 'Administrator'"))
            .zeilen.at(0)
            .at(0)
            .alsText();
    };
    // Password file with a trailing newline; the stored hash must match Geheim1 without it.
    const QString datei = dateiMit(temp, QStringLiteral("kennwort"), "Geheim1\n");
    QCOMPARE(adminAufruf({QStringLiteral("init"), QStringLiteral("--kennwort-datei"), datei,
                             QStringLiteral("--datadir"), wurzel})
                 .code,
        0);
    QVERIFY(core::KennwortPruefen(hash(wurzel), QStringLiteral("Geheim1")));

    const QString zweite = temp.filePath(QStringLiteral("e"));
    // - reads the password from standard input.
    QCOMPARE(adminAufruf({QStringLiteral("init"), QStringLiteral("--kennwort-datei"), QStringLiteral("-"),
                             QStringLiteral("--datadir"), zweite},
                 "Geheim2\n")
                 .code,
        0);
    QVERIFY(core::KennwortPruefen(hash(zweite), QStringLiteral("Geheim2")));
    // The second root's hash matches only its own password Geheim2.
    QVERIFY(!core::KennwortPruefen(hash(zweite), QStringLiteral("Geheim1")));
}

QTEST_GUILESS_MAIN(TestDatenwurzel)
#include "tst_datenwurzel.moc"
