#pragma once

#include "cli/Argumente.h"

namespace korvella::cli {

// bericht: any report of the catalogue as a PDF file.
QList<Befehl> BerichtBefehle();

} // namespace korvella::cli
