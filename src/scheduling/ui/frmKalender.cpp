/*
 * Maintains the calendar table through a declared record form on its first page, and on a
 * hand-built second page lets the signed-in user list, create, change and delete their own
 * appointments. Aufruf shows the window and calls laden, which opens the table as
 * core::Stammdaten, fills the calendar choice from the configured folder, shows the first row and
 * loads the appointments. The function box picks add, edit or delete and the execute button runs
 * that action against m_kalender, which stays null when opening the table failed and is released
 * on close; every table action checks it first. Appointment actions call the scheduling functions
 * directly and reload the list afterwards.
 */
#include "frmKalender.h"

#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Statusleiste.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::scheduling {
namespace {

// Shared by the calendar delete and the appointment delete confirmation.
const QString WirklichLoeschen = QStringLiteral("Datensatz wirklich aus dem System entfernen?");
const QString ErfolgreichGeloescht = QStringLiteral("Datensatz erfolgreich gelöscht!");
// Used both to display appointment times in the list and to parse them back in terminGewaehlt, so
// a list row only carries minute precision; changing it changes both sides at once.
const QString Zeitformat = QStringLiteral("dd.MM.yyyy HH:mm");
// Field name of the calendar choice: laden fills it through this name, and hinzufuegen and the
// empty-table case clear it.
const QString Name = QStringLiteral("txt(1)");

// Declares one page with a read-only key field bound to KalenderID and a required choice bound to
// Kalender; the page carries the function bar that the constructor connects.
core::Formularbeschreibung beschreibung()
{
    core::Formularfeld id;
    id.name = QStringLiteral("txt(0)");
    id.beschriftung = QStringLiteral("Kalender-ID:");
    id.spalte = QStringLiteral("KalenderID");
    id.hinweis = core::SchluesselHinweis;
    id.nurLesen = true;
    core::Formularfeld name;
    name.name = Name;
    name.beschriftung = QStringLiteral("Kalender");
    name.art = core::Steuerart::Auswahl;
    name.spalte = QStringLiteral("Kalender");
    name.hinweis = QStringLiteral("Wählen Sie einen Standard-Kalender aus");
    // Being required lets pflichtfelderFehlen stop hinzufuegen and bearbeiten when no calendar is
    // chosen.
    name.pflicht = true;

    core::Formularseite kalender;
    kalender.titel = QStringLiteral("Kalender");
    kalender.name = QStringLiteral("pgKalender");
    kalender.felder = {id, name};
    kalender.funktionsleiste = true;
    core::Formularbeschreibung b;
    b.seitenName = QStringLiteral("tabKalender");
    b.seiten = {kalender};
    return b;
}

// Describes the Kalender table for core::Stammdaten: KalenderID is the key, new numbers come from
// the number range Kalender, and the columns are the ones the form declares.
core::Stammtabelle tabelle(const QList<core::Spalte>& spalten)
{
    core::Stammtabelle t;
    t.tabelle = QStringLiteral("Kalender");
    t.schluessel = QStringLiteral("KalenderID");
    t.nummernkreis = QStringLiteral("Kalender");
    t.spalten = spalten;
    // The table has one user column for both the creation and the last change.
    t.protokoll.aenderungAnwender = QStringLiteral("Anwender");
    return t;
}

// Date-time editor with a calendar popup that displays Zeitformat, so what it shows matches the
// list columns.
QDateTimeEdit* zeitfeld(QWidget* eltern, const QString& name)
{
    auto* feld = new QDateTimeEdit(eltern);
    feld->setObjectName(name);
    feld->setDisplayFormat(Zeitformat);
    feld->setCalendarPopup(true);
    return feld;
}

} // namespace

// m_formular is built in the initializer list, so the form page and its function bar exist before
// the body adds the appointment page to the same tab widget; its navigation callback forwards to
// navigieren.
frmKalender::frmKalender(const KalenderUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
    , m_formular(this, beschreibung(), [this](int r) { navigieren(r); })
{
    setObjectName(QStringLiteral("frmKalender"));
    setWindowTitle(QStringLiteral("Outlook-Kalender"));
    // Kept because funktionGewaehlt and ausfuehren read the chosen function from this combo box.
    m_funktion = m_formular.funktionsleiste().funktion;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche());
    QTabWidget* seiten = m_formular.seiten();

    // Page 2: the user's appointments.
    auto* termine = new QWidget(seiten);
    // Columns 0 to 4 hold start, end, subject, place and reminder interval as text; the
    // appointment ID and the remarks are stored as UserRole data in columns 0 and 1 by
    // termineLaden.
    m_termine = new QTreeWidget(termine);
    m_termine->setObjectName(QStringLiteral("lvTermine"));
    m_termine->setRootIsDecorated(false);
    m_termine->setHeaderLabels({QStringLiteral("Beginn"), QStringLiteral("Ende"), QStringLiteral("Betreff"),
        QStringLiteral("Ort"), QStringLiteral("Erinnerung (Min.)")});
    m_termine->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_betreff = new QLineEdit(termine);
    m_betreff->setObjectName(QStringLiteral("txtBetreff"));
    m_betreff->setToolTip(QStringLiteral("Worum es bei dem Termin geht"));
    m_beginn = zeitfeld(termine, QStringLiteral("dtpBeginn"));
    m_beginn->setToolTip(QStringLiteral("Beginn des Termins"));
    m_ende = zeitfeld(termine, QStringLiteral("dtpEnde"));
    m_ende->setToolTip(QStringLiteral("Ende des Termins"));
    m_intervall = new QSpinBox(termine);
    m_intervall->setObjectName(QStringLiteral("txtIntervall"));
    // 0 to 255 minutes; the spin box clamps any value outside this range, including values read
    // back from the list.
    m_intervall->setRange(0, 255);
    m_intervall->setSuffix(QStringLiteral(" Min."));
    m_intervall->setToolTip(QStringLiteral("Nach wie vielen Minuten die Erinnerung wiederkommt"));
    m_ort = new QLineEdit(termine);
    m_ort->setObjectName(QStringLiteral("txtOrt"));
    m_ort->setToolTip(QStringLiteral("Ort des Termins"));
    m_bemerkungen = new QPlainTextEdit(termine);
    m_bemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));
    m_bemerkungen->setToolTip(QStringLiteral("Bemerkungen zum Termin"));
    m_bemerkungen->setMaximumHeight(70);
    auto* neu = new QPushButton(QStringLiteral("&Neu"), termine);
    neu->setObjectName(QStringLiteral("cmdTerminNeu"));
    auto* speichern = new QPushButton(QStringLiteral("&Speichern"), termine);
    speichern->setObjectName(QStringLiteral("cmdTerminSpeichern"));
    auto* entfernen = new QPushButton(QStringLiteral("&Löschen"), termine);
    entfernen->setObjectName(QStringLiteral("cmdTerminLoeschen"));
    // autoDefault is switched off so none of these buttons takes the default-button role when it
    // gets focus.
    for (QPushButton* k : {neu, speichern, entfernen})
        k->setAutoDefault(false);
    auto* editor = new QFormLayout;
    editor->addRow(QStringLiteral("Betreff:"), m_betreff);
    editor->addRow(QStringLiteral("Beginn:"), m_beginn);
    editor->addRow(QStringLiteral("Ende:"), m_ende);
    editor->addRow(QStringLiteral("Erinnerung alle:"), m_intervall);
    editor->addRow(QStringLiteral("Ort:"), m_ort);
    editor->addRow(QStringLiteral("Bemerkungen:"), m_bemerkungen);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(neu);
    knoepfe->addWidget(speichern);
    knoepfe->addWidget(entfernen);
    auto* termineLayout = new QVBoxLayout(termine);
    termineLayout->addWidget(m_termine, 1);
    termineLayout->addLayout(editor);
    termineLayout->addLayout(knoepfe);
    seiten->addTab(termine, QStringLiteral("Meine Termine"));

    connect(m_funktion, &QComboBox::activated, this, &frmKalender::funktionGewaehlt);
    connect(m_formular.funktionsleiste().ausfuehren, &QPushButton::clicked, this, &frmKalender::ausfuehren);
    connect(m_termine, &QTreeWidget::itemSelectionChanged, this, &frmKalender::terminGewaehlt);
    connect(neu, &QPushButton::clicked, this, &frmKalender::terminNeu);
    connect(speichern, &QPushButton::clicked, this, &frmKalender::terminSpeichern);
    connect(entfernen, &QPushButton::clicked, this, &frmKalender::terminLoeschen);
    resize(620, 460);
    core::FormularEinrichten(this);
}

frmKalender::~frmKalender() = default;

void frmKalender::Aufruf()
{
    // The window is shown before laden, so any warning or error box that laden raises appears over
    // it.
    show();
    laden();
}

void frmKalender::laden()
{
    core::NavigationAnzeigen(this, true);
    // Offers add, edit and delete; ausfuehren compares the current text against these same
    // constants.
    core::FunktionenSetzen(
        m_funktion, {core::FktHinzufuegen, core::BitteWaehlen, core::FktBearbeiten, core::FktLoeschen});
    // A failing open is reported and leaves m_kalender as it was (null on the first load); laden
    // still goes on, so names and appointments load and the empty-table message follows.
    try {
        m_kalender = std::make_unique<core::Stammdaten>(m_umgebung.quelle, tabelle(m_formular.spalten()));
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
    QStringList namen;
    // When no names are found the user is warned, but the choice is still filled with whatever
    // namen holds.
    if (!OutlookKalenderAnzeigen(m_umgebung.ordner, namen))
        core::Meldung::warnung(this, KeineKalenderMeldung);
    // The names are added only when the field really is an Auswahlfeld; otherwise they are
    // dropped.
    if (auto* liste = qobject_cast<core::Auswahlfeld*>(m_formular.feld(Name)))
        liste->zeilenHinzufuegen(namen);
    // An empty or unopened table clears the choice and asks the user to maintain master data
    // instead of navigating.
    if (m_kalender && m_kalender->anzahl() > 0) {
        navigieren(core::NavErster);
    } else {
        m_formular.textSetzen(Name, QString());
        core::Meldung::fehler(this, core::StammdatenPflegen);
    }
    // Appointments do not depend on the calendar table and load even when opening it failed.
    termineLaden();
    core::StatusTextSetzen(QStringLiteral("Outlook-Kalender geladen..."));
}

void frmKalender::zeigen()
{
    // Each form field reads its column from the current row of m_kalender; every caller has
    // already checked that m_kalender exists.
    m_formular.zeigen([this](const QString& spalte) { return m_kalender->wert(spalte); });
}

void frmKalender::navigieren(int richtung)
{
    // The form is redrawn only when DatensatzNavigieren reports true for the requested direction.
    if (m_kalender && core::DatensatzNavigieren(this, richtung, m_kalender->datensatz()))
        zeigen();
}

void frmKalender::funktionGewaehlt(int index)
{
    // Choosing add empties the form at once for a new row; edit and delete keep the values shown.
    if (m_funktion->itemText(index) == core::FktHinzufuegen)
        m_formular.leeren();
}

void frmKalender::ausfuehren()
{
    // Dispatches by the combo box text, so any other entry does nothing.
    const QString funktion = m_funktion->currentText();
    if (funktion == core::FktHinzufuegen)
        hinzufuegen();
    else if (funktion == core::FktBearbeiten)
        bearbeiten();
    else if (funktion == core::FktLoeschen)
        loeschen();
}

void frmKalender::fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& vorgang)
{
    // Failures while changing the table end the command; the error log has the details.
    core::FehlschlagProtokollieren(
        m_umgebung.quelle, fehler, beschreibung, QStringLiteral("frmKalender.") + vorgang, m_umgebung.anwender);
}

void frmKalender::hinzufuegen()
{
    // Returns without a message when the table is not open; a missing required field stops it
    // through pflichtfelderFehlen.
    if (m_formular.pflichtfelderFehlen() || !m_kalender)
        return;
    // lesen yields no value when the form's input is rejected; nothing is written then.
    const auto werte = m_formular.lesen();
    if (!werte)
        return;
    try {
        // Stores the user and the current time with the row; the protocol set in tabelle routes
        // the change user into column Anwender.
        m_kalender->hinzufuegen(*werte, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Kalender konnte nicht angelegt werden"), QStringLiteral("Hinzufuegen"));
        return;
    }
    // The new row is the current one: show it and let the navigation lead away from it.
    zeigen();
    core::NavigationAbgleichen(this, m_kalender->datensatz());
    core::Meldung::information(this, QStringLiteral("Kalender erfolgreich angelegt!"));
    // Clearing the choice afterwards readies the form for the next calendar while the key field
    // still shows the new row.
    m_formular.textSetzen(Name, QString());
}

void frmKalender::bearbeiten()
{
    if (m_formular.pflichtfelderFehlen() || !m_kalender)
        return;
    // Editing needs a current row; an empty table only gets the master-data message.
    if (!m_kalender->hatDatensatz()) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    const auto werte = m_formular.lesen();
    if (!werte)
        return;
    try {
        m_kalender->aendern(*werte, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Kalender konnte nicht geändert werden"), QStringLiteral("Bearbeiten"));
        return;
    }
    // Brings the navigation buttons back in line with the recordset after the write.
    core::NavigationAbgleichen(this, m_kalender->datensatz());
    core::Meldung::information(this, QStringLiteral("Daten erfolgreich geändert!"));
}

void frmKalender::loeschen()
{
    if (!m_kalender || !core::Meldung::frage(this, WirklichLoeschen, true))
        return;
    if (!m_kalender->hatDatensatz()) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    // The position is read before deleting, because once the row is gone it has no position.
    const int position = m_kalender->datensatz().AbsolutePosition();
    try {
        // A false result means the row was not removed; the user is told the calendar is in use
        // and the form stays as it is.
        if (!m_kalender->loeschen()) {
            core::Meldung::fehler(this,
                QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Kalender bereits verwendet wird!"));
            return;
        }
        core::Meldung::information(this, ErfolgreichGeloescht);
        nachLoeschenPositionieren(position);
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Kalender konnte nicht gelöscht werden"), QStringLiteral("Loeschen"));
    }
}

// Example: deleting position 4 of 5 rows leaves positions 0 to 3, and qBound clamps 4 to 3 so the
// new last row is shown; deleting position 1 shows the row that moved up into position 1.
void frmKalender::nachLoeschenPositionieren(int position)
{
    // Show the row that took the deleted one's place.
    m_kalender->neuLesen();
    data::Recordset& datensatz = m_kalender->datensatz();
    // With no rows left the form is emptied instead of positioned.
    if (datensatz.RecordCount() == 0) {
        m_formular.leeren();
    } else {
        datensatz.SetzePosition(qBound(0, position, datensatz.RecordCount() - 1));
        zeigen();
    }
    core::NavigationAbgleichen(this, datensatz);
}

// Rebuilds the list for the signed-in user and makes current the row whose ID equals auswahl; with
// the default 0 no row matches unless an appointment has ID 0, which the rest of the window treats
// as not yet saved.
void frmKalender::termineLaden(int auswahl)
{
    m_termine->clear();
    try {
        const QList<Termin> termine = TermineLesen(m_umgebung.quelle, m_umgebung.anwender);
        for (const Termin& t : termine) {
            auto* zeile = new QTreeWidgetItem(m_termine,
                {t.beginn.toString(Zeitformat), t.ende.toString(Zeitformat), t.betreff, t.ort,
                    QString::number(t.erinnerungsintervall)});
            // ID and remarks stay off-screen in the item, so selecting a row can refill the editor
            // and gewaehlterTermin can read the ID.
            zeile->setData(0, Qt::UserRole, t.terminID);
            zeile->setData(1, Qt::UserRole, t.bemerkungen);
            if (t.terminID == auswahl)
                m_termine->setCurrentItem(zeile);
        }
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
    // With no current row (nothing matched, an empty list or a read failure) the editor is reset
    // to defaults for a new appointment.
    if (!m_termine->currentItem())
        terminNeu();
}

int frmKalender::gewaehlterTermin() const
{
    const QList<QTreeWidgetItem*> auswahl = m_termine->selectedItems();
    // 0 stands for no selection, which terminSpeichern treats as create and terminLoeschen
    // refuses.
    return auswahl.isEmpty() ? 0 : auswahl.front()->data(0, Qt::UserRole).toInt();
}

void frmKalender::terminGewaehlt()
{
    const QList<QTreeWidgetItem*> auswahl = m_termine->selectedItems();
    // An empty selection, as terminNeu produces, leaves the fields untouched so they are not
    // wiped.
    if (auswahl.isEmpty())
        return;
    const QTreeWidgetItem* z = auswahl.front();
    m_betreff->setText(z->text(2));
    // Start and end are parsed back from the displayed text in Zeitformat, so seconds are not
    // kept.
    m_beginn->setDateTime(QDateTime::fromString(z->text(0), Zeitformat));
    m_ende->setDateTime(QDateTime::fromString(z->text(1), Zeitformat));
    m_ort->setText(z->text(3));
    m_intervall->setValue(z->text(4).toInt());
    m_bemerkungen->setPlainText(z->data(1, Qt::UserRole).toString());
}

// Proposes the next full hour for 30 minutes: at 14:37 the start becomes 15:00 and the end 15:30;
// at 23:37 both move to the next day, 00:00 and 00:30; the reminder interval is set to 15.
void frmKalender::terminNeu()
{
    // Clearing both selection and current item makes gewaehlterTermin return 0, so the next save
    // creates a new appointment.
    m_termine->clearSelection();
    m_termine->setCurrentItem(nullptr);
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QDateTime volleStunde(jetzt.date(), QTime(jetzt.time().hour(), 0));
    m_betreff->clear();
    m_beginn->setDateTime(volleStunde.addSecs(3600));
    m_ende->setDateTime(volleStunde.addSecs(5400));
    m_intervall->setValue(15);
    m_ort->clear();
    m_bemerkungen->clear();
}

Termin frmKalender::terminAusFeldern() const
{
    Termin t;
    // The ID comes from the list selection, not from a field, so it is 0 when nothing is selected.
    t.terminID = gewaehlterTermin();
    t.betreff = m_betreff->text().trimmed();
    t.beginn = m_beginn->dateTime();
    t.ende = m_ende->dateTime();
    t.erinnerungsintervall = m_intervall->value();
    t.ort = m_ort->text().trimmed();
    t.bemerkungen = m_bemerkungen->toPlainText();
    return t;
}

void frmKalender::terminSpeichern()
{
    Termin t = terminAusFeldern();
    // TerminPruefen returns an empty reason for a valid appointment; any other text is shown and
    // nothing is stored.
    if (const QString grund = TerminPruefen(t); !grund.isEmpty()) {
        core::Meldung::warnung(this, grund);
        return;
    }
    try {
        const QDateTime jetzt = QDateTime::currentDateTime();
        // ID 0 creates the appointment and takes its new ID from TerminAnlegen, so the reload
        // below can select the new row.
        if (t.terminID == 0) {
            t.terminID = TerminAnlegen(m_umgebung.quelle, m_umgebung.anwender, t, jetzt);
            core::Meldung::information(this, QStringLiteral("Daten erfolgreich angelegt!"));
        } else {
            TerminAendern(m_umgebung.quelle, m_umgebung.anwender, t, jetzt);
            core::Meldung::information(this, QStringLiteral("Daten erfolgreich geändert!"));
        }
        // Reloading with the ID keeps the saved appointment current in the rebuilt list.
        termineLaden(t.terminID);
    } catch (const std::exception& f) {
        // Unlike the calendar actions, appointment failures are both logged and shown to the user.
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Termin konnte nicht gespeichert werden"),
            QStringLiteral("frmKalender.TerminSpeichern"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }
}

void frmKalender::terminLoeschen()
{
    const int id = gewaehlterTermin();
    if (id == 0) {
        core::Meldung::information(this, QStringLiteral("Bitte wählen Sie zuerst einen Termin aus!"));
        return;
    }
    if (!core::Meldung::frage(this, WirklichLoeschen, true))
        return;
    try {
        TerminLoeschen(m_umgebung.quelle, m_umgebung.anwender, id);
        core::Meldung::information(this, ErfolgreichGeloescht);
        // Reloading without a selection falls back to a fresh editor through terminNeu.
        termineLaden();
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Termin konnte nicht gelöscht werden"),
            QStringLiteral("frmKalender.TerminLoeschen"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }
}

void frmKalender::closeEvent(QCloseEvent* ereignis)
{
    // Releasing the table drops the open recordset; the next Aufruf opens it again in laden.
    m_kalender.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::scheduling
