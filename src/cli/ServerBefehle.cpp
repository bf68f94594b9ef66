// server-init, link and migrate: put a data set on the shared server and point an installation at it.

#include "Argumente.h"

namespace korvella::cli {

QList<Befehl> ServerBefehle()
{
    return {};
}

} // namespace korvella::cli
