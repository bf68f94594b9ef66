#pragma once

class QCheckBox;

namespace korvella::core {

class Textfeld;

// The block box of a record and the date it was blocked: the date is set by the box alone
// (read-only, no calendar button); ticking the box puts today's date in, unticking empties it.
void SperrdatumVerbinden(QCheckBox* sperre, Textfeld* datum);

} // namespace korvella::core
