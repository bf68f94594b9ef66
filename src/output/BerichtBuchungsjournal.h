#pragma once

#include "core/Betrag.h"
#include "data/Backend.h"
#include "platform/BerichtLayout.h"

namespace korvella::data {
class Verbindung;
}

namespace korvella::output {

// The figures under the journal list of a year and month: the opening balance of the first
// month listed (as entered with its entries), the debits and credits of the rows as positive
// sums, and the closing balance = opening - debits + credits.
struct JournalSummen {
    core::Betrag anfangsbestand;
    core::Betrag soll;
    core::Betrag haben;
    core::Betrag endbestand() const { return anfangsbestand - soll + haben; }
};

// From the rows of qryrptBuchungsjournal (columns Monat, Soll, Haben) of `jahr`; the opening
// balance comes from qryprmMonatsBestandVormonat of the first row's month.
JournalSummen JournalSummenLesen(data::Verbindung& v, const data::Ergebnis& zeilen, int jahr);

// Fills the labels of rptBuchungsjournal: the period ("Rechnungsjahr 2026, Monat März" or
// "…, alle Monate" for month 0, 100 or above 12) and the four figures.
void BuchungsjournalBeschriften(platform::BerichtLayout& layout, const JournalSummen& summen, int jahr, int monat);

} // namespace korvella::output
