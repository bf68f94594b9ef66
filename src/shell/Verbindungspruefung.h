#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QString>

#include <thread>

namespace korvella::shell {

// The database file at `pfad`, its name compared without regard to letter case: the path as it
// exists on disk, "" when there is none.
QString DatenbankDateiFinden(const QString& pfad);

// The message when the program folder has no database.
QString DatenbankFehltMeldung(const core::Programmordner& ordner);

inline const QString VerbindungFehltMeldung = QStringLiteral(
    "Die Datenverbindung kann nicht hergestellt werden.\r\nDas Programm muss die Verbindung erst aufbauen!");

// Opens the database and reads the users table: true when at least one user comes back; false
// when the table cannot be read (file missing, wrong password, server away, ...) or is empty.
bool VerbindungPruefen(const data::Datenquelle& quelle);
// The same; when the database cannot be opened, `ursache` says why in the user's words (wrong
// key or password, file missing, server unreachable), else it is left empty.
bool VerbindungPruefen(const data::Datenquelle& quelle, QString& ursache);

// Opens a connection to the source in a thread of its own and leaves it in the connection pool, so
// that the key derivation runs while the start-up shows its windows; the connection check then
// takes that connection. A failure is left for the check to meet and report. The destructor waits
// for the thread.
class VerbindungVorbereiten {
public:
    explicit VerbindungVorbereiten(const data::Datenquelle& quelle);
    ~VerbindungVorbereiten();
    VerbindungVorbereiten(const VerbindungVorbereiten&) = delete;
    VerbindungVorbereiten& operator=(const VerbindungVorbereiten&) = delete;

    // Returns once the connection is open (or has failed).
    void abwarten();

private:
    std::thread m_faden;
};

// VerbindungFehltMeldung, followed by the cause where one is known.
QString VerbindungFehltMeldungMit(const QString& ursache);

} // namespace korvella::shell
