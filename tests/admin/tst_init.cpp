// Creating a data root (korvella-admin init) and the administration tool's commands.

#include "TestDatenbank.h"

#include "admin/Datenbestand.h"
#include "core/Kennwort.h"
#include "data/Verbindung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// Result of one tool run: exit code, standard output and standard error; code stays -1 when the
// run did not end normally.
struct Lauf {
    int code = -1;
    QString ausgabe;
    QString fehler;
};

// Runs the tool named by KORVELLA_ADMIN with no input written and waits up to 120 seconds.
Lauf adminAufruf(const QStringList& argumente)
{
    QProcess p;
    p.start(qEnvironmentVariable("KORVELLA_ADMIN"), argumente);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

// First column of the first row of sql as an integer, meant for COUNT queries; at() throws
// std::out_of_range when no row comes back.
qint64 zahl(data::Verbindung& v, const QString& sql)
{
    return v.Abfragen(sql).zeilen.at(0).at(0).alsGanzzahl();
}

} // namespace

class TestInit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void legtVollstaendigenDatenbestandAn();
    void ueberschreibtNurMitForce();
    void fehlschlagHinterlaesstNichts();
    void befehle_data();
    void befehle();
    void queryNurLesend();
};

void TestInit::legtVollstaendigenDatenbestandAn()
{
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("wurzel")));
    // Init in-process with a chosen administrator password.
    admin::InitOptionen o;
    o.adminKennwort = QStringLiteral("Geheim1");
    admin::DatenbestandAnlegen(ordner, o);

    // All five subfolders exist.
    for (const QString& unter : QStringList{"DB", "Backup", "Schriftverkehr", "Hilfe", "Datenaustausch"})
        QVERIFY2(QFileInfo(ordner.pfad(unter)).isDir(), qPrintable(unter));
    // The settings file is neither readable by group or others nor writable by group.
    QCOMPARE(QFileInfo(ordner.iniPfad()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
        QFile::Permissions());
    // No file with the .neu suffix is left beside the database.
    QVERIFY(!QFileInfo::exists(ordner.datenbankPfad() + QStringLiteral(".neu")));

    const core::Installationseinstellungen e(ordner);
    // A new root has a random key of its own, not the well-known default.
    QVERIFY(e.datenbankKennwort() != core::StandardDatenbankKennwort);
    QVERIFY(e.datenbankKennwort().size() >= 40);
    data::Verbindung v(e.datenquelle());
    // 15 number ranges, each with a non-empty name.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM NummernKreise")), 15);
    QCOMPARE(
        zahl(v, QStringLiteral("SELECT COUNT(*) FROM NummernKreise WHERE Bezeichnung IS NULL OR Bezeichnung = ''")), 0);
    // Exactly one Administrator row with AdminRechte 1; its Passwort is a hash that matches
    // Geheim1 but not another password.
    const data::Ergebnis adminZeile
        = v.Abfragen(QStringLiteral("SELECT Passwort, AdminRechte FROM Anwender WHERE Anwender = 'Administrator'"));
    QCOMPARE(adminZeile.zeilen.size(), size_t(1));
    QCOMPARE(adminZeile.zeilen[0][1].alsGanzzahl(), 1);
    QVERIFY(adminZeile.zeilen[0][0].alsText() != u"Geheim1");
    QVERIFY(core::KennwortPruefen(adminZeile.zeilen[0][0].alsText(), QStringLiteral("Geheim1")));
    QVERIFY(!core::KennwortPruefen(adminZeile.zeilen[0][0].alsText(), QStringLiteral("geheim2")));

    // The bank code list is imported: more than 15000 rows, and code 10000000 has Ort Berlin
    // (column 2) and BIC MARKDEF1100 (column 3).
    QVERIFY(zahl(v, QStringLiteral("SELECT COUNT(*) FROM BLZ")) > 15000);
    const data::Ergebnis bank
        = v.Abfragen(QStringLiteral("SELECT Name, plz, Ort, BIC FROM BLZ WHERE BLZ = '10000000'"));
    QCOMPARE(bank.zeilen.size(), size_t(1));
    QCOMPARE(bank.zeilen[0][2].alsText(), QStringLiteral("Berlin"));
    QCOMPARE(bank.zeilen[0][3].alsText(), QStringLiteral("MARKDEF1100"));
    // ISO-8859-1 in the file, proper umlauts in the table
    QVERIFY(zahl(v, QStringLiteral("SELECT COUNT(*) FROM BLZ WHERE Ort = 'München'")) > 10);
    // Seed tables get fixed row counts; Zahlungsbedingungen only a minimum.
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Anreden")), 3);
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM MwSt")), 3);
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Einzugsermaechtigung")), 4);
    QVERIFY(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Zahlungsbedingungen")) >= 2);
}

void TestInit::ueberschreibtNurMitForce()
{
    QTemporaryDir temp;
    // The root is the temporary folder itself.
    const core::Programmordner ordner(temp.path());
    admin::DatenbestandAnlegen(ordner, {});
    {
        data::Verbindung v(core::Installationseinstellungen(ordner).datenquelle());
        // A row in Berufe shows later whether the database was replaced.
        v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Imker')"));
    }
    // The pool is emptied before init touches the file again, so no pooled connection to it
    // remains.
    data::Verbindung::PoolLeeren();
    // Without ueberschreiben a second init throws, and the Berufe row is still there afterwards.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::DatenbestandAnlegen(ordner, {}));
    {
        data::Verbindung v(core::Installationseinstellungen(ordner).datenquelle());
        QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe")), 1);
    }
    data::Verbindung::PoolLeeren();
    admin::InitOptionen o;
    o.ueberschreiben = true;
    // With ueberschreiben the database is created anew and Berufe is empty.
    admin::DatenbestandAnlegen(ordner, o);
    data::Verbindung v(core::Installationseinstellungen(ordner).datenquelle());
    QCOMPARE(zahl(v, QStringLiteral("SELECT COUNT(*) FROM Berufe")), 0);
}

void TestInit::fehlschlagHinterlaesstNichts()
{
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("neu")));
    admin::InitOptionen o;
    // A missing bank code file makes init throw, and nothing of the new root is left.
    o.blzDatei = temp.filePath(QStringLiteral("gibt-es-nicht.txt"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, admin::DatenbestandAnlegen(ordner, o));
    QVERIFY(!QFileInfo::exists(ordner.wurzel()));
}

// @ stands for the fresh root of each row and is replaced in both arguments and expected text;
// "Option vorn" shows options may come before the query name, and an unknown command ends with
// code 2 instead of 1.
void TestInit::befehle_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("erwartet"); // start of stdout, or the stderr line on failure
    QTest::newRow("Abfrage mit Kopfzeile") << QStringList{"query", "qryPLZOrt", "--datadir", "@"} << 0 << "PLZ;Ort\n";
    QTest::newRow("Option vorn") << QStringList{"query", "--datadir", "@", "qryPLZOrt"} << 0 << "PLZ;Ort\n";
    QTest::newRow("Tabellen") << QStringList{"tables", "--datadir", "@"} << 0 << "Tabelle;Datensätze\n";
    QTest::newRow("unbekannte Abfrage") << QStringList{"query", "qryNichts", "--datadir", "@"} << 1
                                        << "Fehler 3265: Gespeicherte Abfrage nicht gefunden: qryNichts";
    QTest::newRow("zweites init") << QStringList{"init", "--datadir", "@"} << 1
                                  << "Im Programmordner @ gibt es bereits eine Datenbank (mit --force ersetzen).";
    QTest::newRow("kein Datenbestand") << QStringList{"tables", "--datadir",
        "@/leer"} << 1 << "Im Programmordner @/leer gibt es keinen Datenbestand (zuerst korvella-admin init).";
    QTest::newRow("unbekannter Befehl") << QStringList{"loeschen"} << 2
                                        << "Unbekannter Befehl: loeschen (korvella-admin hilfe zeigt alle Befehle)";
}

void TestInit::befehle()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, code);
    QFETCH(QString, erwartet);
    QTemporaryDir temp;
    const QString wurzel = temp.filePath(QStringLiteral("d"));
    // Every row starts from a root made by the tool.
    const Lauf init = adminAufruf({"init", "--datadir", wurzel});
    QCOMPARE(init.code, 0);
    // The shipped manual becomes the PDF the Hilfe button opens.
    QFile handbuch(wurzel + QStringLiteral("/Hilfe/Benutzerhandbuch.pdf"));
    // If the manual cannot be opened, init's standard error is shown; the file must begin with the
    // PDF header %PDF-.
    QVERIFY2(handbuch.open(QIODevice::ReadOnly), qPrintable(init.fehler));
    QVERIFY(handbuch.read(5) == "%PDF-");
    // Replaces each @ by the root, so @/leer becomes a folder inside the root that holds no data.
    for (QString& a : argumente)
        a.replace(u'@', wurzel);
    erwartet.replace(u'@', wurzel);
    const Lauf l = adminAufruf(argumente);
    QCOMPARE(l.code, code);
    // A successful command must also write nothing on standard error.
    if (code == 0) {
        QVERIFY2(l.ausgabe.startsWith(erwartet), qPrintable(l.ausgabe.left(200)));
        QVERIFY(l.fehler.isEmpty());
    } else {
        QCOMPARE(l.fehler.trimmed(), erwartet);
    }
}

void TestInit::queryNurLesend()
{
    // On either engine: query cannot change data, not even through a stored action query;
    // execute is the command that does.
    test::TestDatenbank db;
    // Root of the shared test database, passed to the tool as --datadir.
    const QString wurzel = db.ordner().wurzel();
    // Opens a new connection for each count, so it sees what the tool processes wrote.
    const auto blz = [&] {
        data::Verbindung v = db.verbindung();
        return zahl(v, QStringLiteral("SELECT COUNT(*) FROM BLZ"));
    };
    const qint64 vorher = blz();
    QVERIFY(vorher > 15000);
    // query with a stored action query is refused with code 1, and the bank code count stays as it
    // was.
    const Lauf loeschen = adminAufruf({"query", "qryBLZDeleteForUpdate", "--datadir", wurzel});
    QCOMPARE(loeschen.code, 1);
    QCOMPARE(loeschen.fehler.trimmed(),
        QStringLiteral("Die Abfrage qryBLZDeleteForUpdate ändert Daten und wurde nicht ausgeführt; query liest nur "
                       "(Daten ändern: korvella-admin execute qryBLZDeleteForUpdate)."));
    QCOMPARE(blz(), vorher);
    // A reading stored query still works through query.
    const Lauf lesen = adminAufruf({"query", "qryPLZOrt", "--datadir", wurzel});
    QCOMPARE(lesen.code, 0);
    QVERIFY(lesen.ausgabe.startsWith(QStringLiteral("PLZ;Ort\n")));

    // execute runs the same action query; the tool reports as changed rows the full count read
    // before, and the table ends empty.
    const Lauf ausfuehren = adminAufruf({"execute", "qryBLZDeleteForUpdate", "--datadir", wurzel});
    QVERIFY2(ausfuehren.code == 0, qPrintable(ausfuehren.fehler));
    QCOMPARE(ausfuehren.ausgabe.trimmed(), QStringLiteral("Geänderte Datensätze: %1").arg(vorher));
    QCOMPARE(blz(), 0);
}

QTEST_GUILESS_MAIN(TestInit)
#include "tst_init.moc"
