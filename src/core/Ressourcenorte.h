#pragma once

#include <QString>

namespace korvella::core {

// Where the data shipped with the program lies: the letter templates ("schriftverkehr"), report
// layouts ("berichte") and the user manual ("handbuch"). An installed program has them beside
// itself in <bin>/../share/korvella/<art>, wherever it was installed to; a program run from its
// build folder finds no such folder and uses the copy compiled into it (":/<art>").
// `programmOrdner` is the folder of the running program (QCoreApplication::applicationDirPath()
// when empty).
QString MitgelieferterOrdner(const QString& art, const QString& programmOrdner = {});

} // namespace korvella::core
