/*
 * The sign-in dialog. The constructor builds the form and then calls laden, which fills the user
 * list from the data source, preselects the last user who signed in (or the administrator account)
 * and fills in the stored password when the password store can be used. anmelden checks the name
 * and password against the source. On success it records the sign-in in the environment, puts the
 * user in the main window's caption, remembers the user and the password choice, closes the
 * dialog, writes the sign-in and starts the main window's reminder. reject clears the signed-in
 * flag, and the event filter selects the password whenever its field gets focus.
 */
#include "frmLogin.h"

#include "frmMDI.h"

#include "core/Anmeldeprotokoll.h"
#include "core/Nachschlagen.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "shell/Anmeldung.h"
#include "shell/Benutzereinstellungen.h"
#include "shell/Kennwortspeicher.h"
#include "shell/Programmumgebung.h"
#include "shell/Systemnamen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvella::shell {
namespace {

// Preselected when the remembered user is not in the list, and the default when no user is
// remembered at all.
const QString Systemanwender = QStringLiteral("Administrator");

} // namespace

frmLogin::frmLogin(
    Programmumgebung& umgebung, Kennwortspeicher& kennwortspeicher, frmMDI* hauptfenster, QWidget* eltern)
    : QDialog(eltern)
    , m_umgebung(umgebung)
    , m_speicher(kennwortspeicher)
    , m_hauptfenster(hauptfenster)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("System-Anmeldung"));
    setModal(true);

    m_anwender = new QComboBox(this);
    m_anwender->setObjectName(QStringLiteral("cmdAnwender"));
    m_anwender->setEditable(false);
    m_anwender->setToolTip(
        QStringLiteral("Benutzername auswählen und Passwort eingeben, um sich an das System anzumelden"));
    m_kennwort = new QLineEdit(this);
    m_kennwort->setObjectName(QStringLiteral("txtPassword"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    // Typing stops at 20 characters, so no longer password can be entered here.
    m_kennwort->setMaxLength(20);
    m_kennwort->setToolTip(QStringLiteral("Geben Sie Ihr Kennwort ein"));
    // Lets eventFilter see this field's focus events.
    m_kennwort->installEventFilter(this);
    m_computer = new QLineEdit(this);
    m_computer->setObjectName(QStringLiteral("txtComputer"));
    m_computer->setReadOnly(true);
    m_computer->setMaxLength(20);
    // Shown for information only; the tab order skips it.
    m_computer->setFocusPolicy(Qt::NoFocus);
    m_speichern = new QCheckBox(QStringLiteral("Kennwort speichern"), this);
    m_speichern->setObjectName(QStringLiteral("chkKennwort"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    // Enter anywhere in the dialog presses OK and so runs anmelden.
    m_ok->setDefault(true);
    m_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("cmdCancel"));

    auto* formular = new QFormLayout;
    auto* lblAnwender = new QLabel(QStringLiteral("&Benutzername:"), this);
    // With the & in the label, Alt+B moves the focus to the user list; the password label below
    // does the same with Alt+K.
    lblAnwender->setBuddy(m_anwender);
    auto* lblKennwort = new QLabel(QStringLiteral("&Kennwort:"), this);
    lblKennwort->setBuddy(m_kennwort);
    formular->addRow(lblAnwender, m_anwender);
    formular->addRow(lblKennwort, m_kennwort);
    formular->addRow(new QLabel(QStringLiteral("Computer:"), this), m_computer);
    // The empty label keeps the checkbox in the field column, under the inputs.
    formular->addRow(QString(), m_speichern);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_ok);
    knoepfe->addWidget(m_abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addLayout(knoepfe);
    m_anwender->setMinimumWidth(240);

    connect(m_ok, &QPushButton::clicked, this, &frmLogin::anmelden);
    // Goes through the overridden reject, so cancelling also clears the signed-in flag.
    connect(m_abbrechen, &QPushButton::clicked, this, &frmLogin::reject);

    // laden runs after every widget exists; it connects the list's change signal only at its end.
    laden();
    core::FormularEinrichten(this);
}

void frmLogin::laden()
{
    m_computer->setText(ComputernameErmitteln());
    const core::Auswahlliste anwender = core::AnwenderLesen(m_umgebung.quelle);
    for (const QString& zeile : anwender.zeilen)
        m_anwender->addItem(zeile.section(u'\t', 0, 0));
    BerichtsverbindungSetzen(m_umgebung);

    // A non-empty reason means the store cannot be used. The box is disabled and shows why, and
    // anmelden then leaves the store alone.
    const QString grund = m_speicher.nichtVerfuegbarGrund();
    if (!grund.isEmpty()) {
        m_speichern->setEnabled(false);
        m_speichern->setToolTip(grund);
    }
    const QString gespeichert = Benutzereinstellungen().text(einstellung::User, Systemanwender);
    // MatchFixedString compares whole texts without regard to case, so "administrator" still finds
    // "Administrator".
    const int index = m_anwender->findText(gespeichert, Qt::MatchFixedString);
    if (index >= 0) {
        m_anwender->setCurrentIndex(index);
        // The box is ticked only when a non-empty password was actually read.
        const QString kennwort = grund.isEmpty() ? m_speicher.lesen() : QString();
        m_kennwort->setText(kennwort);
        m_speichern->setChecked(!kennwort.isEmpty());
    } else {
        // If even the administrator is missing, findText gives -1 and nothing is selected;
        // anmelden then asks for the fields to be filled in.
        m_anwender->setCurrentIndex(m_anwender->findText(Systemanwender, Qt::MatchFixedString));
        m_kennwort->clear();
        m_speichern->setChecked(false);
    }
    // Only a choice of the user empties the password, not the preselection above.
    connect(m_anwender, &QComboBox::currentIndexChanged, m_kennwort, &QLineEdit::clear);
}

void frmLogin::anmelden()
{
    const QString name = m_anwender->currentText();
    // The list cannot be edited, so an empty name means no entry is selected.
    if (name.isEmpty()) {
        core::Meldung::information(this, QStringLiteral("Bitte die Felder vollständig ausfüllen!"));
        return;
    }
    const QString kennwort = m_kennwort->text();
    // One timestamp serves the check, the sign-in state and the sign-in row, so all three agree.
    const QDateTime jetzt = QDateTime::currentDateTime();
    const std::optional<Anwenderdaten> daten = AnwenderPruefen(m_umgebung.quelle, name, kennwort, jetzt);
    if (!daten) {
        core::Meldung::fehler(
            this, QStringLiteral("Anwender unbekannt oder ungültiges Kennwort. Bitte versuchen Sie es noch einmal!"));
        // Focus and selection let the password simply be typed again.
        m_kennwort->setFocus();
        m_kennwort->selectAll();
        return;
    }
    AnmeldungUebernehmen(m_umgebung.anmeldung, name, kennwort, *daten, jetzt);
    m_umgebung.bericht.angemeldet = name;
    if (m_hauptfenster)
        m_hauptfenster->setWindowTitle(HauptfensterTitel(name));
    Benutzereinstellungen().setzen(einstellung::User, name);
    // With the store unavailable, nothing is written; an unticked box writes an empty text in
    // place of the password.
    if (m_speichern->isEnabled())
        m_speicher.schreiben(m_speichern->isChecked() ? kennwort : QString());
    accept();
    core::AnwenderEinloggen(m_umgebung.quelle, name, jetzt);
    // The reminder starts only when there is a main window, after the dialog has closed.
    if (m_hauptfenster)
        m_hauptfenster->ErinnerungStarten();
}

void frmLogin::reject()
{
    // QDialog's Escape key also calls this virtual reject, so every way of leaving without OK
    // leaves nobody signed in.
    m_umgebung.anmeldung.Angemeldet = false;
    QDialog::reject();
}

bool frmLogin::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Deferred to the event loop so that the field's own focus and mouse handling, which places
    // the cursor, cannot undo the selection.
    if (objekt == m_kennwort && ereignis->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_kennwort, &QLineEdit::selectAll);
    // The event is not consumed; it goes on to the field as usual.
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace korvella::shell
