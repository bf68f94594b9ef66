/*
 * Manages plans: a tree on the left groups plans under their plan type, and a tab widget on the
 * right holds two record forms, one for the plan head and one for its positions. Clicking a plan
 * node loads its head, copies its ID into the position form and opens a Planungspositionen set.
 * The set's current record fills the position form, and the navigation bar, shown only on the
 * Details tab, walks through it. The function combo box chooses what the execute button does, and
 * the current tab decides whether it acts on the head or on a position. After each successful
 * write the tree or the position set is read again.
 */
#include "frmPlanungen.h"

#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace korvella::scheduling {
namespace {

const QString NichtGefunden = QStringLiteral("Daten konnten nicht gefunden werden!");
const QString Angelegt = QStringLiteral("Daten erfolgreich angelegt!");
const QString Geaendert = QStringLiteral("Daten erfolgreich geändert!");
// ausfuehren and funktionGewaehlt compare the combo box text with these strings, so the entry text
// itself selects the action.
const QString FktVorschau = QStringLiteral("Vorschau");
const QString FktDrucken = QStringLiteral("Drucken");
const QString Bericht = QStringLiteral("rptPlanung");
// Control names of form fields; feld(), text() and textSetzen() find a field by this same string.
const QString Typen = QStringLiteral("cmbPlanungsTypen");
const QString Mitglied = QStringLiteral("cmbMitglied");
const QString Info = QStringLiteral("chkInfoJN");
// The position file field, named apart because the Info checkbox locks and empties it.
const QString Infodatei = QStringLiteral("txtPos(2)");
// Tab index of "Details"; it matches the order in which the constructor adds the tabs (Planung 0,
// Details 1).
constexpr int SeiteDetails = 1;
// Role under which a plan node stores its key; type nodes store nothing there, which
// knotenGewaehlt relies on to ignore them.
constexpr int Schluesselrolle = Qt::UserRole;

// Builds names such as "txt(3)"; the field descriptions and every lookup in this file use the same
// text, so both must change together.
QString txt(int i)
{
    return QStringLiteral("txt(%1)").arg(i);
}

QString txtPos(int i)
{
    return QStringLiteral("txtPos(%1)").arg(i);
}

// Fields of the head form, each built by NeuesFeld from its control name, label and a column name,
// with limits and hints set afterwards.
core::Formularbeschreibung kopfBeschreibung(const PlanungenUmgebung& u)
{
    using core::Steuerart;
    core::Formularfeld id = core::NeuesFeld(txt(0), QStringLiteral("Planungs-ID:"), QStringLiteral("PlanungsID"));
    id.nurLesen = true;
    id.hinweis = QStringLiteral("Die Planungs-ID wird vom Programm vergeben (keine Eingabe notwenig)");
    core::Formularfeld typ
        = core::NeuesFeld(Typen, QStringLiteral("Planungstyp:"), QStringLiteral("PlanungsTypID"), Steuerart::Auswahl);
    typ.zahl = true;
    typ.freierText = false;
    typ.pflicht = true;
    typ.hinweis = QStringLiteral("Wählen Sie den Planungstyp aus");
    // Captures source and user by value because the list is built later by listenFuellen, after
    // this function and its reference u are gone.
    typ.liste = [quelle = u.quelle, anwender = u.anwender] { return PlanungstypenAnzeigen(quelle, anwender); };
    core::Formularfeld kurz
        = core::NeuesFeld(txt(1), QStringLiteral("Kurzbezeichnung:"), QStringLiteral("Kurzbezeichnung"));
    kurz.maxLaenge = 100;
    kurz.pflicht = true;
    kurz.hinweis = QStringLiteral("Kurze Bezeichnung der Planung, so erscheint sie in der Übersicht");
    core::Formularfeld vorstand1 = core::NeuesFeld(txt(2), QStringLiteral("Vorstand 1:"), QStringLiteral("Vorstand1"));
    vorstand1.maxLaenge = 255;
    vorstand1.pflicht = true;
    vorstand1.hinweis = QStringLiteral("Verantwortliches Vorstandsmitglied");
    core::Formularfeld vorstand2 = core::NeuesFeld(txt(3), QStringLiteral("Vorstand 2:"), QStringLiteral("Vorstand2"));
    vorstand2.maxLaenge = 255;
    core::Formularfeld vorstand3 = core::NeuesFeld(txt(4), QStringLiteral("Vorstand 3:"), QStringLiteral("Vorstand3"));
    vorstand3.maxLaenge = 255;
    core::Formularfeld start
        = core::NeuesFeld(txt(5), QStringLiteral("Datum Start:"), QStringLiteral("DatumStart"), Steuerart::Datum, 1);
    start.pflicht = true;
    start.hinweis = QStringLiteral("Wählen Sie das Startdatum aus");
    core::Formularfeld ende
        = core::NeuesFeld(txt(6), QStringLiteral("Datum Ende:"), QStringLiteral("DatumEnde"), Steuerart::Datum, 1);
    ende.hinweis = QStringLiteral("Wählen Sie das Enddatum aus");
    core::Formularfeld zeitStart
        = core::NeuesFeld(txt(7), QStringLiteral("Uhrzeit Start:"), QStringLiteral("UhrzeitStart"), Steuerart::Text, 1);
    // Five characters fit exactly "hh:mm", the format the hint asks for.
    zeitStart.maxLaenge = 5;
    zeitStart.hinweis = QStringLiteral("Geben Sie die Startuhrzeit ein (hh:mm)");
    core::Formularfeld zeitEnde
        = core::NeuesFeld(txt(8), QStringLiteral("Uhrzeit Ende:"), QStringLiteral("UhrzeitEnde"), Steuerart::Text, 1);
    zeitEnde.maxLaenge = 5;
    zeitEnde.hinweis = QStringLiteral("Geben Sie die Enduhrzeit ein");
    core::Formularfeld budget
        = core::NeuesFeld(txt(9), QStringLiteral("Budget:"), QStringLiteral("Budget"), Steuerart::Betrag, 1);
    budget.leer = QStringLiteral("0,00 €");
    budget.hinweis = QStringLiteral("Budget der Planung");
    core::Formularfeld adresse
        = core::NeuesFeld(txt(10), QStringLiteral("Adresse:"), QStringLiteral("Adresse"), Steuerart::Mehrzeilig);
    adresse.hinweis = QStringLiteral("Ort der Veranstaltung");
    core::Formularfeld beschreibung = core::NeuesFeld(
        txt(11), QStringLiteral("Beschreibung:"), QStringLiteral("Beschreibung"), Steuerart::Mehrzeilig);
    beschreibung.hinweis = QStringLiteral("Beschreibung der Planung");

    core::Formularbeschreibung b;
    // The fields are listed in this order rather than by txt number; werte pairs read values with
    // spalten() by index, so it relies on the form keeping both in one order.
    b.kopf = {id, typ, kurz, vorstand1, vorstand2, vorstand3, adresse, beschreibung, start, ende, zeitStart, zeitEnde,
        budget};
    return b;
}

// Fields of the position form; plan ID and position number are read-only because the program sets
// them, either from the shown head or from the number returned on creation.
core::Formularbeschreibung positionsBeschreibung(const PlanungenUmgebung& u)
{
    using core::Steuerart;
    core::Formularfeld id = core::NeuesFeld(txtPos(0), QStringLiteral("Planungs-ID:"), QStringLiteral("PlanungsID"));
    id.nurLesen = true;
    id.hinweis = QStringLiteral("Die Planung, zu der die Position gehört");
    core::Formularfeld pos = core::NeuesFeld(txtPos(1), QStringLiteral("Pos:"), QStringLiteral("Pos"));
    pos.nurLesen = true;
    pos.hinweis = QStringLiteral("Die Positionsnummer wird vom Programm vergeben");
    core::Formularfeld mitglied
        = core::NeuesFeld(Mitglied, QStringLiteral("Mitglied:"), QStringLiteral("MitgliederID"), Steuerart::Auswahl);
    mitglied.zahl = true;
    mitglied.freierText = false;
    mitglied.hinweis = QStringLiteral("Wählen Sie das teilnehmende Mitglied aus");
    mitglied.liste
        = [quelle = u.quelle, anwender = u.anwender] { return PlanungsmitgliederAnzeigen(quelle, anwender); };
    core::Formularfeld info = core::NeuesFeld(
        Info, QStringLiteral("Infoschreiben:"), QStringLiteral("InfoschreibenJN"), Steuerart::Kontrollkaestchen);
    info.hinweis = QStringLiteral("Erhält das Mitglied ein Infoschreiben?");
    core::Formularfeld datei
        = core::NeuesFeld(Infodatei, QStringLiteral("Infodatei:"), QStringLiteral("InfoschreibenFileName"));
    datei.maxLaenge = 255;
    datei.hinweis = QStringLiteral("Datei des Infoschreibens");
    core::Formularfeld budget
        = core::NeuesFeld(txtPos(3), QStringLiteral("Budget:"), QStringLiteral("Budget"), Steuerart::Betrag);
    budget.hinweis = QStringLiteral("Budget der Position");
    core::Formularfeld beschreibung = core::NeuesFeld(
        txtPos(4), QStringLiteral("Beschreibung:"), QStringLiteral("Beschreibung"), Steuerart::Mehrzeilig);
    beschreibung.hinweis = QStringLiteral("Beschreibung der Position");

    core::Formularbeschreibung b;
    b.kopf = {id, pos, mitglied, info, datei, budget, beschreibung};
    return b;
}

} // namespace

// m_kopf and m_position are built from m_umgebung in the initializer list, which works only
// because m_umgebung is declared before them in the class.
frmPlanungen::frmPlanungen(PlanungenUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_kopf(this, kopfBeschreibung(m_umgebung))
    , m_position(this, positionsBeschreibung(m_umgebung))
{
    setObjectName(QStringLiteral("frmPlanungen"));
    setWindowTitle(QStringLiteral("Planungen"));

    m_baum = new QTreeWidget(this);
    m_baum->setObjectName(QStringLiteral("tvTable"));
    m_baum->setHeaderHidden(true);
    m_baum->setToolTip(QStringLiteral("Planungen nach Planungstyp; ein Klick zeigt die Planung"));
    auto* uebersicht = new QGroupBox(QStringLiteral("Planungsübersicht"), this);
    uebersicht->setObjectName(QStringLiteral("fraUebersicht"));
    auto* uebersichtLayout = new QVBoxLayout(uebersicht);
    uebersichtLayout->addWidget(m_baum);

    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("tabPlanungen"));
    // Builds the two tabs in order, so "Planung" gets index 0 and "Details" index SeiteDetails.
    for (auto [formular, titel, name] : {std::tuple{&m_kopf, QStringLiteral("Planung"), QStringLiteral("pgPlanung")},
             std::tuple{&m_position, QStringLiteral("Details"), QStringLiteral("pgDetails")}}) {
        auto* seite = new QWidget(m_seiten);
        seite->setObjectName(name);
        auto* layout = new QVBoxLayout(seite);
        layout->addWidget(formular->flaeche());
        layout->addStretch(1);
        m_seiten->addTab(seite, titel);
    }
    // Times of day are five characters; their fields line up with the date fields above them.
    for (int i : {7, 8})
        m_kopf.feld(txt(i))->setFixedWidth(m_kopf.feld(txt(5))->width());
    // qobject_cast yields null when the field is not a Textfeld, and the file mode is then not
    // set.
    if (auto* datei = qobject_cast<core::Textfeld*>(m_position.feld(Infodatei)))
        datei->artSetzen(core::Textfeld::Art::Datei);

    // Navigation buttons pass their direction to navigieren, which ignores them while no position
    // set is open.
    m_leiste = core::FunktionsleisteErstellen(this, [this](int r) { navigieren(r); });
    auto* funktion = new QHBoxLayout;
    funktion->addWidget(m_leiste.funktion);
    funktion->addWidget(m_leiste.ausfuehren);
    funktion->addStretch(1);
    funktion->addWidget(m_leiste.navigation);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(m_seiten, 1);
    rechts->addLayout(funktion);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(uebersicht, 2);
    layout->addLayout(rechts, 5);

    QWidget::setTabOrder(m_baum, m_seiten);
    QWidget::setTabOrder(m_leiste.funktion, m_leiste.ausfuehren);

    connect(m_baum, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* k) { knotenGewaehlt(k); });
    connect(m_seiten, &QTabWidget::currentChanged, this, &frmPlanungen::seiteGewechselt);
    // The Info field is made as a checkbox, so the cast gives the control whose toggles lock the
    // file field.
    connect(qobject_cast<QCheckBox*>(m_position.feld(Info)), &QCheckBox::toggled, this,
        &frmPlanungen::infoschreibenGeaendert);
    connect(m_leiste.funktion, &QComboBox::activated, this, &frmPlanungen::funktionGewaehlt);
    connect(m_leiste.ausfuehren, &QPushButton::clicked, this, &frmPlanungen::ausfuehren);
    // Runs once with the box unchecked so the file field starts locked and empty before any
    // toggle.
    infoschreibenGeaendert(false);
    resize(900, 560);
    core::FormularEinrichten(this);
}

frmPlanungen::~frmPlanungen() = default;

// laden runs on every call, so showing the window again rebuilds the tree and selection lists.
void frmPlanungen::Aufruf()
{
    show();
    laden();
}

int frmPlanungen::planungsID() const
{
    // toInt gives 0 for an empty or non-numeric field, which callers treat as no plan shown.
    return m_kopf.text(txt(0)).toInt();
}

void frmPlanungen::laden()
{
    core::FunktionenSetzen(m_leiste.funktion,
        {core::BitteWaehlen, core::FktHinzufuegen, core::FktBearbeiten, core::FktLoeschen, FktVorschau, FktDrucken,
            core::FktPflichtfelder});
    baumAufbauen();
    m_kopf.listenFuellen();
    m_position.listenFuellen();
    m_kopf.leeren();
    // false also empties the plan ID, since no plan is chosen after loading.
    positionsfelderLeeren(false);
    core::StatusTextSetzen(QStringLiteral("Planungstool geladen ..."));
    m_seiten->setCurrentIndex(0);
    // Hidden because the first tab was just selected; seiteGewechselt shows it again on Details.
    core::NavigationAnzeigen(this, false);
}

// The tree is cleared before reading, so an exception partway leaves only the nodes added so far;
// the node of plan auswahl becomes current.
void frmPlanungen::baumAufbauen(int auswahl)
{
    m_baum->clear();
    try {
        const QList<Planeintrag> plaene = PlanungenLesen(m_umgebung.quelle);
        // Type nodes get the directory icon and plan nodes the file icon.
        const QIcon wurzel = style()->standardIcon(QStyle::SP_DirIcon);
        const QIcon ordner = style()->standardIcon(QStyle::SP_FileIcon);
        for (const Planungstyp& typ : PlanungstypenLesen(m_umgebung.quelle)) {
            auto* typKnoten = new QTreeWidgetItem(m_baum, {typ.text});
            typKnoten->setIcon(0, wurzel);
            // The plan list is scanned once per type, so a plan whose typID matches no type never
            // appears in the tree.
            for (const Planeintrag& p : plaene) {
                if (p.typID != typ.id)
                    continue;
                auto* knoten = new QTreeWidgetItem(typKnoten, {p.kurzbezeichnung});
                knoten->setIcon(0, ordner);
                // The key holds type and plan ID; knotenGewaehlt gets the plan ID back through
                // PlanungAusKnoten.
                knoten->setData(0, Schluesselrolle, PlanKnotenSchluessel(typ.id, p.planungsID));
                if (p.planungsID == auswahl)
                    m_baum->setCurrentItem(knoten);
            }
        }
        m_baum->expandAll();
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Aufbau der Planungsübersicht."), QStringLiteral("frmPlanungen.BaumAufbauen"),
            m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }
}

void frmPlanungen::knotenGewaehlt(QTreeWidgetItem* knoten)
{
    if (!knoten)
        return;
    // Type nodes carry no key.
    if (const std::optional<int> id = PlanungAusKnoten(knoten->data(0, Schluesselrolle).toString()))
        planungZeigen(*id);
}

// Both forms and the position set are cleared first, so when the plan is missing or reading fails
// the window shows nothing and navigation has no set to move.
void frmPlanungen::planungZeigen(int planungsID)
{
    m_kopf.leeren();
    positionsfelderLeeren(false);
    m_positionen.reset();
    try {
        const std::optional<Planwerte> kopf = PlanungskopfLesen(m_umgebung.quelle, planungsID);
        if (!kopf) {
            core::Meldung::fehler(this, NichtGefunden);
            return;
        }
        // zeigen asks the lambda for each column; kopf is captured by reference and lives through
        // the call.
        m_kopf.zeigen([&](const QString& spalte) { return Planwert(*kopf, spalte); });
        // The plan ID goes into the position form so a new position can be added to this plan at
        // once.
        m_position.textSetzen(txtPos(0), QString::number(planungsID));
        positionenOeffnen(planungsID);
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
}

// A fresh set is opened every time; after a write, pos greater than 0 is passed to neuLesen. The
// position form is filled only when the set has records, but the navigation is matched to the set
// in either case.
void frmPlanungen::positionenOeffnen(int planungsID, int pos)
{
    m_positionen = std::make_unique<Planungspositionen>(m_umgebung.quelle, planungsID);
    if (pos > 0)
        m_positionen->neuLesen(pos);
    if (m_positionen->anzahl() > 0)
        positionZeigen();
    core::NavigationAbgleichen(this, m_positionen->datensatz());
}

void frmPlanungen::positionZeigen()
{
    data::Recordset& rs = m_positionen->datensatz();
    m_position.zeigen([&](const QString& spalte) { return rs.Feld(spalte); });
}

// The form is refilled only when DatensatzNavigieren reports that it moved.
void frmPlanungen::navigieren(int richtung)
{
    if (m_positionen && core::DatensatzNavigieren(this, richtung, m_positionen->datensatz()))
        positionZeigen();
}

void frmPlanungen::seiteGewechselt(int seite)
{
    core::NavigationAnzeigen(this, seite == SeiteDetails);
}

bool frmPlanungen::aufDetails() const
{
    return m_seiten->currentIndex() == SeiteDetails;
}

// Keeps the file name empty whenever the box is off, so werte then reads no file for the position.
void frmPlanungen::infoschreibenGeaendert(bool an)
{
    QWidget* datei = m_position.feld(Infodatei);
    core::SteuerelementeSperren(!an, {datei});
    if (!an)
        m_position.textSetzen(Infodatei, QString());
}

// The plan ID is read before clearing and written back when asked; with plan 12 the ID field stays
// 12 and all other fields empty.
void frmPlanungen::positionsfelderLeeren(bool planBehalten)
{
    const QString plan = m_position.text(txtPos(0));
    m_position.leeren();
    if (planBehalten)
        m_position.textSetzen(txtPos(0), plan);
}

// Runs when the user picks an entry, before execute; only "add" clears fields, so entry starts on
// an empty form.
void frmPlanungen::funktionGewaehlt(int index)
{
    // A new head or position starts from empty fields; a new position stays with its plan.
    if (m_leiste.funktion->itemText(index) != core::FktHinzufuegen)
        return;
    if (aufDetails()) {
        positionsfelderLeeren(true);
    } else {
        m_kopf.leeren();
    }
}

// Preview and print act on the head's plan on either tab; every other function acts on the current
// tab, and entries with no branch, such as the prompt entry, do nothing.
void frmPlanungen::ausfuehren()
{
    const QString funktion = m_leiste.funktion->currentText();
    if (funktion == FktVorschau || funktion == FktDrucken) {
        berichtAusgeben(funktion == FktDrucken);
    } else if (aufDetails()) {
        if (funktion == core::FktHinzufuegen)
            positionHinzufuegen();
        else if (funktion == core::FktBearbeiten)
            positionBearbeiten();
        else if (funktion == core::FktLoeschen)
            positionLoeschen();
        else if (funktion == core::FktPflichtfelder)
            core::PflichtfelderZeigen({m_position.feld(txtPos(0))});
    } else {
        if (funktion == core::FktHinzufuegen)
            kopfHinzufuegen();
        else if (funktion == core::FktBearbeiten)
            kopfBearbeiten();
        else if (funktion == core::FktLoeschen)
            kopfLoeschen();
        else if (funktion == core::FktPflichtfelder)
            core::PflichtfelderZeigen({m_kopf.feld(txt(0)), m_kopf.feld(Typen), m_kopf.feld(txt(1)),
                m_kopf.feld(txt(2)), m_kopf.feld(txt(5))});
    }
}

// Pairs each column name with the value read at the same index; when lesen returns nothing, so
// does this, and callers stop without saving.
std::optional<Planwerte> frmPlanungen::werte(const core::Datensatzformular& formular) const
{
    const std::optional<QList<data::Wert>> gelesen = formular.lesen();
    if (!gelesen)
        return std::nullopt;
    const QList<core::Spalte> spalten = formular.spalten();
    Planwerte w;
    for (int i = 0; i < spalten.size(); ++i)
        w.emplace_back(spalten[i].name, gelesen->at(i));
    return w;
}

// Checks required fields, reads the head, empties the positions (a new plan has none) and creates
// the head with user and current time; the returned ID is the new plan's.
void frmPlanungen::kopfHinzufuegen()
{
    if (m_kopf.pflichtfelderFehlen())
        return;
    const std::optional<Planwerte> w = werte(m_kopf);
    if (!w)
        return;
    positionsfelderLeeren(false);
    int id = 0;
    try {
        id = PlanungskopfAnlegen(m_umgebung.quelle, *w, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Anlegen des PlanungsKopfSpeichern."), QStringLiteral("PlanungsKopfSpeichern"),
            m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // Both fields at once, so that positions can follow right away.
    m_kopf.textSetzen(txt(0), QString::number(id));
    m_position.textSetzen(txtPos(0), QString::number(id));
    core::Meldung::information(this, Angelegt);
    // Rebuilds the tree with the new plan selected.
    baumAufbauen(id);
    // Own try block: a failure opening positions is reported, but the head is already saved and
    // shown.
    try {
        positionenOeffnen(id);
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
}

// Needs a shown plan (ID above 0); a false result from PlanungskopfAendern means no such plan and
// is shown as not found.
void frmPlanungen::kopfBearbeiten()
{
    if (m_kopf.pflichtfelderFehlen())
        return;
    const int id = planungsID();
    if (id <= 0) {
        core::Meldung::fehler(this, NichtGefunden);
        return;
    }
    const std::optional<Planwerte> w = werte(m_kopf);
    if (!w)
        return;
    try {
        if (!PlanungskopfAendern(m_umgebung.quelle, id, *w, m_umgebung.anwender, QDateTime::currentDateTime())) {
            core::Meldung::fehler(this, NichtGefunden);
            return;
        }
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Anlegen des PlanungsKopfSpeichern."), QStringLiteral("PlanungsKopfSpeichern"),
            m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    core::Meldung::information(this, Geaendert);
    // The rebuild keeps the edited plan selected, so a changed type or short name shows at its new
    // place.
    baumAufbauen(id);
}

// The ID check sits inside the try, so an ID of 0 gives the not-found message without a database
// call; after deletion the set, both forms and the tree selection are cleared.
void frmPlanungen::kopfLoeschen()
{
    if (!core::Meldung::frage(this, QStringLiteral("Planung + Detailpositionen löschen?"), true))
        return;
    const int id = planungsID();
    try {
        if (id <= 0 || !PlanungLoeschen(m_umgebung.quelle, id)) {
            core::Meldung::fehler(this, NichtGefunden);
            return;
        }
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Löschen der Planung."),
            QStringLiteral("frmPlanungen.Loeschen"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    m_positionen.reset();
    m_kopf.leeren();
    positionsfelderLeeren(false);
    baumAufbauen();
}

// PflichtfelderPruefen returning true stops the add; both the head ID and the position's plan ID
// must be filled, and the position is saved under the latter.
void frmPlanungen::positionHinzufuegen()
{
    if (core::PflichtfelderPruefen({m_kopf.feld(txt(0)), m_position.feld(txtPos(0))}))
        return;
    const int id = m_position.text(txtPos(0)).toInt();
    const std::optional<Planwerte> w = werte(m_position);
    if (!w)
        return;
    int pos = 0;
    try {
        pos = PlanungspositionAnlegen(m_umgebung.quelle, id, *w, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Anlegen des PlanungsPosSpeichern."), QStringLiteral("PlanungsPosSpeichern"),
            m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // The new number goes into the field, and the set is reopened at that position.
    m_position.textSetzen(txtPos(1), QString::number(pos));
    core::Meldung::information(this, Angelegt);
    try {
        positionenOeffnen(id, pos);
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
}

// An empty position number turns the edit into an add: "" creates a new position, "3" changes
// position 3 of the plan.
void frmPlanungen::positionBearbeiten()
{
    if (core::PflichtfelderPruefen({m_kopf.feld(txt(0)), m_position.feld(txtPos(0))}))
        return;
    const QString posText = m_position.text(txtPos(1)).trimmed();
    if (posText.isEmpty()) {
        positionHinzufuegen();
        return;
    }
    const int id = m_position.text(txtPos(0)).toInt();
    const int pos = posText.toInt();
    const std::optional<Planwerte> w = werte(m_position);
    if (!w)
        return;
    try {
        if (!PlanungspositionAendern(
                m_umgebung.quelle, id, pos, *w, m_umgebung.anwender, QDateTime::currentDateTime())) {
            core::Meldung::fehler(this, NichtGefunden);
            return;
        }
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Anlegen des PlanungsPosSpeichern."), QStringLiteral("PlanungsPosSpeichern"),
            m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    core::Meldung::information(this, Geaendert);
    try {
        positionenOeffnen(id, pos);
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
}

// Empty fields give 0 from toInt and end in the not-found message; after deletion the fields are
// cleared but keep the plan ID, and the set is reopened without filling the form.
void frmPlanungen::positionLoeschen()
{
    if (!core::Meldung::frage(this, QStringLiteral("Detailpositionen löschen?"), true))
        return;
    const int id = m_position.text(txtPos(0)).toInt();
    const int pos = m_position.text(txtPos(1)).toInt();
    try {
        if (id <= 0 || pos <= 0 || !PlanungspositionLoeschen(m_umgebung.quelle, id, pos)) {
            core::Meldung::fehler(this, NichtGefunden);
            return;
        }
        positionsfelderLeeren(true);
        m_positionen = std::make_unique<Planungspositionen>(m_umgebung.quelle, id);
        core::NavigationAbgleichen(this, m_positionen->datensatz());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Löschen der Planungsposition."),
            QStringLiteral("frmPlanungen.PositionLoeschen"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }
}

// Needs a shown plan; the report gets its ID as number, and nothing is output while no
// BerichtAusgabe has been set.
void frmPlanungen::berichtAusgeben(bool drucken)
{
    const int id = planungsID();
    if (id <= 0) {
        core::Meldung::information(this, QStringLiteral("Bitte wählen Sie zuerst eine Planung aus!"));
        return;
    }
    output::BerichtParameter p;
    p.bericht = Bericht;
    p.drucken = drucken;
    p.nummer = id;
    p.anwender = m_umgebung.anwender;
    if (m_umgebung.bericht.ausgabe)
        output::BerichtVorschauDrucken(m_umgebung.bericht, p);
}

void frmPlanungen::BerichtAusgabeSetzen(std::shared_ptr<output::BerichtAusgabe> ausgabe)
{
    m_umgebung.bericht.ausgabe = std::move(ausgabe);
}

// Releases the position set and blanks the status text before the normal close.
void frmPlanungen::closeEvent(QCloseEvent* ereignis)
{
    m_positionen.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::scheduling
