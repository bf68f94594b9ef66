#pragma once

#include "core/Programmordner.h"
#include "data/Verbindung.h"

namespace korvella::admin {

// Fills a new database with the example association. The program carries no example data:
// korvella-admin and the tests pass the filler of the demo library.
using BeispieldatenAnlegen = void (*)(data::Verbindung& v, int mitglieder, const QString& anwender);

struct InitOptionen {
    QString adminKennwort; // password of the user "Administrator" ("" when none is given)
    bool demo = false; // add the example association (through `beispieldaten`)
    int mitglieder = 300; // members of the example association
    bool ueberschreiben = false;
    QString blzDatei; // bank-code file; default: the installed Bundesbank file
    BeispieldatenAnlegen beispieldaten = nullptr;
    int schemaVersion = -1; // the layout up to this step only (an older database); -1: the current one
};

// Creates a complete data root: folders, korvella.ini, the encrypted database with layout,
// reference data, number ranges, bank codes and the user "Administrator" (plus the example
// association with `demo`). The database is built beside its final name and moved into place
// at the end, so a failure leaves no half-created database behind. Throws std::runtime_error
// with a German message.
void DatenbestandAnlegen(const core::Programmordner& ordner, const InitOptionen& optionen);

// The seed every new database gets, on either engine (layout must exist).
void GrunddatenSchreiben(data::Verbindung& v, const InitOptionen& optionen);

} // namespace korvella::admin
