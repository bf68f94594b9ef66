/*
 * Single-value look-ups against the postcode query and the staff, company, member, revenue-account
 * and user tables, plus a catalogue-checked existence test. Most run their work inside
 * Protokolliert, so a thrown failure becomes one Logbuch row and the empty result ("" or 0);
 * FindeErloeskontoID and WertVorhanden let failures reach the caller instead. Each call opens its
 * own Verbindung on the given Datenquelle, runs one query and lets the connection go on return.
 */
#include "Nachschlagen.h"

#include "Datenhilfen.h"
#include "Logbuch.h"

#include "data/Recordset.h"

namespace korvella::core {
namespace {

// Shared by FindeOrt and FindePLZ: `spalte` is the column searched, `gesucht` the column returned,
// so one query serves both directions.
QString plzOrtSuchen(const data::Datenquelle& quelle, const QString& spalte, const QString& wert,
    const QString& gesucht, const QString& funktion)
{
    data::Verbindung v(quelle);
    data::Recordset rs = data::Recordset::Abfrage(v, QStringLiteral("qryPLZOrt"));
    // The stored query fixes the order; the first matching pair wins, as the windows expect.
    if (!rs.FindFirst(spalte + QStringLiteral(" = :wert"), {{QStringLiteral("wert"), wert}}))
        KeinDatensatz(funktion, QStringLiteral("qryPLZOrt"));
    // Reads the wanted column from the row FindFirst positioned on.
    return rs.Feld(gesucht).alsText();
}

} // namespace

// Both postcode look-ups log the same description text, only the function name differs.
QString FindeOrt(const data::Datenquelle& quelle, const QString& anwender, const QString& plz)
{
    return Protokolliert(
        quelle, anwender, QStringLiteral("Fehler beim Ermitteln der PLZ."), QStringLiteral("FindeOrt"), QString(), [&] {
            return plzOrtSuchen(quelle, QStringLiteral("PLZ"), plz, QStringLiteral("Ort"), QStringLiteral("FindeOrt"));
        });
}

// The reverse of FindeOrt: the first pair matching the town gives its postcode.
QString FindePLZ(const data::Datenquelle& quelle, const QString& anwender, const QString& ort)
{
    return Protokolliert(
        quelle, anwender, QStringLiteral("Fehler beim Ermitteln der PLZ."), QStringLiteral("FindePLZ"), QString(), [&] {
            return plzOrtSuchen(quelle, QStringLiteral("Ort"), ort, QStringLiteral("PLZ"), QStringLiteral("FindePLZ"));
        });
}

// Names are compared through lower() on both sides; ORDER BY PersonalID makes the lowest ID win
// when several staff share a name.
QString FindePersonalID(const data::Datenquelle& quelle, const QString& anwender, const QString& name, qint32 firmenID)
{
    return Protokolliert(quelle, anwender, QStringLiteral("Fehler beim ermitteln der PersonalID"),
        QStringLiteral("modFunktion.FindePersonalID"), QString(), [&] {
            data::Verbindung v(quelle);
            const data::Ergebnis e = v.Abfragen(
                QStringLiteral("SELECT PersonalID FROM PersonalstammExtern "
                               "WHERE FirmenID = :firma AND lower(Name) = lower(:name) ORDER BY PersonalID"),
                {{QStringLiteral("firma"), firmenID}, {QStringLiteral("name"), name}});
            // No matching staff is not a failure: "*" is returned unlogged, the same value the
            // staff selection uses for all.
            return e.zeilen.empty() ? QStringLiteral("*") : e.zeilen.front().front().alsText();
        });
}

QString FindeFirmenstammName(const data::Datenquelle& quelle, const QString& anwender, qint32 firmenID, int art)
{
    return Protokolliert(quelle, anwender, QStringLiteral("Fehler beim FindeFirmenstammName"),
        QStringLiteral("modFunktion.FindeFirmenstammName"), QString(), [&] {
            // FirmenTabelle turns `art` into the table name, which is spliced into the SQL text,
            // while the ID stays a bound parameter.
            const QString tabelle = FirmenTabelle(art);
            data::Verbindung v(quelle);
            const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Name FROM %1 WHERE FirmenID = :id").arg(tabelle),
                {{QStringLiteral("id"), firmenID}});
            // Unlike the ID look-up, a missing company counts as a failure: it is logged and "" is
            // returned.
            if (e.zeilen.empty())
                KeinDatensatz(QStringLiteral("FindeFirmenstammName"), tabelle);
            return e.zeilen.front().front().alsText();
        });
}

qint32 FindeFirmenstammID(const data::Datenquelle& quelle, const QString& anwender, const QString& name, int art)
{
    return Protokolliert(quelle, anwender, QStringLiteral("Fehler beim ermitteln der Firmennummer"),
        QStringLiteral("modFunktion.FindeFirmenstammID"), qint32(0), [&] {
            const QString tabelle = FirmenTabelle(art);
            data::Verbindung v(quelle);
            const data::Ergebnis e
                = v.Abfragen(QStringLiteral("SELECT FirmenID FROM %1 WHERE lower(Name) = lower(:name) "
                                            "ORDER BY FirmenID")
                                 .arg(tabelle),
                    {{QStringLiteral("name"), name}});
            // No company with that name gives 0 unlogged; otherwise the lowest FirmenID among the
            // case-insensitive matches.
            return e.zeilen.empty() ? qint32(0) : static_cast<qint32>(e.zeilen.front().front().alsGanzzahl());
        });
}

QString FindeMitgliederName(const data::Datenquelle& quelle, const QString& anwender, int mitgliederID)
{
    return Protokolliert(quelle, anwender, QStringLiteral("Fehler beim ermitteln des Names."),
        QStringLiteral("FindeMitgliederName"), QString(), [&] {
            data::Verbindung v(quelle);
            const data::Ergebnis e
                = v.Abfragen(QStringLiteral("SELECT Name, Vorname FROM Mitgliederstamm WHERE MitgliederID = :id"),
                    {{QStringLiteral("id"), mitgliederID}});
            if (e.zeilen.empty())
                KeinDatensatz(QStringLiteral("FindeMitgliederName"), QStringLiteral("Mitgliederstamm"));
            // Columns are read by position, in the order of the SELECT: 0 Name, 1 Vorname.
            const QString nachname = e.zeilen.front()[0].alsText();
            const QString vorname = e.zeilen.front()[1].alsText();
            // Example: "Meyer" and "Anna" give "Meyer, Anna"; an empty Vorname gives "Meyer".
            // Nothing is trimmed, and an empty Name with a Vorname gives ", Anna".
            return vorname.isEmpty() ? nachname : nachname + QStringLiteral(", ") + vorname;
        });
}

// Not wrapped in Protokolliert: the caller receives the DbFehler of a missing account or a
// database failure and decides itself whether to log. Duplicate account numbers yield the lowest
// ID.
int FindeErloeskontoID(const data::Datenquelle& quelle, qint32 erloeskonto)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT ErloeskontoID FROM Erloeskonten WHERE Erloeskonto = :konto ORDER BY ErloeskontoID"),
        {{QStringLiteral("konto"), erloeskonto}});
    if (e.zeilen.empty())
        KeinDatensatz(QStringLiteral("FindeErloeskontoID"), QStringLiteral("Erloeskonten"));
    return static_cast<int>(e.zeilen.front().front().alsGanzzahl());
}

qint32 FindeErloeskonto(const data::Datenquelle& quelle, const QString& anwender, int erloeskontoID)
{
    // Here the logged description is the function name itself.
    return Protokolliert(
        quelle, anwender, QStringLiteral("FindeErloeskonto"), QStringLiteral("FindeErloeskonto"), qint32(0), [&] {
            data::Verbindung v(quelle);
            const data::Ergebnis e
                = v.Abfragen(QStringLiteral("SELECT Erloeskonto FROM Erloeskonten WHERE ErloeskontoID = :id"),
                    {{QStringLiteral("id"), erloeskontoID}});
            if (e.zeilen.empty())
                KeinDatensatz(QStringLiteral("FindeErloeskonto"), QStringLiteral("Erloeskonten"));
            return static_cast<qint32>(e.zeilen.front().front().alsGanzzahl());
        });
}

bool WertVorhanden(const data::Datenquelle& quelle, const QString& tabelle, const QString& spalte,
    const QString& bedingungsSpalte, const QString& wert, QString* meldung)
{
    // Cleared first, so a caller reusing the string never sees an old message after a call that
    // gets further.
    if (meldung)
        meldung->clear();
    // Checked before any connection is opened: one empty argument is enough for false plus the
    // message.
    if (tabelle.isEmpty() || spalte.isEmpty() || bedingungsSpalte.isEmpty() || wert.isEmpty()) {
        if (meldung)
            *meldung = WertVorhandenParameterUngueltig;
        return false;
    }
    data::Verbindung v(quelle);
    // Names come from the caller; only names the catalogue knows become part of the SQL text.
    const QString t = v.TabellenName(tabelle);
    // Both columns are resolved against the resolved table name `t`, so they must belong to that
    // table.
    const QString s = v.SpaltenName(t, spalte);
    const QString b = v.SpaltenName(t, bedingungsSpalte);
    // Every row of the table is read, so the cost grows with the table's size, not with the number
    // of matches.
    data::Recordset rs = data::Recordset::Sql(v, QStringLiteral("SELECT %1, %2 FROM %3").arg(s, b, t));
    // Compared on the rows read, so that text ignores letter case and numbers compare as numbers
    // on both engines whatever the column's type.
    return rs.FindFirst(b + QStringLiteral(" = :wert"), {{QStringLiteral("wert"), wert}});
}

Auswahlliste AnwenderLesen(const data::Datenquelle& quelle)
{
    Auswahlliste leer;
    // Runs while nobody is signed in, hence the log row names KeinAnwender as the user.
    return ProtokolliertFuellen(quelle, KeinAnwender, QStringLiteral("Anwender konnte nicht ermittelt werden"),
        QStringLiteral("AnwenderLesen"), leer, [&](Auswahlliste& l) {
            data::Verbindung v(quelle);
            const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Anwender FROM Anwender ORDER BY Anwender"));
            // An empty users table is turned into a failure so that it reaches the log; the list
            // then comes back empty.
            if (e.zeilen.empty())
                KeinDatensatz(QStringLiteral("AnwenderLesen"), QStringLiteral("Anwender"));
            // Each user name becomes a one-column item, in ascending name order.
            for (const auto& z : e.zeilen)
                l.zeilen << z.front().alsText();
        });
}

} // namespace korvella::core
