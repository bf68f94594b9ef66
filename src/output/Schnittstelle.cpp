/*
 * Reads the exchange tables and their contents, and writes lists to CSV files.
 * SchnittstellenTabellen lists the rows of `Schnittstelle` that the window offers. DatenLesen
 * opens a table or stored query only by its stored name and reads every record. It turns each
 * field into display text and applies the optional filter record by record in memory, so the
 * filter value never becomes part of the SQL. ListeExportieren builds the whole file text first,
 * encodes it once, and then writes it through a QSaveFile.
 */
#include "Schnittstelle.h"

#include "CsvFormat.h"

#include "core/Logbuch.h"
#include "data/Bedingung.h"
#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace korvella::output {
namespace {

// The stored spelling of a table or stored query named in `Schnittstelle`; only such a name
// becomes part of the SQL text.
data::Recordset oeffnen(data::Verbindung& v, const QString& name)
{
    const QString gesucht = name.trimmed();
    const QStringList tabellen = v.Tabellen();
    // Tables are searched before stored queries, so when a table and a query share a name, the
    // table is opened. The stored spelling `t`, not the caller's text, is what goes into the SQL.
    for (const QString& t : tabellen) {
        if (t.compare(gesucht, Qt::CaseInsensitive) == 0)
            return data::Recordset::Sql(v, QStringLiteral("SELECT * FROM ") + t);
    }
    const QStringList abfragen = v.Abfragen();
    for (const QString& a : abfragen) {
        if (a.compare(gesucht, Qt::CaseInsensitive) == 0)
            return data::Recordset::Abfrage(v, a);
    }
    // The name is neither a table nor a stored query, so an UnbekannterName error names the
    // trimmed text.
    throw data::DbFehler(data::fehlernr::UnbekannterName,
        QStringLiteral("Die Tabelle oder Abfrage „%1“ gibt es nicht.").arg(gesucht), QStringLiteral("DatenAnzeigen"),
        gesucht);
}

} // namespace

std::vector<Schnittstellentabelle> SchnittstellenTabellen(data::Verbindung& v)
{
    // The columns are read by position: 0 is ID, 1 is Tabelle, 2 is Bezeichnung.
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT ID, Tabelle, Bezeichnung FROM Schnittstelle WHERE AnzeigenJN <> 0 ORDER BY ID"));
    std::vector<Schnittstellentabelle> liste;
    liste.reserve(e.zeilen.size());
    for (const auto& z : e.zeilen)
        liste.push_back({z[0].alsGanzzahl(), z[1].alsText().trimmed(), z[2].alsText()});
    return liste;
}

std::vector<Schnittstellentabelle> SchnittstellenTabellen(const data::Datenquelle& quelle)
{
    // Opens a connection that lasts only for this call.
    data::Verbindung v(quelle);
    return SchnittstellenTabellen(v);
}

Tabelleninhalt DatenLesen(data::Verbindung& v, const QString& tabelle, const Filter& filter)
{
    data::Recordset rs = oeffnen(v, tabelle);
    Tabelleninhalt inhalt;
    inhalt.spalten = rs.Spalten();
    const int spalten = static_cast<int>(inhalt.spalten.size());

    std::optional<data::Bedingung> bedingung;
    data::Parameter werte;
    int filterSpalte = -1;
    bool wie = false;
    if (filter.aktiv()) {
        // An exact match wins first; only if there is none does the loop look for the first column
        // that differs in letter case alone, so "name" finds "Name".
        filterSpalte = static_cast<int>(inhalt.spalten.indexOf(filter.spalte));
        for (int i = 0; filterSpalte < 0 && i < spalten; ++i) {
            if (inhalt.spalten[i].compare(filter.spalte, Qt::CaseInsensitive) == 0)
                filterSpalte = i;
        }
        if (filterSpalte < 0)
            throw data::DbFehler(data::fehlernr::UnbekannterName,
                QStringLiteral("Die Spalte „%1“ gibt es nicht.").arg(filter.spalte), QStringLiteral("DatenAnzeigen"),
                tabelle);
        // Trimmed and lowered before the check, so " LIKE " is accepted and the condition always
        // gets one of the fixed spellings in Operanten.
        const QString op = filter.operant.trimmed().toLower();
        if (!Operanten.contains(op))
            throw data::DbFehler(data::fehlernr::Allgemein,
                QStringLiteral("Unbekannter Operand „%1“.").arg(filter.operant), QStringLiteral("DatenAnzeigen"),
                tabelle);
        wie = op == u"like";
        // The column is read through the reader below, the value is a parameter: neither is text
        // of the condition.
        bedingung = data::Bedingung::parsen(
            QStringLiteral("spalte ") + (wie ? QStringLiteral("LIKE") : op) + QStringLiteral(" :wert"));
        // For like, the value stays text. Otherwise ImportWert types it, for example "12,5" as a
        // double and "01.02.2013" as a date. If ImportWert returns nothing (a date-shaped non-date
        // such as "31.02.2013"), the untrimmed text is compared instead.
        const std::optional<data::Wert> typisiert = wie ? std::nullopt : ImportWert(filter.wert.trimmed());
        werte.push_back({QStringLiteral("wert"), typisiert ? *typisiert : data::Wert(filter.wert)});
    }

    // With no records the result keeps its column names but has no rows.
    if (rs.RecordCount() == 0)
        return inhalt;
    inhalt.zeilen.reserve(static_cast<size_t>(rs.RecordCount()));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (bedingung) {
            const data::Wert w = rs.Feld(filterSpalte);
            // Like compares the display text, so a date is matched as "DD.MM.YYYY" and a number
            // with its decimal comma.
            const data::Wert vergleich = wie ? data::Wert(AnzeigeText(w)) : w;
            // The condition names only the column "spalte", so the lambda returns the record's
            // filter field whatever name it is asked for.
            if (!bedingung->erfuellt([&vergleich](const QString&) { return vergleich; }, werte))
                continue;
        }
        QStringList zeile;
        zeile.reserve(spalten);
        for (int i = 0; i < spalten; ++i)
            zeile << AnzeigeText(rs.Feld(i));
        inhalt.zeilen.push_back(std::move(zeile));
    }
    return inhalt;
}

Tabelleninhalt DatenAnzeigen(
    const data::Datenquelle& quelle, const QString& anwender, const QString& tabelle, const Filter& filter)
{
    // When the lambda throws, the failure is logged and the empty Tabelleninhalt given here is
    // returned.
    return core::Protokolliert(quelle, anwender, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"),
        QStringLiteral("DatenAnzeigen"), Tabelleninhalt{}, [&] {
            data::Verbindung v(quelle);
            return DatenLesen(v, tabelle, filter);
        });
}

Exportergebnis ListeExportieren(const QStringList& spalten, const std::vector<QStringList>& zeilen, const QString& pfad)
{
    // The header line and every row end in CR LF.
    const QString zeilenende = QStringLiteral("\r\n");
    QString text = ZeileSchreiben(spalten) + zeilenende;
    for (const QStringList& z : zeilen)
        text += ZeileSchreiben(z) + zeilenende;
    // The text is encoded in one step; characters that Windows-1252 lacks become "?".
    const QByteArray bytes = CsvKodieren(text);

    const QFileInfo ziel(pfad);
    // An existing read-only file is refused before any write is tried.
    if (ziel.exists() && !ziel.isWritable())
        return Exportergebnis::KeinZugriff;
    QSaveFile datei(pfad);
    // A file in a folder the user may not write can still be replaced in place when it is
    // writable itself; the folder's own rights decide only for a new file.
    datei.setDirectWriteFallback(true);
    if (!datei.open(QIODevice::WriteOnly)) {
        // The open failed. A folder that exists but may not be written, or a permissions error,
        // counts as KeinZugriff; any other cause counts as Fehler.
        const QFileInfo ordner(ziel.absolutePath());
        return (ordner.exists() && !ordner.isWritable()) || datei.error() == QFileDevice::PermissionsError
            ? Exportergebnis::KeinZugriff
            : Exportergebnis::Fehler;
    }
    // A short write ends with Fehler before commit.
    if (datei.write(bytes) != bytes.size())
        return Exportergebnis::Fehler;
    if (!datei.commit())
        return datei.error() == QFileDevice::PermissionsError ? Exportergebnis::KeinZugriff : Exportergebnis::Fehler;
    return Exportergebnis::Erfolg;
}

} // namespace korvella::output
