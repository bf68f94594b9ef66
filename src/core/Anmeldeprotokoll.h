#pragma once

#include "data/Datenquelle.h"

#include <QDateTime>
#include <QString>

namespace korvella::core {

// Appends the sign-in row of `anwender` to AnwenderLogin: today's date and the time as "hh:mm".
// True when written; a failure is logged ("Fehler beim Einloggen") and gives false.
bool AnwenderEinloggen(const data::Datenquelle& quelle, const QString& anwender, const QDateTime& jetzt);

// Writes the sign-out time "hh:mm" into the last AnwenderLogin row of `anwender` dated today.
// True when such a row got the time; no row changes nothing. A failure is logged
// ("Fehler beim Ausloggen") and gives false; the caller carries on.
bool AnwenderAusloggen(const data::Datenquelle& quelle, const QString& anwender, const QDateTime& jetzt);

} // namespace korvella::core
