#pragma once

#include "Argumente.h"

namespace korvella::cli {

QList<Befehl> SepaBefehle(); // sepa-erneut, beitragslauf

} // namespace korvella::cli
