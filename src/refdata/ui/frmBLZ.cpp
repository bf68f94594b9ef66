/*
 * Maintains the BLZ table of German bank codes in a hand-built form: an editable bank-code box
 * plus five text fields whose order matches the Spalten list. Aufruf fills the code list, opens
 * the table through Stammdaten and shows the first row. Picking or typing a code looks the row up
 * with FindFirst, and the navigation bar steps through the rows. The Ausführen button reads the
 * function box and either adds or changes a row, writing the code followed by the five field texts
 * in table column order. Closing drops the table, so each Aufruf opens it again.
 */
#include "frmBLZ.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"
#include "core/ui/Warten.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvella::refdata {
namespace {

// First entry of the function box; ausfuehren does nothing while it is chosen, since it matches
// neither FktHinzufuegen nor FktBearbeiten.
const QString BitteWaehlenKurz = QStringLiteral("Bitte wählen");

// The columns in the order of the fields txtBLZ(0) … txtBLZ(4), after the bank code.
const QStringList Spalten{
    QStringLiteral("plz"), QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("BIC"), QStringLiteral("PAN")};

// Describes the table for Stammdaten: the BLZ column first, then the Spalten in order, six columns
// in all. ausfuehren builds its value list in this same order. Schluesselvergabe::Ohne is chosen
// here, unlike the windows that draw keys from a number range.
Stammtabelle tabelle()
{
    Stammtabelle t;
    t.tabelle = QStringLiteral("BLZ");
    t.vergabe = Schluesselvergabe::Ohne;
    t.spalten << Spalte{QStringLiteral("BLZ")};
    for (const QString& s : Spalten)
        t.spalten << Spalte{s};
    return t;
}

} // namespace

frmBLZ::frmBLZ(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmBLZ"));
    setWindowTitle(QStringLiteral("Bankleitzahlen"));
    auto* rahmen = new QGroupBox(QStringLiteral("Bankverbindungen Deutschland's"), this);
    rahmen->setObjectName(QStringLiteral("fraBLZ"));
    auto* raster = new QGridLayout(rahmen);
    m_blz = new core::Auswahlfeld(rahmen);
    m_blz->setObjectName(QStringLiteral("cmdBLZ"));
    m_blz->setEditable(true);
    m_blz->setInsertPolicy(QComboBox::NoInsert);
    m_blz->setToolTip(QStringLiteral("Bankleitzahl auswählen oder eingeben"));
    m_blz->setMinimumWidth(160);
    auto* label = new QLabel(QStringLiteral("Bankleitzahl"), rahmen);
    label->setBuddy(m_blz);
    raster->addWidget(label, 0, 0);
    raster->addWidget(m_blz, 0, 1, Qt::AlignLeft);
    const QStringList beschriftungen{QStringLiteral("PLZ"), QStringLiteral("Name"), QStringLiteral("Ort"),
        QStringLiteral("BIC"), QStringLiteral("PAN")};
    const QStringList hinweise{QStringLiteral("Postleitzahl der Bank"), QStringLiteral("Name der Bank"),
        QStringLiteral("Ort der Bank"), QStringLiteral("BIC der Bank"), QStringLiteral("PAN der Bank")};
    // Maximum input lengths, index for index with the labels: PLZ 10, Name 100, Ort 100, BIC 11,
    // PAN 10.
    const QList<int> laengen{10, 100, 100, 11, 10};
    // Fields are created in Spalten order, so m_felder[i] shows and saves column Spalten[i];
    // reordering either list alone would put values into the wrong columns.
    for (int i = 0; i < beschriftungen.size(); ++i) {
        auto* feld = new core::Textfeld(rahmen);
        feld->setObjectName(QStringLiteral("txtBLZ(%1)").arg(i));
        feld->setToolTip(hinweise[i]);
        feld->setMaxLength(laengen[i]);
        auto* l = new QLabel(beschriftungen[i], rahmen);
        l->setBuddy(feld);
        raster->addWidget(l, i + 1, 0);
        raster->addWidget(feld, i + 1, 1);
        m_felder << feld;
    }
    // m_felder[1] is the Name field, which is made wider than the rest.
    m_felder[1]->setMinimumWidth(300);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rahmen);
    // The navigation bar calls navigieren with a direction; the returned bar also supplies the
    // function box and the Ausführen button used below.
    const core::Funktionsleiste leiste = core::FunktionsleisteAnhaengen(this, layout, [this](int r) { navigieren(r); });
    m_funktion = leiste.funktion;
    QPushButton* ausfuehren = leiste.ausfuehren;

    connect(m_funktion, &QComboBox::activated, this, &frmBLZ::funktionGewaehlt);
    connect(ausfuehren, &QPushButton::clicked, this, &frmBLZ::ausfuehren);
    // A chosen list row is looked up by the text in its column 1 rather than by the displayed item
    // text.
    connect(m_blz, &QComboBox::activated, this, [this](int i) { bankleitzahlGewaehlt(m_blz->spalte(i, 1)); });
    // Pressing Enter looks up whatever code is typed, so a code need not be picked from the list.
    connect(m_blz->lineEdit(), &QLineEdit::returnPressed, this, [this] { bankleitzahlGewaehlt(m_blz->currentText()); });
    core::FormularEinrichten(this);
}

frmBLZ::~frmBLZ() = default;

void frmBLZ::Aufruf()
{
    // The function box is refilled on each call, which also resets it to its first entry.
    m_funktion->clear();
    m_funktion->addItems({BitteWaehlenKurz, FktHinzufuegen, FktBearbeiten});
    // The window is shown before the hourglass starts and the list and table load, so it appears
    // while they fill.
    show();
    core::Sanduhr sanduhr;
    listeFuellen();
    try {
        // If opening fails, make_unique throws before the assignment, so m_daten keeps its
        // previous value. After a close that value is null, and every slot that checks m_daten
        // does nothing.
        m_daten = std::make_unique<Stammdaten>(m_umgebung.quelle, tabelle());
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
        return;
    }
    // With rows present the first one is shown; with none, NavigationAbgleichen still aligns the
    // navigation to the empty record set.
    if (m_daten->anzahl() > 0)
        navigieren(core::NavErster);
    else
        NavigationAbgleichen(this, m_daten->datensatz());
}

// Refilling the list replaces the edit text, so the typed text is saved first and put back
// afterwards; a half-typed code survives a save.
void frmBLZ::listeFuellen()
{
    const QString text = m_blz->currentText();
    m_blz->anzeigen(core::BLZAnzeigen(m_umgebung.quelle, m_umgebung.anwender));
    m_blz->setEditText(text);
}

void frmBLZ::zeigen()
{
    // Needs an open m_daten, which every caller checks first. The code is trimmed for display,
    // just as it is trimmed on lookup and save.
    m_blz->setEditText(m_daten->wert(QStringLiteral("BLZ")).alsText().trimmed());
    for (int i = 0; i < Spalten.size(); ++i)
        m_felder[i]->setText(m_daten->wert(Spalten[i]).alsText());
}

// Called only when Hinzufügen is chosen, so a new bank starts from empty fields.
void frmBLZ::leeren()
{
    m_blz->setEditText(QString());
    for (QLineEdit* f : std::as_const(m_felder))
        f->clear();
}

void frmBLZ::navigieren(int richtung)
{
    // The form is redrawn only when DatensatzNavigieren returns true; otherwise the fields stay as
    // they were.
    if (m_daten && core::DatensatzNavigieren(this, richtung, m_daten->datensatz()))
        zeigen();
}

void frmBLZ::funktionGewaehlt(int index)
{
    // Only Hinzufügen clears the form. Choosing Bearbeiten keeps the bank shown, which is the row
    // it will change.
    if (m_funktion->itemText(index) == FktHinzufuegen)
        leeren();
}

void frmBLZ::bankleitzahlGewaehlt(const QString& blz)
{
    // Blank input or an unopened table is ignored. If FindFirst finds no row for a typed code, the
    // form keeps what it showed.
    const QString wert = blz.trimmed();
    if (!m_daten || wert.isEmpty())
        return;
    try {
        if (m_daten->datensatz().FindFirst(QStringLiteral("BLZ = :blz"), {{QStringLiteral("blz"), wert}})) {
            zeigen();
            NavigationAbgleichen(this, m_daten->datensatz());
        }
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
    }
}

void frmBLZ::ausfuehren()
{
    const QString funktion = m_funktion->currentText();
    // The short Bitte wählen entry, or no open table, makes the button do nothing.
    if (!m_daten || (funktion != FktHinzufuegen && funktion != FktBearbeiten))
        return;
    // Bearbeiten needs a current row to overwrite; with no row the StammdatenPflegen message is
    // shown instead.
    if (funktion == FktBearbeiten && !m_daten->hatDatensatz()) {
        core::Meldung::fehler(this, StammdatenPflegen);
        return;
    }
    // The code box and all five text fields are mandatory; a true result from PflichtfelderPruefen
    // stops the save.
    QList<QWidget*> pflicht{m_blz};
    for (QLineEdit* f : std::as_const(m_felder))
        pflicht << f;
    if (core::PflichtfelderPruefen(pflicht))
        return;
    // Values follow the column order from tabelle(): the trimmed code, then the five field texts.
    QList<data::Wert> werte{m_blz->currentText().trimmed()};
    for (QLineEdit* f : std::as_const(m_felder))
        werte << f->text();
    try {
        if (funktion == FktHinzufuegen)
            m_daten->hinzufuegen(werte, m_umgebung.anwender, QDateTime::currentDateTime());
        else
            m_daten->aendern(werte, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        // A failed save is logged with the user and a fixed source name before the error is shown;
        // the form keeps the entered values.
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Bankleitzahl konnte nicht gespeichert werden"), QStringLiteral("frmBLZ.Speichern"),
            m_umgebung.anwender);
        FehlerMelden(this, f);
        return;
    }
    // After a save the form is redrawn from the stored row, so it shows what the table now holds.
    zeigen();
    NavigationAbgleichen(this, m_daten->datensatz());
    {
        // The hourglass lives only for this block, so it ends before the success message waits for
        // the user.
        core::Sanduhr sanduhr;
        listeFuellen();
    }
    core::Meldung::information(this,
        funktion == FktHinzufuegen ? QStringLiteral("Bankleitzahl wurde erfolgreich hinzugefügt!")
                                   : QStringLiteral("Bankleitzahl wurde erfolgreich geändert!"));
}

void frmBLZ::closeEvent(QCloseEvent* ereignis)
{
    // The status text is set to a single space rather than emptied.
    core::StatusTextSetzen(QStringLiteral(" "));
    // Dropping the table makes the next Aufruf open it anew and turns the slots that check m_daten
    // into no-ops.
    m_daten.reset();
    ereignis->accept();
}

} // namespace korvella::refdata
