/*
 * Runs the stored member query for one association with the given staff, status range and rg, and
 * copies each row's six text columns into hits in the query's order; database failures are not
 * caught here.
 */
#include "MitgliederSuche.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"

namespace korvella::core {

std::vector<MitgliedTreffer> MitgliederSuchen(const data::Datenquelle& quelle, qint32 firmenID,
    const QString& personalID, int vaVon, int vaBis, const QString& rg)
{
    data::Verbindung v(quelle);
    data::Recordset rs = data::Recordset::Abfrage(v, QStringLiteral("qryprmMitgliederstammAnzeigen"),
        {{QStringLiteral("prmFirmenID"), firmenID}, {QStringLiteral("prmPersonalID"), personalID},
            {QStringLiteral("prmMitgliederID"), QStringLiteral("*")}, {QStringLiteral("prmVAVon"), vaVon},
            {QStringLiteral("prmVABis"), vaBis}, {QStringLiteral("prmRG"), rg}});
    std::vector<MitgliedTreffer> treffer;
    // An empty result returns at once, before reserve and before MoveFirst runs on no rows.
    if (rs.RecordCount() == 0)
        return treffer;
    treffer.reserve(static_cast<size_t>(rs.RecordCount()));
    // Every field is read as text, so numeric IDs and postcodes arrive as strings.
    const auto text = [&rs](const char* spalte) { return rs.Feld(QString::fromLatin1(spalte)).alsText(); };
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        treffer.push_back(
            {text("MitgliederID"), text("Name"), text("Vorname"), text("plz"), text("Ort"), text("PersonalName")});
    return treffer;
}

} // namespace korvella::core
