#pragma once

#include "cli/Argumente.h"

namespace korvella::cli {

QList<Befehl> CsvBefehle(); // csv-export, csv-import

} // namespace korvella::cli
