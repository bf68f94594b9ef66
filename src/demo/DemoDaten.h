#pragma once

#include "data/Verbindung.h"

namespace korvella::demo {

// Fills a new database (layout, seed and bank codes present) with an example office: two
// associations with bank accounts and creditor identifiers, staff with and without commission,
// `mitglieder` members over all statuses, intervals and due months, invoices and credit notes of
// this and last year in every state, a booking journal with donations, two archived SEPA runs
// with return debits and dunning levels, plans, calendars, appointments and reference data.
// Deterministic for a given day: a fixed random seed, every date relative to today. Runs in the
// caller's transaction; the number ranges are moved past the keys it uses.
void DemoDatenAnlegen(data::Verbindung& v, int mitglieder, const QString& anwender);

} // namespace korvella::demo
