#pragma once

#include "core/Betrag.h"
#include "data/Backend.h"
#include "platform/BerichtLayout.h"

namespace korvella::data {
class Verbindung;
}

namespace korvella::output {

// Totals of an invoice or credit note as the invoice views of the database define them, the same
// figures the overview and the statistics show: net = the positions' values plus the travel
// costs when charged; VAT = the positions' values at their own rates, 0 without VAT.
struct RechnungsSummen {
    core::Betrag netto;
    core::Betrag mwst;
    core::Betrag zuZahlen() const { return netto + mwst; }
};
// Zero totals for an invoice that does not exist.
RechnungsSummen RechnungSummenLesen(data::Verbindung& v, qint64 nummer, int jahr);

// Fills the labels of the invoice layout (`rptRechnung`, `rptGutschrift`) from the position rows
// (at least one): letterhead, address, number, texts, bank and office data, travel-cost section,
// totals (`summen`), payment terms.
void RechnungBeschriften(platform::BerichtLayout& layout, const data::Ergebnis& positionen,
    const RechnungsSummen& summen, bool gutschrift, bool kopie);

} // namespace korvella::output
