/*
 * Maintains the PLZ table of postcodes, with place and dialling code, in a hand-built form. Aufruf
 * stores a mode, fills the postcode list and opens the table. modus() then lets the function box
 * override that mode, and both the list lookup and the Ausführen button go by its result. A save
 * writes the postcode, the fixed country number, the place and the dialling code in table column
 * order, and a new postcode is added straight to the list. Closing drops the table.
 */
#include "frmPLZ.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"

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

// First entry of the function box; while it is chosen, modus() falls back to the mode given to
// Aufruf.
const QString BitteWaehlenKurz = QStringLiteral("Bitte wählen");
// Internal name of the add mode; modus() returns it for Hinzufügen, and ausfuehren compares
// against it.
const QString Erstellen = QStringLiteral("Erstellen");
// Every postcode the program adds belongs to this country.
constexpr int Deutschland = 3;

// Four columns in the order ausfuehren builds its values: plz, landerid as an integer, Ort,
// vorwahl.
Stammtabelle tabelle()
{
    Stammtabelle t;
    t.tabelle = QStringLiteral("PLZ");
    t.vergabe = Schluesselvergabe::Ohne;
    t.spalten = {{QStringLiteral("plz")}, {QStringLiteral("landerid"), Feldart::Ganzzahl}, {QStringLiteral("Ort")},
        {QStringLiteral("vorwahl")}};
    return t;
}

} // namespace

frmPLZ::frmPLZ(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmPLZ"));
    setWindowTitle(QStringLiteral("Postleitzahlen & Vorwahlen"));
    auto* rahmen = new QGroupBox(QStringLiteral("Postleitzahlen Deutschland's"), this);
    rahmen->setObjectName(QStringLiteral("fraPLZ"));
    auto* raster = new QGridLayout(rahmen);
    m_plz = new core::Auswahlfeld(rahmen);
    m_plz->setObjectName(QStringLiteral("cmdPLZ"));
    m_plz->setEditable(true);
    m_plz->setInsertPolicy(QComboBox::NoInsert);
    m_plz->setToolTip(QStringLiteral("Postleitzahl auswählen oder eingeben"));
    m_plz->setMinimumWidth(120);
    // The box's line edit limits postcodes to 10 characters.
    m_plz->lineEdit()->setMaxLength(10);
    m_ort = new core::Textfeld(rahmen);
    m_ort->setObjectName(QStringLiteral("txtPLZ(1)"));
    m_ort->setToolTip(QStringLiteral("Ort zur Postleitzahl"));
    m_ort->setMaxLength(100);
    m_ort->setMinimumWidth(260);
    m_vorwahl = new core::Textfeld(rahmen);
    m_vorwahl->setObjectName(QStringLiteral("txtPLZ(2)"));
    m_vorwahl->setToolTip(QStringLiteral("Telefonvorwahl des Ortes"));
    m_vorwahl->setMaxLength(20);
    // One label and widget per row; only the Ort row (i == 1) stretches, the others stay
    // left-aligned.
    const QList<std::pair<QString, QWidget*>> zeilen{{QStringLiteral("Postleitzahl"), m_plz},
        {QStringLiteral("Ort"), m_ort}, {QStringLiteral("Vorwahl"), m_vorwahl}};
    for (int i = 0; i < zeilen.size(); ++i) {
        auto* l = new QLabel(zeilen[i].first, rahmen);
        l->setBuddy(zeilen[i].second);
        raster->addWidget(l, i, 0);
        raster->addWidget(zeilen[i].second, i, 1, i == 1 ? Qt::Alignment() : Qt::AlignLeft);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rahmen);
    const core::Funktionsleiste leiste = core::FunktionsleisteAnhaengen(this, layout, [this](int r) { navigieren(r); });
    m_funktion = leiste.funktion;
    QPushButton* ausfuehren = leiste.ausfuehren;

    connect(ausfuehren, &QPushButton::clicked, this, &frmPLZ::ausfuehren);
    // Picking from the list looks up the item's own text, which postleitzahlGewaehlt uses only in
    // Bearbeiten mode.
    connect(m_plz, &QComboBox::activated, this, [this](int i) { postleitzahlGewaehlt(m_plz->itemText(i)); });
    core::FormularEinrichten(this);
}

frmPLZ::~frmPLZ() = default;

// Example: with the box on Hinzufügen the result is Erstellen, and on Bearbeiten it is
// FktBearbeiten. On Bitte wählen it is whatever Aufruf stored, so a caller that passed
// FktBearbeiten gets lookups before the box is touched.
QString frmPLZ::modus() const
{
    const QString funktion = m_funktion->currentText();
    if (funktion == FktHinzufuegen)
        return Erstellen;
    if (funktion == FktBearbeiten)
        return FktBearbeiten;
    return m_modus;
}

void frmPLZ::Aufruf(const QString& modus)
{
    // The mode is stored before anything reads modus(); the function box is refilled and starts on
    // its first entry.
    m_modus = modus;
    m_funktion->clear();
    m_funktion->addItems({BitteWaehlenKurz, FktHinzufuegen, FktBearbeiten});
    m_plz->anzeigen(core::PLZAnzeigen(m_umgebung.quelle, m_umgebung.anwender));
    // The edit text is emptied after the list fill so no postcode appears selected.
    m_plz->setEditText(QString());
    // Unlike in frmBLZ, a failure to open does not end the call: the window is still shown, and
    // the later checks of m_daten skip navigation.
    try {
        m_daten = std::make_unique<Stammdaten>(m_umgebung.quelle, tabelle());
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
    }
    show();
    if (m_daten && m_daten->anzahl() > 0)
        navigieren(core::NavErster);
    else if (m_daten)
        NavigationAbgleichen(this, m_daten->datensatz());
}

void frmPLZ::zeigen()
{
    // Needs an open m_daten, which every caller checks. landerid is not displayed.
    m_plz->setEditText(m_daten->wert(QStringLiteral("plz")).alsText());
    m_ort->setText(m_daten->wert(QStringLiteral("Ort")).alsText());
    m_vorwahl->setText(m_daten->wert(QStringLiteral("vorwahl")).alsText());
}

void frmPLZ::navigieren(int richtung)
{
    if (m_daten && core::DatensatzNavigieren(this, richtung, m_daten->datensatz()))
        zeigen();
}

void frmPLZ::postleitzahlGewaehlt(const QString& plz)
{
    // Lookups run only in Bearbeiten mode and on a non-empty item, and the text is used as is,
    // without trimming. No match leaves the form unchanged.
    if (!m_daten || modus() != FktBearbeiten || plz.isEmpty())
        return;
    try {
        if (m_daten->datensatz().FindFirst(QStringLiteral("plz = :plz"), {{QStringLiteral("plz"), plz}})) {
            zeigen();
            NavigationAbgleichen(this, m_daten->datensatz());
        }
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
    }
}

void frmPLZ::ausfuehren()
{
    const QString m = modus();
    // Any mode other than Erstellen or FktBearbeiten, such as another value stored by Aufruf,
    // makes the button do nothing.
    if (!m_daten || (m != Erstellen && m != FktBearbeiten))
        return;
    // Bearbeiten needs a current row to overwrite.
    if (m == FktBearbeiten && !m_daten->hatDatensatz()) {
        core::Meldung::fehler(this, StammdatenPflegen);
        return;
    }
    // Postcode and place are required; the dialling code may stay empty.
    if (core::PflichtfelderPruefen({m_plz, m_ort}))
        return;
    const QString plz = m_plz->currentText().trimmed();
    // Values follow tabelle(): the trimmed postcode, the Deutschland constant for landerid, the
    // place and the dialling code.
    const QList<data::Wert> werte{plz, Deutschland, m_ort->text(), m_vorwahl->text()};
    try {
        if (m == Erstellen)
            m_daten->hinzufuegen(werte, m_umgebung.anwender, QDateTime::currentDateTime());
        else
            m_daten->aendern(werte, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        // A failed save is logged with the user and a fixed source name, then shown; the form
        // keeps its input.
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Postleitzahl konnte nicht gespeichert werden"), QStringLiteral("frmPLZ.Speichern"),
            m_umgebung.anwender);
        FehlerMelden(this, f);
        return;
    }
    // A new postcode is added to the list only if that exact text is not in it yet, so the list is
    // not refilled from the database. A change leaves the list as it is.
    if (m == Erstellen && m_plz->findText(plz) < 0)
        m_plz->zeilenHinzufuegen({plz});
    // The form is redrawn from the stored row before the navigation is aligned.
    zeigen();
    NavigationAbgleichen(this, m_daten->datensatz());
    core::Meldung::information(this,
        m == Erstellen ? QStringLiteral("Postleitzahl erfolgreich hinzugefügt")
                       : QStringLiteral("Postleitzahl erfolgreich geändert"));
}

void frmPLZ::closeEvent(QCloseEvent* ereignis)
{
    // The status text becomes a single space, and dropping the table makes the next Aufruf open it
    // again.
    core::StatusTextSetzen(QStringLiteral(" "));
    m_daten.reset();
    ereignis->accept();
}

} // namespace korvella::refdata
