// Times the exchange files next to the engine's floor, the sqlcipher shell's ".import" of the same
// file into a new encrypted database:
//   - the bank-code update (BLZImportieren) with the Bundesbank's file and with the same banks as
//     the update's ";"-list,
//   - a member CSV (default 100 000 rows, made from the example association's members with new
//     numbers) imported into Mitgliederstamm, and exported again.
//
//   bench_csv [Mitglieder]

#include "admin/Bankleitzahlen.h"
#include "admin/Datenbestand.h"
#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"
#include "output/CsvFormat.h"
#include "output/Schnittstelle.h"
#include "output/SchnittstelleImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace korvella;

namespace {

void ausgeben(const QString& text)
{
    std::puts(text.toUtf8().constData());
    std::fflush(stdout);
}

double ms(const QElapsedTimer& uhr)
{
    return static_cast<double>(uhr.nsecsElapsed()) / 1e6;
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        throw std::runtime_error("Datei nicht geschrieben");
}

// The sqlcipher shell imports the file into a new table of a new encrypted database; -1 when the
// shell is not installed.
double shellImport(const QString& ordner, const QString& datei, const QString& name)
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (programm.isEmpty())
        return -1;
    const QString db = ordner + QStringLiteral("/boden-") + name + QStringLiteral(".db");
    QFile::remove(db);
    QProcess p;
    QElapsedTimer uhr;
    uhr.start();
    p.start(programm, {db});
    p.waitForStarted();
    p.write(QStringLiteral("PRAGMA key = 'Messung';\n.mode csv\n.separator \";\"\n.import %1 %2\n")
                .arg(datei, name)
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double dauer = ms(uhr);
    if (p.exitCode() != 0)
        throw std::runtime_error(p.readAllStandardError().toStdString());
    return dauer;
}

void vergleich(const QString& titel, double eigen, double boden)
{
    if (boden < 0)
        ausgeben(QStringLiteral("%1: %2 ms (sqlcipher-Shell nicht installiert)").arg(titel).arg(eigen, 0, 'f', 0));
    else
        ausgeben(QStringLiteral("%1: %2 ms, sqlcipher .import %3 ms, Faktor %4")
                     .arg(titel)
                     .arg(eigen, 0, 'f', 0)
                     .arg(boden, 0, 'f', 0)
                     .arg(eigen / boden, 0, 'f', 2));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int mitglieder = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
    try {
        admin::InitOptionen optionen;
        optionen.demo = true;
        optionen.mitglieder = 300;
        optionen.beispieldaten = demo::DemoDatenAnlegen;
        admin::DatenbestandAnlegen(ordner, optionen);
        const data::Datenquelle quelle = core::Installationseinstellungen(ordner).datenquelle();
        const QString anwender = QStringLiteral("Administrator");
        QElapsedTimer uhr;

        // Bank codes: the Bundesbank's file, then the same rows as the update's list.
        const QString bundesbank = admin::BundesbankDateiFinden();
        if (bundesbank.isEmpty())
            throw std::runtime_error("Keine Bankleitzahlendatei der Bundesbank installiert.");
        data::Verbindung(quelle).Abfragen(QStringLiteral("SELECT 1")); // derives the file's key once
        uhr.start();
        if (!admin::BLZImportieren(quelle, bundesbank, anwender))
            throw std::runtime_error("BLZImportieren (Bundesbank) fehlgeschlagen");
        const double blzFest = ms(uhr);
        const QString blzListe = temp.filePath(QStringLiteral("BLZ.csv"));
        int banken = 0;
        {
            data::Verbindung v(quelle);
            const output::Tabelleninhalt t = output::DatenLesen(v, QStringLiteral("BLZ"));
            std::vector<QStringList> zeilen;
            for (const QStringList& z : t.zeilen)
                zeilen.push_back(z.mid(0, 6));
            banken = static_cast<int>(zeilen.size());
            if (output::ListeExportieren(t.spalten.mid(0, 6), zeilen, blzListe) != output::Exportergebnis::Erfolg)
                throw std::runtime_error("Export der Bankleitzahlen fehlgeschlagen");
        }
        uhr.restart();
        if (!admin::BLZImportieren(quelle, blzListe, anwender))
            throw std::runtime_error("BLZImportieren (Liste) fehlgeschlagen");
        const double blzCsv = ms(uhr);
        ausgeben(QStringLiteral("Bankleitzahlen: %1 Zeilen").arg(banken));
        vergleich(QStringLiteral("BLZImportieren, Bundesbank-Datei (feste Breite)"), blzFest,
            shellImport(temp.path(), bundesbank, QStringLiteral("blzfest")));
        vergleich(QStringLiteral("BLZImportieren, Liste (;)"), blzCsv,
            shellImport(temp.path(), blzListe, QStringLiteral("blz")));

        // Members: the example's rows repeated under new numbers.
        const QString mitgliederDatei = temp.filePath(QStringLiteral("Mitglieder.csv"));
        {
            data::Verbindung v(quelle);
            const output::Tabelleninhalt t = output::DatenLesen(v, QStringLiteral("Mitgliederstamm"));
            const qsizetype schluessel = t.spalten.indexOf(QStringLiteral("MitgliederID"));
            if (t.zeilen.empty() || schluessel < 0)
                throw std::runtime_error("Keine Beispielmitglieder");
            std::vector<QStringList> zeilen;
            zeilen.reserve(static_cast<size_t>(mitglieder));
            for (int i = 0; i < mitglieder; ++i) {
                QStringList z = t.zeilen[static_cast<size_t>(i) % t.zeilen.size()];
                z[schluessel] = QString::number(1000000 + i);
                zeilen.push_back(std::move(z));
            }
            if (output::ListeExportieren(t.spalten, zeilen, mitgliederDatei) != output::Exportergebnis::Erfolg)
                throw std::runtime_error("Mitgliederdatei nicht geschrieben");
            ausgeben(QStringLiteral("Mitglieder-CSV: %1 Zeilen, %2 Spalten, %3 MB")
                         .arg(mitglieder)
                         .arg(t.spalten.size())
                         .arg(static_cast<double>(QFile(mitgliederDatei).size()) / 1e6, 0, 'f', 1));
        }
        uhr.restart();
        const output::Importergebnis e
            = output::TabelleImportieren(quelle, anwender, QStringLiteral("Mitgliederstamm"), mitgliederDatei);
        const double import = ms(uhr);
        if (!e.ok())
            throw std::runtime_error(("Import fehlgeschlagen: " + e.meldung).toStdString());
        vergleich(QStringLiteral("TabelleImportieren, %1 Mitglieder").arg(e.importiert), import,
            shellImport(temp.path(), mitgliederDatei, QStringLiteral("mitglieder")));

        uhr.restart();
        data::Verbindung v(quelle);
        const output::Tabelleninhalt alle = output::DatenLesen(v, QStringLiteral("Mitgliederstamm"));
        const double lesen = ms(uhr);
        uhr.restart();
        if (output::ListeExportieren(alle.spalten, alle.zeilen, temp.filePath(QStringLiteral("aus.csv")))
            != output::Exportergebnis::Erfolg)
            throw std::runtime_error("Export fehlgeschlagen");
        ausgeben(QStringLiteral("Export %1 Mitglieder: lesen %2 ms, schreiben %3 ms")
                     .arg(alle.zeilen.size())
                     .arg(lesen, 0, 'f', 0)
                     .arg(ms(uhr), 0, 'f', 0));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
