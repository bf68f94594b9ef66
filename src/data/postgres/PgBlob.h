#pragma once

#include "../Backend.h"

namespace korvella::data::pg {

// Binary columns in pieces on the server engine, through the connection's own statements.
// Writing collects the pieces in a temporary table of the session and joins them on the server
// in one statement at the end, so neither side resends what it sent before; reading takes
// substrings, which the server serves from the stored pieces when the column is kept
// uncompressed (storage EXTERNAL).
std::unique_ptr<BlobSchreibziel> blobSchreiben(BackendVerbindung& v, const QString& tabelle, const QString& spalte,
    const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse);
std::unique_ptr<BlobLesequelle> blobLesen(BackendVerbindung& v, const QString& tabelle, const QString& spalte,
    const QString& schluesselSpalte, const Wert& schluessel);

} // namespace korvella::data::pg
