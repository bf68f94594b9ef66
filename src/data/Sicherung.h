#pragma once

#include <QString>

namespace korvella::data {

// Every connection to an embedded database file holds a shared lock on the folder the file is in
// for as long as it is open; a backup that replaces the file takes the same lock exclusively. A
// file is only ever replaced while no connection of any process is open on it: a connection
// still open on the replaced file would write into a file nobody reads, and its rollback
// journal, found under the live name, would be played into the new file. (The folder is locked
// rather than the file: a lock on the file itself would share the engine's own locks on network
// file systems, and a marker file beside it would stay behind.)

// The shared hold of one connection. While a backup holds the folder, opening waits for it up to
// `wartenMs` milliseconds and then throws DbFehler 3260. A folder that cannot be opened or
// locked (missing yet, a file system without locks) gives no hold.
class Nutzungsmarke {
public:
    explicit Nutzungsmarke(const QString& datenbank, int wartenMs = 60000);
    ~Nutzungsmarke();
    Nutzungsmarke(const Nutzungsmarke&) = delete;
    Nutzungsmarke& operator=(const Nutzungsmarke&) = delete;

private:
    int m_fd = -1;
};

// The exclusive hold of a backup. Throws DbFehler 3260 at once when any connection (of this or
// another process) is open on the file; this process's pooled idle connections are closed first.
class Alleinnutzung {
public:
    explicit Alleinnutzung(const QString& datenbank);
    ~Alleinnutzung();
    Alleinnutzung(const Alleinnutzung&) = delete;
    Alleinnutzung& operator=(const Alleinnutzung&) = delete;

private:
    int m_fd = -1;
};

// Writes a compacted copy of the embedded database `quelle` to `ziel` with the engine's own
// export, encrypted with the same password, and checks it before it returns: the engine's
// integrity check on the copy opened anew, and every table holding as many rows as in `quelle`.
// The copy is on the disk (fsync) when this returns. An existing `ziel` is replaced. Throws
// DbFehler (3031 wrong password, 3343 the copy is damaged, 3035 disk full, ...); a failed copy is
// removed again.
void DatenbankVerdichten(const QString& quelle, const QString& kennwort, const QString& ziel);

// Opens the embedded database `pfad` with `kennwort` and runs the engine's integrity check.
// Throws DbFehler: 3031 when the password does not open it, 3343 when the check finds damage.
void DatenbankPruefen(const QString& pfad, const QString& kennwort);

} // namespace korvella::data
