#pragma once

#include "data/Verbindung.h"

#include <QString>
#include <QStringList>

namespace korvella::scheduling {

// The addresses a user typed into the web window (table Webverlauf). User names are compared
// without regard to letter case, as at sign-in.

// The user's stored addresses in the order they were stored.
QStringList WebverlaufLesen(data::Verbindung& verbindung, const QString& anwender);

// Stores the address for the user only when the user has none stored yet, so that the history
// holds at most one address until it is deleted. True when a row was added.
bool WebverlaufSpeichern(data::Verbindung& verbindung, const QString& anwender, const QString& url);

// Deletes every stored address of the user (qryprmWebverlaufLoeschen); a failure throws.
void WebverlaufLoeschen(data::Verbindung& verbindung, const QString& anwender);

} // namespace korvella::scheduling
