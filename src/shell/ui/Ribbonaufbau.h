#pragma once

namespace korvella::shell {

class Ribbon;

// Fills an empty ribbon with the program's tabs, groups and buttons, in their order.
void RibbonInhaltAufbauen(Ribbon& ribbon);

} // namespace korvella::shell
