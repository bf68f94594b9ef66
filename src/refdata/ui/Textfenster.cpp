/*
 * Runs the invoice-text windows: one or more multi-line fields bound to columns of a single table,
 * with add, edit, remove and an optional use button. The add and edit buttons each work in two
 * clicks: the first switches m_zustand and the button text, and the second saves through speichern
 * and returns to Ruhe. knoepfeSetzen enables or disables the buttons and the navigation from
 * m_zustand and from whether a current row exists. In choosing mode, verwenden hands the current
 * row's texts to the receiver through the subclass's uebernehmen and closes the window.
 */
#include "Textfenster.h"

#include "core/Logbuch.h"
#include "core/Twips.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvella::refdata {
namespace {

const QString TextHinzufuegen = QStringLiteral("&Hinzufügen");
const QString TextSpeichern = QStringLiteral("&Speichern");
const QString TextBearbeiten = QStringLiteral("&Bearbeiten");
const QString TextFertigstellen = QStringLiteral("&Fertigstellen");
// At 1440 twips to the inch, 6360 twips are about 4.4 inches; TwipsZuPixel turns them into the
// window height.
constexpr int AuswahlHoehe = 6360; // twips

QPushButton* knopf(QWidget* eltern, const QString& name, const QString& text, const QString& hinweis)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    k->setToolTip(hinweis);
    // With auto default off, pressing Enter does not click the button.
    k->setAutoDefault(false);
    return k;
}

} // namespace

Textfenster::Textfenster(const StammdatenUmgebung& umgebung, Textfensterbeschreibung beschreibung,
    Textempfaenger* empfaenger, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
    , m_beschreibung(std::move(beschreibung))
    , m_empfaenger(empfaenger)
{
    setObjectName(m_beschreibung.name);
    setWindowTitle(m_beschreibung.titel);
    auto* layout = new QVBoxLayout(this);
    for (const Textfeldbeschreibung& f : std::as_const(m_beschreibung.felder)) {
        auto* feld = new QPlainTextEdit(this);
        feld->setObjectName(f.name);
        feld->setToolTip(f.hinweis);
        feld->setTabChangesFocus(true);
        feld->setMinimumSize(420, 90);
        // A field without a label text gets no label, and each field takes an equal share of the
        // spare height.
        if (!f.beschriftung.isEmpty()) {
            auto* label = new QLabel(f.beschriftung, this);
            label->setBuddy(feld);
            layout->addWidget(label);
        }
        layout->addWidget(feld, 1);
        m_felder << feld;
    }
    m_hinzufuegen = knopf(
        this, QStringLiteral("cmdHinzufuegen"), TextHinzufuegen, QStringLiteral("Hinzufügen eines Datensatzes"));
    m_bearbeiten = knopf(
        this, QStringLiteral("cmdBearbeiten"), TextBearbeiten, QStringLiteral("Bearbeitet den aktuellen Datensatz"));
    m_entfernen = knopf(this, QStringLiteral("cmdEntfernen"), QStringLiteral("&Entfernen"),
        QStringLiteral("Entfernen des aktuallen Datensatzes"));
    m_verwenden = knopf(this, QStringLiteral("cmdVerwenden"), QStringLiteral("&Verwenden"),
        QStringLiteral("Verwenden des aktuelles Textes"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(core::NavigationErstellen(this, [this](int r) { navigieren(r); }));
    knoepfe->addStretch(1);
    for (QPushButton* k : {m_hinzufuegen, m_bearbeiten, m_entfernen, m_verwenden})
        knoepfe->addWidget(k);
    layout->addLayout(knoepfe);
    // The navigation widget's four buttons are found by object names "cmdNav(0)" to "cmdNav(3)" so
    // that knoepfeSetzen can switch them off.
    for (int i = 0; i < 4; ++i)
        m_navigation << findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i));

    connect(m_hinzufuegen, &QPushButton::clicked, this, &Textfenster::hinzufuegenGeklickt);
    connect(m_bearbeiten, &QPushButton::clicked, this, &Textfenster::bearbeitenGeklickt);
    connect(m_entfernen, &QPushButton::clicked, this, &Textfenster::entfernen);
    connect(m_verwenden, &QPushButton::clicked, this, &Textfenster::verwenden);
    // The use button stays hidden until Aufruf is called in choosing mode.
    m_verwenden->setVisible(false);
    core::FormularEinrichten(this);
}

Textfenster::~Textfenster() = default;

void Textfenster::Aufruf(const QString& modus)
{
    // Only "*" means maintenance; any other text, including an empty one, opens the window for
    // choosing.
    m_auswahl = modus != QLatin1String("*");
    m_verwenden->setVisible(m_auswahl);
    if (m_auswahl || m_beschreibung.hoheWartung)
        resize(width(), core::TwipsZuPixel(AuswahlHoehe));
    // A failed open leaves m_daten null, so the window still shows with empty fields and the
    // buttons do nothing.
    try {
        m_daten = std::make_unique<Stammdaten>(m_umgebung.quelle, m_beschreibung.tabelle);
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
    }
    show();
    if (m_daten && m_daten->anzahl() > 0)
        navigieren(core::NavErster);
    else
        leeren();
    // Called last so the remove button reflects whether the table has a current row.
    knoepfeSetzen();
}

void Textfenster::zeigen()
{
    for (int i = 0; i < m_felder.size(); ++i)
        m_felder[i]->setPlainText(m_daten->wert(m_beschreibung.felder[i].spalte).alsText());
}

void Textfenster::leeren()
{
    for (QPlainTextEdit* f : std::as_const(m_felder))
        f->clear();
}

void Textfenster::navigieren(int richtung)
{
    if (m_daten && core::DatensatzNavigieren(this, richtung, m_daten->datensatz()))
        zeigen();
}

void Textfenster::knoepfeSetzen()
{
    const bool ruhe = m_zustand == Zustand::Ruhe;
    const bool datensatz = m_daten && m_daten->hatDatensatz();
    // While adding, only the add button, now labelled Speichern, works. While editing, only the
    // edit button works. Remove needs the idle state and a current row.
    m_hinzufuegen->setEnabled(m_zustand != Zustand::Bearbeiten);
    m_bearbeiten->setEnabled(m_zustand != Zustand::Hinzufuegen);
    m_entfernen->setEnabled(ruhe && datensatz);
    m_verwenden->setEnabled(ruhe);
    // This only switches the navigation off; the add and edit handlers switch it back on after a
    // successful save.
    if (!ruhe || !datensatz) {
        for (QPushButton* k : std::as_const(m_navigation))
            k->setEnabled(false);
    }
}

QList<data::Wert> Textfenster::werte() const
{
    QList<data::Wert> w;
    for (QPlainTextEdit* f : m_felder)
        w << data::Wert(f->toPlainText());
    return w;
}

bool Textfenster::speichern(bool neu)
{
    // A true result from the required-field check means the first field is empty; the save stops
    // and the state stays as it is.
    if (m_beschreibung.pflichtfeld && core::PflichtfelderPruefen({m_felder.first()}))
        return false;
    try {
        // Editing with no current row adds a new row instead.
        if (neu || !m_daten->hatDatensatz())
            m_daten->hinzufuegen(werte(), m_umgebung.anwender, QDateTime::currentDateTime());
        else
            m_daten->aendern(werte(), m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Text konnte nicht gespeichert werden"),
            m_beschreibung.name + QStringLiteral(".Speichern"), m_umgebung.anwender);
        FehlerMelden(this, f);
        return false;
    }
    return true;
}

void Textfenster::hinzufuegenGeklickt()
{
    if (!m_daten)
        return;
    if (m_zustand == Zustand::Ruhe) {
        leeren();
        m_felder.first()->setFocus();
        m_hinzufuegen->setText(TextSpeichern);
        m_zustand = Zustand::Hinzufuegen;
        knoepfeSetzen();
        return;
    }
    // The second click saves; a failed save keeps the fields and the Speichern state so the text
    // can be corrected.
    if (!speichern(true))
        return;
    m_hinzufuegen->setText(TextHinzufuegen);
    m_zustand = Zustand::Ruhe;
    zeigen();
    // The navigation is switched on again first; knoepfeSetzen then switches it off if there is
    // still no current row.
    for (QPushButton* k : std::as_const(m_navigation))
        k->setEnabled(true);
    knoepfeSetzen();
}

void Textfenster::bearbeitenGeklickt()
{
    if (!m_daten)
        return;
    if (m_zustand == Zustand::Ruhe) {
        m_bearbeiten->setText(TextFertigstellen);
        m_zustand = Zustand::Bearbeiten;
        knoepfeSetzen();
        return;
    }
    // The second click saves the changes to the shown row; on failure the window stays in the
    // Bearbeiten state.
    if (!speichern(false))
        return;
    m_bearbeiten->setText(TextBearbeiten);
    m_zustand = Zustand::Ruhe;
    zeigen();
    for (QPushButton* k : std::as_const(m_navigation))
        k->setEnabled(true);
    knoepfeSetzen();
}

void Textfenster::entfernen()
{
    if (!m_daten)
        return;
    if (m_daten->anzahl() == 0) {
        core::Meldung::information(this, QStringLiteral("Kein Datensatz zum löschen vorhanden!"));
        return;
    }
    if (!core::Meldung::frage(this, QStringLiteral("Datensatz wirklich löschen?"), true))
        return;
    try {
        m_daten->loeschen();
        // The table is read again after the delete, so the count below and the first row come from
        // the table as it now is.
        m_daten->neuLesen();
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
        return;
    }
    if (m_daten->anzahl() > 0)
        navigieren(core::NavErster);
    else
        leeren();
    knoepfeSetzen();
}

void Textfenster::verwenden()
{
    // Nothing is handed over without a current row or a receiver, but the window closes in every
    // case.
    if (m_daten && m_daten->hatDatensatz() && m_empfaenger) {
        QStringList texte;
        for (const Textfeldbeschreibung& f : std::as_const(m_beschreibung.felder))
            texte << m_daten->wert(f.spalte).alsText();
        uebernehmen(*m_empfaenger, texte);
    }
    core::FensterSchliessen(this);
}

void Textfenster::closeEvent(QCloseEvent* ereignis)
{
    core::StatusTextSetzen(QStringLiteral(" "));
    m_daten.reset();
    ereignis->accept();
}

} // namespace korvella::refdata
