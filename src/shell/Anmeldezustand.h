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

    Anmeldezustand() = default;
    Anmeldezustand(const Anmeldezustand&) = default;
    Anmeldezustand& operator=(const Anmeldezustand&) = default;
    // The password typed at sign-in does not outlive the program's sign-in state in memory.
    ~Anmeldezustand() { KennwortLoeschen(); }

    // Overwrites the password's characters before letting go of them. A buffer still shared with
    // another copy of the state is left to that copy, which wipes it in its turn.
    void KennwortLoeschen()
    {
        if (Kennwort.isDetached()) {
            // volatile: the writes precede a free and would otherwise count as dead stores.
            volatile char16_t* zeichen = reinterpret_cast<char16_t*>(Kennwort.data());
            for (qsizetype i = 0; i < Kennwort.size(); ++i)
                zeichen[i] = u'\0';
        }
        Kennwort.clear();
    }
};

} // namespace korvella::shell
