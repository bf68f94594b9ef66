#pragma once

#include <QString>

namespace korvella::data {

// Gives the embedded database file `pfad` a new password. The engine re-encrypts every page in
// one transaction, so the file opens with either the old or the new password, never with a
// mixture. This process's pooled connections are closed first; another connection to the file
// (another workstation) makes it fail with 3260 and leaves the file as it was. Throws DbFehler:
// 3024 no such file, 3031 `altesKennwort` does not open it, 3260 in use, 3146 otherwise.
void DatenbankUmschluesseln(const QString& pfad, const QString& altesKennwort, const QString& neuesKennwort);

} // namespace korvella::data
