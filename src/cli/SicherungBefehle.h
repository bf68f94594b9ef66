#pragma once

#include "Argumente.h"

namespace korvella::cli {

// backup: the backup of the installation's database, as the backup window makes it.
QList<Befehl> SicherungBefehle();

} // namespace korvella::cli
