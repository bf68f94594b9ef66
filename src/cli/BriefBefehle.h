#pragma once

#include "Argumente.h"

namespace korvella::cli {

QList<Befehl> BriefBefehle(); // brief

} // namespace korvella::cli
