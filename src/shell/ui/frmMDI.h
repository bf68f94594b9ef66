#pragma once

#include "Befehlsregister.h"
#include "Fensterregister.h"

#include "core/ui/Fensteroeffner.h"

#include "shell/Programmumgebung.h"
#include "shell/Terminerinnerung.h"

#include <QMainWindow>
#include <QTimer>

class QMdiArea;
class QMdiSubWindow;

namespace korvella::shell {

class Ribbon;
class frmBackground;

// The program's one top-level window: the ribbon, the area of the child windows, the status bar
// and the appointment reminder. Closing it saves its geometry and theme, signs the user out and
// ends the program. It is the program's window opener: every window opens inside its area.
class frmMDI : public QMainWindow, public core::Fensteroeffner {
    Q_OBJECT
public:
    static constexpr int ErinnerungsTakt = 10000; // ms

    explicit frmMDI(Programmumgebung& umgebung, QWidget* eltern = nullptr);
    ~frmMDI() override;

    // The window's load: the splash (modal), geometry and status bar from the settings, the
    // ribbon, the theme from the settings.
    void laden(bool mitSplash = true);
    // Builds the ribbon anew: theme 0, image list, every tab, group and button.
    void MenueNeuAufbauen();
    // "Schwarz"/"0", "Blau"/"1", "Silber"/"2", "Grün"/"3"; any other text keeps the theme. The
    // ribbon is redrawn and the main and background windows take its colour in every case.
    void ThemaSetzen(const QString& text);
    int Thema() const;

    // Shows the background window under the child windows.
    void HintergrundZeigen();
    frmBackground* hintergrund() const { return m_hintergrund; }

    Ribbon* ribbon() const { return m_ribbon; }
    QMdiArea* bereich() const { return m_bereich; }
    Programmumgebung& umgebung() { return m_umgebung; }
    Befehlsregister& befehle() { return m_befehle; }
    Fensterregister& fensterregister() { return m_fenster; }

    // A ribbon click: the key's entry opens its window or runs its action; a key whose window is
    // not part of this version says so; a key without entry does nothing.
    void BefehlAusfuehren(const QString& schluessel, const QString& beschriftung = {});

    // Opens the window of the window register as a child window and calls it with the arguments.
    // Without a receiver an open window of that key is brought to the front (or, for a window
    // opened anew each time, takes the new arguments); with one, a window of its own is opened,
    // which hands its choice to that receiver.
    QWidget* oeffnen(const QString& schluessel, const core::Fensterargumente& argumente = {},
        core::Wertempfaenger empfaenger = {}) override;

    // Takes a window in as a child window and shows it. The child is deleted when it closes.
    QMdiSubWindow* KindfensterZeigen(QWidget* fenster, Qt::WindowFlags rahmen = {});
    // Brings the open child window with this objectName to the front; false when none is open.
    bool KindfensterAktivieren(const QString& name);

    // The reminder: started at sign-in, one check per tick.
    void ErinnerungStarten();
    QTimer& erinnerungsTimer() { return m_erinnerungsTimer; }
    void TerminPruefen(const QDateTime& jetzt);

    // The printer set-up dialog, showing the installation's print target; the printer or PDF
    // folder chosen becomes the print target, is stored and confirmed.
    void DruckerEinrichten();
    // Stores a print target chosen in the dialog; false (and an error message) when it cannot be
    // written.
    bool DruckzielUebernehmen(const platform::BerichtDruckziel& ziel);

    // The program lock: returns once the password is typed again. Meanwhile nothing else can be
    // used, the main window does not close and the reminder stays silent.
    void ProgrammSperren();
    bool gesperrt() const { return m_gesperrt; }

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void moveEvent(QMoveEvent* ereignis) override;

private:
    void geometrieLaden();
    void aufBildschirmHalten();
    void rahmenPruefen();
    QMargins rahmen() const;
    QMdiSubWindow* kindfenster(const QString& name) const;
    void geometrieSpeichern();
    void farbenUebernehmen();

    Programmumgebung& m_umgebung;
    Befehlsregister m_befehle;
    Fensterregister m_fenster;
    Ribbon* m_ribbon = nullptr;
    QMdiArea* m_bereich = nullptr;
    frmBackground* m_hintergrund = nullptr;
    QTimer m_erinnerungsTimer;
    Terminerinnerung m_erinnerung;
    bool m_meldungOffen = false;
    bool m_geschlossen = false;
    bool m_gesperrt = false;
    bool m_gezeigt = false;
    bool m_rahmenGeprueft = false;
};

} // namespace korvella::shell
