#pragma once

#include "Verbindung.h"

namespace korvella::data::schema {

// Version of the data layout this program writes. A database with a higher version opens
// read-only; a lower one is upgraded on open, one transaction per step.
int ProgrammVersion();

struct Stand {
    int version = 0;
    int mindestProgrammVersion = 0;
};

Stand StandLesen(Verbindung& v);

// Creates the layout in an empty database up to `bisVersion` (default: the current one) and
// stores the queries.
void Anlegen(Verbindung& v, int bisVersion = -1);

// Upgrades an older database; returns true when anything was changed. Throws DbFehler when the
// database carries no Korvella layout.
bool Aktualisieren(Verbindung& v);

// Writes the stored queries that ship with the program into the database's query table.
void AbfragenSchreiben(Verbindung& v);

// The number of the first script that needs the program version `mindest` or newer.
bool IstNeuererStand(const Stand& s);

} // namespace korvella::data::schema
