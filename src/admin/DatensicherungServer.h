#pragma once

#include "data/Datenquelle.h"

namespace korvella::admin {

// Dumps the server database of `quelle` into the file `ziel` (pg_dump, the server's archive
// format, read back with pg_restore). The password reaches pg_dump in a password file of mode 0600
// in a private temporary folder, removed afterwards, never on the command line. The dump is written
// beside `ziel` and replaces it only when complete. Throws std::runtime_error with a German message.
void ServerdatenbankSichern(const data::Datenquelle& quelle, const QString& ziel);

} // namespace korvella::admin
