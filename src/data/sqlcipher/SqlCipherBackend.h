#pragma once

#include "../Backend.h"

struct sqlite3;

namespace korvella::data {

// Opens the embedded encrypted database file. `anlegen` creates a missing file; otherwise a
// missing file raises 3024.
std::unique_ptr<BackendVerbindung> sqlCipherOeffnen(const QString& pfad, const QString& kennwort, bool anlegen);

// Page size of every embedded file this program creates. Each page read from disk costs one read,
// one decryption and one check of its HMAC, so 4 KiB pages stream a table with a quarter of the
// reads of the engine's default 1 KiB. Files made by earlier versions keep their 1 KiB pages until
// their first compaction (the backup), whose copy is a new file.
inline constexpr int NeueSeitengroesse = 4096;

// Makes the handle `db` on the file `pfad`, just opened and keyed (sqlite3_key) and not read yet,
// readable: sets the page size the file has and proves key and size by reading the catalogue.
// The size is taken from a rollback journal left beside the file (which the first read plays
// back with the pager's size), else NeueSeitengroesse for an empty file, 1 KiB for a length that
// is no multiple of 4 KiB, else 4 KiB; when the catalogue does not decrypt the other size is tried
// once on the same handle (the derived key is kept, so this costs no second key derivation).
// Returns the engine's result code of the read: SQLITE_NOTADB for a wrong password or a file
// that is no database of this program.
int sqlCipherAufschliessen(sqlite3* db, const QString& pfad);

// The page size the embedded file `pfad` has, found by opening it read-only with `kennwort`.
// Throws DbFehler (3024 no such file, 3031 wrong password).
int sqlCipherSeitengroesse(const QString& pfad, const QString& kennwort);

// The adapter's error number (DbFehler) for the engine's extended result code; `sql` and the
// engine's `text` tell the rules of a failed statement apart.
int sqliteFehlernummer(int erweiterterCode, const QString& sql, const QString& text);

// The functions every connection of the program has (letter-case folding that knows umlauts,
// now, date_part, make_date): expression indexes and stored queries rely on them.
void sqlCipherFunktionenAnmelden(sqlite3* db);

} // namespace korvella::data
