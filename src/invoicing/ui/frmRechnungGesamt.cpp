/*
 * Shows a year's invoice turnover as rows from RechnungsstatistikLesen plus a one-row bold total,
 * filtered by user and member and grouped by one of three radio choices. bauen creates the widgets
 * once and wires every filter change to aktualisieren, which clears both lists and reads them
 * again. Aufruf must come before the window is useful: it fills the year, user and member lists
 * while m_fuellen blocks refreshes, then refreshes once. Non-administrators are held to their own
 * user and cannot choose the whole turnover, both in the widgets and again in anwender() and
 * sortierung(). Preview and print go through the report environment that
 * RechnungsstatistikUmgebung::berichte builds for this window.
 */
#include "frmRechnungGesamt.h"

#include "core/Datumshilfen.h"
#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"
#include "platform/Zahlenformat.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::invoicing {
namespace {

const QString FktVorschau = QStringLiteral("Vorschau");
const QString FktDrucken = QStringLiteral("Drucken");

// Formats with the pattern "##,##0.00": two decimal places and thousands grouping, used for both
// the per-row and the total quantity.
QString menge(double wert)
{
    return platform::ZahlFormatieren(wert, QStringLiteral("##,##0.00"));
}

// Both lists in this window are built here with five headers, matching the five widths below; all
// columns after the first are right-aligned so amounts line up.
QTreeWidget* liste(const QString& name, const QStringList& spalten, QWidget* eltern)
{
    auto* l = new QTreeWidget(eltern);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setHeaderLabels(spalten);
    const int breiten[] = {150, 120, 170, 150, 130};
    for (int i = 0; i < spalten.size(); ++i) {
        l->setColumnWidth(i, breiten[i]);
        if (i > 0)
            l->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    return l;
}

// Right-aligns every cell but the first, matching the header alignment that liste sets.
QTreeWidgetItem* zeile(const QStringList& texte)
{
    auto* item = new QTreeWidgetItem(texte);
    for (int i = 1; i < texte.size(); ++i)
        item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

frmRechnungGesamt::frmRechnungGesamt(const RechnungsstatistikUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmRechnungGesamt"));
    setWindowTitle(QStringLiteral("Rechnungsauswertung (pro Jahr)"));
    // The widgets must exist before FormularEinrichten sees the window.
    bauen();
    resize(780, 520);
    core::FormularEinrichten(this);
}

frmRechnungGesamt::~frmRechnungGesamt() = default;

void frmRechnungGesamt::bauen()
{
    auto* layout = new QVBoxLayout(this);
    auto* kopf = new QGridLayout;

    m_jahr = new core::Auswahlfeld(this);
    m_jahr->setObjectName(QStringLiteral("cmbJahr"));
    m_jahr->setToolTip(QStringLiteral("Wählen Sie das Rechnungsjahr aus"));
    m_jahr->setMinimumWidth(120);
    auto* lblJahr = new QLabel(QStringLiteral("Bitte &Jahr auswählen"), this);
    lblJahr->setBuddy(m_jahr);
    m_mitarbeiter = new QComboBox(this);
    m_mitarbeiter->setObjectName(QStringLiteral("cmbMirarbeiter"));
    m_mitarbeiter->setToolTip(QStringLiteral("Der Mitarbeiter, der die Rechnungen geschrieben hat"));
    m_mitarbeiter->setMinimumWidth(180);
    m_mitglied = new core::Auswahlfeld(this);
    m_mitglied->setObjectName(QStringLiteral("cmbMitglied"));
    m_mitglied->setToolTip(QStringLiteral("Das Mitglied, dessen Rechnungen ausgewertet werden (leer: alle)"));
    m_mitglied->setMinimumWidth(180);
    kopf->addWidget(lblJahr, 0, 0, Qt::AlignBottom);
    kopf->addWidget(m_jahr, 1, 0);
    kopf->addWidget(new QLabel(QStringLiteral("Mitarbeiter"), this), 0, 1, Qt::AlignBottom);
    kopf->addWidget(m_mitarbeiter, 1, 1);
    kopf->addWidget(new QLabel(QStringLiteral("Mitglieder"), this), 0, 2, Qt::AlignBottom);
    kopf->addWidget(m_mitglied, 1, 2);

    auto* sortiert = new QGroupBox(QStringLiteral("Sortiert:"), this);
    auto* sortiertLayout = new QHBoxLayout(sortiert);
    const QStringList texte
        = {QStringLiteral("&Erstellungsdatum"), QStringLiteral("&Buchungsdatum"), QStringLiteral("&Gesamtumsatz")};
    const QStringList hinweise = {QStringLiteral("Umsatz nach dem Monat des Rechnungsdatums"),
        QStringLiteral("Umsatz nach dem Monat der Zahlung"), QStringLiteral("Umsatz aller Monate aller Jahre")};
    for (int i = 0; i < texte.size(); ++i) {
        auto* option = new QRadioButton(texte[i], sortiert);
        option->setObjectName(QStringLiteral("optSortiert(%1)").arg(i));
        option->setToolTip(hinweise[i]);
        sortiertLayout->addWidget(option);
        m_sortiert << option;
    }
    // The first option is checked before any signal is connected, so this does not trigger a
    // refresh.
    m_sortiert[0]->setChecked(true);
    kopf->addWidget(sortiert, 0, 3, 2, 1);
    kopf->setColumnStretch(4, 1);
    layout->addLayout(kopf);

    // m_sortiert keeps the order of texte, so index 1 is booking date and index 2 the whole
    // turnover; sortierung() relies on these positions.
    m_tabelle = liste(QStringLiteral("lvTable"),
        {QStringLiteral("Zeitraum"), QStringLiteral("Menge"), QStringLiteral("Umsatz (vor Steuer)"),
            QStringLiteral("Gesamtumsatz"), QStringLiteral("MwSt")},
        this);
    m_tabelle->setAlternatingRowColors(true);
    core::ListeSortierbarMachen(m_tabelle);
    layout->addWidget(m_tabelle, 1);

    m_gesamt = liste(QStringLiteral("lvTableGesamt"),
        {QStringLiteral("Monat"), QStringLiteral("Arbeitsstunden"), QStringLiteral("Umsatz (vor Steuer)"),
            QStringLiteral("Gesamtumsatz"), QStringLiteral("MwSt")},
        this);
    m_gesamt->setSelectionMode(QAbstractItemView::NoSelection);
    // Fixed to the header plus one text line and 14 pixels, so exactly the single total row fits.
    m_gesamt->setFixedHeight(m_gesamt->header()->sizeHint().height() + m_gesamt->fontMetrics().height() + 14);
    QFont fett = m_gesamt->font();
    fett.setBold(true);
    m_gesamt->setFont(fett);
    layout->addWidget(m_gesamt);

    m_funktion = new QComboBox(this);
    m_funktion->setObjectName(QStringLiteral("cmbFunktionen"));
    m_funktion->setToolTip(core::FunktionHinweis);
    m_funktion->setMinimumWidth(200);
    m_ausfuehren = new QPushButton(QStringLiteral("&Ausführen"), this);
    m_ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    m_ausfuehren->setToolTip(QStringLiteral("Die gewählte Funktion ausführen"));
    m_ausfuehren->setEnabled(false);
    auto* fuss = new QHBoxLayout;
    fuss->addStretch(1);
    fuss->addWidget(m_funktion);
    fuss->addWidget(m_ausfuehren);
    layout->addLayout(fuss);

    setTabOrder(m_jahr, m_mitarbeiter);
    setTabOrder(m_mitarbeiter, m_mitglied);
    setTabOrder(m_mitglied, m_sortiert[0]);
    setTabOrder(m_sortiert[0], m_sortiert[1]);
    setTabOrder(m_sortiert[1], m_sortiert[2]);
    setTabOrder(m_sortiert[2], m_tabelle);
    setTabOrder(m_tabelle, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);

    // activated fires only when the user picks an entry, not when Aufruf sets an index in code.
    connect(m_jahr, &QComboBox::activated, this, &frmRechnungGesamt::aktualisieren);
    connect(m_mitarbeiter, &QComboBox::activated, this, &frmRechnungGesamt::aktualisieren);
    connect(m_mitglied, &QComboBox::activated, this, &frmRechnungGesamt::aktualisieren);
    // Emptying the member field (all members) chooses no item.
    connect(m_mitglied->lineEdit(), &QLineEdit::editingFinished, this, &frmRechnungGesamt::aktualisieren);
    // toggled also fires for the option being unchecked; reacting only to the checked one gives
    // one refresh per switch instead of two.
    for (QRadioButton* option : std::as_const(m_sortiert))
        connect(option, &QRadioButton::toggled, this, [this](bool an) {
            if (an)
                aktualisieren();
        });
    // Index 0 is the "please choose" entry set in Aufruf, so Ausführen is enabled only for a real
    // function.
    connect(
        m_funktion, &QComboBox::currentIndexChanged, this, [this](int index) { m_ausfuehren->setEnabled(index > 0); });
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmRechnungGesamt::ausfuehren);
}

void frmRechnungGesamt::Aufruf()
{
    // While true, aktualisieren returns at once, so filling the lists below does not read the
    // statistics several times.
    m_fuellen = true;
    m_jahr->anzeigen(core::JahreAnzeigen(m_umgebung.heute));
    const core::Auswahlliste anwender = core::AnwenderLesen(m_umgebung.quelle);
    m_mitarbeiter->clear();
    m_mitarbeiter->addItems(anwender.zeilen);
    // MatchFixedString compares without regard to case; if the signed-in user is missing from the
    // list he is appended and chosen, so the combo never starts on someone else.
    int eigener = m_mitarbeiter->findText(m_umgebung.anwender, Qt::MatchFixedString);
    if (eigener < 0) {
        m_mitarbeiter->addItem(m_umgebung.anwender);
        eigener = m_mitarbeiter->count() - 1;
    }
    m_mitarbeiter->setCurrentIndex(eigener);
    // Non-administrators see their own name but cannot change it; anwender() ignores the combo for
    // them anyway.
    m_mitarbeiter->setEnabled(m_umgebung.administrator);
    // The whole turnover lists every user's invoices: administrators only.
    m_sortiert[2]->setEnabled(m_umgebung.administrator);
    m_mitglied->anzeigen(core::MitgliederFuerRechnungAnzeigen(m_umgebung.quelle, m_umgebung.anwender));
    // No member chosen means the member filter is empty, i.e. all members.
    m_mitglied->setCurrentIndex(-1);
    core::FunktionenSetzen(m_funktion, {core::BitteWaehlen, FktVorschau, FktDrucken});
    m_fuellen = false;
    // The single refresh after all lists are filled.
    aktualisieren();
    core::StatusTextSetzen(QStringLiteral("Rechnungsstatistik geladen..."));
    show();
}

// Returns 0 when the year text is not a number.
int frmRechnungGesamt::jahr() const
{
    bool ok = false;
    const int j = m_jahr->currentText().trimmed().toInt(&ok);
    return ok ? j : 0;
}

QString frmRechnungGesamt::anwender() const
{
    return m_umgebung.administrator ? m_mitarbeiter->currentText() : m_umgebung.anwender;
}

QString frmRechnungGesamt::mitglied() const
{
    // Checks the visible text rather than the index, so a member field the user has emptied counts
    // as "all members" even if an entry was chosen before.
    if (m_mitglied->currentText().trimmed().isEmpty())
        return {};
    return m_mitglied->wert().trimmed();
}

StatistikSortierung frmRechnungGesamt::sortierung() const
{
    if (m_sortiert[1]->isChecked())
        return StatistikSortierung::Buchungsdatum;
    // The admin check repeats the disabled radio button, so a non-administrator falls back to the
    // creation date.
    if (m_sortiert[2]->isChecked() && m_umgebung.administrator)
        return StatistikSortierung::Gesamtumsatz;
    return StatistikSortierung::Erstellungsdatum;
}

void frmRechnungGesamt::aktualisieren()
{
    if (m_fuellen)
        return;
    // Cleared before reading, so on a failed read both lists stay empty instead of showing the
    // previous filter's figures.
    m_tabelle->clear();
    m_gesamt->clear();
    Rechnungsstatistik s;
    try {
        // Lives only for the read inside the try block.
        core::Sanduhr sanduhr;
        s = RechnungsstatistikLesen(m_umgebung.quelle, sortierung(), jahr(), anwender(), mitglied());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Fehler beim Lesen der Rechnungsstatistik."),
            QStringLiteral("frmRechnungGesamt.Aktualisieren"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    QList<QTreeWidgetItem*> zeilen;
    for (const StatistikZeile& z : std::as_const(s.zeilen))
        zeilen << zeile(
            {z.zeitraum, menge(z.menge), z.netto.textMitEuro(), z.brutto.textMitEuro(), z.mwst.textMitEuro()});
    m_tabelle->addTopLevelItems(zeilen);
    // The total row takes the quantity and amounts summed in Rechnungsstatistik, not a sum of the
    // displayed rows.
    m_gesamt->addTopLevelItem(zeile({QStringLiteral("Jahres-Billanz:"), menge(s.menge), s.netto.textMitEuro(),
        s.brutto.textMitEuro(), s.steuer.textMitEuro()}));
}

void frmRechnungGesamt::ausfuehren()
{
    const QString funktion = m_funktion->currentText();
    // Ignores the placeholder entry and does nothing when no report environment was supplied.
    if ((funktion != FktVorschau && funktion != FktDrucken) || !m_umgebung.berichte)
        return;
    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptRechnungsStatistik");
    p.drucken = funktion == FktDrucken;
    p.kopien = 1;
    // The report gets the same year and user filter the window shows.
    p.jahr = jahr();
    p.anwender = anwender();
    p.mitglied = QStringLiteral("%");
    output::BerichtVorschauDrucken(m_umgebung.berichte(this), p);
}

void frmRechnungGesamt::closeEvent(QCloseEvent* ereignis)
{
    // Clears the status text set by Aufruf.
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::invoicing
