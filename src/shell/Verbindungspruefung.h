#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QString>

namespace korvella::shell {

// The database file at `pfad`, its name compared without regard to letter case: the path as it
// exists on disk, "" when there is none.
QString DatenbankDateiFinden(const QString& pfad);

// The message when the program folder has no database.
QString DatenbankFehltMeldung(const core::Programmordner& ordner);

inline const QString VerbindungFehltMeldung = QStringLiteral(
    "Die Datenverbindung kann nicht hergestellt werden.\r\nDas Programm muss die Verbindung erst aufbauen!");

// Opens the database and reads the users table: true when at least one user comes back; false
// when the table cannot be read (file missing, wrong password, server away, ...) or is empty.
bool VerbindungPruefen(const data::Datenquelle& quelle);
// The same; when the database cannot be opened, `ursache` says why in the user's words (wrong
// key or password, file missing, server unreachable), else it is left empty.
bool VerbindungPruefen(const data::Datenquelle& quelle, QString& ursache);

// VerbindungFehltMeldung, followed by the cause where one is known.
QString VerbindungFehltMeldungMit(const QString& ursache);

} // namespace korvella::shell
