#pragma once

#include "Anmeldezustand.h"

#include "core/Programmordner.h"
#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"

namespace korvella::core {
class Fensteroeffner;
}

namespace korvella::shell {

// What the running program hands to its windows: the program folder, the database, who is signed
// in and where reports read and print.
struct Programmumgebung {
    explicit Programmumgebung(const core::Programmordner& programmordner);

    core::Programmordner ordner;
    data::Datenquelle quelle;
    Anmeldezustand anmeldung;
    output::BerichtUmgebung bericht;
    // The main window, which opens the windows a window asks for; set when it is built.
    core::Fensteroeffner* oeffner = nullptr;
};

// Points the report data source at the program's database (same file or server, same password)
// and at the installation's print target; reports log with the signed-in user.
void BerichtsverbindungSetzen(Programmumgebung& umgebung);

} // namespace korvella::shell
