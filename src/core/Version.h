#pragma once

#include <QString>

namespace korvella::core {

// The program's version: the project version, followed by "+g<commit>" when it was built from a
// checkout ("1.0.0+g1a2b3c4"). The package, korvella-admin --version and the about window all
// show this one text.
QString Programmversion();

} // namespace korvella::core
