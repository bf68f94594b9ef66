// Stores one large file in the document store and writes it back out: time of each direction
// and the process's peak memory after each, which must stay far below the file's size (the bytes
// pass in pieces). The file is random data written in pieces, so building it costs no memory.
//
//   bench_dokumente [MB]       (default 200; embedded database in a temporary data root)
//   KORVELLA_BENCH_PG_URL=postgresql://user@host:port/db [KORVELLA_BENCH_PG_KENNWORT=...]
//                              runs on a new database of that server instead (dropped at the end)
// Run it under /usr/bin/time -v for the peak as the system counts it.

#include "admin/Datenbestand.h"
#include "admin/ServerDatenbank.h"
#include "core/Ortszeit.h"
#include "data/Verbindung.h"
#include "scheduling/Dokumentablage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace korvella;

namespace {

void ausgeben(const QString& text)
{
    std::puts(text.toUtf8().constData());
    std::fflush(stdout);
}

double spitzeMB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

QByteArray zufallsdatei(const QString& pfad, qint64 groesse)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("Datei nicht anlegbar");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray teil(1 << 20, Qt::Uninitialized);
    QRandomGenerator gen(2015);
    for (qint64 rest = groesse; rest > 0; rest -= teil.size()) {
        if (rest < teil.size())
            teil.resize(rest);
        gen.fillRange(reinterpret_cast<quint32*>(teil.data()), teil.size() / 4);
        hash.addData(teil);
        if (f.write(teil) != teil.size())
            throw std::runtime_error("Datei nicht schreibbar");
    }
    return hash.result();
}

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    const qint64 mb = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 200;
    const qint64 groesse = mb * 1024 * 1024;
    try {
        QTemporaryDir temp;
        core::Programmordner ordner(temp.path() + QStringLiteral("/daten"));
        admin::DatenbestandAnlegen(ordner, {});
        data::Datenquelle quelle = core::Installationseinstellungen(ordner).datenquelle();
        const QString serverBasis = qEnvironmentVariable("KORVELLA_BENCH_PG_URL");
        const QString kennwort = qEnvironmentVariable("KORVELLA_BENCH_PG_KENNWORT");
        QString serverUrl;
        if (!serverBasis.isEmpty()) {
            serverUrl
                = serverBasis.left(serverBasis.lastIndexOf(u'/') + 1) + QStringLiteral("korvella_bench_dokumente");
            admin::ServerDatenbankAnlegen(serverUrl, kennwort, {});
            quelle = data::Datenquelle::server(serverUrl, kennwort);
        }
        {
            data::Verbindung v(quelle);
            v.Ausfuehren(
                QStringLiteral("INSERT INTO Dokumententypen (DokumententypID, Dokumententyp) VALUES (1, 'Sicherung')"));
        }
        const QString pfad = temp.filePath(QStringLiteral("gross.bin"));
        const QByteArray summe = zufallsdatei(pfad, groesse);
        QDir().mkpath(temp.filePath(QStringLiteral("ziel")));
        const double vorher = spitzeMB();
        ausgeben(QStringLiteral("Datei: %1 MB auf %2; Spitze vor dem Ablegen: %3 MB")
                     .arg(mb)
                     .arg(serverUrl.isEmpty() ? QStringLiteral("eingebetteter Datenbank") : QStringLiteral("Server"))
                     .arg(vorher, 0, 'f', 1));

        const scheduling::DokumentUmgebung umgebung{quelle, QStringLiteral("Bench")};
        QElapsedTimer uhr;
        uhr.start();
        const qint64 id = scheduling::AddBinFile(umgebung, pfad, {QStringLiteral("Sicherung"), {}, {}});
        const double ablegen = uhr.elapsed() / 1000.0;
        const double nachAblegen = spitzeMB();
        ausgeben(QStringLiteral("Ablegen:      %1 s (%2 MB/s), Spitze %3 MB")
                     .arg(ablegen, 0, 'f', 2)
                     .arg(mb / ablegen, 0, 'f', 1)
                     .arg(nachAblegen, 0, 'f', 1));

        scheduling::Dokumentzeile zeile;
        for (const auto& d : scheduling::DokumenteLesen(umgebung))
            if (d.ID == id)
                zeile = d;
        uhr.restart();
        const scheduling::Extraktion e
            = scheduling::RestoreBinFile(umgebung, zeile, temp.filePath(QStringLiteral("ziel")), true);
        const double zurueck = uhr.elapsed() / 1000.0;
        ausgeben(QStringLiteral("Extrahieren:  %1 s (%2 MB/s, mit Prüfung), Spitze %3 MB")
                     .arg(zurueck, 0, 'f', 2)
                     .arg(mb / zurueck, 0, 'f', 1)
                     .arg(spitzeMB(), 0, 'f', 1));
        const bool gleich = e.geprueft && e.sha256 == summe && e.groesse == groesse && zeile.FileSize == groesse;
        ausgeben(gleich ? QStringLiteral("Inhalt: identisch") : QStringLiteral("Inhalt: ABWEICHUNG"));
        data::Verbindung::PoolLeeren();
        if (!serverUrl.isEmpty())
            admin::ServerDatenbankEntfernen(serverUrl, kennwort);
        return gleich ? 0 : 1;
    } catch (const std::exception& e) {
        ausgeben(QStringLiteral("Fehler: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}
