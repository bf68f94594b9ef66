/*
 * Shows web pages, including map addresses, in an embedded browser widget, with back, forward,
 * stop and reload buttons, an editable address box filled from the user's stored web history, and
 * a button that clears that history. Aufruf turns the given text into a web address, starts
 * loading it, shows the window and fits it into the main window's MDI area; later addresses go
 * through oeffnen. Every navigation starts m_timer, whose ticks show a connecting caption while
 * m_laedt is set by the browser's load signals, then put the page name into the caption and stop.
 * Return in the address box is caught by eventFilter, which stores the text in the history, opens
 * it and refills the list.
 */
#include "frmMap.h"

#include "Browserfenster.h"

#include "scheduling/Webverlauf.h"

#include "core/Logbuch.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvella::scheduling {
namespace {

const QString Titel = QStringLiteral("Webbrowser");
const QString TitelVorsatz = QStringLiteral("KRV-Browser: ");
const QString Verbinde = QStringLiteral("KRV-Browser: Verbinde mit KRV");
const QString WirklichLoeschen = QStringLiteral("Webverlauf wirklich löschen?");
const QString BrowserFehlt
    = QStringLiteral("Der Webbrowser konnte nicht gestartet werden. Bitte prüfen Sie die Installation des Programms.");
const QString BrowserAbgebrochen = QStringLiteral(
    "Der Webbrowser wurde unerwartet beendet. Mit \"Aktualisieren\" oder einer neuen Adresse wird er neu gestartet.");

// autoDefault is switched off so a focused button does not become the default button.
QPushButton* knopf(QWidget* eltern, const char* name, const QString& text)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoDefault(false);
    return k;
}

} // namespace

frmMap::frmMap(const KartenUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmMap"));
    setWindowTitle(Titel);

    m_zurueck = knopf(this, "cmdPrev", QStringLiteral("Vorherige Seite"));
    m_vor = knopf(this, "cmdNext", QStringLiteral("Nächste Seite"));
    m_abbrechen = knopf(this, "cmdCancel", QStringLiteral("Abbrechen"));
    m_aktualisieren = knopf(this, "cmdOK", QStringLiteral("Aktualisieren"));
    m_url = new QComboBox(this);
    m_url->setObjectName(QStringLiteral("txtUrl"));
    m_url->setEditable(true);
    // Enter stores and opens by its own rules; the box must not add the text by itself.
    m_url->setInsertPolicy(QComboBox::NoInsert);
    m_url->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_url->setMinimumWidth(240);
    m_url->setEditText(QStringLiteral("https://"));
    m_gehezu = knopf(this, "cmdGo", QStringLiteral("Gehe zu"));
    m_loeschen = knopf(this, "cmdDel", QStringLiteral("Verlauf löschen"));
    m_browser = new Browserfenster(this);
    m_browser->setObjectName(QStringLiteral("brwWebBrowser"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timTimer"));
    // Takt sets the tick; the timer runs only from a navigation until the first tick that finds
    // loading finished.
    m_timer->setInterval(Takt);

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_zurueck);
    zeile->addWidget(m_vor);
    zeile->addWidget(m_abbrechen);
    zeile->addWidget(m_aktualisieren);
    zeile->addWidget(m_url, 1);
    zeile->addWidget(m_gehezu);
    zeile->addWidget(m_loeschen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(zeile);
    layout->addWidget(m_browser, 1);
    // The tab order starts at the address box and then runs through the buttons, not in their
    // left-to-right order.
    setTabOrder(m_url, m_gehezu);
    setTabOrder(m_gehezu, m_loeschen);
    setTabOrder(m_loeschen, m_zurueck);
    setTabOrder(m_zurueck, m_vor);
    setTabOrder(m_vor, m_abbrechen);
    setTabOrder(m_abbrechen, m_aktualisieren);
    resize(900, 600);

    // m_laedt follows the browser's load signals and is read by zeitgeber on each tick.
    connect(m_browser, &Browserfenster::ladenBegonnen, this, [this] { m_laedt = true; });
    connect(m_browser, &Browserfenster::ladenBeendet, this, [this] { m_laedt = false; });
    connect(m_browser, &Browserfenster::titelGeaendert, this, [this] { setWindowTitle(ortsname()); });
    connect(m_browser, &Browserfenster::startGescheitert, this, &frmMap::browserGescheitert);
    connect(m_browser, &Browserfenster::abgebrochen, this, &frmMap::browserAbgebrochen);
    connect(m_timer, &QTimer::timeout, this, &frmMap::zeitgeber);

    connect(m_zurueck, &QPushButton::clicked, this, [this] {
        m_timer->start();
        m_browser->zurueck();
    });
    connect(m_vor, &QPushButton::clicked, this, [this] {
        m_timer->start();
        m_browser->vor();
    });
    connect(m_aktualisieren, &QPushButton::clicked, this, [this] {
        m_timer->start();
        m_browser->neuLaden();
    });
    // Stop halts the timer first, so no later tick replaces the caption set here.
    connect(m_abbrechen, &QPushButton::clicked, this, [this] {
        m_timer->stop();
        m_browser->anhalten();
        setWindowTitle(ortsname());
    });
    connect(m_gehezu, &QPushButton::clicked, this, &frmMap::gehezu);
    // The combo box hands an unaccepted Return back to its line edit, which would report it twice.
    m_url->lineEdit()->installEventFilter(this);
    connect(m_loeschen, &QPushButton::clicked, this, &frmMap::verlaufLoeschen);

    core::FormularEinrichten(this);
}

bool frmMap::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Both Return and keypad Enter are consumed here, so eingabeBestaetigt runs once and the key
    // reaches neither the line edit nor the combo box.
    if (objekt == m_url->lineEdit() && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            eingabeBestaetigt();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

// adresse is in and out: on success it becomes the fully encoded address being loaded, on
// rejection it is cleared; startart StartKarte builds a map address from the configured host, and
// any other value reads adresse as a web address.
void frmMap::Aufruf(QString& adresse, quint8 startart)
{
    QUrl ziel;
    if (startart == StartKarte) {
        ziel = KartenAdresse(m_umgebung.kartenHost, adresse);
    } else if (const auto web = Webadresse(adresse)) {
        ziel = *web;
    }
    // ziel stays empty when Webadresse rejects the text, and the warning then quotes the text as
    // given.
    if (!IstWebadresse(ziel)) {
        // Also a map host set to something other than a web address ends here.
        core::Meldung::warnung(this, KeineWebadresseMeldung(ziel.isEmpty() ? adresse : ziel.toString()));
        adresse.clear();
        return;
    }
    adresse = ziel.toString(QUrl::FullyEncoded);
    m_url->setEditText(adresse);
    // Show the beginning of a long address: scheme and host tell the user where it goes.
    m_url->lineEdit()->setCursorPosition(0);
    setWindowTitle(adresse);
    m_timer->start();
    m_browser->laden(ziel);
    show();
    platzieren();
    // The history is loaded after the first address; verlaufFuellen keeps the edit text set above.
    verlaufFuellen();
}

void frmMap::oeffnen(const QUrl& adresse)
{
    m_timer->start();
    m_browser->laden(adresse);
}

// While loading, each tick keeps the connecting caption; the first tick after loading has ended
// stops the timer and shows the prefix with the page name.
void frmMap::zeitgeber()
{
    if (m_laedt) {
        setWindowTitle(Verbinde);
        return;
    }
    m_timer->stop();
    setWindowTitle(TitelVorsatz + ortsname());
}

QString frmMap::ortsname() const
{
    const QString titel = m_browser->titel();
    // A page without title (or not yet loaded) is named by its address, as a browser does.
    if (!titel.isEmpty())
        return titel;
    return m_browser->adresse().toString(QUrl::FullyEncoded);
}

void frmMap::gehezu()
{
    // Unlike Return, the button opens the address without storing it in the history.
    const QString text = m_url->currentText();
    const auto adresse = Webadresse(text);
    if (!adresse) {
        core::Meldung::warnung(this, KeineWebadresseMeldung(text));
        return;
    }
    oeffnen(*adresse);
}

void frmMap::eingabeBestaetigt()
{
    const QString text = m_url->currentText();
    // Empty or blank input is ignored without a warning.
    if (text.trimmed().isEmpty())
        return;
    const auto adresse = Webadresse(text);
    if (!adresse) {
        core::Meldung::warnung(this, KeineWebadresseMeldung(text));
        return;
    }
    // Each history write uses its own connection; a failed write is shown, but the page still
    // opens and the list is still refilled.
    try {
        data::Verbindung v(m_umgebung.quelle);
        WebverlaufSpeichern(v, m_umgebung.anwender, text);
    } catch (const std::exception& f) {
        fehlerZeigen(f);
    }
    oeffnen(*adresse);
    verlaufFuellen();
}

void frmMap::verlaufLoeschen()
{
    if (!core::Meldung::frage(this, WirklichLoeschen, true))
        return;
    try {
        data::Verbindung v(m_umgebung.quelle);
        WebverlaufLoeschen(v, m_umgebung.anwender);
    } catch (const std::exception& f) {
        fehlerZeigen(f);
    }
    verlaufFuellen();
}

void frmMap::verlaufFuellen()
{
    // addItems into an empty box makes the first history entry current and overwrites the edit
    // text, so the typed text is saved here and put back afterwards.
    const QString text = m_url->currentText();
    QStringList adressen;
    try {
        data::Verbindung v(m_umgebung.quelle);
        adressen = WebverlaufLesen(v, m_umgebung.anwender);
    } catch (const std::exception& f) {
        // On a read failure the list ends up empty while the typed text is kept.
        fehlerZeigen(f);
    }
    m_url->clear();
    m_url->addItems(adressen);
    m_url->setEditText(text);
}

void frmMap::platzieren()
{
    // The whole inner area of the main window, from its top-left corner.
    if (auto* unter = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* bereich = unter->mdiArea()) {
            unter->showNormal();
            unter->setGeometry(bereich->viewport()->rect());
        }
    }
}

void frmMap::browserGescheitert(const QString& grund)
{
    // The failure is logged with error number 0 every time, even when the message box is not shown
    // again.
    m_timer->stop();
    m_laedt = false;
    core::FehlerProtokollieren(m_umgebung.quelle, 0, grund, QStringLiteral("Webbrowser starten"),
        QStringLiteral("frmMap.Aufruf"), QDateTime::currentDateTime(), m_umgebung.anwender);
    // Once per window: every further page would fail the same way.
    if (!std::exchange(m_browserGemeldet, true))
        core::Meldung::fehler(this, BrowserFehlt, QStringLiteral("FEHLER"));
}

void frmMap::browserAbgebrochen(const QString& grund)
{
    m_laedt = false;
    zeitgeber(); // the caption names the page again instead of "Verbinde"
    core::FehlerProtokollieren(m_umgebung.quelle, 0, grund, QStringLiteral("Webbrowser beendet"),
        QStringLiteral("frmMap.Browser"), QDateTime::currentDateTime(), m_umgebung.anwender);
    core::Meldung::fehler(this, BrowserAbgebrochen, QStringLiteral("FEHLER"));
}

void frmMap::fehlerZeigen(const std::exception& f)
{
    core::Meldung::fehler(
        this, QStringLiteral("Fehler ist aufgetreten: \r\n") + core::FehlerText(f), QStringLiteral("FEHLER"));
}

} // namespace korvella::scheduling
