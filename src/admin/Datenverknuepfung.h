#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

namespace korvella::admin {

// Shown when the chosen database is not there.
inline const QString ServerdatenbankFehltMeldung
    = QStringLiteral("In dem gewählten Verzeichnis befindet nicht die Serverdatenbank.");
// Error-log entry of any other failure of the linking.
inline const QString VerknuepfungFehlerBeschreibung = QStringLiteral("Fehler Bericht Verknüpfen der Daten");
inline const QString VerknuepfungFunktionsname = QStringLiteral("DatenTabellenVerknuepfen;");

// TabellenVerknuepfen: points the installation of `ordner` at another database, the shared server
// or a database file elsewhere. First it checks that the target opens (an older layout is upgraded
// as on every open) and that this program can work on it: a Korvella layout not written by a newer
// program, every table of the local database (when that one opens), at least one user to sign in
// with. Only then korvella.ini is changed, in one write (a linked file's password is kept as
// [Server] Kennwort). The data root is locked meanwhile. Throws DbFehler: 3024 when the target is
// not there, 3343 when it does not fit, 3260 when another process holds the root, 3051 when
// korvella.ini cannot be written (then nothing changed), the engine's number (3031 password, 3151
// server unreachable, ...) otherwise.
void TabellenVerknuepfen(const core::Programmordner& ordner, const data::Datenquelle& ziel);

} // namespace korvella::admin
