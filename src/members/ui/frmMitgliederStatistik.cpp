/*
 * Shows the members recorded per association in two lists: every matching member on the first tab,
 * and the cancelled or terminated ones on the second tab, where rows can be ticked and deleted.
 * The association, staff, month, tab and option changes, and the refresh button, all end in
 * DatenAnzeigen. DatenAnzeigen reads the rows for the chosen filter and fills the list of the tab
 * shown, then writes the row count into one of three counters. m_fuellt blocks re-entry and keeps
 * tick counting out of a refill, while m_angekreuzt counts the ticked rows to enable the delete
 * button. Aufruf must run after construction: it fills the choice lists and selects the first
 * association last, which loads the staff list and then the members.
 */
#include "frmMitgliederStatistik.h"

#include "members/Statistik.h"

#include "core/Datumshilfen.h"
#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

// ausfuehren compares the function row's current text with these two strings, so they must match
// the entries passed to FunktionenSetzen in Aufruf character for character.
const QString FktMitglieder = QStringLiteral("Mitglieder ...");
const QString FktStornomitglieder = QStringLiteral("Stornomitglieder ...");
// Shown by ausfuehren when no staff member is chosen, or when the staff value is "*".
const QString MitarbeiterFehlt = QStringLiteral(
    "Um die geworbenden Mitglieder eines Mitarbeiters zu Listen, müssen Sie den Mitarbeiter auswählen.");
// Shown by ausfuehren when the cancellation report lacks a staff member or a year; the month is
// not checked.
const QString MitarbeiterJahrFehlen
    = QStringLiteral("Um die stornierten Mitglieder eines Mitarbeiters zu Listen, müssen Sie den Mitarbeiter "
                     "auswählen, \r\nsowie das Jahr und den Monat auswählen!");
// Item data role that holds the member number in column 0. MitgliederlisteFuellen writes it, and
// angekreuzteMitglieder and mitgliedAnzeigen read it back, so the number survives sorting and
// whatever text the row shows.
constexpr int RolleMitglied = Qt::UserRole;

// Builds a counter field: read-only, right-aligned and starting at "0", the same value
// DatenAnzeigen resets it to before each load.
QLineEdit* nurLesen(QWidget* eltern, const QString& name)
{
    auto* f = new QLineEdit(QStringLiteral("0"), eltern);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setMaximumWidth(90);
    f->setAlignment(Qt::AlignRight);
    return f;
}

// The label goes in column `spalte` and the control in `spalte + 1`, so each pair takes two grid
// columns and callers step their columns by 2. Setting the buddy lets the label's mnemonic move
// focus to the control.
void feld(QGridLayout* raster, QWidget* eltern, int zeile, int spalte, const QString& text, QWidget* steuerelement)
{
    auto* label = new QLabel(text, eltern);
    label->setBuddy(steuerelement);
    raster->addWidget(label, zeile, spalte);
    raster->addWidget(steuerelement, zeile, spalte + 1);
}

} // namespace

QTreeWidget* MitgliederlisteErstellen(QWidget* eltern, const QString& name, bool austritt, bool ankreuzbar)
{
    auto* liste = new QTreeWidget(eltern);
    liste->setObjectName(name);
    liste->setRootIsDecorated(false);
    liste->setUniformRowHeights(true);
    liste->setAllColumnsShowFocus(true);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Eleven headers; only the third changes with `austritt`. Column 9 is "Betrag", which
    // MitgliederlisteFuellen right-aligns.
    liste->setHeaderLabels({QStringLiteral("Mitglieder-ID"), QStringLiteral("Erfassungsdatum"),
        austritt ? QStringLiteral("Austrittsdatum") : QStringLiteral("Einzugsdatum"), QStringLiteral("Einzugszeitraum"),
        QStringLiteral("Anrede"), QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("PLZ"),
        QStringLiteral("Ort"), QStringLiteral("Betrag"), QStringLiteral("VA")});
    liste->header()->setSectionResizeMode(QHeaderView::Interactive);
    // One width per header, indexed by the column loop below, so adding a header needs a width
    // here too. A checkable list gets a wider first column (110 instead of 95) to make room for
    // its check box.
    const int breiten[] = {ankreuzbar ? 110 : 95, 115, 100, 110, 55, 110, 90, 55, 100, 80, 160};
    for (int i = 0; i < liste->columnCount(); ++i)
        liste->setColumnWidth(i, breiten[i]);
    core::ListeSortierbarMachen(liste);
    return liste;
}

void MitgliederlisteFuellen(QTreeWidget* liste, const std::vector<StatistikZeile>& zeilen, bool ankreuzbar)
{
    // Rows are rebuilt, never updated: the list is emptied first, so an empty `zeilen` leaves an
    // empty list.
    liste->clear();
    QList<QTreeWidgetItem*> eintraege;
    eintraege.reserve(static_cast<qsizetype>(zeilen.size()));
    for (const StatistikZeile& z : zeilen) {
        auto* e = new QTreeWidgetItem(StatistikTexte(z));
        // The member number goes into the data role rather than being parsed back from the row
        // text.
        e->setData(0, RolleMitglied, z.nummer);
        e->setTextAlignment(9, Qt::AlignRight | Qt::AlignVCenter);
        if (ankreuzbar) {
            // The check box sits in column 0 and starts unchecked; stornoGeklickt counts only
            // changes in that column.
            e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
            e->setCheckState(0, Qt::Unchecked);
        }
        eintraege << e;
    }
    // All rows are inserted in one call once every item is fully set up.
    liste->addTopLevelItems(eintraege);
}

// Builds three pieces stacked in one column: the filter grid, a tab widget (index 0 is the overall
// list, index 1 the cancellation page), and the counter and function rows. It then fixes the tab
// order and connects the signals. DatenAnzeigen decides which list to fill by the tab index, so
// the order in which the tabs are added matters.
frmMitgliederStatistik::frmMitgliederStatistik(UebersichtUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_u(std::move(umgebung))
{
    setObjectName(QStringLiteral("frmMitgliederStatistik"));
    setWindowTitle(QStringLiteral("Mitgliederübersicht"));

    auto* auswahl = new QGroupBox(QStringLiteral("Auswahl ..."), this);
    auto* a = new QGridLayout(auswahl);
    m_firma = new core::Auswahlfeld(auswahl);
    m_firma->setObjectName(QStringLiteral("cmbFirma"));
    m_firma->setToolTip(QStringLiteral("Wählen Sie den Verband aus"));
    m_personal = new core::Auswahlfeld(auswahl);
    m_personal->setObjectName(QStringLiteral("cmbPersonal"));
    m_personal->setToolTip(QStringLiteral("Wählen Sie den Mitarbeiter aus"));
    m_jahr = new core::Auswahlfeld(auswahl);
    m_jahr->setObjectName(QStringLiteral("cmbJahr"));
    m_monat = new core::Auswahlfeld(auswahl);
    m_monat->setObjectName(QStringLiteral("cmbMonat"));
    m_von = new QLineEdit(auswahl);
    m_von->setObjectName(QStringLiteral("txtDatumVon"));
    m_von->setToolTip(QStringLiteral("Erfasst ab diesem Datum (TT.MM.JJJJ)"));
    m_bis = new QLineEdit(auswahl);
    m_bis->setObjectName(QStringLiteral("txtDatumBis"));
    m_bis->setToolTip(QStringLiteral("Erfasst vor diesem Datum (TT.MM.JJJJ)"));
    core::DatumfeldEinrichten(m_von);
    core::DatumfeldEinrichten(m_bis);
    m_aktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), auswahl);
    m_aktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    m_aktualisieren->setMinimumWidth(130);
    // The grid holds three label/control pairs side by side in columns 0–5, and the refresh button
    // sits in column 6 of the second row.
    feld(a, auswahl, 0, 0, QStringLiteral("Verband:"), m_firma);
    feld(a, auswahl, 1, 0, QStringLiteral("Mitarbeiter:"), m_personal);
    feld(a, auswahl, 0, 2, QStringLiteral("Jahr:"), m_jahr);
    feld(a, auswahl, 1, 2, QStringLiteral("Monat:"), m_monat);
    feld(a, auswahl, 0, 4, QStringLiteral("Von:"), m_von);
    feld(a, auswahl, 1, 4, QStringLiteral("Bis:"), m_bis);
    a->addWidget(m_aktualisieren, 1, 6);
    // Only the control columns stretch, in the ratio 3:2:1, so the association and staff boxes get
    // the most room.
    a->setColumnStretch(1, 3);
    a->setColumnStretch(3, 2);
    a->setColumnStretch(5, 1);

    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("tabStatistik"));
    m_liste = MitgliederlisteErstellen(m_seiten, QStringLiteral("lvTable"), false, false);
    m_seiten->addTab(m_liste, QStringLiteral("Gesamtübersicht"));
    auto* stornoSeite = new QWidget(m_seiten);
    auto* s = new QVBoxLayout(stornoSeite);
    auto* optionen = new QHBoxLayout;
    m_auswahl[0] = new QRadioButton(QStringLiteral("Storniert"), stornoSeite);
    m_auswahl[0]->setObjectName(QStringLiteral("optAuswahl(0)"));
    // DatenAnzeigen reads "Storniert" when the first button is checked and "Gekündigt" otherwise,
    // so one of the two must stay checked.
    m_auswahl[0]->setChecked(true);
    m_auswahl[1] = new QRadioButton(QStringLiteral("Gekündigt"), stornoSeite);
    m_auswahl[1]->setObjectName(QStringLiteral("optAuswahl(1)"));
    m_loeschen = new QPushButton(QStringLiteral("Ausgewählte Mitglieder löschen"), stornoSeite);
    m_loeschen->setObjectName(QStringLiteral("cmdLoeschen"));
    // Stays disabled until stornoGeklickt has counted at least one ticked row.
    m_loeschen->setEnabled(false);
    optionen->addWidget(m_auswahl[0]);
    optionen->addWidget(m_auswahl[1]);
    optionen->addStretch();
    optionen->addWidget(m_loeschen);
    // The cancellation list shows the exit date in its third column and has check boxes.
    m_storno = MitgliederlisteErstellen(stornoSeite, QStringLiteral("lvTableStorno"), true, true);
    s->addLayout(optionen);
    s->addWidget(m_storno, 1);
    m_seiten->addTab(stornoSeite, QStringLiteral("Übersicht (Storno / Kündigung)"));

    auto* zaehler = new QGridLayout;
    // Counter index 0 is the overall list, 1 the cancelled and 2 the terminated members, matching
    // the index DatenAnzeigen computes from the list type.
    m_gesamt[0] = nurLesen(this, QStringLiteral("txtGesamt(0)"));
    m_gesamt[1] = nurLesen(this, QStringLiteral("txtGesamt(1)"));
    m_gesamt[2] = nurLesen(this, QStringLiteral("txtGesamt(2)"));
    feld(zaehler, this, 0, 0, QStringLiteral("Gesamtanzahl der Mitglieder:"), m_gesamt[0]);
    feld(zaehler, this, 0, 2, QStringLiteral("davon storniert:"), m_gesamt[1]);
    feld(zaehler, this, 0, 4, QStringLiteral("davon gekündigt:"), m_gesamt[2]);
    zaehler->setColumnStretch(6, 1);

    auto* funktionen = new QHBoxLayout;
    const core::Funktionsleiste leiste = core::FunktionszeileErstellen(this, funktionen);
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(auswahl);
    spalte->addWidget(m_seiten, 1);
    spalte->addLayout(zaehler);
    spalte->addLayout(funktionen);
    // The window has a fixed size of 1100×620, so the layout stretches distribute space inside
    // that size only.
    setFixedSize(1100, 620);

    setTabOrder(m_firma, m_personal);
    setTabOrder(m_personal, m_jahr);
    setTabOrder(m_jahr, m_monat);
    setTabOrder(m_monat, m_von);
    setTabOrder(m_von, m_bis);
    setTabOrder(m_bis, m_aktualisieren);
    setTabOrder(m_aktualisieren, m_seiten);
    setTabOrder(m_seiten, m_liste);
    setTabOrder(m_liste, m_auswahl[0]);
    setTabOrder(m_auswahl[0], m_auswahl[1]);
    setTabOrder(m_auswahl[1], m_loeschen);
    setTabOrder(m_loeschen, m_storno);
    setTabOrder(m_storno, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);

    // A new association first reloads the staff list through firmaGewaehlt. A new staff member, a
    // tab switch and the refresh button reload at once. A new month only clears the date range,
    // and the year has no signal at all, so those two take effect on the next refresh.
    connect(m_firma, &QComboBox::currentIndexChanged, this, &frmMitgliederStatistik::firmaGewaehlt);
    connect(m_personal, &QComboBox::currentIndexChanged, this, &frmMitgliederStatistik::DatenAnzeigen);
    connect(m_monat, &QComboBox::currentIndexChanged, this, &frmMitgliederStatistik::monatGewaehlt);
    connect(m_seiten, &QTabWidget::currentChanged, this, &frmMitgliederStatistik::DatenAnzeigen);
    for (QRadioButton* o : m_auswahl)
        connect(o, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                DatenAnzeigen();
        });
    connect(m_aktualisieren, &QPushButton::clicked, this, &frmMitgliederStatistik::DatenAnzeigen);
    // itemChanged reports the check box clicks that stornoGeklickt counts.
    connect(m_storno, &QTreeWidget::itemChanged, this, &frmMitgliederStatistik::stornoGeklickt);
    connect(m_loeschen, &QPushButton::clicked, this, &frmMitgliederStatistik::loeschen);
    // Only the first tab's list opens a member on double-click.
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, &frmMitgliederStatistik::mitgliedAnzeigen);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmMitgliederStatistik::ausfuehren);
}

// The signal blockers let the associations, years, months and tab be set up without firing a load
// per change. The association is left at -1 so that selecting index 0 at the end, with signals
// live, runs firmaGewaehlt and DatenAnzeigen exactly once. With no associations nothing is loaded.
void frmMitgliederStatistik::Aufruf()
{
    {
        const QSignalBlocker sperre(m_firma);
        m_firma->anzeigen(core::FirmenAnzeigen(m_u.quelle, m_u.anwender, 2));
        m_firma->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker sperreJahr(m_jahr);
        const QSignalBlocker sperreMonat(m_monat);
        core::JahreAnzeigen(m_jahr);
        core::MonateAnzeigen(m_monat);
    }
    core::FunktionenSetzen(m_funktion, {core::BitteWaehlen, FktMitglieder, FktStornomitglieder});
    core::StatusTextSetzen(QStringLiteral("Fibu-Übergabe und Kontrolle geladen..."));
    {
        // The blocker keeps currentChanged from loading the list before an association is chosen.
        const QSignalBlocker sperre(m_seiten);
        m_seiten->setCurrentIndex(0);
    }
    core::FormularEinrichten(this);
    if (m_firma->count() > 0)
        m_firma->setCurrentIndex(0);
    show();
}

// The blocker keeps the staff box's own index change from triggering DatenAnzeigen; it is then
// called once. The first staff member is preselected, or -1 when the association has no staff,
// which DatenAnzeigen turns into the wildcard "*".
void frmMitgliederStatistik::firmaGewaehlt()
{
    {
        const QSignalBlocker sperre(m_personal);
        m_personal->anzeigen(core::PersonalNamenAnzeigen(m_u.quelle, m_u.anwender, m_firma->wert().toInt()));
        m_personal->setCurrentIndex(m_personal->count() > 0 ? 0 : -1);
    }
    DatenAnzeigen();
}

// Choosing the first month entry empties both date fields; this does not reload, so the list
// changes only on the next refresh.
void frmMitgliederStatistik::monatGewaehlt()
{
    if (m_monat->currentIndex() == 0) {
        m_von->clear();
        m_bis->clear();
    }
}

void frmMitgliederStatistik::DatenAnzeigen()
{
    // Stops a load started while another is running, for example by a signal raised during the
    // fill. The flag also tells stornoGeklickt to ignore check-state changes made during the fill.
    if (m_fuellt)
        return;
    core::Sanduhr sanduhr;
    m_fuellt = true;
    m_loeschen->setEnabled(false);
    // All three counters go back to "0", and only the one for the list just read is set
    // afterwards, so the counters of the other lists read 0.
    for (QLineEdit* z : m_gesamt)
        z->setText(QStringLiteral("0"));
    const bool storno = m_seiten->currentIndex() == 1;
    QTreeWidget* liste = storno ? m_storno : m_liste;
    liste->clear();
    // The cancellation list is emptied, so no rows are ticked any more and the tick count must
    // restart at zero.
    if (storno)
        m_angekreuzt = 0;
    const StatistikListe art = !storno ? StatistikListe::Gesamt
        : m_auswahl[0]->isChecked()    ? StatistikListe::Storniert
                                       : StatistikListe::Gekuendigt;
    StatistikAuswahl auswahl;
    auswahl.firmenID = m_firma->wert().toInt();
    // Empty filters become "*". For example, no staff member, year index 0 and no month give
    // personalID "*", jahr "*" and monat "*". The date fields are passed as typed, even when
    // empty.
    auswahl.personalID = m_personal->wert().isEmpty() ? QStringLiteral("*") : m_personal->wert();
    auswahl.jahr = m_jahr->currentIndex() <= 0 ? QStringLiteral("*") : m_jahr->currentText();
    auswahl.monat = m_monat->wert().isEmpty() ? QStringLiteral("*") : m_monat->wert();
    auswahl.von = m_von->text();
    auswahl.bis = m_bis->text();
    try {
        const std::vector<StatistikZeile> zeilen = StatistikLesen(m_u.quelle, auswahl, art);
        MitgliederlisteFuellen(liste, zeilen, storno);
        // Maps the list type to its counter. For example, the "Gekündigt" option on the second tab
        // gives art Gekuendigt, so index 2, and 7 rows set txtGesamt(2) to "7".
        const int zaehler = art == StatistikListe::Gesamt ? 0 : art == StatistikListe::Storniert ? 1 : 2;
        m_gesamt[zaehler]->setText(QString::number(zeilen.size()));
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_u.quelle, f, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"),
            QStringLiteral("DatenAnzeigen"), m_u.anwender);
    }
    m_fuellt = false;
}

// Keeps a running tick count instead of rescanning the list. For example, ticking two rows gives
// 2, unticking one gives 1 and the button stays enabled; unticking the last one gives 0 and
// disables it. Changes in other columns, and any made while a refill runs, are ignored.
void frmMitgliederStatistik::stornoGeklickt(QTreeWidgetItem* zeile, int spalte)
{
    if (m_fuellt || spalte != 0)
        return;
    m_angekreuzt += zeile->checkState(0) == Qt::Checked ? 1 : -1;
    m_loeschen->setEnabled(m_angekreuzt != 0);
}

QList<qint64> frmMitgliederStatistik::angekreuzteMitglieder() const
{
    QList<qint64> nummern;
    // Walks the top-level rows and collects the numbers stored under RolleMitglied for each ticked
    // row.
    for (int i = 0; i < m_storno->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* e = m_storno->topLevelItem(i);
        if (e->checkState(0) == Qt::Checked)
            nummern << e->data(0, RolleMitglied).toLongLong();
    }
    return nummern;
}

// After confirmation, deletes the ticked members in one call. On failure it logs the error, shows
// it and reloads anyway, so the list reflects whatever was deleted. On success it informs the user
// and reloads, which also resets the tick count and disables the button.
void frmMitgliederStatistik::loeschen()
{
    if (!core::Meldung::frage(this, QStringLiteral("Möchten Sie die ausgewählten Mitglieder wirklich löschen?"), true))
        return;
    try {
        MitgliederLoeschen(m_u.quelle, angekreuzteMitglieder());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_u.quelle, f, QStringLiteral("Fehler beim Löschen der Mitglieder"),
            QStringLiteral("MitgliederLoeschen"), m_u.anwender);
        core::FehlerMelden(this, f);
        DatenAnzeigen();
        return;
    }
    core::Meldung::information(this, QStringLiteral("Ausgewählten Mitglieder entfernt!"));
    DatenAnzeigen();
}

void frmMitgliederStatistik::bericht(const QString& name, int jahr, int monat, qint64 personal)
{
    // Without a report environment the function row does nothing.
    if (!m_u.berichte)
        return;
    output::BerichtParameter p;
    p.bericht = name;
    p.jahr = jahr;
    p.monat = monat;
    // The association always comes from the current choice; the year, month and staff member come
    // from the caller.
    p.firma = m_firma->wert().toLongLong();
    p.personal = personal;
    output::BerichtVorschauDrucken(m_u.berichte(this), p);
}

void frmMitgliederStatistik::ausfuehren()
{
    const QString funktion = m_funktion->currentText();
    const QString personal = m_personal->wert();
    // "*" counts as no staff member, the same as an empty value.
    const bool allePersonen = personal.isEmpty() || personal == u"*";
    if (funktion == FktMitglieder) {
        if (allePersonen)
            core::Meldung::information(this, MitarbeiterFehlt);
        else
            // The report lists the association's members; the staff member only has to be chosen.
            bericht(QStringLiteral("rptMitglieder"), 0, 0, 0);
    } else if (funktion == FktStornomitglieder) {
        // Year index 0 counts as no year. The month is turned into its number from the shown month
        // text.
        if (allePersonen || m_jahr->currentIndex() <= 0)
            core::Meldung::information(this, MitarbeiterJahrFehlen);
        else
            bericht(QStringLiteral("rptMitgliederAuswahlStornos"), m_jahr->currentText().toInt(),
                core::MonatsNummer(m_monat->currentText()), personal.toLongLong());
    }
}

// Opens the member window in "Anzeigen" mode with the member number from the data role and the
// current association, plus the staff member's displayed name. Without an opener the user is
// warned instead.
void frmMitgliederStatistik::mitgliedAnzeigen(QTreeWidgetItem* zeile)
{
    if (!zeile)
        return;
    if (!m_u.oeffner) {
        core::Meldung::warnung(this, core::FensterUnbekanntMeldung(QStringLiteral("frmMitglieder")));
        return;
    }
    m_u.oeffner->oeffnen(QStringLiteral("frmMitglieder"),
        {QStringLiteral("Anzeigen"), {zeile->data(0, RolleMitglied).toLongLong(), m_firma->wert().toLongLong()},
            {m_personal->currentText()}});
}

} // namespace korvella::members
