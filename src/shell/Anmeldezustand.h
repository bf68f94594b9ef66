#pragma once

#include <QDateTime>
#include <QString>

namespace korvella::shell {

// Who is signed in. Written only by the sign-in, read everywhere; lives until the program ends.
struct Anmeldezustand {
    QString Anwender; // as listed in the user list; "" before sign-in
    QString Kennwort; // as typed at sign-in; only the program lock reads it
    bool AdminRechte = false;
    bool Angemeldet = false;
    // From when the appointment reminder may fire next. A full date and time, so that a next
    // check after midnight does not count as already due on the evening before.
    QDateTime NaechsteTerminpruefung;
};

} // namespace korvella::shell
