#pragma once

#include "Argumente.h"

class QCoreApplication;

namespace korvella::cli {

// The commands that need reports, letters, backups, CSV exchange, demo data or the server live in
// a library of their own (korvella_cli_werkzeuge), loaded only when one of them is called. The
// payment commands, which scheduled collections run, then start without its dependencies
// (printing, mail, archives, fonts): loading them took about as long as a small run's work.

// The library's commands, in the order the help lists them around the payment commands.
struct Werkzeugbefehle {
    QList<Befehl> vorne;
    QList<Befehl> hinten;
};

// The library's entry points, looked up by these (unmangled) names.
using WerkzeugbefehleHolen = void (*)(Werkzeugbefehle& befehle);
using GrafischeAnwendungErstellen = QCoreApplication* (*)(int& argc, char** argv);
inline constexpr char WerkzeugbefehleName[] = "korvella_cli_werkzeugbefehle";
inline constexpr char GrafischeAnwendungName[] = "korvella_cli_grafische_anwendung";

struct Werkzeuge {
    WerkzeugbefehleHolen befehle = nullptr;
    // Reports, letters and the manual need fonts and therefore a GUI application.
    GrafischeAnwendungErstellen grafischeAnwendung = nullptr;
};

// Loads the library once (it stays loaded until the process ends). Throws Abbruch when it is
// missing or incomplete.
const Werkzeuge& WerkzeugeLaden();

} // namespace korvella::cli
