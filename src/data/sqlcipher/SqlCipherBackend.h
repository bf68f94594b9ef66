#pragma once

#include "../Backend.h"

namespace korvella::data {

// Opens the embedded encrypted database file. `anlegen` creates a missing file; otherwise a
// missing file raises 3024.
std::unique_ptr<BackendVerbindung> sqlCipherOeffnen(const QString& pfad, const QString& kennwort, bool anlegen);

} // namespace korvella::data
