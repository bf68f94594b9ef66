#pragma once

#include "../Backend.h"

struct sqlite3;

namespace korvella::data {

// Opens the embedded encrypted database file. `anlegen` creates a missing file; otherwise a
// missing file raises 3024.
std::unique_ptr<BackendVerbindung> sqlCipherOeffnen(const QString& pfad, const QString& kennwort, bool anlegen);

// The adapter's error number (DbFehler) for the engine's extended result code; `sql` and the
// engine's `text` tell the rules of a failed statement apart.
int sqliteFehlernummer(int erweiterterCode, const QString& sql, const QString& text);

// The functions every connection of the program has (letter-case folding that knows umlauts,
// now, date_part, make_date): expression indexes and stored queries rely on them.
void sqlCipherFunktionenAnmelden(sqlite3* db);

} // namespace korvella::data
