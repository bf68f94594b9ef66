// csv-export and csv-import: the exchange files of the window "Schnittstelle", without it.

#include "CsvBefehle.h"

#include "core/Logbuch.h"
#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "output/Schnittstelle.h"
#include "output/SchnittstelleImport.h"

#include <QFileInfo>
#include <QTextStream>

namespace korvella::cli {
namespace {

// The program folder comes from --datadir. Either an ini file or a database file there is enough
// to go on; the data source itself is then taken from the installation settings.
data::Datenquelle quelleVon(const Argumente& a)
{
    const core::Programmordner ordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    if (!QFileInfo(ordner.iniPfad()).isFile() && !QFileInfo(ordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    return core::Installationseinstellungen(ordner).datenquelle();
}

// Only "\r\n" pairs become "\n" and any other line break stays, so "a\r\nb" prints as "a" and "b"
// on two lines.
QString einzeilig(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int csvExport(const Argumente& a)
{
    // With --filter the column is the option's own value, and the operator and the value are the
    // third and fourth positions; without it exactly table and file are allowed.
    const bool mitFilter = a.hat(QStringLiteral("filter"));
    if (a.positionen.size() != (mitFilter ? 4 : 2))
        throw Abbruch(
            QStringLiteral("Aufruf: korvella-admin csv-export TABELLE DATEI [--filter SPALTE OPERATOR WERT]"));
    output::Filter filter;
    if (mitFilter) {
        filter = {a.wert(QStringLiteral("filter")), a.positionen[2], a.positionen[3]};
        // The operator is compared after lower-casing, so the case typed on the command line does
        // not matter as long as Operanten holds the lower-case form.
        if (!output::Operanten.contains(filter.operant.toLower()))
            throw Abbruch(QStringLiteral("Der Operand %1 ist unbekannt; erlaubt sind %2.")
                              .arg(filter.operant, output::Operanten.join(QStringLiteral(" "))));
        if (!filter.aktiv())
            throw Abbruch(QStringLiteral("--filter braucht Spalte, Operand und Wert."));
    }
    data::Verbindung v(quelleVon(a));
    // All matching rows are read before anything is written; the count in the success line is the
    // number of rows read.
    const output::Tabelleninhalt inhalt = output::DatenLesen(v, a.positionen[0], filter);
    QTextStream fehler(stderr);
    // Only Erfolg gives exit code 0. KeinZugriff has its own message, and Fehler leaves the switch
    // to reach the general export failure message and exit code 1.
    switch (output::ListeExportieren(inhalt.spalten, inhalt.zeilen, a.positionen[1])) {
    case output::Exportergebnis::Erfolg:
        QTextStream(stdout) << output::MeldungExportErfolg << " (" << inhalt.zeilen.size() << " Zeilen)" << Qt::endl;
        return 0;
    case output::Exportergebnis::KeinZugriff:
        fehler << output::MeldungKeinZugriff << Qt::endl;
        return 1;
    case output::Exportergebnis::Fehler:
        break;
    }
    fehler << output::MeldungExportFehler << Qt::endl;
    return 1;
}

// The file's existence is checked before the data source is resolved, so a wrong path fails before
// the database is touched; the import runs as KeinAnwender.
int csvImport(const Argumente& a)
{
    if (a.positionen.size() != 2)
        throw Abbruch(QStringLiteral("Aufruf: korvella-admin csv-import TABELLE DATEI"));
    if (!QFileInfo(a.positionen[1]).isFile())
        throw Abbruch(QStringLiteral("Die Datei %1 gibt es nicht.").arg(a.positionen[1]));
    const output::Importergebnis e
        = output::TabelleImportieren(quelleVon(a), core::KeinAnwender, a.positionen[0], a.positionen[1]);
    if (e.ok()) {
        QTextStream(stdout) << output::MeldungImportErfolg << " (" << e.importiert << " Zeilen)" << Qt::endl;
        return 0;
    }
    QTextStream fehler(stderr);
    fehler << einzeilig(e.meldung) << Qt::endl;
    // Status Fehler means no row went in. Any other failed status still reports the count held in
    // the result as imported.
    if (e.status == output::Importergebnis::Status::Fehler)
        fehler << "Nichts wurde importiert; die Ursache steht im Fehlerprotokoll (Logbuch)." << Qt::endl;
    else
        fehler << "Importiert: " << e.importiert << " Zeilen." << Qt::endl;
    return 1;
}

} // namespace

// In each entry, the third list names options that take a value and the fourth names options given
// alone, as "demo" is in server-init; the last member is the handler.
QList<Befehl> CsvBefehle()
{
    return {
        {QStringLiteral("csv-export"),
            QStringLiteral("csv-export TABELLE DATEI [--filter SPALTE OPERATOR WERT]  schreibt die Zeilen einer "
                           "Tabelle oder Abfrage als CSV-Datei (Windows-1252, \";\"-getrennt)"),
            {QStringLiteral("filter")}, {}, csvExport},
        {QStringLiteral("csv-import"),
            QStringLiteral("csv-import TABELLE DATEI  hängt die Zeilen einer CSV-Datei an die Tabelle an"), {}, {},
            csvImport},
    };
}

} // namespace korvella::cli
