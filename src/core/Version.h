#pragma once

// Written into the build folder by cmake/Version.cmake on every build, and changed only by a new
// commit. Only the two programs' main files include this header (they hand the text on through
// QCoreApplication::applicationVersion()), so a commit rebuilds those two files and no library;
// only the programs have the build folder's generated headers on their include path.
#include "Versionsdaten.h"

#include <QString>

namespace korvella::core {

// The program's version: the project version, followed by "+g<commit>" when it was built from a
// checkout ("1.0.0+g1a2b3c4"). The package, korvella-admin --version and the about window all
// show this one text.
inline QString Programmversion()
{
    return QStringLiteral(KORVELLA_VERSION);
}

} // namespace korvella::core
