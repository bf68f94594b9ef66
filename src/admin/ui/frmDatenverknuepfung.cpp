/*
 * Links this workstation's tables either to a database file in a shared folder or to a database
 * server. verknuepfungZeigen loads the saved link from the installation settings and picks the
 * matching radio button. zielartGewechselt and serverGeaendert keep the single target field m_ziel
 * in step with the inputs: it holds either the built server URL or the file path, and OK is
 * enabled only while it is non-empty. verknuepfen turns that text plus a password or key into a
 * Datenquelle and calls TabellenVerknuepfen. Closing after a start-up link asks for a restart.
 */
#include "frmDatenverknuepfung.h"

#include "admin/Datenverknuepfung.h"
#include "admin/ServerAdresse.h"
#include "core/Logbuch.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"
#include "data/DbFehler.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace korvella::admin {
namespace {

// Put in the spin box at start, and used whenever a stored URL names no port.
constexpr int StandardPort = 5432;
// Appended directly to the chosen folder with no separator added, so 'X:/Daten/' gives
// 'X:/Daten/Daten.db'.
const QString Dateiname = QStringLiteral("Daten.db");

QLabel* beschriftung(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setWordWrap(true);
    return l;
}

} // namespace

frmDatenverknuepfung::frmDatenverknuepfung(
    const core::Programmordner& ordner, bool beimStart, core::Ordnerwahl ordnerwahl, QWidget* eltern)
    : QWidget(eltern)
    , m_ordner(ordner)
    , m_beimStart(beimStart)
    , m_ordnerwahl(std::move(ordnerwahl))
{
    setObjectName(QStringLiteral("frmDatenverknuepfung"));
    setWindowTitle(QStringLiteral("Datenverknüpfung [Client]"));

    m_lokal = new QLineEdit(this);
    m_lokal->setObjectName(QStringLiteral("txtDaten(0)"));
    m_lokal->setReadOnly(true);
    m_dateiziel = new QRadioButton(QStringLiteral("Datenbankdatei in einem freigegebenen Ordner"), this);
    m_dateiziel->setObjectName(QStringLiteral("optZiel(0)"));
    m_serverziel = new QRadioButton(QStringLiteral("Datenbankserver"), this);
    m_serverziel->setObjectName(QStringLiteral("optZiel(1)"));
    auto* zielart = new QButtonGroup(this);
    zielart->addButton(m_dateiziel, 0);
    zielart->addButton(m_serverziel, 1);
    m_ziel = new QLineEdit(this);
    m_ziel->setObjectName(QStringLiteral("txtDaten(1)"));
    m_ziel->setReadOnly(true);
    m_daten = new QPushButton(QStringLiteral("..."), this);
    m_daten->setObjectName(QStringLiteral("cmdDaten"));
    m_daten->setToolTip(QStringLiteral("Ordner der Serverdatenbank auswählen"));
    // Just wide enough for four dots plus 16 pixels of padding.
    m_daten->setFixedWidth(m_daten->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    m_schluessel = new QLineEdit(this);
    m_schluessel->setObjectName(QStringLiteral("txtSchluessel"));
    m_schluessel->setEchoMode(QLineEdit::Password);
    m_schluessel->setToolTip(QStringLiteral("Datenbankschlüssel der freigegebenen Datei (korvella.ini des Ordners, "
                                            "aus dem sie stammt); leer: der Schlüssel dieses Arbeitsplatzes"));

    m_rechner = new QLineEdit(this);
    m_rechner->setObjectName(QStringLiteral("txtRechner"));
    m_rechner->setToolTip(QStringLiteral("Name oder Adresse des Datenbankservers"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("txtPort"));
    // The full range of valid TCP ports; 0 cannot be entered.
    m_port->setRange(1, 65535);
    m_port->setValue(StandardPort);
    m_datenbank = new QLineEdit(this);
    m_datenbank->setObjectName(QStringLiteral("txtDatenbank"));
    m_datenbank->setToolTip(QStringLiteral("Name der Datenbank auf dem Server"));
    m_benutzer = new QLineEdit(this);
    m_benutzer->setObjectName(QStringLiteral("txtBenutzer"));
    m_benutzer->setToolTip(QStringLiteral("Anmeldename am Datenbankserver"));
    m_kennwort = new QLineEdit(this);
    m_kennwort->setObjectName(QStringLiteral("txtKennwort"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    m_kennwort->setToolTip(QStringLiteral("Kennwort der Anmeldung am Datenbankserver"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));

    auto* ordnerZeile = new QHBoxLayout;
    ordnerZeile->addWidget(m_ziel, 1);
    ordnerZeile->addWidget(m_daten);
    auto* server = new QGroupBox(QStringLiteral("Datenbankserver"), this);
    auto* serverFelder = new QFormLayout(server);
    serverFelder->addRow(QStringLiteral("Rechner:"), m_rechner);
    serverFelder->addRow(QStringLiteral("Port:"), m_port);
    serverFelder->addRow(QStringLiteral("Datenbank:"), m_datenbank);
    serverFelder->addRow(QStringLiteral("Benutzer:"), m_benutzer);
    serverFelder->addRow(QStringLiteral("Kennwort:"), m_kennwort);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(beschriftung(
        QStringLiteral("Sie müssen die lokale Datenbank mit der Datenbank des Servers verknüpfen. Dazu wählen Sie "
                       "die das Laufwerk mit Pfad in dem sich die Hauptdatenbank befindet."),
        this));
    layout->addWidget(beschriftung(QStringLiteral("Ihr lokale Datenbank befindet sich im Verzeichnis:"), this));
    layout->addWidget(m_lokal);
    layout->addWidget(m_dateiziel);
    layout->addWidget(m_serverziel);
    layout->addWidget(beschriftung(QStringLiteral("Die Serverdatenbank befindet sich im Verzeichnis:"), this));
    layout->addLayout(ordnerZeile);
    auto* schluesselFelder = new QFormLayout;
    schluesselFelder->addRow(QStringLiteral("Schlüssel der Datenbankdatei:"), m_schluessel);
    layout->addLayout(schluesselFelder);
    layout->addWidget(server);
    layout->addLayout(knoepfe);
    setTabOrder(m_dateiziel, m_serverziel);
    setTabOrder(m_serverziel, m_daten);
    setTabOrder(m_daten, m_schluessel);
    setTabOrder(m_schluessel, m_rechner);
    setTabOrder(m_rechner, m_port);
    setTabOrder(m_port, m_datenbank);
    setTabOrder(m_datenbank, m_benutzer);
    setTabOrder(m_benutzer, m_kennwort);
    setTabOrder(m_kennwort, m_ok);

    // The clicked id is ignored; zielartGewechselt reads the radio state itself.
    connect(zielart, &QButtonGroup::idClicked, this, [this] { zielartGewechselt(); });
    // textEdited fires only on typing, not on the setText calls in verknuepfungZeigen, so loading
    // the stored link does not rebuild the URL field by field.
    for (QLineEdit* feld : {m_rechner, m_datenbank, m_benutzer})
        connect(feld, &QLineEdit::textEdited, this, &frmDatenverknuepfung::serverGeaendert);
    // valueChanged also fires on setValue, as when a stored URL is loaded; serverGeaendert
    // therefore returns early unless the server option is chosen.
    connect(m_port, &QSpinBox::valueChanged, this, &frmDatenverknuepfung::serverGeaendert);
    connect(m_daten, &QPushButton::clicked, this, &frmDatenverknuepfung::ordnerWaehlen);
    connect(m_ok, &QPushButton::clicked, this, &frmDatenverknuepfung::verknuepfen);

    core::FormularEinrichten(this);
    // Disabled until zielartGewechselt, reached through verknuepfungZeigen, finds a non-empty
    // target.
    m_ok->setEnabled(false);
    // Shows the local DB folder with exactly one trailing slash.
    m_lokal->setText(QDir::cleanPath(m_ordner.pfad(QStringLiteral("DB"))) + u'/');
    core::StatusTextSetzen(QStringLiteral("Datenverknüpfung herstellen ..."));
    verknuepfungZeigen();
    setMinimumWidth(480);
    // expandedTo keeps the 480-pixel minimum even if the preferred width is smaller.
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}

bool frmDatenverknuepfung::serverGewaehlt() const
{
    return m_serverziel->isChecked();
}

void frmDatenverknuepfung::verknuepfungZeigen()
{
    // Server/Url marks a server link. Server/Datei is the last linked file, read before
    // zielartGewechselt, which shows it.
    const core::Installationseinstellungen einstellungen(m_ordner);
    const QString url = einstellungen.wert(QStringLiteral("Server/Url")).toString();
    m_gespeicherteDatei = einstellungen.wert(QStringLiteral("Server/Datei")).toString();
    // Only whether a password exists is kept; the password itself is never put into the field.
    m_kennwortGespeichert = !einstellungen.wert(QStringLiteral("Server/Kennwort")).toString().isEmpty();
    if (!url.isEmpty()) {
        const QUrl u(url);
        m_serverziel->setChecked(true);
        m_rechner->setText(u.host());
        m_port->setValue(u.port(StandardPort));
        m_datenbank->setText(u.path().mid(1));
        m_benutzer->setText(u.userName());
    } else {
        // No stored URL means the file option, even when no file has been linked yet.
        m_dateiziel->setChecked(true);
    }
    if (m_kennwortGespeichert)
        m_kennwort->setPlaceholderText(QStringLiteral("gespeichert"));
    // Applies the enabling rules and fills m_ziel for whichever option was just checked.
    zielartGewechselt();
}

QString frmDatenverknuepfung::serverUrl() const
{
    // Host, database and user are all required. Any blank one gives an empty string, which leaves
    // OK disabled.
    if (m_rechner->text().trimmed().isEmpty() || m_datenbank->text().trimmed().isEmpty()
        || m_benutzer->text().trimmed().isEmpty())
        return {};
    QUrl u;
    u.setScheme(QStringLiteral("postgresql"));
    u.setUserName(m_benutzer->text().trimmed());
    u.setHost(m_rechner->text().trimmed());
    u.setPort(m_port->value());
    u.setPath(u'/' + m_datenbank->text().trimmed());
    return u.isValid() ? u.toString(QUrl::FullyEncoded) : QString();
}

void frmDatenverknuepfung::zielartGewechselt()
{
    const bool server = serverGewaehlt();
    // The folder button and key belong to the file option, and the five server inputs to the
    // server option; exactly one set is enabled.
    m_daten->setEnabled(!server);
    m_schluessel->setEnabled(!server);
    for (QWidget* feld : std::initializer_list<QWidget*>{m_rechner, m_port, m_datenbank, m_benutzer, m_kennwort})
        feld->setEnabled(server);
    if (server) {
        serverGeaendert();
    } else {
        // The file target shows the remembered path with native separators, or nothing if there is
        // none.
        m_ziel->setText(m_gespeicherteDatei.isEmpty() ? QString() : QDir::toNativeSeparators(m_gespeicherteDatei));
        m_ok->setEnabled(!m_ziel->text().isEmpty());
    }
}

void frmDatenverknuepfung::serverGeaendert()
{
    if (!serverGewaehlt())
        return;
    m_ziel->setText(serverUrl());
    m_ok->setEnabled(!m_ziel->text().isEmpty());
}

void frmDatenverknuepfung::ordnerWaehlen()
{
    // The chooser gets a context string; an empty answer counts as cancelled and disables OK while
    // m_ziel keeps its old text.
    const QString ordner = m_ordnerwahl(this, QStringLiteral("Verknüpfung"));
    if (ordner.isEmpty()) {
        m_ok->setEnabled(false);
        return;
    }
    // Remembered so that switching to the server option and back shows this choice again.
    m_gespeicherteDatei = ordner + Dateiname;
    m_ziel->setText(m_gespeicherteDatei);
    m_ok->setEnabled(true);
}

void frmDatenverknuepfung::verknuepfen()
{
    const core::Installationseinstellungen einstellungen(m_ordner);
    data::Datenquelle ziel;
    if (serverGewaehlt()) {
        try {
            // Used only as a check: a URL that ServerAdresse::lesen rejects stops here with its
            // own message.
            ServerAdresse::lesen(m_ziel->text());
        } catch (const std::runtime_error& f) {
            core::Meldung::fehler(this, QString::fromStdString(f.what()));
            return;
        }
        // An empty field keeps the password stored with the link.
        const QString kennwort = m_kennwort->text().isEmpty()
            ? einstellungen.wert(QStringLiteral("Server/Kennwort")).toString()
            : m_kennwort->text();
        // Either the typed password or the stored one is used, whichever applies.
        ziel = data::Datenquelle::server(m_ziel->text(), kennwort);
    } else {
        // A shared file has the key of the data root it was made in; an empty field keeps the key
        // stored with an earlier link to a file, else this workstation's own key.
        QString schluessel = m_schluessel->text();
        // The stored Server/Kennwort serves as a file key only when the stored link is a file
        // link, that is, when no Server/Url is set.
        if (schluessel.isEmpty() && !m_gespeicherteDatei.isEmpty()
            && einstellungen.wert(QStringLiteral("Server/Url")).toString().isEmpty())
            schluessel = einstellungen.wert(QStringLiteral("Server/Kennwort")).toString();
        // Last resort: this workstation's own database key.
        if (schluessel.isEmpty())
            schluessel = einstellungen.datenbankKennwort();
        ziel = data::Datenquelle::eingebettet(m_ziel->text(), schluessel);
    }
    try {
        core::Sanduhr sanduhr;
        // The wait cursor ends with this scope, before any message below.
        TabellenVerknuepfen(m_ordner, ziel);
    } catch (const data::DbFehler& f) {
        // Missing file and locked database get fixed messages and are not logged; every other code
        // is logged and shown with its text.
        if (f.nummer() == data::fehlernr::DateiNichtGefunden) {
            core::Meldung::fehler(this, ServerdatenbankFehltMeldung);
        } else if (f.nummer() == data::fehlernr::Gesperrt) {
            core::Meldung::fehler(this, DatenbankInBenutzungMeldung);
        } else {
            // Logged where the installation logs now; that database may be the broken one, and
            // then the row is lost, but the message still tells the user.
            core::FehlerProtokollieren(einstellungen.datenquelle(), f.nummer(), f.text(),
                VerknuepfungFehlerBeschreibung, VerknuepfungFunktionsname, QDateTime::currentDateTime(),
                core::KeinAnwender);
            core::Meldung::fehler(this, VerknuepfungFehlgeschlagenMeldung + QStringLiteral("\r\n") + f.text());
        }
        // On any failure the window stays open and the inputs keep their values for another try.
        return;
    }
    // The typed secrets are cleared only after a successful link.
    m_kennwort->clear();
    m_schluessel->clear();
    core::Meldung::information(this, VerknuepfungAktualisiertMeldung);
    core::FensterSchliessen(this);
}

void frmDatenverknuepfung::closeEvent(QCloseEvent* ereignis)
{
    // The sub-window and the window itself both report the close; ask once.
    if (!m_geschlossen && m_beimStart && !m_ziel->text().isEmpty())
        core::Meldung::information(this, NeustartMeldung);
    // Set even when no message was shown, so a second close report stays silent.
    m_geschlossen = true;
    ereignis->accept();
}

} // namespace korvella::admin
