#pragma once

#include <QString>

namespace korvella::output {

// A whole number in German words, as written on receipts and cheques: "eins" when it stands
// alone, "ein" inside a word ("einhundert", "einundzwanzig", "eintausend"), millions and above as
// separate words ("eine Million", "zwei Millionen fünfhunderttausend"); "minus" before a
// negative number.
QString Zahlwort(qint64 zahl);

// An amount of money in cents in words: "eintausendzweihundertvierunddreißig Euro fünfzig Cent",
// "ein Euro", "fünfzig Cent" (no euros), "null Euro".
QString BetragInWorten(qint64 cent);

} // namespace korvella::output
