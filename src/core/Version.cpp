#include "Version.h"

// Written into the build folder by cmake/Version.cmake on every build.
#include "Versionsdaten.h"

namespace korvella::core {

QString Programmversion()
{
    return QStringLiteral(KORVELLA_VERSION);
}

} // namespace korvella::core
