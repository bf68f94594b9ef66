#pragma once

#include "data/Datenquelle.h"

#include <QString>

namespace korvella::core {

// Issues the next number of the range `schluessel` of table NummernKreise: Wert := Wert + erhoehung,
// saved and returned. Two workstations never receive the same number: the increment runs in a
// write transaction and takes the row lock before the value is read. A missing range (3021) and
// any other failure are passed to the caller as DbFehler; then no number is used up.
int NummerVergeben(const data::Datenquelle& quelle, const QString& schluessel, int erhoehung = 1);

} // namespace korvella::core
