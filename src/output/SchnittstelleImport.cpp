/*
 * Appends the rows of a CSV exchange file to a database table. The whole file is read, refused if
 * it holds control characters, decoded from Windows-1252, and read line by line through CsvLeser.
 * The header line is mapped to the table's stored column names, and one prepared INSERT with
 * positional placeholders is then run for each data line inside a single transaction. A duplicate
 * key skips that row and is counted. Any other failure aborts the import, writes an error-log row
 * naming the field in progress (or the function), and returns Fehler with both counts set to zero.
 */
#include "SchnittstelleImport.h"

#include "CsvFormat.h"

#include "core/Logbuch.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QDateTime>
#include <QFile>

namespace korvella::output {
namespace {

// A refusal of the file itself, told with the line it was found in.
data::DbFehler dateiFehler(const QString& text, const QString& tabelle)
{
    // Every refusal of the file's content uses fehlernr::Allgemein, so its log row carries that
    // number.
    return data::DbFehler(data::fehlernr::Allgemein, text, QStringLiteral("TabelleImportieren"), tabelle);
}

// Control characters other than tab and line ends mean the file is no text file; their line.
int steuerzeichenZeile(const QByteArray& bytes)
{
    // Lines count from 1, which leaves 0 free to mean that no control character was found.
    int zeile = 1;
    for (const char c : bytes) {
        // The byte is taken as unsigned so that bytes above 0x7F, which Windows-1252 uses for
        // letters, are not seen as negative and taken for control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n')
            ++zeile;
        else if (b < 0x20 && b != '\t' && b != '\r')
            return zeile;
        else if (b == 0x7F)
            return zeile;
    }
    return 0;
}

} // namespace

QString MeldungBereitsVorhanden(int anzahl)
{
    return QStringLiteral("Einige Daten waren bereits im System vorhanden\r\nund konnten daher nicht importiert "
                          "werden!\r\nAnzahl der nicht importieren Daten: ")
        + QString::number(anzahl);
}

Importergebnis TabelleImportieren(
    const data::Datenquelle& quelle, const QString& anwender, const QString& tabelle, const QString& pfad)
{
    // Default state: Erfolg with both counts at 0.
    Importergebnis ergebnis;
    // The field being stored when a failure happens, for the error log.
    QString spalte;
    // `wert` and `feldBekannt` are set only when one field is to blame, either a bad date or a row
    // the database refused.
    QString wert;
    bool feldBekannt = false;
    try {
        QFile datei(pfad);
        // A file that cannot be opened gets DateiNichtGefunden; the catch below logs it like every
        // other failure.
        if (!datei.open(QIODevice::ReadOnly))
            throw data::DbFehler(data::fehlernr::DateiNichtGefunden,
                QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(pfad),
                QStringLiteral("TabelleImportieren"), tabelle);
        const QByteArray bytes = datei.readAll();
        datei.close();
        // An empty file returns before a connection is opened, with status Erfolg and nothing
        // imported.
        if (bytes.isEmpty())
            return ergebnis;
        if (const int zeile = steuerzeichenZeile(bytes))
            throw dateiFehler(
                QStringLiteral("Die Datei ist keine Textdatei (Steuerzeichen in Zeile %1).").arg(zeile), tabelle);

        CsvLeser leser(CsvDekodieren(bytes));
        QString zeile;
        // The first logical line is the header; the reader then continues with the data lines.
        leser.naechsteZeile(zeile);
        const QStringList kopf = FelderTeilen(zeile);

        data::Verbindung v(quelle);
        // Only names the database knows become part of the statement.
        const QString ziel = v.TabellenName(tabelle.trimmed());
        QStringList spalten;
        for (const QString& name : kopf) {
            // The header name is remembered so that a failure inside SpaltenName is logged under
            // this name.
            spalte = name;
            const QString gespeichert = v.SpaltenName(ziel, name.trimmed());
            // Duplicates are checked after mapping to stored names and without regard to case, so
            // "Name" and "NAME" in one header are refused.
            if (spalten.contains(gespeichert, Qt::CaseInsensitive))
                throw dateiFehler(QStringLiteral("Die Spalte %1 steht zweimal in der ersten Zeile.").arg(name), ziel);
            spalten << gespeichert;
        }
        // From here on, a failure that cannot be traced to one field is logged as
        // "TabelleImportieren".
        spalte.clear();
        QStringList platzhalter;
        // One "?" per column; three columns give "VALUES (?,?,?)".
        for (qsizetype i = 0; i < spalten.size(); ++i)
            platzhalter << QStringLiteral("?");
        // Nothing is kept unless Commit below is reached after the last line; an exception leaves
        // the inserts uncommitted.
        data::Transaktion transaktion(v, true);
        auto einfuegen = v.Vorbereiten(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(ziel, spalten.join(QStringLiteral(", ")), platzhalter.join(u',')));

        // One slot per column, reused for every row; only each slot's value is overwritten.
        data::Parameter werte(static_cast<size_t>(spalten.size()));
        std::vector<QStringView> felder;
        std::vector<QString> puffer;
        while (leser.naechsteZeile(zeile)) {
            // Lines that are empty or hold only blanks are skipped and are not checked for their
            // field count.
            if (zeile.trimmed().isEmpty())
                continue;
            // The views point into `zeile` and `puffer`, so each field is converted by ImportWert
            // before the next line is read.
            FelderAnsehen(zeile, felder, puffer);
            if (static_cast<qsizetype>(felder.size()) != spalten.size())
                throw dateiFehler(QStringLiteral("Zeile %1 hat %2 Felder, die erste Zeile nennt %3 Spalten.")
                                      .arg(leser.zeilennummer())
                                      .arg(static_cast<qsizetype>(felder.size()))
                                      .arg(spalten.size()),
                    ziel);
            for (qsizetype i = 0; i < spalten.size(); ++i) {
                const QStringView feld = felder[static_cast<size_t>(i)];
                // ImportWert gives nothing only for date-shaped text that is no valid date.
                const std::optional<data::Wert> w = ImportWert(feld);
                if (!w) {
                    spalte = spalten[i];
                    wert = feld.toString();
                    feldBekannt = true;
                    throw dateiFehler(
                        QStringLiteral("Zeile %1: „%2“ ist kein gültiges Datum.").arg(leser.zeilennummer()).arg(wert),
                        ziel);
                }
                werte[static_cast<size_t>(i)].second = *w;
            }
            // Only this inner catch keeps the import going, and only for duplicate keys.
            try {
                einfuegen->ausfuehren(werte);
                ++ergebnis.importiert;
            } catch (const data::DbFehler& f) {
                if (f.nummer() != data::fehlernr::DoppelterSchluessel) {
                    // The row as a whole was refused; name its first field as the original did.
                    spalte = spalten.value(0);
                    wert = felder.empty() ? QString() : felder.front().toString();
                    feldBekannt = true;
                    // Rethrows the same DbFehler, so the outer catch logs its number and text.
                    throw;
                }
                ++ergebnis.verworfen;
            }
        }
        transaktion.Commit();
    } catch (const std::exception& e) {
        // The transaction is over (rolled back) before the log row is written.
        const auto* db = dynamic_cast<const data::DbFehler*>(&e);
        // A DbFehler brings its own log text; any other exception uses core::FehlerText.
        const QString text = db ? db->protokollText() : core::FehlerText(e);
        core::FehlerProtokollieren(quelle, core::FehlerNummer(e), text, text,
            feldBekannt || !spalte.isEmpty() ? QStringLiteral("Import-Feld ") + spalte + QStringLiteral(": ") + wert
                                             : QStringLiteral("TabelleImportieren"),
            QDateTime::currentDateTime(), anwender.isEmpty() ? core::KeinAnwender : anwender);
        ergebnis.status = Importergebnis::Status::Fehler;
        // Both counts are reset because none of the rows was committed.
        ergebnis.importiert = 0;
        ergebnis.verworfen = 0;
        ergebnis.meldung = MeldungImportFehler;
        return ergebnis;
    }
    // Reached only without an exception: skipped duplicates turn Erfolg into Vorhanden, and the
    // message carries their number.
    if (ergebnis.verworfen > 0) {
        ergebnis.status = Importergebnis::Status::Vorhanden;
        ergebnis.meldung = MeldungBereitsVorhanden(ergebnis.verworfen);
    }
    return ergebnis;
}

} // namespace korvella::output
