// Measures the member list (rptMitglieder) of an association with 10 000 members: the data command
// on the encrypted file, setting into pages and writing the PDF, with the process's peak memory.
// The list is set and written for 2 500, 5 000 and 10 000 of those rows, smallest first, to show
// that peak memory grows with the rows and not with what the PDF writer keeps per page. The data
// root is built by a child process so that its own memory does not hide the report's.

#include "admin/Datenbestand.h"
#include "core/Ortszeit.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"
#include "output/BerichtKatalog.h"
#include "platform/BerichtSatz.h"
#include "platform/BerichtZeichnen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvella;

namespace {

constexpr int Mitglieder = 10000;

double spitzeMb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QTemporaryDir dir;
    const core::Programmordner ordner(dir.filePath(QStringLiteral("daten")));
    QElapsedTimer t;
    t.start();
    const pid_t kind = fork();
    if (kind == 0) {
        admin::InitOptionen o;
        o.demo = true;
        o.beispieldaten = demo::DemoDatenAnlegen;
        o.mitglieder = Mitglieder;
        admin::DatenbestandAnlegen(ordner, o);
        _exit(0);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    const double anlegen = ms(t);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    out << QStringLiteral("Datenbestand mit %1 Mitgliedern angelegt: %2 ms\n").arg(Mitglieder).arg(anlegen, 0, 'f', 0);

    data::Verbindung v(core::Installationseinstellungen(ordner).datenquelle());
    // All members to one association, so that its list has every row.
    const data::Ergebnis firma = v.Abfragen(
        QStringLiteral("SELECT FirmenID, PersonalID FROM PersonalstammExtern ORDER BY FirmenID, PersonalID"));
    v.Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET PersonalID = :p"), {{QStringLiteral("p"), firma.zeilen.front()[1]}});
    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptMitglieder");
    p.firma = firma.zeilen.front()[0].alsGanzzahl();

    const double basis = spitzeMb();
    t.restart();
    std::optional<output::BerichtVorbereitet> b = output::BerichtVorbereiten(v, p);
    const double abfrage = ms(t);
    const double nachAbfrage = spitzeMb();
    out << QStringLiteral("Datenbefehl: %1 Zeilen in %2 ms; Spitzenspeicher vorher %3 MB, danach %4 MB\n")
               .arg(b->daten.zeilen.size())
               .arg(abfrage, 0, 'f', 0)
               .arg(basis, 0, 'f', 1)
               .arg(nachAbfrage, 0, 'f', 1);
    out.flush();

    for (const int n : {2500, 5000, 10000}) {
        data::Ergebnis teil;
        teil.spalten = b->daten.spalten;
        teil.zeilen.assign(b->daten.zeilen.begin(),
            b->daten.zeilen.begin() + static_cast<qsizetype>(std::min<size_t>(n, b->daten.zeilen.size())));
        t.restart();
        platform::BerichtDokument d = platform::BerichtSetzen(b->layout, teil);
        const double satz = ms(t);
        const QString datei = dir.filePath(QStringLiteral("mitglieder%1.pdf").arg(n));
        t.restart();
        platform::BerichtAlsPdf(d, datei, false);
        const double zeichnen = ms(t);
        out << QStringLiteral("%1 Zeilen: %2 Seiten, %3 KB PDF; setzen %4 ms + PDF %5 ms = %6 ms "
                              "(mit Datenbefehl %7 ms); Spitzenspeicher %8 MB\n")
                   .arg(teil.zeilen.size())
                   .arg(d.seitenzahl())
                   .arg(QFileInfo(datei).size() / 1024)
                   .arg(satz, 0, 'f', 0)
                   .arg(zeichnen, 0, 'f', 0)
                   .arg(satz + zeichnen, 0, 'f', 0)
                   .arg(abfrage + satz + zeichnen, 0, 'f', 0)
                   .arg(spitzeMb(), 0, 'f', 1);
        out.flush();
    }
    return 0;
}
