/*
 * Shows, for one association and one staff member, the members entered in a range of dates, with
 * their yearly amounts, the total and the commission, and prints the matching report. Aufruf fills
 * the association list and sets the default range. Choosing an association fills the staff list
 * through firmaGewaehlt. aktualisieren passes the association, the staff member and both dates to
 * ProvisionBerechnen and keeps the result in m_ergebnis, which fills the list, the totals and the
 * rate label. The function box drives the report in ausfuehren, and a double click opens a listed
 * member in the member window.
 */
#include "frmMitgliederAktiv.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/Stammdaten.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"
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
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvella::members {
namespace {

const QString KeinDatum = QStringLiteral("Kein gültiges Datum eingegeben!");
const QString FktMitglieder = QStringLiteral("Mitglieder ...");
const QString MitarbeiterWaehlen = QStringLiteral(
    "Um die geworbenden Mitglieder eines Mitarbeiters zu Listen, müssen Sie den Mitarbeiter auswählen.");
// The default range and the list's entry dates are both shown in this format, so the typed and the
// listed dates look alike.
const QString Datumsformat = QStringLiteral("dd.MM.yyyy");

// A date field's date; invalid for an empty or unreadable text.
QDate datum(const QLineEdit* feld)
{
    // Spaltenwert reads the trimmed text as a date column value. A missing result and a null value
    // both give QDate(), which callers pass on unchanged.
    const auto wert = core::Spaltenwert(core::Feldart::Datum, feld->text().trimmed());
    return wert && !wert->istNull() ? wert->alsDatum() : QDate();
}

QString euro(core::Betrag betrag)
{
    return betrag.textMitEuro();
}

// Builds a date text field with a fixed width of 140 plus a name and a tooltip.
// DatumfeldEinrichten adds the date-specific setup.
core::Textfeld* datumsfeld(QWidget* eltern, const QString& name, const QString& hinweis)
{
    auto* feld = new core::Textfeld(eltern, core::Textfeld::Art::Datum);
    feld->setObjectName(name);
    feld->setToolTip(hinweis);
    feld->setFixedWidth(140);
    core::DatumfeldEinrichten(feld);
    return feld;
}

// A totals box is read-only and right-aligned: only the form writes into it.
QLineEdit* summenfeld(QWidget* eltern, const QString& name)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    feld->setReadOnly(true);
    feld->setAlignment(Qt::AlignRight);
    feld->setFixedWidth(160);
    return feld;
}

} // namespace

frmMitgliederAktiv::frmMitgliederAktiv(ProvisionsUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
{
    setObjectName(QStringLiteral("frmMitgliederAktiv"));
    setWindowTitle(QStringLiteral("Provisionsberechnung"));

    // Association and staff member.
    auto* auswahl = new QGroupBox(QStringLiteral("Firmen-, und Personalauswahl ..."), this);
    auswahl->setObjectName(QStringLiteral("fraAuswahl"));
    m_firma = new core::Auswahlfeld(auswahl);
    m_firma->setObjectName(QStringLiteral("cmbFirma"));
    m_firma->setToolTip(QStringLiteral("Wählen Sie den Verband aus"));
    m_firma->setMinimumWidth(260);
    m_personal = new core::Auswahlfeld(auswahl);
    m_personal->setObjectName(QStringLiteral("cmbPersonal"));
    m_personal->setToolTip(QStringLiteral("Wählen Sie den Mitarbeiter aus"));
    m_personal->setMinimumWidth(260);
    auto* auswahlRaster = new QGridLayout(auswahl);
    auto* firmaText = new QLabel(QStringLiteral("Firma:"), auswahl);
    firmaText->setBuddy(m_firma);
    auto* personalText = new QLabel(QStringLiteral("Personal:"), auswahl);
    personalText->setBuddy(m_personal);
    auswahlRaster->addWidget(firmaText, 0, 0);
    auswahlRaster->addWidget(m_firma, 0, 1);
    auswahlRaster->addWidget(personalText, 1, 0);
    auswahlRaster->addWidget(m_personal, 1, 1);
    auswahlRaster->setColumnStretch(1, 1);

    // The range of the members' entry dates.
    auto* zeitraum = new QGroupBox(QStringLiteral("Erfassungsdatum"), this);
    zeitraum->setObjectName(QStringLiteral("fraErfassungsdatum"));
    m_von = datumsfeld(zeitraum, QStringLiteral("txtDatumVon"), QStringLiteral("Erfasst ab diesem Tag"));
    m_bis = datumsfeld(zeitraum, QStringLiteral("txtDatumBis"), QStringLiteral("Erfasst vor diesem Tag"));
    auto* zeitraumRaster = new QGridLayout(zeitraum);
    auto* vonText = new QLabel(QStringLiteral("Datum von:"), zeitraum);
    vonText->setBuddy(m_von);
    auto* bisText = new QLabel(QStringLiteral("Datum bis: "), zeitraum);
    bisText->setBuddy(m_bis);
    zeitraumRaster->addWidget(vonText, 0, 0);
    zeitraumRaster->addWidget(m_von, 0, 1);
    zeitraumRaster->addWidget(bisText, 1, 0);
    zeitraumRaster->addWidget(m_bis, 1, 1);
    zeitraumRaster->setColumnStretch(2, 1);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(auswahl, 3);
    kopf->addWidget(zeitraum, 2);

    // The recruited members.
    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvTable"));
    m_liste->setRootIsDecorated(false);
    m_liste->setAlternatingRowColors(true);
    m_liste->setHeaderLabels(
        {QStringLiteral("Mitglieds-Nr"), QStringLiteral("Erfasst am"), QStringLiteral("Anrede"), QStringLiteral("Name"),
            QStringLiteral("Vorname"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Jahres-Betrag")});
    // Column 7 is the yearly amount. The header and every row (see aktualisieren) right-align it
    // so the amounts line up.
    m_liste->headerItem()->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
    m_liste->header()->setSectionResizeMode(QHeaderView::Interactive);
    // There is one width per header label, in header order. The loop's count of 8 must match both.
    const int breiten[] = {90, 90, 70, 150, 130, 60, 150, 100};
    for (int i = 0; i < 8; ++i)
        m_liste->setColumnWidth(i, breiten[i]);
    core::ListeSortierbarMachen(m_liste);

    // Totals.
    m_gesamt = summenfeld(this, QStringLiteral("txtGesamt"));
    m_provision = summenfeld(this, QStringLiteral("txtProv"));
    auto* gesamtText = new QLabel(QStringLiteral("Gesamtbeträge der Mitglieder:"), this);
    gesamtText->setBuddy(m_gesamt);
    m_provisionText = new QLabel(QStringLiteral("Provision-Gesamt:"), this);
    m_provisionText->setObjectName(QStringLiteral("lblProv"));
    m_provisionText->setBuddy(m_provision);
    // The label grows with the rate it names; its place is kept for a rate with decimals.
    m_provisionText->setMinimumWidth(
        m_provisionText->fontMetrics().horizontalAdvance(ProvisionsBeschriftung(99.99)) + 8);
    auto* summen = new QGridLayout;
    summen->setColumnStretch(0, 1);
    summen->addWidget(gesamtText, 0, 1, Qt::AlignRight);
    summen->addWidget(m_gesamt, 0, 2);
    summen->addWidget(m_provisionText, 1, 1, Qt::AlignRight);
    summen->addWidget(m_provision, 1, 2);

    // Functions.
    m_funktion = new QComboBox(this);
    m_funktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_funktion->setToolTip(core::FunktionHinweis);
    m_funktion->setMinimumWidth(200);
    m_ausfuehren = new QPushButton(QStringLiteral("&Ausführen"), this);
    m_ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    m_ausfuehren->setAutoDefault(false);
    auto* aktualisieren = new QPushButton(QStringLiteral("&Aktualisieren"), this);
    aktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    aktualisieren->setToolTip(QStringLiteral("Mitglieder und Provision berechnen"));
    aktualisieren->setAutoDefault(false);
    auto* funktionen = new QHBoxLayout;
    funktionen->addWidget(m_funktion);
    funktionen->addWidget(m_ausfuehren);
    funktionen->addStretch(1);
    funktionen->addWidget(aktualisieren);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(m_liste, 1);
    layout->addLayout(summen);
    layout->addLayout(funktionen);

    QWidget::setTabOrder(m_firma, m_personal);
    QWidget::setTabOrder(m_personal, m_von);
    QWidget::setTabOrder(m_von, m_bis);
    QWidget::setTabOrder(m_bis, m_liste);
    QWidget::setTabOrder(m_liste, m_funktion);
    QWidget::setTabOrder(m_funktion, m_ausfuehren);
    QWidget::setTabOrder(m_ausfuehren, aktualisieren);

    // activated fires only on a user choice, so the setCurrentIndex(-1) in Aufruf does not load a
    // staff list.
    connect(m_firma, &QComboBox::activated, this, &frmMitgliederAktiv::firmaGewaehlt);
    connect(aktualisieren, &QPushButton::clicked, this, &frmMitgliederAktiv::aktualisieren);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmMitgliederAktiv::ausfuehren);
    connect(m_funktion, &QComboBox::currentIndexChanged, this, &frmMitgliederAktiv::funktionGewaehlt);
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, &frmMitgliederAktiv::mitgliedOeffnen);
    // Each date field is checked when editing ends. The lambda passes the field, so the check
    // clears and refocuses that same field.
    for (QLineEdit* feld : {m_von, m_bis})
        connect(feld, &QLineEdit::editingFinished, this, [this, feld] { datumVerlassen(feld); });

    setMinimumSize(900, 540);
    resize(900, 560);
    core::FormularEinrichten(this);
}

frmMitgliederAktiv::~frmMitgliederAktiv() = default;

void frmMitgliederAktiv::Aufruf()
{
    m_firma->leeren();
    // FirmenAnzeigen's rows are tab-separated texts, and the sort below compares their second
    // field.
    core::Auswahlliste firmen = core::FirmenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, 2);
    // The associations are offered in the order of their names.
    std::sort(firmen.zeilen.begin(), firmen.zeilen.end(), [](const QString& a, const QString& b) {
        // section(u'\t', 1) takes the text after the first tab. So "7\tAlpha" comes before
        // "12\tNord" under the locale's rules, whatever the numbers.
        return QString::localeAwareCompare(a.section(u'\t', 1), b.section(u'\t', 1)) < 0;
    });
    m_firma->anzeigen(firmen);
    // No association is chosen at first, so the staff list stays empty until the user picks one.
    m_firma->setCurrentIndex(-1);
    core::FunktionenSetzen(m_funktion, {core::BitteWaehlen, FktMitglieder});
    // This is called directly so the execute button's state follows the refilled function box.
    funktionGewaehlt();
    // A valid heute from the environment takes the place of today's date, so the default range is
    // computed from that day.
    const Zeitraum standard = ProvisionsZeitraum(m_umgebung.heute.isValid() ? m_umgebung.heute : QDate::currentDate());
    m_von->setText(standard.von.toString(Datumsformat));
    m_bis->setText(standard.bis.toString(Datumsformat));
    // Both totals start as the text of a default-constructed Betrag.
    m_gesamt->setText(euro({}));
    m_provision->setText(euro({}));
    core::StatusTextSetzen(QStringLiteral("Aktive Mitgliederübersicht geladen..."));
    show();
}

qint32 frmMitgliederAktiv::firmenID() const
{
    bool ok = false;
    const qint32 id = m_firma->wert().toInt(&ok);
    // A non-numeric value, such as when no association is chosen, gives 0.
    return ok ? id : 0;
}

void frmMitgliederAktiv::firmaGewaehlt()
{
    m_personal->leeren();
    m_personal->anzeigen(ProvisionsPersonalAnzeigen(m_umgebung.quelle, m_umgebung.anwender, firmenID()));
    // The first staff entry is preselected. An empty list leaves no selection (-1).
    m_personal->setCurrentIndex(m_personal->count() > 0 ? 0 : -1);
}

void frmMitgliederAktiv::datumVerlassen(QLineEdit* feld)
{
    // The flag is set while the error message below is open. The editingFinished that fires when
    // the message takes focus from the field returns here instead of checking again.
    if (m_pruefeDatum)
        return;
    const QString text = feld->text().trimmed();
    // An empty field is allowed. Only text that cannot be read as a date is refused.
    if (text.isEmpty() || datum(feld).isValid())
        return;
    m_pruefeDatum = true;
    core::Meldung::fehler(this, KeinDatum);
    // The unreadable text is removed and the focus returned, so the user types the date again.
    feld->clear();
    feld->setFocus();
    m_pruefeDatum = false;
}

void frmMitgliederAktiv::aktualisieren()
{
    core::Sanduhr sanduhr;
    // The list, the result, the totals and the rate label are reset before computing, so a failed
    // computation leaves them at zero instead of showing an earlier result.
    m_liste->clear();
    m_ergebnis = {};
    m_gesamt->setText(euro({}));
    m_provision->setText(euro({}));
    m_provisionText->setText(ProvisionsBeschriftung(0));
    // When no staff member is chosen, AllePersonal is passed in place of the empty value.
    const QString personal = m_personal->wert().isEmpty() ? AllePersonal : m_personal->wert();
    try {
        // Empty or unreadable date fields reach ProvisionBerechnen as invalid QDates.
        m_ergebnis = ProvisionBerechnen(m_umgebung.quelle, firmenID(), personal, datum(m_von), datum(m_bis));
    } catch (const std::exception& f) {
        // A failed computation leaves the list empty; the error log has the reason.
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"),
            QStringLiteral("DatenAnzeigen"), m_umgebung.anwender);
        return;
    }
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(m_ergebnis.zeilen.size());
    for (const Provisionszeile& z : std::as_const(m_ergebnis.zeilen)) {
        auto* zeile = new QTreeWidgetItem({QString::number(z.mitgliederID),
            z.auftragsDatum.isValid() ? z.auftragsDatum.toString(Datumsformat) : QString(), z.anrede, z.name, z.vorname,
            z.plz, z.ort, platform::ZahlFormatieren(z.betrag.euro(), QStringLiteral("0.00")) + QStringLiteral(" €")});
        zeile->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        // The member number is also kept as data in column 0, and mitgliedOeffnen reads it from
        // there.
        zeile->setData(0, Qt::UserRole, z.mitgliederID);
        zeilen << zeile;
    }
    // All rows are added in one call after the loop.
    m_liste->addTopLevelItems(zeilen);
    m_gesamt->setText(euro(m_ergebnis.gesamt));
    m_provision->setText(euro(m_ergebnis.provision));
    // The label names this result's rate. Its minimum width was reserved in the constructor.
    m_provisionText->setText(ProvisionsBeschriftung(m_ergebnis.satz));
}

void frmMitgliederAktiv::funktionGewaehlt()
{
    // The button is enabled only when some entry is current and that entry is not the placeholder
    // core::BitteWaehlen.
    m_ausfuehren->setEnabled(m_funktion->currentIndex() >= 0 && m_funktion->currentText() != core::BitteWaehlen);
}

void frmMitgliederAktiv::ausfuehren()
{
    // Only the members report is handled; any other entry does nothing.
    if (m_funktion->currentText() != FktMitglieder)
        return;
    // A true result from PflichtfelderPruefen stops here, before the staff check.
    if (core::PflichtfelderPruefen({m_firma, m_personal, m_von, m_bis}))
        return;
    const QString personal = m_personal->wert();
    // The report lists one staff member's members, so an empty choice or the all-staff value is
    // refused with a hint.
    if (personal.isEmpty() || personal == AllePersonal) {
        core::Meldung::information(this, MitarbeiterWaehlen);
        return;
    }
    // Without a berichte callback in the environment the call ends without a message.
    if (!m_umgebung.berichte)
        return;
    // The report gets the association, the staff number taken from the chosen value, and both
    // dates as read from the fields.
    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptMitgliederPersonalAktive");
    p.firma = firmenID();
    p.personal = personal.toLongLong();
    p.datumVon = datum(m_von);
    p.datumBis = datum(m_bis);
    p.mitglied = QStringLiteral("%");
    // berichte is called with this window to get the environment in which the preview is shown.
    output::BerichtVorschauDrucken(m_umgebung.berichte(this), p);
}

void frmMitgliederAktiv::mitgliedOeffnen(QTreeWidgetItem* zeile)
{
    // A null row, or no opener in the environment, does nothing.
    if (!zeile || !m_umgebung.oeffner)
        return;
    // frmMitglieder opens in its "Anzeigen" mode with the member number from the row's data, the
    // current association and the staff member's shown name.
    m_umgebung.oeffner->oeffnen(QStringLiteral("frmMitglieder"),
        {QStringLiteral("Anzeigen"), {zeile->data(0, Qt::UserRole).toLongLong(), firmenID()},
            {m_personal->currentText()}});
}

void frmMitgliederAktiv::closeEvent(QCloseEvent* ereignis)
{
    // The status text set in Aufruf is replaced before the window closes.
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::members
