/*
 * Lists an association's invoices for a year and optionally one month, with their totals, and runs
 * actions on the selected invoice: preview or print (print also records a reprint), booking a
 * payment, cancelling, and writing due date, paid status or the month's total into a calendar.
 * aktualisieren reads the rows into m_zeilen and builds one tree item per row, storing the row's
 * position in m_zeilen on the item, so the tree may be sorted freely. Every action that changes
 * data ends with aktualisieren(nummer), which replaces m_zeilen and reselects the invoice by
 * number; pointers into m_zeilen from gewaehlt() are therefore copied or reduced to the number
 * before that call. A date editor laid over the list's "Buchungsdatum" cell lets a payment be
 * booked with a chosen date, handled by buchungsdatumZeigen, buchungsdatumGewaehlt and the event
 * filter.
 */
#include "frmRechnungsberichtNachdruck.h"

#include "core/Datensatzpflege.h"
#include "core/Datumshilfen.h"
#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldstil.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::invoicing {
namespace {

const QString FktVorschau = QStringLiteral("Vorschau");
const QString FktDrucken = QStringLiteral("Drucken");
const QString FktBuchen = QStringLiteral("Buchen");
const QString FktStornieren = QStringLiteral("Stornieren");
const QString FktKalender = QStringLiteral("In Outlook Kalender eintragen");
const QString FktBezahlt = QStringLiteral("Status: BEZAHLT");
const QString FktGesamt = QStringLiteral("Gesamtumsatz in Outlook");

const QString FrageBuchen = QStringLiteral("Rechnung Buchen?");
const QString KeinKalender = QStringLiteral("Es wurde in den Stammdaten kein Standard-Kalender hinterlegt!");
const QString KeineRechnung = QStringLiteral("Bitte wählen Sie zuerst eine Rechnung aus!");
const QString StorniertNichtBuchen = QStringLiteral("Eine stornierte Rechnung kann nicht gebucht werden!");
const QString KeinMonat = QStringLiteral("Bitte wählen Sie einen Monat aus!");
const QString ZugriffPruefen
    = QStringLiteral("Überprüfen Sie ob der Kalender vorhanden ist, und Sie Zugriffsrechte besitzen.");

// Stored on column 0 of each item: the row's index in m_zeilen, valid until the next aktualisieren
// rebuilds both the list and the items.
constexpr int ZeilenIndex = Qt::UserRole;

// An invalid date gives an empty cell instead of a placeholder text.
QString datumText(const QDate& datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Flags show as "X" when set and as an empty cell otherwise.
QString kreuz(bool gesetzt)
{
    return gesetzt ? QStringLiteral("X") : QString();
}

QLabel* beschriftung(const QString& text, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* summenfeld(const QString& name, QWidget* eltern)
{
    // Starts with a zero text until the first aktualisieren fills the figures.
    auto* l = new QLabel(QStringLiteral("0,00"), eltern);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

frmRechnungsberichtNachdruck::frmRechnungsberichtNachdruck(const RechnungsuebersichtUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmRechnungsberichtNachdruck"));
    setWindowTitle(QStringLiteral("Rechnung - Nachdruck"));
    bauen();
    resize(1100, 560);
    core::FormularEinrichten(this);
}

frmRechnungsberichtNachdruck::~frmRechnungsberichtNachdruck() = default;

void frmRechnungsberichtNachdruck::bauen()
{
    auto* layout = new QVBoxLayout(this);

    auto* kopf = new QGridLayout;
    m_firma = new core::Auswahlfeld(this);
    m_firma->setObjectName(QStringLiteral("cmbFirma"));
    m_firma->setToolTip(QStringLiteral("Der Verband, dessen Rechnungen angezeigt werden"));
    m_jahr = new core::Auswahlfeld(this);
    m_jahr->setObjectName(QStringLiteral("cmbJahr"));
    m_jahr->setToolTip(QStringLiteral("Das Rechnungsjahr"));
    m_monat = new core::Auswahlfeld(this);
    m_monat->setObjectName(QStringLiteral("cmbMonat"));
    m_monat->setToolTip(QStringLiteral("Der Rechnungsmonat"));
    auto* lblFirma = beschriftung(QStringLiteral("Verband"), this);
    lblFirma->setBuddy(m_firma);
    kopf->addWidget(lblFirma, 0, 0);
    kopf->addWidget(m_firma, 0, 1);
    kopf->addWidget(beschriftung(QStringLiteral("Jahr"), this), 0, 2);
    kopf->addWidget(m_jahr, 0, 3);
    kopf->addWidget(beschriftung(QStringLiteral("Monat"), this), 0, 4);
    kopf->addWidget(m_monat, 0, 5);
    m_firma->setMinimumWidth(260);
    m_jahr->setMinimumWidth(110);
    m_monat->setMinimumWidth(140);

    auto* druck = new QGroupBox(this);
    auto* druckLayout = new QHBoxLayout(druck);
    druckLayout->setContentsMargins(6, 2, 6, 2);
    m_kopie = new QRadioButton(QStringLiteral("Kopie"), druck);
    m_kopie->setObjectName(QStringLiteral("optKopie(0)"));
    m_kopie->setToolTip(QStringLiteral("Die Rechnung mit dem Vermerk „Kopie“ drucken"));
    m_original = new QRadioButton(QStringLiteral("Original"), druck);
    m_original->setObjectName(QStringLiteral("optKopie(1)"));
    m_original->setToolTip(QStringLiteral("Die Rechnung ohne den Vermerk „Kopie“ drucken"));
    m_original->setChecked(true);
    druckLayout->addWidget(m_kopie);
    druckLayout->addWidget(m_original);
    kopf->addWidget(druck, 0, 6);
    kopf->setColumnStretch(7, 1);
    layout->addLayout(kopf);

    m_tabelle = new QTreeWidget(this);
    m_tabelle->setObjectName(QStringLiteral("lvTable"));
    m_tabelle->setRootIsDecorated(false);
    m_tabelle->setAlternatingRowColors(true);
    m_tabelle->setUniformRowHeights(true);
    m_tabelle->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelle->setHeaderLabels({QStringLiteral("Rechnungsnr"), QStringLiteral("Mitglieder-ID"),
        QStringLiteral("Nachname"), QStringLiteral("Rechungsdatum"), QStringLiteral("Fälligkeit"),
        QStringLiteral("Brutto"), QStringLiteral("Netto"), QStringLiteral("Gedruckt"), QStringLiteral("Gebucht"),
        QStringLiteral("Buchungsdatum"), QStringLiteral("Gutschrift"), QStringLiteral("Status"),
        QStringLiteral("Kalender"), QStringLiteral("Kalendername")});
    // One width for each of the Spaltenzahl columns; the header labels above must stay in the same
    // order as the Sp column constants.
    const int breiten[Spaltenzahl] = {100, 100, 160, 115, 85, 85, 85, 70, 70, 110, 80, 55, 70, 120};
    for (int i = 0; i < Spaltenzahl; ++i)
        m_tabelle->setColumnWidth(i, breiten[i]);
    for (int i : {int(SpBrutto), int(SpNetto)})
        m_tabelle->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    core::ListeSortierbarMachen(m_tabelle);
    layout->addWidget(m_tabelle, 1);

    // The date picker that books a payment, laid over the "Buchungsdatum" cell.
    m_datum = new QDateEdit(m_tabelle->viewport());
    m_datum->setObjectName(QStringLiteral("sevM"));
    m_datum->setCalendarPopup(true);
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setToolTip(QStringLiteral("Das Buchungsdatum der Zahlung wählen"));
    m_datum->hide();
    // The filter lets Return, Enter and Escape act on the editor, see eventFilter.
    m_datum->installEventFilter(this);
    // Queued: the question comes after the calendar's popup has closed.
    connect(m_datum->calendarWidget(), &QCalendarWidget::clicked, this,
        &frmRechnungsberichtNachdruck::buchungsdatumGewaehlt, Qt::QueuedConnection);

    auto* summen = new QGridLayout;
    m_brutto = summenfeld(QStringLiteral("lblBrutto"), this);
    m_netto = summenfeld(QStringLiteral("lblNetto"), this);
    m_mwst = summenfeld(QStringLiteral("lblMwSt"), this);
    m_markiert = summenfeld(QStringLiteral("lblMarkiert"), this);
    m_bezahlt = summenfeld(QStringLiteral("lblBezahlt"), this);
    m_offen = summenfeld(QStringLiteral("lblOffen"), this);
    core::HintergrundSetzen(m_offen, QColor(255, 0, 0));
    const std::pair<const char*, QLabel*> felder[] = {{"Brutto:", m_brutto}, {"Netto:", m_netto}, {"MwSt:", m_mwst},
        {"Markiert:", m_markiert}, {"Bezahlt:", m_bezahlt}, {"Offen:", m_offen}};
    for (int i = 0; i < 6; ++i) {
        // Three label-and-field pairs per row: for i = 4 ("Bezahlt:") the row is 4 / 3 = 1 and the
        // label column is (4 % 3) * 2 = 2, the field column 3.
        summen->addWidget(beschriftung(QString::fromUtf8(felder[i].first), this), i / 3, (i % 3) * 2);
        summen->addWidget(felder[i].second, i / 3, (i % 3) * 2 + 1);
    }

    m_funktion = new QComboBox(this);
    m_funktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_funktion->setToolTip(core::FunktionHinweis);
    m_funktion->setMinimumWidth(240);
    m_ausfuehren = new QPushButton(QStringLiteral("&Ausführen"), this);
    m_ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    m_ausfuehren->setToolTip(QStringLiteral("Die gewählte Funktion ausführen"));
    auto* fuss = new QHBoxLayout;
    fuss->addLayout(summen);
    fuss->addStretch(1);
    auto* funktionen = new QVBoxLayout;
    funktionen->addStretch(1);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_funktion);
    zeile->addWidget(m_ausfuehren);
    funktionen->addLayout(zeile);
    fuss->addLayout(funktionen);
    layout->addLayout(fuss);

    setTabOrder(m_firma, m_jahr);
    setTabOrder(m_jahr, m_monat);
    setTabOrder(m_monat, m_kopie);
    setTabOrder(m_kopie, m_original);
    setTabOrder(m_original, m_tabelle);
    setTabOrder(m_tabelle, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);

    connect(m_firma, &QComboBox::activated, this, [this] { aktualisieren(); });
    connect(m_jahr, &QComboBox::activated, this, [this] { aktualisieren(); });
    connect(m_monat, &QComboBox::activated, this, [this] { aktualisieren(); });
    connect(m_tabelle, &QTreeWidget::itemSelectionChanged, this, &frmRechnungsberichtNachdruck::markieren);
    // Any press into the list hides an open date editor, so it never stays over a row the user
    // moved away from.
    connect(m_tabelle, &QTreeWidget::itemPressed, this, &frmRechnungsberichtNachdruck::buchungsdatumVerbergen);
    connect(m_tabelle, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* zeile) { buchungsdatumZeigen(zeile); });
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmRechnungsberichtNachdruck::ausfuehren);
}

void frmRechnungsberichtNachdruck::Aufruf()
{
    m_firma->anzeigen(core::FirmenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, 2));
    // Starts on the first association so the first refresh has a filter.
    if (m_firma->count() > 0)
        m_firma->setCurrentIndex(0);
    m_jahr->anzeigen(core::JahreAnzeigen(m_umgebung.heute));
    m_monat->anzeigen(core::MonateAnzeigen(m_umgebung.heute));
    core::FunktionenSetzen(m_funktion,
        {core::BitteWaehlen, FktVorschau, FktDrucken, FktBuchen, FktStornieren, FktKalender, FktBezahlt, FktGesamt});
    // Called after the year and month lists are filled, since aktualisieren does nothing while
    // jahr() is 0.
    aktualisieren();
    core::StatusTextSetzen(QStringLiteral("Rechnungsübersicht geladen..."));
    show();
}

int frmRechnungsberichtNachdruck::jahr() const
{
    bool ok = false;
    const int j = m_jahr->currentText().trimmed().toInt(&ok);
    return ok ? j : 0;
}

QString frmRechnungsberichtNachdruck::monatParameter() const
{
    // No month chosen means the whole year.
    if (m_monat->currentIndex() < 0 || m_monat->currentText().trimmed().isEmpty())
        return GanzesJahr;
    // Reads column 2 of the chosen month entry and turns it into the month number.
    return QString::number(core::MonatsNummer(m_monat->aktuelleSpalte(2)));
}

void frmRechnungsberichtNachdruck::aktualisieren(int waehlen)
{
    const int j = jahr();
    // Without a valid year nothing is read and the list keeps its previous content.
    if (j == 0)
        return;
    // The editor would otherwise stay over a row that is about to vanish.
    buchungsdatumVerbergen();
    m_tabelle->clear();
    m_zeilen.clear();
    bool ok = false;
    // A non-numeric association value is passed as 0.
    const qint64 firma = m_firma->wert().toLongLong(&ok);
    try {
        core::Sanduhr sanduhr;
        m_zeilen = RechnungsUebersichtLesen(m_umgebung.quelle, j, monatParameter(), ok ? firma : 0);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Lesen der Rechnungen."),
            QStringLiteral("frmRechnungsberichtNachdruck.Aktualisieren"), m_umgebung.anwender);
        // m_zeilen was cleared before the read, so after a failure the empty list is shown and
        // summed.
        core::FehlerMelden(this, f);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(m_zeilen.size());
    QTreeWidgetItem* auswahl = nullptr;
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const UebersichtZeile& z = m_zeilen[i];
        auto* item = new QTreeWidgetItem(
            QStringList{QString::number(z.nummer), z.mitgliederID ? QString::number(z.mitgliederID) : QString(), z.name,
                datumText(z.datum), datumText(z.faelligkeit), z.brutto.text(), z.netto.text(), kreuz(z.gedruckt),
                kreuz(z.gebucht), datumText(z.buchungsdatum), kreuz(z.gutschrift), QString::number(z.status),
                kreuz(z.imKalender), z.kalender});
        item->setData(0, ZeilenIndex, i);
        for (int s : {int(SpBrutto), int(SpNetto)})
            item->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
        // Remembers the item of the invoice the caller wants reselected after a change.
        if (z.nummer == waehlen)
            auswahl = item;
        items << item;
    }
    m_tabelle->addTopLevelItems(items);
    m_summen = UebersichtSummieren(m_zeilen);
    m_brutto->setText(m_summen.brutto.textMitEuro());
    m_netto->setText(m_summen.netto.textMitEuro());
    m_mwst->setText(m_summen.mwst.textMitEuro());
    m_bezahlt->setText(m_summen.bezahlt.textMitEuro());
    m_offen->setText(m_summen.offen.textMitEuro());
    // The selection is gone after the rebuild, so the marked sum starts empty.
    m_markiert->setText(core::Betrag().textMitEuro());
    if (auswahl) {
        m_tabelle->setCurrentItem(auswahl);
        m_tabelle->scrollToItem(auswahl);
    }
}

void frmRechnungsberichtNachdruck::markieren()
{
    core::Betrag summe;
    const auto gewaehlte = m_tabelle->selectedItems();
    for (const QTreeWidgetItem* item : gewaehlte)
        summe += m_zeilen.value(item->data(0, ZeilenIndex).toInt()).netto;
    m_markiert->setText(summe.textMitEuro());
}

const UebersichtZeile* frmRechnungsberichtNachdruck::gewaehlt() const
{
    // Prefers the current item if it is also selected, otherwise the first selected one, so with
    // several rows marked the row the user last clicked wins.
    QTreeWidgetItem* item = m_tabelle->currentItem();
    if (!item || !item->isSelected()) {
        const auto gewaehlte = m_tabelle->selectedItems();
        item = gewaehlte.isEmpty() ? nullptr : gewaehlte.first();
    }
    if (!item)
        return nullptr;
    const int i = item->data(0, ZeilenIndex).toInt();
    // The pointer is into m_zeilen and stays valid only until the next aktualisieren.
    return i >= 0 && i < m_zeilen.size() ? &m_zeilen[i] : nullptr;
}

const UebersichtZeile* frmRechnungsberichtNachdruck::gewaehltOderMelden()
{
    const UebersichtZeile* z = gewaehlt();
    if (!z)
        core::Meldung::warnung(this, KeineRechnung);
    return z;
}

void frmRechnungsberichtNachdruck::ausfuehren()
{
    buchungsdatumVerbergen();
    const QString funktion = m_funktion->currentText();
    // Unknown texts, including the placeholder entry, do nothing.
    if (funktion == FktVorschau)
        bericht(false);
    else if (funktion == FktDrucken)
        bericht(true);
    else if (funktion == FktBuchen)
        buchen();
    else if (funktion == FktStornieren)
        stornieren();
    else if (funktion == FktKalender)
        faelligkeitEintragen();
    else if (funktion == FktBezahlt)
        bezahltEintragen();
    else if (funktion == FktGesamt)
        gesamtumsatzEintragen();
}

bool frmRechnungsberichtNachdruck::buchungAusfuehren(const UebersichtZeile& zeile, const QDate& datum)
{
    // Booking sets status 60, which would bring a cancelled invoice back into the open totals.
    if (zeile.status >= StatusStorniert) {
        core::Meldung::warnung(this, StorniertNichtBuchen);
        return false;
    }
    if (!core::Meldung::frage(this, FrageBuchen))
        return false;
    // Copied first, because zeile may refer into m_zeilen, which aktualisieren replaces.
    const int nummer = zeile.nummer;
    // Failures are in the error log; the list shows what was stored.
    core::RechnungBuchen(
        m_umgebung.quelle, m_umgebung.anwender, QStringLiteral("%1-%2").arg(jahr()).arg(nummer), datum);
    aktualisieren(nummer);
    return true;
}

void frmRechnungsberichtNachdruck::buchen()
{
    if (const UebersichtZeile* z = gewaehltOderMelden())
        buchungAusfuehren(*z, m_umgebung.heute);
}

void frmRechnungsberichtNachdruck::buchungsdatumZeigen(QTreeWidgetItem* zeile)
{
    if (!zeile)
        return;
    const int i = zeile->data(0, ZeilenIndex).toInt();
    if (i < 0 || i >= m_zeilen.size())
        return;
    const UebersichtZeile& z = m_zeilen[i];
    // Keeps the number rather than a row pointer, since the list may be refreshed while the editor
    // is open.
    m_buchungsNummer = z.nummer;
    // The cell may lie beyond the visible columns.
    m_tabelle->scrollTo(m_tabelle->model()->index(m_tabelle->indexOfTopLevelItem(zeile), SpBuchungsdatum));
    const QRect reihe = m_tabelle->visualItemRect(zeile);
    const QHeaderView* kopf = m_tabelle->header();
    // Placed exactly over the row's "Buchungsdatum" cell, at least as tall as the editor needs.
    m_datum->setGeometry(kopf->sectionViewportPosition(SpBuchungsdatum), reihe.top(),
        kopf->sectionSize(SpBuchungsdatum), qMax(reihe.height(), m_datum->minimumSizeHint().height()));
    // Starts on the existing booking date, or today for an unbooked invoice.
    m_datum->setDate(z.buchungsdatum.isValid() ? z.buchungsdatum : m_umgebung.heute);
    m_datum->show();
    m_datum->raise();
    m_datum->setFocus();
}

void frmRechnungsberichtNachdruck::buchungsdatumGewaehlt(const QDate& datum)
{
    // Ignores a queued calendar click that arrives after the editor was already hidden, so it
    // books nothing.
    if (!m_datum->isVisible())
        return;
    const int nummer = m_buchungsNummer;
    // Hidden before asking, so the question does not appear over the open editor.
    buchungsdatumVerbergen();
    // Looks the invoice up again by number; if it is no longer listed, nothing is booked.
    for (const UebersichtZeile& z : std::as_const(m_zeilen)) {
        if (z.nummer == nummer) {
            const UebersichtZeile zeile = z; // the refresh replaces the list
            buchungAusfuehren(zeile, datum);
            return;
        }
    }
}

void frmRechnungsberichtNachdruck::buchungsdatumVerbergen()
{
    m_datum->hide();
}

bool frmRechnungsberichtNachdruck::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_datum && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        // Return or Enter books with the date the editor shows; both keys are consumed so they do
        // not reach the list.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            buchungsdatumGewaehlt(m_datum->date());
            return true;
        }
        // Escape closes the editor without booking.
        if (taste == Qt::Key_Escape) {
            buchungsdatumVerbergen();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void frmRechnungsberichtNachdruck::bericht(bool drucken)
{
    const UebersichtZeile* z = gewaehltOderMelden();
    if (!z || !m_umgebung.berichte)
        return;
    const int nummer = z->nummer;
    output::BerichtParameter p;
    // Credit notes use their own report.
    p.bericht = z->gutschrift ? QStringLiteral("rptGutschrift") : QStringLiteral("rptRechnung");
    p.drucken = drucken;
    p.kopien = 1;
    p.nummer = nummer;
    p.jahr = jahr();
    // Only the "Kopie" option prints the copy marker.
    p.kopie = m_kopie->isChecked();
    output::BerichtVorschauDrucken(m_umgebung.berichte(this), p);
    // A preview changes nothing; only a print is recorded as a reprint and refreshes the list.
    if (!drucken)
        return;
    NachdruckVermerken(m_umgebung.quelle, m_umgebung.anwender, nummer, p.jahr);
    aktualisieren(nummer);
}

void frmRechnungsberichtNachdruck::stornieren()
{
    const UebersichtZeile* z = gewaehltOderMelden();
    if (!z)
        return;
    // Copied because z points into m_zeilen, which the refresh replaces.
    const int nummer = z->nummer;
    if (!core::Meldung::frage(
            this, QStringLiteral("Soll die Rechnung %1-%2 wirklich storniert werden?").arg(jahr()).arg(nummer), true))
        return;
    RechnungStornieren(m_umgebung.quelle, m_umgebung.anwender, nummer, jahr());
    aktualisieren(nummer);
}

scheduling::KalenderUmgebung frmRechnungsberichtNachdruck::kalender() const
{
    // Bundles the calendar folder, database and user for the calendar functions below.
    return {m_umgebung.kalenderOrdner, m_umgebung.quelle, m_umgebung.anwender};
}

void frmRechnungsberichtNachdruck::faelligkeitEintragen()
{
    const UebersichtZeile* gefunden = gewaehltOderMelden();
    if (!gefunden)
        return;
    // A copy, since the refreshes below replace the row z would point into.
    const UebersichtZeile z = *gefunden;
    if (z.imKalender
        && !core::Meldung::frage(this,
            QStringLiteral("Fälligkeitstermin wurde bereits im Standard-Kalender eingetragen!\nErneut eintragen?"))) {
        aktualisieren(z.nummer);
        return;
    }
    // The row's calendar name is required before anything is written.
    if (z.kalender.trimmed().isEmpty()) {
        core::Meldung::information(this, KeinKalender);
        return;
    }
    // Refreshed only on success so the calendar column shows the new entry.
    if (FaelligkeitEintragen(kalender(), z, jahr(), m_umgebung.terminOrt)) {
        aktualisieren(z.nummer);
        core::Meldung::information(this, QStringLiteral("Fälligkeitstermin im Standard-Kalender eingetragen!"));
    } else {
        core::Meldung::fehler(
            this, QStringLiteral("Fehler beim eintragen der Fälligkeit im Standard-Kalender!\n") + ZugriffPruefen);
    }
}

void frmRechnungsberichtNachdruck::bezahltEintragen()
{
    const UebersichtZeile* gefunden = gewaehltOderMelden();
    if (!gefunden)
        return;
    const UebersichtZeile z = *gefunden;
    // The paid status can only be set on a due-date entry already written by faelligkeitEintragen.
    if (!z.imKalender) {
        core::Meldung::fehler(this, QStringLiteral("Im Standard-Kalender fehlt noch dieser Eintrag!"));
        return;
    }
    if (z.kalender.trimmed().isEmpty()) {
        core::Meldung::information(this, KeinKalender);
        return;
    }
    if (BezahltEintragen(kalender(), z, jahr(), m_umgebung.terminOrt)) {
        aktualisieren(z.nummer);
        core::Meldung::information(this, QStringLiteral("Status der Rechnung wurde eingetragen!"));
    } else {
        core::Meldung::fehler(
            this, QStringLiteral("Fehler beim eintragen des Status im Standard-Kalender!\n") + ZugriffPruefen);
    }
}

void frmRechnungsberichtNachdruck::gesamtumsatzEintragen()
{
    const UebersichtZeile* z = gewaehltOderMelden();
    if (!z)
        return;
    // The selected row only supplies the calendar name; the amounts come from the totals of the
    // whole shown list.
    const QString name = z->kalender;
    if (name.trimmed().isEmpty()) {
        core::Meldung::information(this, KeinKalender);
        return;
    }
    const QString monat = monatParameter();
    const int nummer = monat.toInt();
    // A total is written for one month only; any value outside 1 to 12 is rejected and the month
    // field is focused.
    if (nummer < 1 || nummer > 12) {
        core::Meldung::warnung(this, KeinMonat);
        m_monat->setFocus();
        return;
    }
    if (GesamtumsatzEintragen(kalender(), m_summen, jahr(), nummer, name))
        core::Meldung::information(this, QStringLiteral("Gesamtumsatz wurde eingetragen!"));
    else
        core::Meldung::fehler(this, QStringLiteral("Fehler beim eintragen des Gesamtumsatzes im Rechnungsjournal!"));
}

void frmRechnungsberichtNachdruck::closeEvent(QCloseEvent* ereignis)
{
    // Clears the status text set by Aufruf.
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::invoicing
