#pragma once

namespace korvella::shell {

class Fensterregister;

// Enters every window of the program with how it is built and called.
void StandardfensterEintragen(Fensterregister& register_);

} // namespace korvella::shell
