#pragma once

namespace korvella::shell {

class Befehlsregister;

// Enters every ribbon key with the window or action it stands for.
void StandardbefehleEintragen(Befehlsregister& register_);

} // namespace korvella::shell
