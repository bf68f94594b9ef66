#pragma once

#include "data/Backend.h"
#include "platform/BerichtLayout.h"

namespace korvella::output {

// Totals of an invoice or credit note from its position rows (qryrptRechnungAnzeigen), in cents:
// net = the positions' values, plus the travel costs of the first row when they are charged
// (travel costs carry no VAT); VAT = each position's value at its own rate.
struct RechnungsSummen {
    qint64 netto = 0;
    qint64 mwst = 0;
    bool mwstJN = false;
    qint64 zuZahlen() const { return mwstJN ? netto + mwst : netto; }
};
RechnungsSummen RechnungSummieren(const data::Ergebnis& positionen);

// Fills the labels of the invoice layout (`rptRechnung`, `rptGutschrift`) from the position rows
// (at least one): letterhead, address, number, texts, bank and office data, travel-cost section,
// totals, payment terms.
void RechnungBeschriften(
    platform::BerichtLayout& layout, const data::Ergebnis& positionen, bool gutschrift, bool kopie);

} // namespace korvella::output
