/*
 * Runs qryprmMitgliederUebersicht for one association and copies each result row, in the query's
 * order, into a StatistikZeile; the connection it opens lives only for the call.
 */
#include "Mitgliederuebersicht.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"

namespace korvella::members {
namespace {

// A null column becomes an empty string instead of going through alsText().
QString text(const data::Recordset& r, const char* spalte)
{
    const data::Wert w = r.Feld(QString::fromLatin1(spalte));
    return w.istNull() ? QString() : w.alsText();
}

} // namespace

std::vector<StatistikZeile> MitgliederUebersichtLesen(const data::Datenquelle& quelle, qint32 firmenID)
{
    data::Verbindung v(quelle);
    data::Recordset r = data::Recordset::Abfrage(
        v, QStringLiteral("qryprmMitgliederUebersicht"), {{QStringLiteral("prmFirmenID"), firmenID}});
    std::vector<StatistikZeile> zeilen;
    zeilen.reserve(static_cast<size_t>(r.RecordCount()));
    for (int i = 0; i < r.RecordCount(); ++i) {
        // Rows are read by index; SetzePosition moves to row i before its fields are read.
        r.SetzePosition(i);
        zeilen.push_back({r.Feld(QStringLiteral("AuftragsNr")).alsGanzzahl(), r.Feld(QStringLiteral("AuftragsDatum")),
            r.Feld(QStringLiteral("Einzugsdatum")), text(r, "Einzugsbezeichnung"), text(r, "Anrede"), text(r, "Name"),
            text(r, "Vorname"), text(r, "plz"), text(r, "Ort"), r.Feld(QStringLiteral("Mitgliedsbetrag")),
            static_cast<int>(r.Feld(QStringLiteral("Verarbeitungsstatus")).alsGanzzahl())});
    }
    return zeilen;
}

} // namespace korvella::members
