/*
 * Reads the invoice statistics from one of three stored queries and turns each result row into a
 * StatistikZeile, adding its hours, net, gross and tax into the totals of the returned
 * Rechnungsstatistik. The whole-turnover query takes no parameters and names its columns
 * differently. The two monthly queries take the year, the user and the member.
 */
#include "Rechnungsstatistik.h"

#include "core/Datumshilfen.h"
#include "data/Verbindung.h"

#include <QHash>

namespace korvella::invoicing {

Rechnungsstatistik RechnungsstatistikLesen(const data::Datenquelle& quelle, StatistikSortierung sortierung, int jahr,
    const QString& anwender, const QString& mitglied)
{
    data::Verbindung v(quelle);
    const bool gesamt = sortierung == StatistikSortierung::Gesamtumsatz;
    data::Ergebnis e;
    if (gesamt) {
        e = v.AbfrageLesen(QStringLiteral("qryGesamtUmsatz"));
    } else {
        const QString name = sortierung == StatistikSortierung::Buchungsdatum
            ? QStringLiteral("qryrptMonatsStatistikRechnungenBuchung")
            : QStringLiteral("qryrptMonatsStatistikRechnungen");
        // A blank member is sent as "*" in place of a member ID.
        e = v.AbfrageLesen(name,
            {{QStringLiteral("prmJahr"), jahr}, {QStringLiteral("prmAnwender"), anwender},
                {QStringLiteral("prmMitgliederID"), mitglied.trimmed().isEmpty() ? QStringLiteral("*") : mitglied}});
    }
    // Each column's position is keyed by its lower-cased name, so the lookups below ignore the
    // letter case of the query's column names.
    QHash<QString, size_t> spalte;
    for (int i = 0; i < e.spalten.size(); ++i)
        spalte.insert(e.spalten[i].toLower(), size_t(i));
    // Picks the column name for the mode. For example, hours come from "anzahlstd" for the whole
    // turnover and from "anzahlstunden" otherwise.
    const auto name
        = [gesamt](const char* einzeln, const char* summe) { return QLatin1String(gesamt ? summe : einzeln); };

    Rechnungsstatistik s;
    for (const auto& z : e.zeilen) {
        const auto w = [&](QLatin1String n) -> data::Wert { return z[spalte.value(n)]; };
        StatistikZeile r;
        const data::Wert& monat = w(QLatin1String("monat"));
        // For the whole turnover the month column is shown as text as it stands. Otherwise it
        // holds a month number that is turned into its name.
        r.zeitraum = gesamt ? monat.alsText() : core::MonatsName(int(monat.alsGanzzahl()));
        const data::Wert& menge = w(name("anzahlstunden", "anzahlstd"));
        r.menge = menge.istNull() ? 0 : menge.alsZahl();
        r.netto = core::Betrag::ausWert(w(QLatin1String("vorsteuer")));
        r.brutto = core::Betrag::ausWert(w(name("gesamtumsatz", "gesamt")));
        // mwst is derived from the row, e.g. 119,00 - 100,00 = 19,00. Only steuer, the query's own
        // column, goes into the totals.
        r.mwst = r.brutto - r.netto;
        r.steuer = core::Betrag::ausWert(w(name("mwst", "mwstg")));
        s.menge += r.menge;
        s.netto += r.netto;
        s.brutto += r.brutto;
        s.steuer += r.steuer;
        s.zeilen << r;
    }
    return s;
}

} // namespace korvella::invoicing
