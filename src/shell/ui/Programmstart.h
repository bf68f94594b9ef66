#pragma once

#include "shell/Programmumgebung.h"

#include <functional>
#include <memory>

namespace korvella::shell {

class Kennwortspeicher;
class frmMDI;

// The program's start-up: a data root set up on the account's first start, database present,
// main window behind the splash, connection check, sign-in.
class Programmstart {
public:
    struct Optionen {
        Kennwortspeicher* kennwortspeicher = nullptr;
        // The database-linking window, opened when the connection check fails; `beimStart` is the
        // start-up relink flag. Unset: DatenverknuepfungOeffnen.
        std::function<void(frmMDI& hauptfenster, bool beimStart)> verknuepfungOeffnen;
        bool mitSplash = true;
    };

    enum class Ergebnis {
        Laeuft, // a user signed in
        NurVerknuepfen, // the connection failed: the main window stays for relinking, nobody signed in
        Beendet // the database is missing or the sign-in was cancelled
    };

    Programmstart(const core::Programmordner& ordner, Optionen optionen);
    ~Programmstart();

    Ergebnis starten();
    // The exit code after Beendet: 1 when the database is missing, else 0.
    int beendenCode() const { return m_beendenCode; }

    Programmumgebung& umgebung() { return *m_umgebung; }
    // nullptr before the main window exists.
    frmMDI* hauptfenster() const { return m_hauptfenster.get(); }

private:
    // A data root that does not exist yet is offered to be set up; false when that failed.
    bool ersterStart();

    std::unique_ptr<Programmumgebung> m_umgebung;
    Optionen m_optionen;
    std::unique_ptr<frmMDI> m_hauptfenster;
    int m_beendenCode = 0;
};

// Opens the linking window "Datenverknüpfung [Client]" as a child of the main window.
void DatenverknuepfungOeffnen(frmMDI& hauptfenster, bool beimStart);

// The question on the first start of an account without a data root.
QString ErsterStartFrage(const core::Programmordner& ordner);

// Logs the time since the first call (at the top of main()) with the step reached, in the logging
// category "korvella.start", off unless asked for (QT_LOGGING_RULES="korvella.start.info=true"):
// shows where the start spends its time up to the sign-in window.
void StartschrittMelden(const char* schritt);

inline const QString AnmeldungAbgebrochenMeldung = QStringLiteral("Anwender unbekannt!\r\nProgramm wird beendet.");

} // namespace korvella::shell
