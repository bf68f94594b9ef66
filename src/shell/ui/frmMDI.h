#pragma once

#include "Befehlsregister.h"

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
// ends the program.
class frmMDI : public QMainWindow {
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

    // A ribbon click: the key's entry opens its window or runs its action; a key whose window is
    // not part of this version says so; a key without entry does nothing.
    void BefehlAusfuehren(const QString& schluessel, const QString& beschriftung = {});

    // Takes a window in as a child window and shows it. The child is deleted when it closes.
    QMdiSubWindow* KindfensterZeigen(QWidget* fenster, Qt::WindowFlags rahmen = {});
    // Brings the open child window with this objectName to the front; false when none is open.
    bool KindfensterAktivieren(const QString& name);

    // The reminder: started at sign-in, one check per tick.
    void ErinnerungStarten();
    QTimer& erinnerungsTimer() { return m_erinnerungsTimer; }
    void TerminPruefen(const QDateTime& jetzt);

    // The printer set-up dialog; the printer chosen becomes the program's print target.
    void DruckerEinrichten();

    // The program lock: returns once the password is typed again. Meanwhile nothing else can be
    // used, the main window does not close and the reminder stays silent.
    void ProgrammSperren();
    bool gesperrt() const { return m_gesperrt; }

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void geometrieLaden();
    void geometrieSpeichern();
    void farbenUebernehmen();

    Programmumgebung& m_umgebung;
    Befehlsregister m_befehle;
    Ribbon* m_ribbon = nullptr;
    QMdiArea* m_bereich = nullptr;
    frmBackground* m_hintergrund = nullptr;
    QTimer m_erinnerungsTimer;
    Terminerinnerung m_erinnerung;
    bool m_meldungOffen = false;
    bool m_geschlossen = false;
    bool m_gesperrt = false;
};

} // namespace korvella::shell
