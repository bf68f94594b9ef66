#pragma once

#include "data/Verbindung.h"

namespace korvella::admin {

// Sets every generated-key sequence of a server database past the highest key its table holds.
void SequenzenNachziehen(data::Verbindung& v);

} // namespace korvella::admin
