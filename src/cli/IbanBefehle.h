#pragma once

#include "Argumente.h"

namespace korvella::cli {

QList<Befehl> IbanBefehle(); // iban

} // namespace korvella::cli
