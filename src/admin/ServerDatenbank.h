#pragma once

#include "Datenbestand.h"

namespace korvella::admin {

// Creates the database named in `url` (postgresql://user@host:port/dbname) on its server when
// it does not exist yet, then the layout, the stored queries and the seed of a new database
// (plus the example association with `optionen.demo`). Throws std::runtime_error with a German
// message; a database this call created is dropped again when a later step fails.
void ServerDatenbankAnlegen(const QString& url, const QString& kennwort, const InitOptionen& optionen);

// Drops the database named in `url` (used by tests and by a failed migration).
void ServerDatenbankEntfernen(const QString& url, const QString& kennwort);

} // namespace korvella::admin
