/*
 * Lists the members due for collection for an association, period and interval, shows the account
 * the collection is booked to, and hands the ticked members to the SEPA run window. Aufruf fills
 * the selection boxes and chooses the first association. That loads its accounts through
 * firmaGewaehlt and the chosen account's details through kontoGewaehlt. DatenAnzeigen reads the
 * due members and stores each row's member number and amount in cents as item data. Ticking a row
 * ticks every row above it and sums their cents. uebergeben then sends the ticked numbers with the
 * account data to frmSEPA and keeps this form disabled until that window is destroyed.
 */
#include "frmMitgliederFibu.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/Texte.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"
#include "payments/FibuUebergabeSEPA.h"
#include "payments/SepaUebergabe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

const QString FktUebergeben = QStringLiteral("An Fibu übergeben (SEPA)...");
const QString FktHilfe = QStringLiteral("Hilfe ...");
// These are item data roles in column 0: the member number for angekreuzteMitglieder, and the
// amount in cents, so sums come from integers rather than from the shown text.
constexpr int RolleMitglied = Qt::UserRole;
constexpr int RolleCent = Qt::UserRole + 1;

QString datum(const QDate& d)
{
    // An invalid date gives an empty cell.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// "0.00" with German separators: no grouping.
QString betragOhneGruppen(const core::Betrag& b)
{
    // punktText gives the amount with a decimal point. Swapping it for a comma turns "12.50" into
    // "12,50".
    return b.punktText().replace(u'.', u',');
}

QLineEdit* nurLesen(QWidget* eltern, const QString& name)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(name);
    f->setReadOnly(true);
    return f;
}

} // namespace

frmMitgliederFibu::frmMitgliederFibu(
    const data::Datenquelle& quelle, const QString& anwender, core::Fensteroeffner* oeffner, QWidget* eltern)
    : QWidget(eltern)
    , m_quelle(quelle)
    , m_anwender(anwender)
    , m_oeffner(oeffner)
{
    setObjectName(QStringLiteral("frmMitgliederFibu"));
    setWindowTitle(QStringLiteral("Finanzen und Kontrolle"));

    auto* auswahl = new QGroupBox(QStringLiteral("Auswahl ..."), this);
    auto* a = new QGridLayout(auswahl);
    // Places a label in the given column and its control in the next one. The control is the
    // label's buddy, so the label's shortcut focuses it.
    const auto feld
        = [](QGridLayout* raster, QWidget* eltern, int zeile, int spalte, const QString& text, QWidget* steuerelement) {
              auto* label = new QLabel(text, eltern);
              label->setBuddy(steuerelement);
              raster->addWidget(label, zeile, spalte);
              raster->addWidget(steuerelement, zeile, spalte + 1);
          };
    m_firma = new core::Auswahlfeld(auswahl);
    m_firma->setObjectName(QStringLiteral("cmbFirma"));
    m_monat = new core::Auswahlfeld(auswahl);
    m_monat->setObjectName(QStringLiteral("cmbMonat"));
    m_jahr = new core::Auswahlfeld(auswahl);
    m_jahr->setObjectName(QStringLiteral("cmbJahr"));
    m_einzug = new core::Auswahlfeld(auswahl);
    m_einzug->setObjectName(QStringLiteral("cmbEinzug"));
    m_einzug->setToolTip(QStringLiteral("Wählen Sie den Einzugsintervall aus"));
    m_abbuchung = new QCheckBox(QStringLiteral("Nur Abbuchungsaufträge anzeigen"), auswahl);
    m_abbuchung->setObjectName(QStringLiteral("chkAbbuchungJN"));
    m_abbuchung->setToolTip(QStringLiteral("Listet nur alle Abbuchungsaufträe auf"));
    feld(a, auswahl, 0, 0, QStringLiteral("Verband:"), m_firma);
    feld(a, auswahl, 1, 0, QStringLiteral("Zeitraum:"), m_einzug);
    feld(a, auswahl, 0, 2, QStringLiteral("Monat:"), m_monat);
    feld(a, auswahl, 1, 2, QStringLiteral("Jahr:"), m_jahr);
    a->addWidget(m_abbuchung, 2, 1, 1, 3);
    a->setColumnStretch(1, 2);
    a->setColumnStretch(3, 1);

    auto* kontoRahmen = new QGroupBox(QStringLiteral("Buchen auf Konto ..."), this);
    auto* k = new QGridLayout(kontoRahmen);
    m_konten = new core::Auswahlfeld(kontoRahmen);
    m_konten->setObjectName(QStringLiteral("cmbKonten"));
    m_blz = nurLesen(kontoRahmen, QStringLiteral("txtBLZ"));
    m_bic = nurLesen(kontoRahmen, QStringLiteral("txtBIC"));
    m_konto = nurLesen(kontoRahmen, QStringLiteral("txtKonto"));
    m_inhaber = nurLesen(kontoRahmen, QStringLiteral("txtInhaber"));
    m_iban = nurLesen(kontoRahmen, QStringLiteral("txtIBAN"));
    m_sepaId = nurLesen(kontoRahmen, QStringLiteral("txtSEPAID"));
    feld(k, kontoRahmen, 0, 0, QStringLiteral("Kontoauswahl"), m_konten);
    feld(k, kontoRahmen, 1, 0, QStringLiteral("Inhaber"), m_inhaber);
    feld(k, kontoRahmen, 2, 0, QStringLiteral("IBAN"), m_iban);
    feld(k, kontoRahmen, 0, 2, QStringLiteral("BLZ"), m_blz);
    feld(k, kontoRahmen, 1, 2, QStringLiteral("Konto"), m_konto);
    feld(k, kontoRahmen, 2, 2, QStringLiteral("BIC"), m_bic);
    feld(k, kontoRahmen, 3, 0, QStringLiteral("SEPA-ID"), m_sepaId);
    k->setColumnStretch(1, 2);
    k->setColumnStretch(3, 1);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvTable"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setHeaderLabels({QStringLiteral("Auftragsnummer"), QStringLiteral("Auftragsdatum"),
        QStringLiteral("Nächster Einzugsdatum"), QStringLiteral("Anrede"), QStringLiteral("Name"),
        QStringLiteral("Vorname"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Betrag"),
        QStringLiteral("Erstbuchung"), QStringLiteral("IBAN"), QStringLiteral("BIC"), QStringLiteral("VA")});
    m_liste->header()->setSectionResizeMode(QHeaderView::Interactive);
    // There are thirteen widths for the thirteen header labels. The loop runs to columnCount, so
    // this table must keep one width per label.
    const int breiten[] = {120, 95, 160, 60, 120, 100, 55, 110, 80, 90, 190, 100, 150};
    for (int i = 0; i < m_liste->columnCount(); ++i)
        m_liste->setColumnWidth(i, breiten[i]);
    core::ListeSortierbarMachen(m_liste);

    auto* summen = new QGridLayout;
    m_gesamt[0] = nurLesen(this, QStringLiteral("txtGesamt(0)"));
    m_gesamt[1] = nurLesen(this, QStringLiteral("txtGesamt(1)"));
    feld(summen, this, 0, 0, QStringLiteral("Gesamtanzahl der Mitglieder:"), m_gesamt[0]);
    feld(summen, this, 0, 2, QStringLiteral("Betrag Positionen / Anzahl"), m_gesamt[1]);

    auto* funktionen = new QHBoxLayout;
    // FunktionszeileErstellen builds the function box and the execute button into the row. The
    // refresh button is appended after them.
    const core::Funktionsleiste leiste = core::FunktionszeileErstellen(this, funktionen);
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;
    core::FunktionenSetzen(m_funktion, {core::BitteWaehlen, FktUebergeben, FktHilfe});
    m_aktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    m_aktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    // Room for the caption in the program's button style.
    m_aktualisieren->setMinimumWidth(130);
    funktionen->addWidget(m_aktualisieren);

    auto* oben = new QHBoxLayout;
    oben->addWidget(auswahl, 1);
    oben->addWidget(kontoRahmen, 1);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(oben);
    spalte->addWidget(m_liste, 1);
    spalte->addLayout(summen);
    spalte->addLayout(funktionen);
    setFixedSize(1100, 620);

    setTabOrder(m_firma, m_einzug);
    setTabOrder(m_einzug, m_monat);
    setTabOrder(m_monat, m_jahr);
    setTabOrder(m_jahr, m_abbuchung);
    setTabOrder(m_abbuchung, m_konten);
    setTabOrder(m_konten, m_liste);
    setTabOrder(m_liste, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);
    setTabOrder(m_ausfuehren, m_aktualisieren);

    // currentIndexChanged also fires for changes made by code, so refilling the association or
    // account box also refreshes what depends on it.
    connect(m_firma, &QComboBox::currentIndexChanged, this, &frmMitgliederFibu::firmaGewaehlt);
    connect(m_konten, &QComboBox::currentIndexChanged, this, &frmMitgliederFibu::kontoGewaehlt);
    // itemChanged also fires for setCheckState calls, which is why zeileGeklickt checks m_fuellt.
    connect(m_liste, &QTreeWidget::itemChanged, this, &frmMitgliederFibu::zeileGeklickt);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmMitgliederFibu::ausfuehren);
    connect(m_aktualisieren, &QPushButton::clicked, this, &frmMitgliederFibu::DatenAnzeigen);
    // Before the first load, the totals show 0 members and a zero amount.
    summeZeigen(0, 0);
    m_gesamt[0]->setText(QStringLiteral("0"));
}

void frmMitgliederFibu::Aufruf()
{
    m_firma->anzeigen(core::FirmenAnzeigen(m_quelle, m_anwender, 2));
    core::JahreAnzeigen(m_jahr);
    core::MonateAnzeigen(m_monat);
    core::Auswahlliste einzug = core::EinzugsErmächtigungAnzeigen(m_quelle, m_anwender);
    // auswahl = -1 and the index below leave no interval chosen, which DatenAnzeigen passes as an
    // empty interval.
    einzug.auswahl = -1;
    m_einzug->anzeigen(einzug);
    m_einzug->setCurrentIndex(-1);
    if (m_firma->count() > 0) {
        m_firma->setCurrentIndex(0);
        // This is called directly because setCurrentIndex(0) emits no change when anzeigen already
        // left index 0 current, and the accounts must still load.
        firmaGewaehlt();
    }
    core::FormularEinrichten(this);
    core::StatusTextSetzen(QStringLiteral("Finanzen und Kontrolle geladen..."));
    show();
}

void frmMitgliederFibu::firmaGewaehlt()
{
    m_konten->anzeigen(core::FindeFirmenstammBLZundKonto(m_quelle, m_anwender, 2, m_firma->wert().toInt()));
    // The first account is preselected only if anzeigen left none selected.
    if (m_konten->count() > 0 && m_konten->currentIndex() < 0)
        m_konten->setCurrentIndex(0);
    // This is called in any case, so the account fields match the list even when the index did not
    // change.
    kontoGewaehlt();
}

void frmMitgliederFibu::kontoGewaehlt()
{
    const int i = m_konten->currentIndex();
    // With no account chosen, every field is cleared. Otherwise the fields take columns 1 and 3 to
    // 7 of the chosen row; column 2 is not used here.
    m_blz->setText(i < 0 ? QString() : m_konten->spalte(i, 1));
    m_bic->setText(i < 0 ? QString() : m_konten->spalte(i, 3));
    m_konto->setText(i < 0 ? QString() : m_konten->spalte(i, 4));
    m_inhaber->setText(i < 0 ? QString() : m_konten->spalte(i, 5));
    m_iban->setText(i < 0 ? QString() : m_konten->spalte(i, 6));
    m_sepaId->setText(i < 0 ? QString() : m_konten->spalte(i, 7));
}

void frmMitgliederFibu::summeZeigen(qint64 cent, int anzahl)
{
    // For 12345 cents and 3 members this shows the text of core::Betrag::ausCent(12345), followed
    // by " € /3".
    m_gesamt[1]->setText(QStringLiteral("%1 € /%2").arg(core::Betrag::ausCent(cent).text()).arg(anzahl));
}

void frmMitgliederFibu::DatenAnzeigen()
{
    core::Sanduhr sanduhr;
    // m_fuellt stays set for the whole reload, so zeileGeklickt ignores check-state changes made
    // while the rows go in.
    m_fuellt = true;
    m_liste->clear();
    // With sorting off, the rows keep the order in which FaelligeMitgliederLesen returned them.
    m_liste->setSortingEnabled(false);
    m_angekreuzt = 0;
    m_gesamt[0]->setText(QStringLiteral("0"));
    summeZeigen(0, 0);
    // No interval chosen matches no member: the list stays empty.
    payments::BeitragslaufAuswahl auswahl;
    auswahl.firmenId = m_firma->wert().toInt();
    auswahl.abbuchung = m_abbuchung->isChecked();
    // Index 0 of the year box and an empty month value both become the wildcard "*".
    auswahl.jahr = m_jahr->currentIndex() <= 0 ? QStringLiteral("*") : m_jahr->currentText();
    auswahl.monat = m_monat->wert().isEmpty() ? QStringLiteral("*") : m_monat->wert();
    auswahl.intervall = m_einzug->currentIndex() < 0 ? QString() : m_einzug->wert();
    core::Betrag summe;
    int anzahl = 0;
    try {
        // v is local to the try block, so it ends with that block, also when an exception leaves
        // it.
        data::Verbindung v(m_quelle);
        const std::vector<payments::FaelligesMitglied> zeilen = payments::FaelligeMitgliederLesen(v, auswahl);
        QList<QTreeWidgetItem*> eintraege;
        eintraege.reserve(static_cast<qsizetype>(zeilen.size()));
        for (const payments::FaelligesMitglied& z : zeilen) {
            // One amount is shown, summed and stored in cents, so the row text, the total and
            // later tick sums agree.
            const core::Betrag betrag = payments::SepaEinzugsBetrag(z.m);
            auto* e = new QTreeWidgetItem({QString::number(z.m.mitgliederId), datum(z.auftragsDatum), datum(z.faellig),
                z.anrede, z.name, z.vorname, z.plz, z.ort, betragOhneGruppen(betrag) + QStringLiteral(" €"),
                z.m.erstAbbuchung ? QString() : QStringLiteral("X"), z.m.iban, z.m.bic,
                core::VerarbeitungsstatusText(z.status)});
            // Each row gets an unticked check box in column 0.
            e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
            e->setCheckState(0, Qt::Unchecked);
            e->setData(0, RolleMitglied, z.m.mitgliederId);
            e->setData(0, RolleCent, betrag.cent());
            eintraege << e;
            summe += betrag;
            ++anzahl;
        }
        m_liste->addTopLevelItems(eintraege);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_quelle, f, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"),
            QStringLiteral("DatenAnzeigen"), m_anwender);
    }
    // Count and total are written after the try block, whether or not the read failed.
    m_gesamt[0]->setText(QString::number(anzahl));
    summeZeigen(summe.cent(), anzahl);
    m_fuellt = false;
}

void frmMitgliederFibu::zeileGeklickt(QTreeWidgetItem* zeile, int spalte)
{
    // Only a change in column 0 counts. Changes during a fill, or from this handler's own loop,
    // return here.
    if (m_fuellt || spalte != 0)
        return;
    // The selection is always the first k rows of the list as it is sorted now.
    const int k = m_liste->indexOfTopLevelItem(zeile);
    // The clicked row's new state is copied to every row from the top down to it.
    const Qt::CheckState zustand = zeile->checkState(0);
    // The flag is set around the loop because each setCheckState emits itemChanged again.
    m_fuellt = true;
    qint64 cent = 0;
    // Ticking the row at index 2 ticks rows 0, 1 and 2, adds their three cent values and shows
    // count 3. Unticking it unticks those same rows and shows 0 and a zero amount.
    for (int i = 0; i <= k; ++i) {
        QTreeWidgetItem* e = m_liste->topLevelItem(i);
        e->setCheckState(0, zustand);
        cent += e->data(0, RolleCent).toLongLong();
    }
    m_fuellt = false;
    if (zustand == Qt::Checked) {
        m_angekreuzt = k + 1;
        summeZeigen(cent, m_angekreuzt);
    } else {
        m_angekreuzt = 0;
        summeZeigen(0, 0);
    }
}

QList<qint64> frmMitgliederFibu::angekreuzteMitglieder() const
{
    // Rows are read from top to bottom, so the numbers follow the list's current sort.
    QList<qint64> nummern;
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* e = m_liste->topLevelItem(i);
        if (e->checkState(0) == Qt::Checked)
            nummern << e->data(0, RolleMitglied).toLongLong();
    }
    return nummern;
}

void frmMitgliederFibu::ausfuehren()
{
    // The action is chosen by the function box's text. Any other entry, such as the placeholder,
    // does nothing.
    const QString funktion = m_funktion->currentText();
    if (funktion == FktUebergeben) {
        uebergeben();
    } else if (funktion == FktHilfe) {
        core::Meldung::information(this,
            QStringLiteral("Es werden nur Mitgliedsdaten angezeigt, deren Fälligkeitsdatum in das Buchungsraster\r\n"
                           "und deren Buchungszeitraum passend gewählt wurde.\r\n"
                           "Das Kennzeichen Einzugszeitraum muss ebenfalls gesetzt sein.\r\n"
                           "Selbstverständlich muss der Mitgliedsbeitrag größer 0 sein!\r\n"
                           "Im Sepa-Zahlungsverkehr muss bei jedem Zahlungspflichtigen sowohl der\r\n"
                           "IBAN- als auch der BIC Code der Bank hinterlegt sein."));
    }
}

void frmMitgliederFibu::uebergeben()
{
    // An empty list gets a message; a list with nothing ticked ends below without one.
    if (m_liste->topLevelItemCount() == 0) {
        core::Meldung::information(this, QStringLiteral("Keine oder zuwenige Datensätze zur Übergabe vorhanden..."));
        return;
    }
    // The ticked members by number: a list re-sorted by a column click still sends exactly them.
    const QList<qint64> mitglieder = angekreuzteMitglieder();
    if (mitglieder.isEmpty())
        return;
    // Declining reloads the list, which also clears all ticks.
    if (!core::Meldung::frage(this,
            QStringLiteral("Die Mitglieder werden nun an die Schnittstelle übergeben\r\nund das nächste "
                           "Fälligkeitsdatum berechnet!\r\nÜbergabe durchführen?"))) {
        DatenAnzeigen();
        return;
    }
    // The account and its details must be filled. Any missing one stops the hand-over and reloads
    // the list.
    if (core::PflichtfelderPruefen({m_konten, m_inhaber, m_konto, m_bic, m_blz, m_iban, m_sepaId})) {
        DatenAnzeigen();
        return;
    }
    payments::SepaUebergabe u;
    u.firmenId = m_firma->wert().toInt();
    u.abbuchung = m_abbuchung->isChecked();
    // Year and month follow the same wildcard rule as DatenAnzeigen.
    u.jahr = m_jahr->currentIndex() <= 0 ? QStringLiteral("*") : m_jahr->currentText();
    u.monat = m_monat->wert().isEmpty() ? QStringLiteral("*") : m_monat->wert();
    u.verband = m_firma->aktuelleSpalte(2);
    u.inhaber = m_inhaber->text();
    u.iban = m_iban->text();
    u.bic = m_bic->text();
    u.glaeubigerId = m_sepaId->text();
    // With no interval chosen this gives 0, since toInt returns 0 for an empty text.
    u.intervall = m_einzug->wert().toInt();
    u.bankname = m_konten->currentText();
    u.mitglieder = mitglieder;
    // frmSEPA gets an empty first part plus the numbers and texts that SepaUebergabe builds.
    // Without an opener, nothing is opened.
    QWidget* sepa = m_oeffner ? m_oeffner->oeffnen(QStringLiteral("frmSEPA"), {{}, u.nummern(), u.werte()}) : nullptr;
    if (!sepa) {
        // The warning appears only when there is no opener. An opener that returns no window leads
        // only to the reload.
        if (!m_oeffner)
            core::Meldung::warnung(this, core::FensterUnbekanntMeldung(QStringLiteral("frmSEPA")));
        DatenAnzeigen();
        return;
    }
    // The run window works on this selection: the list waits for it and shows the new state after.
    setEnabled(false);
    // The QPointer lets the handler skip re-enabling and reloading when this form is already gone
    // by the time the SEPA window is destroyed.
    const QPointer<frmMitgliederFibu> selbst(this);
    connect(sepa, &QObject::destroyed, this, [selbst] {
        if (!selbst)
            return;
        selbst->setEnabled(true);
        selbst->DatenAnzeigen();
    });
}

} // namespace korvella::members
