#pragma once

#include "core/Programmordner.h"

namespace korvella::admin {

// What DatenbankKennwortAendern changed.
struct Umschluesselung {
    QString datei; // the database file that got the new password
    bool verknuepft = false; // a shared file linked to, not the root's own database
};

// Gives the database file the installation works on a new password: the root's own
// DB/Daten.db ([Datenbank] Kennwort) or a linked shared file ([Server] Kennwort). The file is
// re-keyed first; korvella.ini is changed only after that succeeded, and when it cannot be
// written the file gets its old password back. Holds the root's lock meanwhile. Throws
// std::runtime_error with a German message (also for an installation linked to the server,
// whose password is managed on the server).
Umschluesselung DatenbankKennwortAendern(const core::Programmordner& ordner, const QString& neuesKennwort);

} // namespace korvella::admin
