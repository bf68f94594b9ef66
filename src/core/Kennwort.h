#pragma once

#include <QString>

namespace korvella::core {

// Argon2id hashes of user passwords. Sign-in ignores letter case, so the hash is taken of the
// password folded to upper case.
QString KennwortHashBilden(const QString& kennwort);
bool KennwortPruefen(const QString& hash, const QString& eingabe);

} // namespace korvella::core
