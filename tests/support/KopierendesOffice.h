#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korvella::test {

// Writes a stand-in for the office suite into `dir` and returns its path. Called the way the
// office bridge calls the real one (--convert-to EXT[:filter] --outdir DIR FILE…), it copies each
// FILE to DIR/NAME.EXT and reports it as the suite does ("convert FILE -> RESULT"): the "PDF" it
// writes is the filled package, so a test can look at the filled document itself.
QString kopierendesOffice(const QTemporaryDir& dir);

} // namespace korvella::test
