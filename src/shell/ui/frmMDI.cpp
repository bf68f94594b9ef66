/*
 * The program's main window. The constructor builds the ribbon, the child window area and the
 * status bar, fills the command and window registers and connects ribbon clicks to
 * BefehlAusfuehren and the reminder timer to TerminPruefen. laden follows with the splash, the
 * stored geometry, the menu and the theme. A ribbon click either runs its command's action or goes
 * through oeffnen, which reuses an open child window found by objectName or creates one from the
 * window register. m_gesperrt is shared by the lock, the reminder and closing. The geometry is
 * stored in twips in the user settings and fitted to the screen again once the window manager has
 * framed the window.
 */
#include "frmMDI.h"

#include "Befehlstabelle.h"
#include "Bildliste.h"
#include "Fenstertabelle.h"
#include "Programmstart.h"
#include "Ribbon.h"
#include "Ribbonaufbau.h"
#include "frmBackground.h"
#include "frmSplash.h"

#include "admin/ui/frmProgrammSperren.h"
#include "core/Anmeldeprotokoll.h"
#include "core/Logbuch.h"
#include "core/Twips.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "shell/Benutzereinstellungen.h"
#include "shell/Druckzielwahl.h"
#include "shell/Fenstergeometrie.h"
#include "shell/Themen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace korvella::shell {
namespace {

// Width and height, in twips, used when none are stored.
constexpr double StandardGroesseTwips = 65000;

// Reads the text first with QString's C-locale parsing, then as German. "1234,5" fails the first
// and gives 1234.5 from the second; an empty or unreadable text gives vorgabe.
double twipsWert(const Benutzereinstellungen& e, const QString& schluessel, double vorgabe)
{
    const QString text = e.text(schluessel, QString()).trimmed();
    bool ok = false;
    double wert = text.toDouble(&ok);
    if (!ok)
        wert = QLocale(QLocale::German).toDouble(text, &ok);
    return ok ? wert : vorgabe;
}

QString twipsText(double twips)
{
    // Whole twips only, rounded: 1234.6 is stored as "1235".
    return QString::number(twips, 'f', 0);
}

} // namespace

frmMDI::frmMDI(Programmumgebung& umgebung, QWidget* eltern)
    : QMainWindow(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmMDI"));
    // Code holding the environment opens its windows through this window's oeffnen.
    m_umgebung.oeffner = this;
    setWindowTitle(core::Programmtitel);
    setWindowIcon(QIcon(ProduktLogo(64)));
    setMinimumSize(640, 420);
    m_ribbon = new Ribbon(this);
    setMenuWidget(m_ribbon);
    m_bereich = new QMdiArea(this);
    m_bereich->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_bereich);
    core::StatusleisteEinrichten(statusBar());
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setAutoFillBackground(true);
    m_erinnerungsTimer.setObjectName(QStringLiteral("tmrTermin"));
    // Every 10 s; the timer is not started here but by ErinnerungStarten after sign-in.
    m_erinnerungsTimer.setInterval(ErinnerungsTakt);
    connect(&m_erinnerungsTimer, &QTimer::timeout, this, [this] { TerminPruefen(QDateTime::currentDateTime()); });
    connect(m_ribbon, &Ribbon::ButtonClick, this,
        [this](const QString& schluessel, const QString& beschriftung) { BefehlAusfuehren(schluessel, beschriftung); });
    // The registers are filled before any ribbon click can look up a key in them.
    StandardbefehleEintragen(m_befehle);
    StandardfensterEintragen(m_fenster);
}

frmMDI::~frmMDI() = default;

void frmMDI::laden(bool mitSplash)
{
    if (mitSplash) {
        frmSplash splash(this);
        // Modal; returns only when the splash has run to its end.
        splash.exec();
        StartschrittMelden("Splash geschlossen");
    }
    geometrieLaden();
    // The status bar is visible unless the settings say otherwise.
    statusBar()->setVisible(Benutzereinstellungen().wert(einstellung::Statusbar, true).toBool());
    MenueNeuAufbauen();
    // Must come after MenueNeuAufbauen, which sets the black theme; the stored theme (default "1")
    // replaces it.
    ThemaSetzen(Benutzereinstellungen().text(einstellung::Ribbon, QStringLiteral("1")));
    StartschrittMelden("Menü aufgebaut");
}

void frmMDI::MenueNeuAufbauen()
{
    m_ribbon->Leeren();
    m_ribbon->SetTheme(ThemaSchwarz);
    m_ribbon->SetImageList(&RibbonBild);
    RibbonInhaltAufbauen(*m_ribbon);
    m_ribbon->Refresh();
    // Runs after Refresh so the colours come from the theme just set.
    farbenUebernehmen();
}

void frmMDI::ThemaSetzen(const QString& text)
{
    // An unknown text keeps the current theme and only redraws the ribbon.
    if (const std::optional<int> thema = ThemaAusText(text))
        m_ribbon->SetTheme(*thema);
    else
        m_ribbon->Refresh();
    farbenUebernehmen();
}

int frmMDI::Thema() const
{
    return m_ribbon->Theme();
}

void frmMDI::farbenUebernehmen()
{
    const QColor farbe = m_ribbon->BackColor();
    const Themenfarben f = FarbenFuerThema(m_ribbon->Theme());
    m_bereich->setBackground(farbe);
    QPalette leiste = statusBar()->palette();
    leiste.setColor(QPalette::Window, farbe);
    // The status bar takes the ribbon's background colour and its theme's text colour.
    leiste.setColor(QPalette::WindowText, f.text);
    statusBar()->setPalette(leiste);
    if (m_hintergrund)
        m_hintergrund->farbeSetzen(farbe);
}

void frmMDI::HintergrundZeigen()
{
    // Created on first call, on the area's viewport; later calls reuse it.
    if (!m_hintergrund)
        m_hintergrund = new frmBackground(m_bereich->viewport());
    m_hintergrund->farbeSetzen(m_ribbon->BackColor());
    m_hintergrund->anpassen();
    m_hintergrund->show();
    // Lowered so that it stays beneath the child windows.
    m_hintergrund->lower();
}

void frmMDI::BefehlAusfuehren(const QString& schluessel, const QString& beschriftung)
{
    const Befehlsregister::Eintrag* eintrag = m_befehle.finden(schluessel);
    // An unknown key does nothing.
    if (!eintrag)
        return;
    // An action takes precedence over the entry's window.
    if (eintrag->aktion) {
        eintrag->aktion(*this);
        return;
    }
    if (!m_fenster.finden(eintrag->fenster)) {
        // The message names the click's caption, else the ribbon's label for the key, else the key
        // itself.
        const QString text = beschriftung.isEmpty() ? m_ribbon->beschriftung(schluessel) : beschriftung;
        core::Meldung::information(this, NichtVerfuegbarMeldung(text.isEmpty() ? schluessel : text, eintrag->fenster));
        return;
    }
    oeffnen(eintrag->fenster, eintrag->argumente);
}

QWidget* frmMDI::oeffnen(
    const QString& schluessel, const core::Fensterargumente& argumente, core::Wertempfaenger empfaenger)
{
    const Fensterregister::Eintrag* eintrag = m_fenster.finden(schluessel);
    if (!eintrag) {
        core::Meldung::warnung(this, core::FensterUnbekanntMeldung(schluessel));
        return nullptr;
    }
    try {
        // With a receiver a new window is always opened, so the choice goes to that receiver and
        // not to an open window.
        if (!empfaenger) {
            if (QMdiSubWindow* offen = kindfenster(schluessel)) {
                QWidget* fenster = offen->widget();
                // A window opened anew each time takes the new arguments; if it refuses them,
                // nullptr is returned but the open window stays.
                if (eintrag->oeffnung == Fensterregister::Oeffnung::Erneut && eintrag->aufrufen
                    && !eintrag->aufrufen(fenster, argumente))
                    return nullptr;
                KindfensterAktivieren(schluessel);
                return fenster;
            }
        }
        QWidget* fenster = eintrag->erzeugen(m_umgebung, argumente, empfaenger);
        // QPointer because the window may close itself while refusing in aufrufen; the sub-window
        // then deletes itself on close, data() becomes null and the delete below does nothing.
        QPointer<QMdiSubWindow> unter = KindfensterZeigen(fenster, eintrag->rahmen);
        if (eintrag->aufrufen && !eintrag->aufrufen(fenster, argumente)) {
            // Refused (the window has said why): the window opened for it goes again.
            delete unter.data();
            return nullptr;
        }
        return fenster;
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fenster konnte nicht geöffnet werden"),
            QStringLiteral("FensterOeffnen"), m_umgebung.anmeldung.Anwender);
        core::Meldung::fehler(
            this, QStringLiteral("Fehler ist aufgetreten: \r\n") + core::FehlerText(f), QStringLiteral("FEHLER"));
        return nullptr;
    }
}

QMdiSubWindow* frmMDI::KindfensterZeigen(QWidget* fenster, Qt::WindowFlags rahmen)
{
    // Both widget and sub-window delete themselves on close, so kindfenster no longer finds a
    // closed window.
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* unter = m_bereich->addSubWindow(fenster, rahmen);
    unter->setAttribute(Qt::WA_DeleteOnClose);
    unter->setWindowIcon(windowIcon());
    fenster->show();
    m_bereich->setActiveSubWindow(unter);
    return unter;
}

QMdiSubWindow* frmMDI::kindfenster(const QString& name) const
{
    const auto fenster = m_bereich->subWindowList();
    for (QMdiSubWindow* unter : fenster) {
        // Windows are matched by the widget's objectName, which must equal its register key for an
        // open window to be reused.
        if (unter->widget() && unter->widget()->objectName() == name)
            return unter;
    }
    return nullptr;
}

bool frmMDI::KindfensterAktivieren(const QString& name)
{
    QMdiSubWindow* unter = kindfenster(name);
    if (!unter)
        return false;
    // Restores a minimised or maximised child before activating it.
    unter->showNormal();
    m_bereich->setActiveSubWindow(unter);
    return true;
}

void frmMDI::ErinnerungStarten()
{
    m_erinnerungsTimer.start();
}

void frmMDI::TerminPruefen(const QDateTime& jetzt)
{
    // While the message is open the timer goes on ticking; one message at a time. While the
    // program is locked a due appointment waits: its text would show over the lock.
    if (m_meldungOffen || m_gesperrt)
        return;
    const std::optional<QString> meldung = m_erinnerung.pruefen(m_umgebung.anmeldung, m_umgebung.quelle, jetzt);
    if (!meldung)
        return;
    // The flag is set only while the modal message is open; ticks in that time return at once.
    m_meldungOffen = true;
    core::Meldung::information(this, *meldung);
    m_meldungOffen = false;
}

void frmMDI::DruckerEinrichten()
{
    QPrinter drucker;
    // The dialog starts from the print target stored for the installation.
    DruckzielInDrucker(platform::BerichtDruckziel::ausEinstellungen(m_umgebung.ordner), drucker);
    QPrintDialog dialog(&drucker, this);
    dialog.setObjectName(QStringLiteral("dlgDrucker"));
    dialog.setWindowTitle(QStringLiteral("Druckereinstellung"));
    // Cancelling changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<platform::BerichtDruckziel> ziel = DruckzielAusDrucker(drucker);
    if (!ziel) {
        core::Meldung::warnung(this,
            QStringLiteral("Es wurde weder ein Drucker noch eine PDF-Datei gewählt.\r\n"
                           "Die Druckereinstellung bleibt unverändert."));
        return;
    }
    if (DruckzielUebernehmen(*ziel))
        core::Meldung::information(this, DruckzielGespeichertMeldung(*ziel));
}

bool frmMDI::DruckzielUebernehmen(const platform::BerichtDruckziel& ziel)
{
    try {
        // A failure to write is logged, shown and gives false; the environment keeps its old
        // target.
        core::Installationseinstellungen(m_umgebung.ordner)
            .setzeWert(platform::BerichtDruckziel::Einstellung, ziel.alsText());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Druckziel konnte nicht gespeichert werden"), QStringLiteral("DruckerEinrichten"),
            m_umgebung.anmeldung.Anwender);
        core::Meldung::fehler(
            this, QStringLiteral("Die Druckereinstellung konnte nicht gespeichert werden:\r\n") + core::FehlerText(f));
        return false;
    }
    // Read back from the settings so the reports use exactly what was stored.
    m_umgebung.bericht.druckziel = platform::BerichtDruckziel::ausEinstellungen(m_umgebung.ordner);
    return true;
}

void frmMDI::ProgrammSperren()
{
    // Guards against locking twice.
    if (m_gesperrt)
        return;
    m_gesperrt = true;
    {
        // The inner scope destroys the dialog before the flag is cleared.
        admin::frmProgrammSperren sperre(
            m_umgebung.quelle, m_umgebung.anmeldung.Anwender, m_umgebung.anmeldung.Kennwort, this);
        sperre.exec();
    }
    m_gesperrt = false;
}

QMargins frmMDI::rahmen() const
{
    // The window manager's title bar and borders; none before it has framed the window.
    const QRect aussen = frameGeometry();
    const QRect innen = geometry();
    // Example: frame at (100, 70) and client at (108, 101) give left 8 and top 31. std::max keeps
    // the margins from going negative.
    return {std::max(0, innen.left() - aussen.left()), std::max(0, innen.top() - aussen.top()),
        std::max(0, aussen.right() - innen.right()), std::max(0, aussen.bottom() - innen.bottom())};
}

void frmMDI::geometrieLaden()
{
    const Benutzereinstellungen e;
    // Missing left and top give 0; a missing width or height gives 65000 twips.
    const TwipsGeometrie twips{twipsWert(e, einstellung::MainLeft, 0), twipsWert(e, einstellung::MainTop, 0),
        twipsWert(e, einstellung::MainWidth, StandardGroesseTwips),
        twipsWert(e, einstellung::MainHeight, StandardGroesseTwips)};
    // The stored corner is clamped to ±1e8 before the int cast so large stored values cannot
    // overflow; the screen at that corner is used, else the primary screen.
    const QScreen* schirm
        = QGuiApplication::screenAt(QPoint(core::TwipsZuPixel(int(qBound(-1.0e8, twips.links, 1.0e8))),
            core::TwipsZuPixel(int(qBound(-1.0e8, twips.oben, 1.0e8)))));
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    // Without any screen, a 1024×768 area is assumed.
    const QRect sichtbar = schirm ? schirm->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect r = GeometrieAusTwips(twips, sichtbar, rahmen());
    move(r.topLeft());
    // The size is at least the minimum and at most the visible area.
    resize(r.size().expandedTo(minimumSize()).boundedTo(sichtbar.size()));
}

void frmMDI::aufBildschirmHalten()
{
    // Only a window in normal state is moved.
    if (isMaximized() || isMinimized() || isFullScreen())
        return;
    const QScreen* schirm = screen();
    if (!schirm)
        return;
    const QRect sichtbar = schirm->availableGeometry();
    if (sichtbar.contains(frameGeometry()))
        return;
    // Converted to twips and back so that GeometrieAusTwips refits it with the real frame margins.
    const QRect r = GeometrieAusTwips(GeometrieInTwips(QRect(pos(), size())), sichtbar, rahmen());
    resize(r.size().expandedTo(minimumSize()));
    move(r.topLeft());
}

void frmMDI::showEvent(QShowEvent* ereignis)
{
    QMainWindow::showEvent(ereignis);
    // Only the first show schedules the check, after the show event has been handled.
    if (m_gezeigt)
        return;
    m_gezeigt = true;
    QTimer::singleShot(0, this, [this] { rahmenPruefen(); });
}

void frmMDI::moveEvent(QMoveEvent* ereignis)
{
    QMainWindow::moveEvent(ereignis);
    // Each move checks again until the check has run once.
    rahmenPruefen();
}

void frmMDI::rahmenPruefen()
{
    // The restored place was fitted before the window manager framed the window; once the frame is
    // known the whole of it is brought onto the screen, once.
    if (!m_gezeigt || m_rahmenGeprueft || frameGeometry() == geometry())
        return;
    m_rahmenGeprueft = true;
    aufBildschirmHalten();
}

void frmMDI::geometrieSpeichern()
{
    // A maximised or minimised window stores its normal geometry, so the next start does not begin
    // maximised-sized.
    const QRect r = (isMaximized() || isMinimized()) ? normalGeometry() : QRect(pos(), size());
    const TwipsGeometrie twips = GeometrieInTwips(r);
    Benutzereinstellungen e;
    e.setzen(einstellung::MainLeft, twipsText(twips.links));
    e.setzen(einstellung::MainTop, twipsText(twips.oben));
    e.setzen(einstellung::MainWidth, twipsText(twips.breite));
    e.setzen(einstellung::MainHeight, twipsText(twips.hoehe));
}

void frmMDI::closeEvent(QCloseEvent* ereignis)
{
    if (m_gesperrt) {
        // While locked the window refuses to close.
        ereignis->ignore();
        return;
    }
    // The flag makes saving and signing out run once even if the close event comes again.
    if (!m_geschlossen) {
        m_geschlossen = true;
        // Stopped first so that no reminder comes up during shutdown.
        m_erinnerungsTimer.stop();
        // Child windows let go of their tables before the program ends.
        m_bereich->closeAllSubWindows();
        geometrieSpeichern();
        // The theme is stored as its number, which ThemaSetzen accepts on the next start.
        Benutzereinstellungen().setzen(einstellung::Ribbon, Thema());
        core::AnwenderAusloggen(m_umgebung.quelle, m_umgebung.anmeldung.Anwender, QDateTime::currentDateTime());
    }
    ereignis->accept();
}

} // namespace korvella::shell
