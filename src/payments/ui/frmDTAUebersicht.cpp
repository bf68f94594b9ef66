/*
 * Lists the archived runs of one association and year in lvTable, with their grand total in a
 * one-row list beneath, and runs the chosen function on the current run. Aufruf fills the
 * association, year and function lists while their signals are blocked, then connects both
 * selections to DatenAnzeigen so that each change rereads the runs. ausfuehren reads the run
 * number from the current row's DTAIndex cell and dispatches by the function text. The choices are
 * a report from the Berichte table, the single-record editor through the window opener, or the
 * re-creation, which reads the run's archive account and opens the SEPA window with it.
 */
#include "frmDTAUebersicht.h"

#include "payments/DtaUebersicht.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvella::payments {
namespace {

// Text of the first association entry, whose value is "*"; jahr() also turns a year entry with
// this text into the wildcard "*".
const QString AlleAnzeigen = QStringLiteral("Alle Anzeigen");
// Function texts outside the Berichte table; ausfuehren recognizes them by comparing text, so the
// list entry and these constants must stay identical.
const QString FktBearbeiten = QStringLiteral("Buchungssätze bearbeiten ...");
const QString FktErneut = QStringLiteral("Diskette erneut erstellen ...");

// Which office a report is printed for.
enum class Buero {
    Verband, // the chosen association's id
    NachName, // the id found by the association's name
    Eins, // office 1
};

// One report entry of the function list: its shown text, the report name, print (true) or preview
// (false), and how the office id is chosen.
struct Berichtsfunktion {
    const char16_t* text;
    const char16_t* bericht;
    bool drucken;
    Buero buero;
};

// Each report appears twice, once printing and once previewing; Aufruf adds the texts to the
// function list in this order.
const Berichtsfunktion Berichte[] = {
    {u"Begleitzettel Drucken ...", u"rptBegleitzettelSEPA", true, Buero::Verband},
    {u"Begleitzettel Vorschau ...", u"rptBegleitzettelSEPA", false, Buero::Verband},
    {u"Lastschriftenliste Drucken ...", u"rptDTAListe", true, Buero::NachName},
    {u"Lastschriftenliste Vorschau ...", u"rptDTAListe", false, Buero::NachName},
    {u"Chefübersicht Drucken ...", u"rptChefUebersicht", true, Buero::Eins},
    {u"Chefübersicht Vorschau ...", u"rptChefUebersicht", false, Buero::Eins},
    {u"Provisionsabrechnung Drucken ...", u"rptProvUebersicht", true, Buero::Eins},
    {u"Provisionsabrechnung Vorschau ...", u"rptProvUebersicht", false, Buero::Eins},
    {u"Provisionsabrechnung (Verband) Drucken ...", u"rptProvUebersichtFirma", true, Buero::Eins},
    {u"Provisionsabrechnung (Verband) Vorschau ...", u"rptProvUebersichtFirma", false, Buero::Eins},
};

// Finds the entry whose text equals the function text exactly; returns nullptr for the prompt
// entry and the two non-report functions.
const Berichtsfunktion* berichtsfunktion(const QString& text)
{
    for (const Berichtsfunktion& b : Berichte)
        if (text == QStringView(b.text))
            return &b;
    return nullptr;
}

// Builds lvTable and lvSumme alike, so the total list's columns start out with the same widths as
// the run list's.
QTreeWidget* liste(QWidget* eltern, const QString& name)
{
    auto* l = new QTreeWidget(eltern);
    l->setObjectName(name);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setHeaderLabels(
        {QStringLiteral("Dateiname"), QStringLiteral("Ausführungsdatum"), QStringLiteral("Diskettendatum"),
            QStringLiteral("Anzahl Daten"), QStringLiteral("Summe Beträge"), QStringLiteral("DTAIndex"),
            QStringLiteral("Monat"), QStringLiteral("Bankname"), QStringLiteral("SHA-256 der Datei")});
    l->header()->setSectionResizeMode(QHeaderView::Interactive);
    // One width per header label, nine in all; the loop indexes breiten by column, so a new column
    // also needs a width here.
    const int breiten[] = {230, 115, 100, 90, 120, 70, 55, 170, 480};
    for (int i = 0; i < l->columnCount(); ++i)
        l->setColumnWidth(i, breiten[i]);
    // Count, sum, index and month are right-aligned in the header; DatenAnzeigen aligns each row's
    // cells the same way.
    for (int i : {int(frmDTAUebersicht::SpAnzahl), int(frmDTAUebersicht::SpSumme), int(frmDTAUebersicht::SpIndex),
             int(frmDTAUebersicht::SpMonat)})
        l->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

frmDTAUebersicht::frmDTAUebersicht(const DtaUebersichtUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmDTAUebersicht"));
    setWindowTitle(QStringLiteral("Finanzübersicht"));

    m_firma = new core::Auswahlfeld(this);
    m_firma->setObjectName(QStringLiteral("cmbFirma"));
    m_firma->setToolTip(QStringLiteral("Wählen Sie einen Verband aus"));
    m_firma->setMinimumWidth(320);
    m_jahr = new core::Auswahlfeld(this);
    m_jahr->setObjectName(QStringLiteral("cmbJahr"));
    m_jahr->setToolTip(QStringLiteral("Wählen Sie ein Jahr aus"));
    m_jahr->setMinimumWidth(140);
    auto* auswahl = new QHBoxLayout;
    auto* lblFirma = new QLabel(QStringLiteral("Verband:"), this);
    lblFirma->setBuddy(m_firma);
    auto* lblJahr = new QLabel(QStringLiteral("Jahr:"), this);
    lblJahr->setBuddy(m_jahr);
    auswahl->addWidget(lblFirma);
    auswahl->addWidget(m_firma);
    auswahl->addSpacing(24);
    auswahl->addWidget(lblJahr);
    auswahl->addWidget(m_jahr);
    auswahl->addStretch(1);

    auto* rahmen = new QGroupBox(QStringLiteral("Übersicht aller Buchungen ..."), this);
    m_liste = liste(rahmen, QStringLiteral("lvTable"));
    // Only the run list sorts; lvSumme has no header, selection or focus and serves as a fixed
    // total line.
    core::ListeSortierbarMachen(m_liste);
    m_summe = liste(rahmen, QStringLiteral("lvSumme"));
    m_summe->setHeaderHidden(true);
    m_summe->setSelectionMode(QAbstractItemView::NoSelection);
    m_summe->setFocusPolicy(Qt::NoFocus);
    // Tall enough for one text row plus a margin, since the total list only ever holds one row.
    m_summe->setFixedHeight(m_summe->fontMetrics().height() + 14);
    m_summe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The total stands in the second column, under the dates, as wide as its text needs; the
    // first column keeps the list's width.
    m_summe->setColumnCount(2);
    m_summe->setColumnWidth(1, 400);
    // Keeps lvSumme's first column as wide as the list's first column, so the total stays under
    // Ausführungsdatum when the file-name column is dragged.
    connect(m_liste->header(), &QHeaderView::sectionResized, m_summe, [this](int spalte, int, int breite) {
        if (spalte == 0)
            m_summe->setColumnWidth(0, breite);
    });
    auto* r = new QVBoxLayout(rahmen);
    r->addWidget(m_liste, 1);
    r->addWidget(m_summe);

    auto* funktionen = new QHBoxLayout;
    // The shared function row builds the combo box and the button that ausfuehren reads and is
    // connected to.
    const core::Funktionsleiste leiste = core::FunktionszeileErstellen(this, funktionen, 320);
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(auswahl);
    layout->addWidget(rahmen, 1);
    layout->addLayout(funktionen);
    setMinimumSize(900, 440);
    resize(1020, 520);

    setTabOrder(m_firma, m_jahr);
    setTabOrder(m_jahr, m_liste);
    setTabOrder(m_liste, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);

    connect(m_ausfuehren, &QPushButton::clicked, this, &frmDTAUebersicht::ausfuehren);
}

void frmDTAUebersicht::Aufruf()
{
    {
        // The lists are filled first; the runs are read once, for the selection they end on.
        const QSignalBlocker f(m_firma);
        const QSignalBlocker j(m_jahr);
        // Associations the user may see, sorted by their display text, the part after the tab; the
        // "*" entry is prepended after sorting so it stays first and is preselected.
        core::Auswahlliste firmen = core::FirmenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, 2);
        std::sort(firmen.zeilen.begin(), firmen.zeilen.end(), [](const QString& a, const QString& b) {
            return QString::localeAwareCompare(a.section(u'\t', 1), b.section(u'\t', 1)) < 0;
        });
        firmen.zeilen.prepend(QStringLiteral("*\t") + AlleAnzeigen);
        firmen.leerenZuerst = true;
        firmen.auswahl = 0;
        m_firma->anzeigen(firmen);
        // The prompt entry comes first, then the report texts in table order, then the two other
        // functions.
        QStringList liste{core::BitteWaehlen};
        for (const Berichtsfunktion& b : Berichte)
            liste << QString::fromUtf16(b.text);
        liste << FktBearbeiten << FktErneut;
        core::FunktionenSetzen(m_funktion, liste);
        core::JahreAnzeigen(m_jahr, m_umgebung.heute);
    }
    // Connected after the blockers end; Qt::UniqueConnection keeps a second Aufruf on the same
    // window from adding a duplicate connection that would read the runs twice per change.
    connect(m_firma, &QComboBox::currentIndexChanged, this, &frmDTAUebersicht::DatenAnzeigen, Qt::UniqueConnection);
    connect(m_jahr, &QComboBox::currentIndexChanged, this, &frmDTAUebersicht::DatenAnzeigen, Qt::UniqueConnection);
    // The single read of the runs for the selection the lists ended on.
    DatenAnzeigen();
    core::FormularEinrichten(this);
    core::StatusTextSetzen(QStringLiteral("Finanzübersicht geladen..."));
    show();
}

// Year value for the query: "*" for the all entry, otherwise the shown year text.
QString frmDTAUebersicht::jahr() const
{
    const QString text = m_jahr->currentText();
    return text == AlleAnzeigen ? QStringLiteral("*") : text;
}

// Rereads the runs for the current association and year: one row per run, plus the sum of all runs
// that carry a sum in the total line. A read failure is logged; rows read before it stay listed,
// and the total covers those rows.
void frmDTAUebersicht::DatenAnzeigen()
{
    core::Sanduhr sanduhr;
    m_liste->clear();
    m_summe->clear();
    // Rows in the order of the query; a click on a header sorts again.
    m_liste->setSortingEnabled(false);
    core::Betrag gesamt;
    try {
        // The callback runs once per run; gesamt adds only runs whose summe is set, so a run
        // without a sum adds nothing to the total.
        DtaLaeufeLesen(m_umgebung.quelle, m_firma->wert(), jahr(), [&](const DtaLauf& l) {
            auto* z = new QTreeWidgetItem(m_liste,
                {l.dateiName, l.ausfuehrungsdatum, l.diskDatum, l.anzahl, DtaSummeText(l.summe),
                    QString::number(l.dtaIndex), l.monat, l.bankname, l.sha256});
            for (int i : {int(SpAnzahl), int(SpSumme), int(SpIndex), int(SpMonat)})
                z->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
            // The archived DDMMYYYY would sort as a number; it sorts as the date it is.
            const QDate ausfuehrung = QDate::fromString(l.ausfuehrungsdatum.trimmed(), QStringLiteral("ddMMyyyy"));
            if (ausfuehrung.isValid())
                z->setData(SpAusfuehrung, core::SortierTextRolle, ausfuehrung.toString(QStringLiteral("dd.MM.yyyy")));
            if (l.summe)
                gesamt += *l.summe;
        });
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Anzeigen der DTA-Daten"),
            QStringLiteral("DatenAnzeigen"), m_umgebung.anwender);
    }
    // With no runs, the total line stays empty and no row is current.
    if (m_liste->topLevelItemCount() == 0)
        return;
    auto* summe = new QTreeWidgetItem(m_summe);
    summe->setText(SpAusfuehrung, DtaGesamtText(gesamt));
    // The first row becomes current, so ausfuehren has a run to work on without a click.
    m_liste->setCurrentItem(m_liste->topLevelItem(0));
}

// Runs the chosen function on the current row's run. It needs at least one listed run, a real
// association rather than the "*" entry, and a current row.
void frmDTAUebersicht::ausfuehren()
{
    if (m_liste->topLevelItemCount() == 0)
        return;
    if (m_firma->wert() == u"*") {
        core::Meldung::information(this, QStringLiteral("Bitte wählen Sie ein Verband aus!"));
        return;
    }
    const QTreeWidgetItem* zeile = m_liste->currentItem();
    if (!zeile)
        return;
    // Example: DTAIndex "57" gives lauf 57; a non-numeric text gives 0.
    const qint64 lauf = zeile->text(SpIndex).toLongLong();
    const QString funktion = m_funktion->currentText();
    // The prompt entry matches no branch, so choosing it does nothing.
    if (berichtsfunktion(funktion))
        berichtAusgeben(funktion, lauf);
    else if (funktion == FktBearbeiten)
        bearbeiten(lauf);
    else if (funktion == FktErneut)
        erneutErstellen(lauf, *zeile);
}

// Fills the report parameters for one run: one copy, the run as number, personnel 1 and member
// pattern "%", with the office id chosen by the entry's Buero. Without a report environment
// nothing is shown.
void frmDTAUebersicht::berichtAusgeben(const QString& funktion, qint64 lauf)
{
    const Berichtsfunktion* b = berichtsfunktion(funktion);
    if (!b || !m_umgebung.berichte)
        return;
    output::BerichtParameter p;
    p.bericht = QString::fromUtf16(b->bericht);
    p.drucken = b->drucken;
    p.kopien = 1;
    p.nummer = lauf;
    switch (b->buero) {
    case Buero::Verband:
        p.firma = m_firma->wert().toLongLong();
        break;
    case Buero::NachName:
        // Looks the id up by the association's shown text instead of taking the combo value.
        p.firma = core::FindeFirmenstammID(m_umgebung.quelle, m_umgebung.anwender, m_firma->currentText(), 2);
        break;
    case Buero::Eins:
        p.firma = 1;
        break;
    }
    p.personal = 1;
    p.mitglied = QStringLiteral("%");
    output::BerichtVorschauDrucken(m_umgebung.berichte(this), p);
}

// Opens the SEPA single-record editor in edit mode with the run and 0 as the member; it does
// nothing without a window opener.
void frmDTAUebersicht::bearbeiten(qint64 lauf)
{
    if (m_umgebung.oeffner)
        m_umgebung.oeffner->oeffnen(QStringLiteral("frmSEPAEinzelsatz"), {core::FktBearbeiten, {lauf, 0}});
}

// Asks first, then reads the run's archive account; a read failure is logged and shown, and no
// window opens.
void frmDTAUebersicht::erneutErstellen(qint64 lauf, const QTreeWidgetItem& zeile)
{
    if (!core::Meldung::frage(this, QStringLiteral("Möchten Sie erneut die Diskette erstellen?")))
        return;
    std::optional<DtaArchivKonto> konto;
    try {
        konto = DtaArchivKontoLesen(m_umgebung.quelle, lauf);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Lesen des DTA-Archivs"),
            QStringLiteral("DiskErneutErstellen"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // A run without archive row has nothing to write again.
    if (!konto || !m_umgebung.oeffner)
        return;
    // The SEPA window gets the archive account, the run, the selected year, the row's month and
    // bank name, and the shown association name, passed to the opener as numbers and values.
    const SepaUebergabe u
        = DtaErneutUebergabe(*konto, lauf, jahr(), zeile.text(SpMonat), m_firma->currentText(), zeile.text(SpBankname));
    m_umgebung.oeffner->oeffnen(QStringLiteral("frmSEPA"), {{}, u.nummern(), u.werte()});
}

void frmDTAUebersicht::closeEvent(QCloseEvent* ereignis)
{
    core::StatusTextSetzen(QString());
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::payments
