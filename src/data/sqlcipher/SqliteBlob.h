#pragma once

#include "../Backend.h"

#include <sqlcipher/sqlite3.h>

namespace korvella::data {

// The engine's incremental blob handles over one column of the row `zeile` (its rowid). The
// writer expects the column to hold a zero-filled value of its final size already.
std::unique_ptr<BlobSchreibziel> sqliteBlobSchreiben(
    sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte);
std::unique_ptr<BlobLesequelle> sqliteBlobLesen(
    sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte);

} // namespace korvella::data
