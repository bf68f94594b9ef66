#pragma once

#include "Anmeldezustand.h"

#include "data/Datenquelle.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvella::shell {

struct Anwenderdaten {
    QString anwender; // as stored
    bool adminRechte = false;
};

// Looks for the user `name` whose password is `kennwort`, letter case ignored on both. A stored
// empty password matches only an empty one. No such user, a wrong password and a failing look-up
// each write one error-log row ("Fehler beim Anmelden", "AnwenderLogin", the chosen name; never
// the password) and give nothing.
std::optional<Anwenderdaten> AnwenderPruefen(
    const data::Datenquelle& quelle, const QString& name, const QString& kennwort, const QDateTime& jetzt);

// Takes the checked user into the sign-in state: the name as listed, the password as typed, the
// rights, signed in, reminder from now on.
void AnmeldungUebernehmen(Anmeldezustand& zustand, const QString& gelisteterName, const QString& kennwort,
    const Anwenderdaten& daten, const QDateTime& jetzt);

// The main window's caption after sign-in: title, " - Anwender: ", the name in capitals.
QString HauptfensterTitel(const QString& anwender);

} // namespace korvella::shell
