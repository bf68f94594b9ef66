#pragma once

#include "Buchungsjournal.h"

#include "core/Betrag.h"
#include "data/Datenquelle.h"

#include <QDate>

namespace korvella::invoicing {

// Closing balance of a month of the journal (qryprmMonatsBestandVormonat): the month's opening
// balance plus its movement; the opening balance of the month after it. 0 for a month without
// entries or with an empty opening balance or movement. DbFehler on database failures.
core::Betrag Vormonatsbestand(const data::Datenquelle& quelle, int jahr, int monat);

// The month before (jahr, monat): December of the year before for January.
QDate Vormonat(int jahr, int monat);

// "Jahresabschluss": every open entry of the year is closed (JahresabschlussJN) with the change
// date and user; closed entries are no longer listed. A year without open entries is closed as
// well (nothing to do). Returns how many entries were closed; DbFehler on database failures.
int JahresabschlussBuchen(const JournalUmgebung& u, int jahr, const QDate& heute);

} // namespace korvella::invoicing
