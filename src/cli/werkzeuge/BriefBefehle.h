#pragma once

#include "cli/Argumente.h"

namespace korvella::cli {

QList<Befehl> BriefBefehle(); // brief

} // namespace korvella::cli
