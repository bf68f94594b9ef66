#pragma once

#include "cli/Argumente.h"

namespace korvella::cli {

// Each file of this folder contributes its subcommands through one of these functions (or its
// own header).
QList<Befehl> DatenbestandBefehle(); // init, query, execute, tables
QList<Befehl> ServerBefehle(); // server-init, link, migrate
QList<Befehl> KennwortBefehle(); // kennwort-aendern

// A password never comes from the command line (every local account sees it in the process
// list): the first line of the file named, "-" for standard input. Throws Abbruch when it cannot
// be read or is empty.
QString KennwortLesen(const QString& datei);

} // namespace korvella::cli
