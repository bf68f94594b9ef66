/*
 * Builds a lower-cased column index once, so fields can be read by name in any letter case, and
 * raises the database error numbers a record set would for a failed lookup.
 */
#include "BerichtZeilen.h"

#include "data/DbFehler.h"
#include "platform/Zahlenformat.h"

namespace korvella::output {

BerichtZeilen::BerichtZeilen(const data::Ergebnis& ergebnis)
    : m_ergebnis(ergebnis)
{
    // When two columns differ only in letter case, insert overwrites the entry, so the later
    // column wins.
    for (int i = 0; i < ergebnis.spalten.size(); ++i)
        m_index.insert(ergebnis.spalten[i].toLower(), i);
}

data::Wert BerichtZeilen::feld(int zeile, const QString& spalte) const
{
    // The column is checked before the row, so an unknown column on an empty result reports the
    // unknown name, not the missing row.
    const auto it = m_index.constFind(spalte.toLower());
    if (it == m_index.cend())
        throw data::DbFehler(data::fehlernr::UnbekannterName,
            QStringLiteral("Das Element %1 ist in der Auflistung nicht vorhanden.").arg(spalte));
    if (zeile < 0 || zeile >= anzahl())
        throw data::DbFehler(data::fehlernr::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz."));
    return m_ergebnis.zeilen[static_cast<size_t>(zeile)][static_cast<size_t>(*it)];
}

QString BerichtZeilen::text(const QString& spalte) const
{
    const data::Wert w = erste(spalte);
    return w.istNull() ? QString() : platform::WertFormatieren(w);
}

} // namespace korvella::output
