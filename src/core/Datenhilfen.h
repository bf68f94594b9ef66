#pragma once

#include "data/Wert.h"

#include <QString>

namespace korvella::core {

// The company table of a kind: 1 FirmenstammIntern, 2 FirmenstammExtern. Any other kind is a
// caller's mistake and throws std::invalid_argument.
QString FirmenTabelle(int art);

// A value as a list item shows it: Null as "", numbers with a decimal comma and without group
// separators, dates as "DD.MM.YYYY".
QString ListenText(const data::Wert& wert);

// The failure of a look-up that found no row: DbFehler 3021, as reading a field of no current row.
[[noreturn]] void KeinDatensatz(const QString& vorgang, const QString& tabelle);

} // namespace korvella::core
