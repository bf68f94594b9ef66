#pragma once

#include "core/Betrag.h"
#include "data/Backend.h"

#include <QHash>

namespace korvella::output {

// Fields of a query result read by column name, letter case ignored. Reading a row that is not
// there fails with 3021 (no current row), an unknown column with 3265, as a record set would.
class BerichtZeilen {
public:
    explicit BerichtZeilen(const data::Ergebnis& ergebnis);
    // Keeps a reference: a result that ends with the statement would leave it dangling.
    explicit BerichtZeilen(const data::Ergebnis&& ergebnis) = delete;

    int anzahl() const { return static_cast<int>(m_ergebnis.zeilen.size()); }
    const data::Ergebnis& ergebnis() const { return m_ergebnis; }
    data::Wert feld(int zeile, const QString& spalte) const;
    data::Wert erste(const QString& spalte) const { return feld(0, spalte); }
    // The first row's value as text; a missing value gives an empty text.
    QString text(const QString& spalte) const;
    // The first row's value as money; a missing value counts as 0.
    core::Betrag betrag(const QString& spalte) const { return core::Betrag::ausWert(erste(spalte)); }

private:
    const data::Ergebnis& m_ergebnis;
    QHash<QString, int> m_index;
};

} // namespace korvella::output
