/*
 * Lets the signed-in user add, change and delete users through one form: a name combo box, a
 * password field, two exclusive rights buttons, and buttons to save and delete. The constructor
 * builds and wires the widgets, then calls listeFuellen, which fills the combo from AnwenderLesen
 * for an administrator and with only the own name for anyone else. gewaehlt (picking an entry) and
 * verlassen (leaving the typed field, caught by eventFilter) decide when the save and delete
 * buttons are enabled. speichern and loeschen each open a fresh Verbindung, pass the input to
 * AnwenderSpeichern or AnwenderLoeschen, and turn any result other than success into a message
 * through AnwenderMeldung. m_meldungOffen stops the warning from being raised again while it is
 * already showing.
 */
#include "frmAnwender.h"

#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "data/Verbindung.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvella::admin {
namespace {

const QString Administrator = QStringLiteral("Administrator");

// Ignores case and surrounding blanks, so " administrator " matches here, while gewaehlt compares
// the exact text.
bool istAdministrator(const QString& name)
{
    return name.trimmed().compare(Administrator, Qt::CaseInsensitive) == 0;
}

} // namespace

frmAnwender::frmAnwender(const data::Datenquelle& quelle, const AngemeldeterAnwender& angemeldet, QWidget* eltern)
    : QWidget(eltern)
    , m_quelle(quelle)
    , m_angemeldet(angemeldet)
{
    setObjectName(QStringLiteral("frmAnwender"));
    setWindowTitle(QStringLiteral("Anwender hinzufügen & ändern"));

    m_anwender = new QComboBox(this);
    m_anwender->setObjectName(QStringLiteral("cmbAnwender"));
    m_anwender->setToolTip(QStringLiteral("Ändern und hinzufügen von Anwendern"));
    // Only an administrator may type a name; for anyone else the combo stays fixed to the entries
    // listeFuellen puts in.
    m_anwender->setEditable(m_angemeldet.administrator);
    // A typed name is never added to the list; speichern and loeschen read it through currentText
    // instead.
    m_anwender->setInsertPolicy(QComboBox::NoInsert);
    m_anwender->setMinimumWidth(220);
    m_kennwort = new QLineEdit(this);
    m_kennwort->setObjectName(QStringLiteral("txtPasswort"));
    m_kennwort->setToolTip(QStringLiteral("Kennwort des Anwenders ..."));
    m_kennwort->setEchoMode(QLineEdit::Password);
    m_kennwort->setMaxLength(30);
    m_eingeschraenkt = new QRadioButton(QStringLiteral("Eingeschränkt"), this);
    m_eingeschraenkt->setObjectName(QStringLiteral("optRechte(0)"));
    m_eingeschraenkt->setToolTip(QStringLiteral("Der Benutzer ist im System eingeschränkt"));
    m_administrator = new QRadioButton(QStringLiteral("Uneingeschränkt (Administrator)"), this);
    m_administrator->setObjectName(QStringLiteral("optRechte(1)"));
    m_administrator->setToolTip(QStringLiteral("Der Benutzer hat alle Rechte im System"));
    // Only an administrator grants administrator rights.
    m_administrator->setEnabled(m_angemeldet.administrator);
    // Ids 0 and 1 make the radio buttons exclusive. Neither is checked at first, so speichern
    // passes false for administrator rights unless that button has been chosen.
    m_rechte = new QButtonGroup(this);
    m_rechte->addButton(m_eingeschraenkt, 0);
    m_rechte->addButton(m_administrator, 1);
    m_speichern = new QPushButton(QStringLiteral("Speichern"), this);
    m_speichern->setObjectName(QStringLiteral("cmdSpeichern"));
    m_speichern->setToolTip(QStringLiteral("Speichern des Anwenders"));
    // Both buttons start disabled; listeFuellen, gewaehlt or verlassen enable them.
    m_speichern->setEnabled(false);
    m_loeschen = new QPushButton(QStringLiteral("Löschen"), this);
    m_loeschen->setObjectName(QStringLiteral("cmdDelete"));
    m_loeschen->setEnabled(false);

    auto* felder = new QGridLayout;
    auto* lblAnwender = new QLabel(QStringLiteral("Anwender-Name"), this);
    lblAnwender->setBuddy(m_anwender);
    auto* lblKennwort = new QLabel(QStringLiteral("Kennwort"), this);
    lblKennwort->setBuddy(m_kennwort);
    felder->addWidget(lblAnwender, 0, 0);
    felder->addWidget(m_anwender, 0, 1);
    felder->addWidget(lblKennwort, 1, 0);
    felder->addWidget(m_kennwort, 1, 1);
    auto* rechte = new QGroupBox(QStringLiteral("Rechte"), this);
    auto* rechteLayout = new QVBoxLayout(rechte);
    rechteLayout->addWidget(m_eingeschraenkt);
    rechteLayout->addWidget(m_administrator);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_speichern);
    knoepfe->addWidget(m_loeschen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addWidget(rechte);
    layout->addLayout(knoepfe);
    setTabOrder(m_anwender, m_kennwort);
    setTabOrder(m_kennwort, m_eingeschraenkt);
    setTabOrder(m_eingeschraenkt, m_administrator);
    setTabOrder(m_administrator, m_speichern);
    setTabOrder(m_speichern, m_loeschen);

    // activated fires only on a user's choice, not on setCurrentIndex in listeFuellen, so filling
    // the list enables nothing.
    connect(m_anwender, &QComboBox::activated, this, &frmAnwender::gewaehlt);
    // The combo box holds the focus for its edit line, so leaving the field shows on the combo.
    m_anwender->installEventFilter(this);
    connect(m_speichern, &QPushButton::clicked, this, &frmAnwender::speichern);
    connect(m_loeschen, &QPushButton::clicked, this, &frmAnwender::loeschen);

    core::FormularEinrichten(this);
    listeFuellen();
    // Fixed after the list is filled, so the combo's width for the longest name is included.
    setFixedSize(sizeHint());
}

void frmAnwender::listeFuellen()
{
    m_anwender->clear();
    if (!m_angemeldet.administrator) {
        // A restricted user changes his own password only.
        m_anwender->addItem(m_angemeldet.name);
        m_anwender->setCurrentIndex(0);
        // With an empty own name, saving stays disabled and there is nothing to pick.
        m_speichern->setEnabled(!m_angemeldet.name.isEmpty());
        return;
    }
    const core::Auswahlliste liste = core::AnwenderLesen(m_quelle);
    for (const QString& zeile : liste.zeilen)
        m_anwender->addItem(zeile.section(u'\t', 0, 0));
    // No entry is preselected and the edit text is cleared, so the administrator must pick or type
    // a name before the buttons react.
    m_anwender->setCurrentIndex(-1);
    m_anwender->clearEditText();
}

void frmAnwender::gewaehlt(int index)
{
    const QString name = m_anwender->itemText(index);
    // Choosing the exact entry "Administrator" leaves both buttons in the state they already had.
    if (name == Administrator)
        return;
    m_speichern->setEnabled(true);
    m_loeschen->setEnabled(m_angemeldet.administrator && AnwenderLoeschbar(m_angemeldet, name));
}

void frmAnwender::verlassen()
{
    const QString name = m_anwender->currentText();
    // Saving is enabled for any text, even blank; speichern then rejects blank input with a
    // message.
    m_speichern->setEnabled(true);
    m_loeschen->setEnabled(m_angemeldet.administrator && AnwenderLoeschbar(m_angemeldet, name));
    // The flag is set while the modal warning is open, so the focus loss it causes does not call
    // this method again through eventFilter.
    if (istAdministrator(name) && !m_meldungOffen) {
        m_meldungOffen = true;
        core::Meldung::warnung(this, AdministratorNichtLoeschbarMeldung);
        m_meldungOffen = false;
    }
}

bool frmAnwender::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Only the editable combo of an administrator is watched; a restricted user cannot type, so
    // leaving the field needs no check.
    if (objekt == m_anwender && m_anwender->isEditable() && ereignis->type() == QEvent::FocusOut) {
        // Leaving the field, not a message box or the drop-down taking the focus for a moment.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && !m_meldungOffen)
            verlassen();
    }
    // The event is always passed on, so the combo still handles its own focus change.
    return QWidget::eventFilter(objekt, ereignis);
}

void frmAnwender::fehlschlag(
    const std::exception& fehler, const QString& beschreibung, const QString& funktionsname, const QString& text)
{
    // Logs the failure under the signed-in user's name, then shows the caller's text with the
    // error text on a second line.
    core::FehlschlagProtokollieren(m_quelle, fehler, beschreibung, funktionsname, m_angemeldet.name);
    core::Meldung::fehler(this, text + QStringLiteral("\r\n") + core::FehlerText(fehler));
}

void frmAnwender::speichern()
{
    const QString name = m_anwender->currentText();
    const QString kennwort = m_kennwort->text();
    // Rejects a blank name or an empty password before any connection is opened.
    if (name.trimmed().isEmpty() || kennwort.isEmpty()) {
        core::Meldung::fehler(this, AnwenderEingabeUngueltigMeldung);
        m_anwender->clearEditText();
        m_anwender->setFocus();
        return;
    }
    AnwenderErgebnis ergebnis;
    try {
        // The connection lives only inside the try block, so it is gone before any message is
        // shown.
        data::Verbindung v(m_quelle);
        ergebnis
            = AnwenderSpeichern(v, m_angemeldet, name, kennwort, m_administrator->isChecked(), QDate::currentDate());
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Speichern des Anwenders"), QStringLiteral("AnwenderSpeichern"),
            QStringLiteral("Der Anwender konnte nicht gespeichert werden."));
        return;
    }
    // Any result other than Gespeichert is shown as its own text, and the window stays open for
    // another try.
    if (ergebnis != AnwenderErgebnis::Gespeichert) {
        core::Meldung::fehler(this, AnwenderMeldung(ergebnis));
        return;
    }
    // The password field is cleared before the confirmation appears, then the window closes.
    m_kennwort->clear();
    core::Meldung::information(this, AnwenderGespeichertMeldung);
    core::FensterSchliessen(this);
}

void frmAnwender::loeschen()
{
    const QString name = m_anwender->currentText();
    // Nothing is read from the database before the user confirms the deletion.
    if (!core::Meldung::frage(this, AnwenderLoeschenFrage, true))
        return;
    AnwenderErgebnis ergebnis;
    try {
        data::Verbindung v(m_quelle);
        ergebnis = AnwenderLoeschen(v, m_angemeldet, name);
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Löschen des Anwenders"), QStringLiteral("AnwenderLoeschen"),
            QStringLiteral("Der Anwender konnte nicht gelöscht werden."));
        return;
    }
    if (ergebnis != AnwenderErgebnis::Geloescht) {
        core::Meldung::fehler(this, AnwenderMeldung(ergebnis));
        return;
    }
    core::Meldung::information(this, AnwenderGeloeschtMeldung);
    // The deleted name disappears from the refilled list, so delete is disabled again; save keeps
    // its current state.
    listeFuellen();
    m_loeschen->setEnabled(false);
}

} // namespace korvella::admin
