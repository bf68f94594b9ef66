#pragma once

#include "ServerAdresse.h"
#include "data/Verbindung.h"

namespace korvella::admin {

// Creates the database of `adresse` on its server, through the maintenance database. Returns
// false when it exists already (then nothing is changed).
bool ServerDatenbankErzeugen(const ServerAdresse& adresse, const QString& kennwort);

// Creates the database of `ziel` as a copy of the database of `vorlage` on the same server; nobody
// may be connected to `vorlage` meanwhile. Much faster than building a data set anew.
void ServerDatenbankKopieren(const ServerAdresse& vorlage, const ServerAdresse& ziel, const QString& kennwort);

// Drops the database of `adresse`, closing this process's pooled connections first and ending
// other sessions on it.
void ServerDatenbankLoeschen(const ServerAdresse& adresse, const QString& kennwort);

// A catalogue name quoted for SQL text on the server: folded to lower case as the server folds
// unquoted names, so that reserved words ("user") stay usable as column names.
QString ServerBezeichner(const QString& name);

// Sets every generated-key sequence of a server database past the highest key its table holds.
void SequenzenNachziehen(data::Verbindung& v);

} // namespace korvella::admin
