#pragma once

#include "../Backend.h"

namespace korvella::data {

// Opens the shared server database given as postgresql://user@host:port/dbname, with the
// login's password passed separately. Connection failures raise 3151.
std::unique_ptr<BackendVerbindung> postgresOeffnen(const QString& url, const QString& kennwort, bool anlegen);

} // namespace korvella::data
