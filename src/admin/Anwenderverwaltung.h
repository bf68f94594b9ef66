#pragma once

#include "data/Verbindung.h"

#include <QDate>
#include <QString>

namespace korvella::admin {

// Who is signed in, as far as managing users needs it. The rights flag is the one read at
// sign-in; changes to it take effect at the next sign-in.
struct AngemeldeterAnwender {
    QString name;
    bool administrator = false;
};

enum class AnwenderErgebnis {
    Gespeichert,
    Geloescht,
    EingabeUngueltig, // name or password empty
    KeineRechte, // only administrators manage other users or grant rights
    AdministratorGeschuetzt, // the user "Administrator" cannot be deleted, in any spelling
    EigenerAnwender, // the signed-in user cannot delete himself
    LetzterAdministrator, // at least one administrator must remain
};

// The German message a window shows for a refusal (empty for success: the window shows its
// own confirmation).
QString AnwenderMeldung(AnwenderErgebnis ergebnis);

// Saves the user `name` (found without regard to letter case) with a new password and rights.
// A restricted user may only change his own password and cannot grant administrator rights.
AnwenderErgebnis AnwenderSpeichern(data::Verbindung& v, const AngemeldeterAnwender& angemeldet, const QString& name,
    const QString& kennwort, bool administrator, const QDate& heute);

// Deletes the user `name` (letter case ignored). Deleting a name that does not exist counts as
// done, as users expect from the window.
AnwenderErgebnis AnwenderLoeschen(data::Verbindung& v, const AngemeldeterAnwender& angemeldet, const QString& name);

// True when `name` may be chosen for deleting in the window: not the signed-in user and not
// "Administrator", in any spelling.
bool AnwenderLoeschbar(const AngemeldeterAnwender& angemeldet, const QString& name);

// The unlock check of the program lock: the signed-in user's name with exactly the password
// typed at sign-in, or the name and password of any administrator. A refused attempt is
// written to the error log without the typed password.
bool EntsperrenPruefen(data::Verbindung& v, const QString& angemeldeterName, const QString& anmeldeKennwort,
    const QString& name, const QString& kennwort);

// The same for the lock window: the own password is checked without the database, so that the
// program can be unlocked even while the database cannot be reached; only an administrator's
// attempt opens a connection. A failing connection refuses that attempt and is logged.
bool EntsperrenPruefen(const data::Datenquelle& quelle, const QString& angemeldeterName, const QString& anmeldeKennwort,
    const QString& name, const QString& kennwort);

} // namespace korvella::admin
