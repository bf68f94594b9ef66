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
#include "core/Ortszeit.h"
#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "data/sqlcipher/SqlCipherBackend.h"
#include "demo/DemoDaten.h"
#include "output/CsvFormat.h"
#include "output/Schnittstelle.h"
#include "output/SchnittstelleImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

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

struct Messung {
    double wand = -1; // ms, wall clock (the machine may be shared)
    double cpu = -1; // ms of processor time of the importing process
};

double cpuMs(const rusage& r)
{
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3
        + static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Runs our own import and takes its wall and processor time.
template <typename F> Messung messen(F&& arbeit)
{
    rusage vorher{}, nachher{};
    getrusage(RUSAGE_SELF, &vorher);
    QElapsedTimer uhr;
    uhr.start();
    arbeit();
    Messung m;
    m.wand = ms(uhr);
    getrusage(RUSAGE_SELF, &nachher);
    m.cpu = cpuMs(nachher) - cpuMs(vorher);
    return m;
}

// The sqlcipher shell runs `.import` of the file into `tabelle` of the database `db` (opened with
// `kennwort`); a table that does not exist is made from the file's header. Nothing measured when
// the shell is not installed.
Messung shellImport(const QString& db, const QString& kennwort, const QString& datei, const QString& tabelle)
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (programm.isEmpty())
        return {};
    // The shell opens the file with the engine's default page size: it is told the file's own
    // size, and a file it creates gets the size the program gives its new files.
    const int seiten = QFileInfo(db).size() > 0 ? data::sqlCipherSeitengroesse(db, kennwort) : data::NeueSeitengroesse;
    rusage vorher{}, nachher{};
    getrusage(RUSAGE_CHILDREN, &vorher);
    QProcess p;
    QElapsedTimer uhr;
    uhr.start();
    p.start(programm, {db});
    p.waitForStarted();
    p.write(QStringLiteral("PRAGMA key = '%1';\nPRAGMA cipher_page_size = %2;\nPRAGMA foreign_keys = ON;\n.mode csv\n"
                           ".separator \";\"\n.import %3 %4\n")
                .arg(kennwort, QString::number(seiten), datei, tabelle)
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    Messung m;
    m.wand = ms(uhr);
    getrusage(RUSAGE_CHILDREN, &nachher);
    m.cpu = cpuMs(nachher) - cpuMs(vorher);
    const QByteArray fehler = p.readAllStandardError();
    if (p.exitCode() != 0 || !fehler.isEmpty())
        throw std::runtime_error("sqlcipher: " + fehler.left(500).toStdString());
    return m;
}

void vergleich(const QString& titel, const Messung& eigen, const Messung& boden)
{
    if (boden.wand < 0) {
        ausgeben(QStringLiteral("%1: %2 ms (sqlcipher-Shell nicht installiert)").arg(titel).arg(eigen.wand, 0, 'f', 0));
        return;
    }
    ausgeben(QStringLiteral("%1: %2 ms (CPU %3 ms); sqlcipher .import %4 ms (CPU %5 ms); Faktor %6 (CPU %7)")
                 .arg(titel)
                 .arg(eigen.wand, 0, 'f', 0)
                 .arg(eigen.cpu, 0, 'f', 0)
                 .arg(boden.wand, 0, 'f', 0)
                 .arg(boden.cpu, 0, 'f', 0)
                 .arg(eigen.wand / boden.wand, 0, 'f', 2)
                 .arg(eigen.cpu / boden.cpu, 0, 'f', 2));
}

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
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

        // Bank codes: the Bundesbank's file, then the same rows as the update's list.
        const QString bundesbank = admin::BundesbankDateiFinden();
        if (bundesbank.isEmpty())
            throw std::runtime_error("Keine Bankleitzahlendatei der Bundesbank installiert.");
        data::Verbindung(quelle).Abfragen(QStringLiteral("SELECT 1")); // derives the file's key once
        const Messung blzFest = messen([&] {
            if (!admin::BLZImportieren(quelle, bundesbank, anwender))
                throw std::runtime_error("BLZImportieren (Bundesbank) fehlgeschlagen");
        });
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
        const Messung blzCsv = messen([&] {
            if (!admin::BLZImportieren(quelle, blzListe, anwender))
                throw std::runtime_error("BLZImportieren (Liste) fehlgeschlagen");
        });
        ausgeben(QStringLiteral("Bankleitzahlen: %1 Zeilen").arg(banken));
        const QString boden = temp.filePath(QStringLiteral("boden.db"));
        vergleich(QStringLiteral("BLZImportieren, Bundesbank-Datei (feste Breite), in neue Tabelle"), blzFest,
            shellImport(boden, QStringLiteral("Messung"), bundesbank, QStringLiteral("blzfest")));
        vergleich(QStringLiteral("BLZImportieren, Liste (;), in neue Tabelle"), blzCsv,
            shellImport(boden, QStringLiteral("Messung"), blzListe, QStringLiteral("blz")));

        // Members: the example's rows repeated under new numbers.
        const QString mitgliederDatei = temp.filePath(QStringLiteral("Mitglieder.csv"));
        const QString ohneKopf = temp.filePath(QStringLiteral("MitgliederOhneKopf.csv"));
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
            // The shell appends to an existing table from the first line on: the same rows
            // without the header.
            if (output::ListeExportieren(t.spalten, {}, ohneKopf) != output::Exportergebnis::Erfolg)
                throw std::runtime_error("Mitgliederdatei nicht geschrieben");
            QFile alle(mitgliederDatei), rest(ohneKopf);
            if (!alle.open(QIODevice::ReadOnly) || !rest.open(QIODevice::WriteOnly))
                throw std::runtime_error("Mitgliederdatei nicht kopiert");
            alle.readLine();
            rest.write(alle.readAll());
            ausgeben(QStringLiteral("Mitglieder-CSV: %1 Zeilen, %2 Spalten, %3 MB")
                         .arg(mitglieder)
                         .arg(t.spalten.size())
                         .arg(static_cast<double>(QFile(mitgliederDatei).size()) / 1e6, 0, 'f', 1));
        }
        // The floor on the same layout: a copy of the database as it is before the import.
        data::Verbindung::PoolLeeren();
        const QString kopie = temp.filePath(QStringLiteral("kopie.db"));
        if (!QFile::copy(ordner.datenbankPfad(), kopie))
            throw std::runtime_error("Datenbank nicht kopiert");
        output::Importergebnis e;
        const Messung import = messen([&] {
            e = output::TabelleImportieren(quelle, anwender, QStringLiteral("Mitgliederstamm"), mitgliederDatei);
        });
        if (!e.ok())
            throw std::runtime_error(("Import fehlgeschlagen: " + e.meldung).toStdString());
        vergleich(QStringLiteral("TabelleImportieren, %1 Mitglieder, in neue Tabelle").arg(e.importiert), import,
            shellImport(boden, QStringLiteral("Messung"), mitgliederDatei, QStringLiteral("mitglieder")));
        vergleich(QStringLiteral("TabelleImportieren, %1 Mitglieder, in Mitgliederstamm").arg(e.importiert), import,
            shellImport(kopie, quelle.kennwort, ohneKopf, QStringLiteral("Mitgliederstamm")));
        QElapsedTimer uhr;

        uhr.start();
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
