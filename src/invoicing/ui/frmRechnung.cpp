/*
 * Edits one invoice at a time: a header (customer taken from the member list, payment term,
 * company and four flags), numbered positions, travel costs, header and footer texts, and an
 * overview page with totals, plus a function box for starting anew, changing, discarding,
 * previewing and printing. A new invoice has no number until the first position is saved; that
 * save draws the number and stores the header, and m_kopfGespeichert records whether the header
 * exists. In "Bearbeiten" mode the headers of the year are held in m_koepfe and the positions of
 * the shown header in m_positionen, each walked by the four navigation buttons through m_kopfIndex
 * and m_positionIndex. Printing marks the invoice as printed and locks its editing controls
 * through sperren. Failures are logged with source and user through protokollieren and shown
 * through core::FehlerMelden.
 */
#include "frmRechnung.h"

#include "RechnungEingabe.h"

#include "core/Datensatzpflege.h"
#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/NummernKreise.h"
#include "core/Stammdaten.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"
#include "core/ui/frmSuchen.h"
#include "data/DbFehler.h"
#include "platform/Zahlenformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace korvella::invoicing {
namespace {

const QString Erstellen = QStringLiteral("Erstellen");
const QString Bearbeiten = QStringLiteral("Bearbeiten");
const QString Zahlenmuster = QStringLiteral("##,##0.00");

const QString FktNeu = QStringLiteral("Neu");
const QString FktAbschliessen = QStringLiteral("Abschließen");
const QString FktAendern = QStringLiteral("Ändern");
const QString FktVerwerfen = QStringLiteral("Verwerfen");
const QString FktVorschau = QStringLiteral("Vorschau");
const QString FktDrucken = QStringLiteral("Drucken");

const QString GeaendertMeldung = QStringLiteral("Rechnung erfolgreich geändert!");
const QString GedrucktMeldung
    = QStringLiteral("Sie dürfen die Rechnung nicht verändern, da sie bereits gedruckt wurde!");
const QString VerworfenMeldung = QStringLiteral("Rechnung wurde aus dem System enfernt!");
const QString LoeschFehler = QStringLiteral("Fehler beim löschen der Rechnungsposition");
const QString AnzeigeFehler = QStringLiteral("Fehler beim Anzeigen der Rechnung");

// Formats money, quantities and kilometres in the fields with the shared Zahlenmuster pattern.
QString zahl(double wert)
{
    return platform::ZahlFormatieren(wert, Zahlenmuster);
}

// A quantity as a plain German number: "3", "2,5".
QString schlichteZahl(double wert)
{
    // A German locale with grouping turned off, printed with up to 15 significant digits, so
    // trailing zeros disappear and a decimal comma is used: 2.5 gives "2,5", 1234.0 gives "1234".
    QLocale deutsch(QLocale::German, QLocale::Germany);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(wert, 'g', 15);
}

} // namespace

frmRechnung::frmRechnung(const RechnungsUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
    , m_modus(Erstellen)
{
    setObjectName(QStringLiteral("frmRechnung"));
    setWindowTitle(QStringLiteral("Rechnung"));
    // bauen must run first: laden and leeren fill widgets that only exist once bauen has built
    // them.
    bauen();
    laden();
    core::FormularEinrichten(this);
}

frmRechnung::~frmRechnung() = default;

void frmRechnung::laden()
{
    // Each list is filled through fuellen, so a list whose query throws is logged and reported
    // while the other lists are still filled.
    const data::Datenquelle& q = m_umgebung.quelle;
    const QString& anwender = m_umgebung.anwender;
    const auto fuellen = [this](core::Auswahlfeld* feld, const std::function<core::Auswahlliste()>& liste) {
        try {
            feld->anzeigen(liste());
        } catch (const std::exception& f) {
            protokollieren(f, QStringLiteral("Liste konnte nicht gefüllt werden"), QStringLiteral("Form_Load"));
            core::FehlerMelden(this, f);
        }
    };
    fuellen(m_mitglied, [&] { return core::MitgliederFuerRechnungAnzeigen(q, anwender); });
    fuellen(m_zahlung, [&] { return core::ZahlungsbedingungenAnzeigen(q); });
    core::WochentageAnzeigen(m_tag, m_umgebung.heute);
    core::MonateAnzeigen(m_monat, m_umgebung.heute);
    fuellen(m_mwst, [&] { return core::MwStAnzeigen(q); });
    fuellen(m_firma, [&] { return core::FirmenAnzeigen(q, anwender, 2); });
    // Member and payment term start unselected (index -1), so mitgliedGewaehlt and
    // zahlungsbedingungGewaehlt return early until the user chooses; the company defaults to the
    // first entry if there is one.
    m_mitglied->setCurrentIndex(-1);
    m_zahlung->setCurrentIndex(-1);
    if (m_firma->count() > 0)
        m_firma->setCurrentIndex(0);

    m_funktion->clear();
    // The first entry is a placeholder that ausfuehren ignores; "Vorschau" is preselected.
    m_funktion->addItems(
        {QStringLiteral("Bitte wählen"), FktNeu, FktAbschliessen, FktAendern, FktVerwerfen, FktVorschau, FktDrucken});
    m_funktion->setCurrentIndex(m_funktion->findText(FktVorschau));

    leeren();
    core::StatusTextSetzen(QStringLiteral("Rechnung geladen..."));
}

// Returns the form to an empty new invoice. Clearing the number means the next position save draws
// a fresh number, and resetting m_kopfGespeichert means a new header is stored with it. The
// customer fields use indices 1 to 5. Year and date are left as they are; Aufruf sets them.
void frmRechnung::leeren()
{
    m_nummer->clear();
    m_kopfGespeichert = false;
    m_koepfe.clear();
    m_kopfIndex = -1;
    m_positionen.clear();
    m_positionIndex = -1;
    for (int i = 1; i <= 5; ++i)
        m_kunde[i]->clear();
    m_kundeText->setText(QStringLiteral("Kunde"));
    m_mitglied->setCurrentIndex(-1);
    m_zahlung->setCurrentIndex(-1);
    for (QLineEdit* f : std::as_const(m_zahlungsfelder))
        f->clear();
    m_bemerkung->clear();
    for (QLineEdit* f : std::as_const(m_position))
        f->clear();
    m_positionstext->clear();
    for (QLineEdit* f : std::as_const(m_fahrt))
        f->clear();
    m_kopftext->clear();
    m_fusstext->clear();
    m_tabelle->clear();
    m_hilfstext->clear();
    m_stunden->clear();
    m_summe->clear();

    // Every page from SeitePosition through SeiteTexte is disabled until a member is chosen; the
    // loop relies on these page constants being consecutive.
    for (int s = SeitePosition; s <= SeiteTexte; ++s)
        m_seiten->setTabEnabled(s, false);
    m_seiten->setCurrentIndex(SeiteKopf);
    m_eigenschaften[0]->setChecked(false);
    m_eigenschaften[1]->setChecked(false);
    m_eigenschaften[2]->setChecked(false);
    m_seiten->setTabVisible(SeiteKosten, false);
    // With "Pauschale" off the wage field is editable and the daily flat rate field is not,
    // matching eigenschaftGeaendert.
    m_position[2]->setEnabled(true);
    m_position[3]->setEnabled(false);
    // "MwSt" is charged by default; ticking it selects the first rate, the rate of the year after.
    m_eigenschaften[3]->setChecked(false);
    m_eigenschaften[3]->setChecked(true);
    m_mwst->wertSetzen(m_umgebung.heute.year() >= 2007 ? QStringLiteral("19") : QStringLiteral("16"));
    // Defaults for a fresh position: number 1, discount 0, currency €.
    m_position[0]->setText(QStringLiteral("1"));
    m_position[4]->setText(QStringLiteral("0"));
    m_position[5]->setText(QStringLiteral("€"));
    sperren(false);
}

QString frmRechnung::Aufruf(const QString& modus)
{
    // Any mode other than "Bearbeiten" counts as "Erstellen". In "Bearbeiten" the headers of the
    // current year are read; if none exist or reading fails the form falls back to "Erstellen",
    // and the returned mode tells the caller which one was used. Example: Aufruf("Bearbeiten") in
    // a year without invoices titles the window "Rechnung  [Erstellen]" and returns "Erstellen".
    m_modus = modus == Bearbeiten ? Bearbeiten : Erstellen;
    m_jahr->setText(QString::number(m_umgebung.heute.year()));
    core::HeuteAnzeigen(m_datum, m_umgebung.heute);
    if (m_modus == Bearbeiten) {
        try {
            m_koepfe = RechnungsKoepfeLesen(m_umgebung.quelle, m_umgebung.anwender, m_umgebung.heute.year());
        } catch (const std::exception& f) {
            protokollieren(f, QStringLiteral("Rechnungsköpfe konnten nicht gelesen werden"),
                QStringLiteral("RechnungsKopfDatenAnzeigen"));
            core::FehlerMelden(this, f);
            m_koepfe.clear();
        }
        if (m_koepfe.isEmpty())
            m_modus = Erstellen;
    }
    core::NavigationAnzeigen(this, m_modus == Bearbeiten);
    if (m_modus == Bearbeiten) {
        // m_koepfe cannot be empty here, because an empty list switched the mode back to
        // "Erstellen" above.
        m_kopfIndex = 0;
        kopfZeigen(m_koepfe[0]);
        navigationSetzen(0, int(m_koepfe.size()));
    }
    setWindowTitle(QStringLiteral("Rechnung  [") + m_modus + u']');
    show();
    return m_modus;
}

void frmRechnung::neuBeginnen()
{
    // leeren does not reset year or date; the following Aufruf sets both to today and shows the
    // window in "Erstellen" mode.
    leeren();
    Aufruf(Erstellen);
}

// ---- header ---------------------------------------------------------------------------------

void frmRechnung::mitgliedGewaehlt()
{
    // Copies columns 2 to 6 of the chosen member row into the customer fields 1 to 5, which
    // kopfAnlegen stores as name, street, country, postcode and town. The summary label reads
    // "name; street; country postcode town", and the remaining pages become usable.
    if (m_mitglied->currentIndex() < 0)
        return;
    for (int i = 1; i <= 5; ++i)
        m_kunde[i]->setText(m_mitglied->aktuelleSpalte(i + 1));
    m_kundeText->setText(m_kunde[1]->text() + QStringLiteral("; ") + m_kunde[2]->text() + QStringLiteral("; ")
        + m_kunde[3]->text() + u' ' + m_kunde[4]->text() + u' ' + m_kunde[5]->text());
    for (int s = SeitePosition; s <= SeiteTexte; ++s)
        m_seiten->setTabEnabled(s, true);
}

void frmRechnung::mitgliedSuchen()
{
    // The search is restricted to the selected company. The text before the first ';' of the
    // result is taken as the member value, so a result "17;…" selects "17"; a value missing from
    // the list changes nothing.
    core::frmSuchen suche(m_umgebung.quelle, this);
    const QString ergebnis
        = suche.Aufruf(qint32(m_firma->wert().toLongLong()), QStringLiteral("*"), 0, 200, QStringLiteral("-1"));
    if (ergebnis.isEmpty())
        return;
    if (m_mitglied->wertSetzen(ergebnis.section(u';', 0, 0)))
        mitgliedGewaehlt();
}

void frmRechnung::zahlungsbedingungGewaehlt()
{
    if (m_zahlung->currentIndex() < 0)
        return;
    // Columns 3 to 5 of the chosen term fill payment fields 0 to 2; field 0 holds the number of
    // days that faelligkeitBerechnen adds.
    for (int i = 0; i < 3; ++i)
        m_zahlungsfelder[i]->setText(m_zahlung->aktuelleSpalte(i + 3));
    faelligkeitBerechnen();
}

void frmRechnung::faelligkeitBerechnen()
{
    // Field 3 receives invoice date plus term days. Example: 14 days on an invoice dated the 10th
    // of a month gives the 24th. A day count that is not a number counts as 0, which makes the due
    // date the invoice date; a date not in dd.MM.yyyy form leaves the field unchanged.
    if (m_zahlung->currentIndex() < 0 || m_zahlungsfelder[0]->text().isEmpty())
        return;
    const QDate datum = QDate::fromString(m_datum->text(), QStringLiteral("dd.MM.yyyy"));
    if (!datum.isValid())
        return;
    const int tage = int(RechnungsZahl(m_zahlungsfelder[0]->text()).value_or(0));
    m_zahlungsfelder[3]->setText(datum.addDays(tage).toString(QStringLiteral("dd.MM.yyyy")));
}

void frmRechnung::eigenschaftGeaendert(int index)
{
    // Flag 0 (travel costs) shows the cost page; flag 1 (Pauschale) swaps the editable price field
    // between wage (2) and daily flat rate (3); flag 2 only takes part in the mutual exclusion;
    // flag 3 (MwSt) enables the rate box and, whether turned on or off, resets it to its first
    // entry.
    const bool an = m_eigenschaften[index]->isChecked();
    switch (index) {
    case 0:
        m_seiten->setTabVisible(SeiteKosten, an);
        break;
    case 1:
    case 2:
        // "Pauschale" and "RG-Korrektur" exclude each other.
        if (an)
            m_eigenschaften[index == 1 ? 2 : 1]->setChecked(false);
        if (index == 1) {
            m_position[3]->setEnabled(an);
            m_position[2]->setEnabled(!an);
        }
        break;
    case 3:
        m_mwst->setEnabled(an);
        if (m_mwst->count() > 0)
            m_mwst->setCurrentIndex(0);
        break;
    default:
        break;
    }
}

int frmRechnung::nummer() const
{
    // Gives 0 for an empty or non-numeric field, which is why callers test m_nummer for emptiness
    // before using it.
    return m_nummer->text().toInt();
}

int frmRechnung::jahr() const
{
    return m_jahr->text().toInt();
}

bool frmRechnung::kopfPflichtfelderFehlen()
{
    // Returns true when a required header field is missing and switches to the header page, so the
    // user sees which one.
    if (core::PflichtfelderPruefen({m_mitglied, m_zahlung, m_firma})) {
        m_seiten->setCurrentIndex(SeiteKopf);
        return true;
    }
    return false;
}

bool frmRechnung::kopfAnlegen()
{
    // Dates that do not parse as dd.MM.yyyy reach the store as invalid QDate values. Only after a
    // successful store does m_kopfGespeichert become true; on failure the error is logged and
    // shown and false is returned.
    RechnungsKopfDaten k;
    k.nummer = nummer();
    k.jahr = jahr();
    k.datum = QDate::fromString(m_datum->text(), QStringLiteral("dd.MM.yyyy"));
    k.mitgliederID = m_mitglied->wert().toLongLong();
    k.name = m_kunde[1]->text();
    k.strasse = m_kunde[2]->text();
    k.land = m_kunde[3]->text();
    k.plz = m_kunde[4]->text();
    k.ort = m_kunde[5]->text();
    k.firmenID = m_firma->wert().toLongLong();
    k.zahlungsbedingungID = m_zahlung->wert().toLongLong();
    k.bemerkung = m_bemerkung->text();
    k.fahrtkosten = m_eigenschaften[0]->isChecked();
    k.gutschrift = m_eigenschaften[2]->isChecked();
    k.mwst = m_eigenschaften[3]->isChecked();
    k.faelligAm = QDate::fromString(m_zahlungsfelder[3]->text(), QStringLiteral("dd.MM.yyyy"));
    k.kopftext = m_kopftext->toPlainText();
    k.fusstext = m_fusstext->toPlainText();
    try {
        RechnungsKopfAnlegen(m_umgebung.quelle, k, m_umgebung.anwender);
    } catch (const std::exception& f) {
        protokollieren(f, QStringLiteral("Rechnungskopf konnte nicht gespeichert werden"),
            QStringLiteral("RechnungsKopfSpeichern"));
        core::FehlerMelden(this, f);
        return false;
    }
    m_kopfGespeichert = true;
    return true;
}

// ---- positions ------------------------------------------------------------------------------

void frmRechnung::positionSpeichern()
{
    // This block only runs while the invoice has no number. The number is drawn first and kept
    // even if the header then cannot be stored; the next save skips this block, and the missing
    // header is caught through PositionGespeichert::KopfFehlt further down.
    if (m_nummer->text().isEmpty()) {
        try {
            m_nummer->setText(QString::number(core::NummerVergeben(m_umgebung.quelle, RechnungsNummernkreis)));
        } catch (const std::exception& f) {
            protokollieren(
                f, QStringLiteral("Rechnungsnummer konnte nicht vergeben werden"), QStringLiteral("NummerVergeben"));
            core::FehlerMelden(this, f);
            return;
        }
        if (!m_kopfGespeichert && (kopfPflichtfelderFehlen() || !kopfAnlegen()))
            return;
    }
    // With "Pauschale" the daily flat rate is required instead of the wage.
    const bool pauschale = m_eigenschaften[1]->isChecked();
    if (m_seiten->currentIndex() != SeitePosition)
        m_seiten->setCurrentIndex(SeitePosition);
    if (core::PflichtfelderPruefen(
            {m_position[0], m_position[1], pauschale ? m_position[3] : m_position[2], m_positionstext}))
        return;

    RechnungsPosition p;
    // Reads one position field: an empty field counts as 0; text that is not a number shows a
    // message, focuses the field and stops. The || chain stops at the first bad field, so later
    // fields are not read.
    const auto wert = [this](int feld, double& ziel) {
        const QString text = m_position[feld]->text().trimmed();
        if (text.isEmpty()) {
            ziel = 0;
            return true;
        }
        const auto z = RechnungsZahl(text);
        if (!z) {
            core::Meldung::fehler(this, core::NurNummerischeWerte);
            m_position[feld]->setFocus();
            return false;
        }
        ziel = *z;
        return true;
    };
    double pos = 0;
    if (!wert(0, pos) || !wert(1, p.anzahl) || !wert(2, p.lohn) || !wert(3, p.tagespauschale) || !wert(4, p.rabatt))
        return;
    // int() truncates toward zero, so a position number given as a fraction is cut down.
    p.position = int(pos);
    p.pauschale = pauschale;
    p.waehrung = m_position[5]->text();
    p.taetigkeit = m_positionstext->toPlainText();
    // The VAT rate is taken from the shown text of the rate box, 0 when that is not a number.
    p.mwst = RechnungsZahl(m_mwst->currentText()).value_or(0);

    try {
        if (RechnungsPositionSpeichern(m_umgebung.quelle, nummer(), jahr(), p) == PositionGespeichert::KopfFehlt) {
            // The number was drawn before the header could be stored: the header now, the
            // position with the next save.
            if (!kopfPflichtfelderFehlen() && kopfAnlegen())
                core::StatusTextSetzen(QStringLiteral("Rechnungskopf gespeichert"));
            return;
        }
    } catch (const std::exception& f) {
        protokollieren(f, QStringLiteral("Rechnungsposition konnte nicht gespeichert werden"),
            QStringLiteral("RechnungsPositionSpeichern"));
        core::FehlerMelden(this, f);
        return;
    }
    // Prepares the next position with the saved number plus one: saving position 3 suggests 4.
    positionLeerenFuerNaechste(p.position + 1);
    if (m_seiten->currentIndex() == SeiteUebersicht)
        uebersichtZeigen();
}

void frmRechnung::positionLeerenFuerNaechste(int naechste)
{
    m_position[0]->setText(QString::number(naechste));
    for (int i = 1; i <= 5; ++i)
        m_position[i]->clear();
    m_positionstext->clear();
    m_position[3]->setText(QStringLiteral("0,00"));
    m_position[4]->setText(QStringLiteral("0,00"));
    m_position[5]->setText(QStringLiteral("€"));
    m_position[1]->setFocus();
}

void frmRechnung::positionLoeschen()
{
    if (m_nummer->text().isEmpty())
        return;
    // Deletes the position whose number stands in field 0, position 0 when that is not a number. A
    // thrown error and a false result both lead to the logged entry and the message below; the
    // thrown error is additionally logged with its own text.
    const int position = int(RechnungsZahl(m_position[0]->text()).value_or(0));
    bool geloescht = false;
    try {
        geloescht = RechnungsPositionLoeschen(m_umgebung.quelle, nummer(), jahr(), position);
    } catch (const std::exception& f) {
        protokollieren(f, QStringLiteral("Rechnungsposition konnte nicht gelöscht werden"),
            QStringLiteral("RechnungsPositionLoeschen"));
    }
    if (!geloescht) {
        core::FehlerProtokollieren(m_umgebung.quelle, 0, LoeschFehler, LoeschFehler,
            QStringLiteral("RechnungspositionenLoeschen"), QDateTime::currentDateTime(), m_umgebung.anwender);
        core::Meldung::fehler(this, LoeschFehler + u'!');
    }
    try {
        // The positions are reloaded whatever the delete did, and the index is reset so no stale
        // position stays selected.
        m_positionen = RechnungsPositionenLesen(m_umgebung.quelle, nummer(), jahr());
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
    m_positionIndex = -1;
    if (m_seiten->currentIndex() == SeiteUebersicht)
        uebersichtZeigen();
}

void frmRechnung::fahrtkostenHinzufuegen()
{
    // Travel costs attach to a stored header, so they need both a number and a saved header.
    if (m_nummer->text().isEmpty() || !m_kopfGespeichert) {
        core::Meldung::information(this,
            QStringLiteral("Bitte speichern Sie zuerst eine Rechnungsposition, damit die Rechnung angelegt ist."));
        return;
    }
    // Only the first three fields must be numbers, and only when they are not empty; the fourth is
    // free text.
    for (int i = 0; i < 3; ++i) {
        if (!m_fahrt[i]->text().trimmed().isEmpty() && !RechnungsZahl(m_fahrt[i]->text())) {
            core::Meldung::fehler(this, core::NurNummerischeWerte);
            m_fahrt[i]->setFocus();
            return;
        }
    }
    Fahrtkosten f;
    // An empty trip count means one trip; the check above ensures a value exists when the field is
    // filled. Empty amounts count as 0.
    f.anzahlFahrten = m_fahrt[0]->text().trimmed().isEmpty() ? 1 : int(*RechnungsZahl(m_fahrt[0]->text()));
    f.kilometerbetrag = RechnungsZahl(m_fahrt[1]->text()).value_or(0);
    f.gefahreneKilometer = RechnungsZahl(m_fahrt[2]->text()).value_or(0);
    f.positionstext = m_fahrt[3]->text();
    f.tag = m_tag->currentText();
    f.monat = m_monat->currentText();
    try {
        FahrtkostenSpeichern(m_umgebung.quelle, nummer(), jahr(), f);
    } catch (const std::exception& e) {
        protokollieren(
            e, QStringLiteral("Fahrtkosten konnten nicht gespeichert werden"), QStringLiteral("FahrtkostenSpeichern"));
        core::FehlerMelden(this, e);
        return;
    }
    // After saving, both amounts are shown again in the shared number format.
    m_fahrt[1]->setText(zahl(f.kilometerbetrag));
    m_fahrt[2]->setText(zahl(f.gefahreneKilometer));
    core::StatusTextSetzen(QStringLiteral("Fahrtkosten gespeichert"));
}

// ---- texts ----------------------------------------------------------------------------------

void frmRechnung::texteSpeichern()
{
    // Without a number there is no header to write to; a disabled text box means the invoice is
    // locked by sperren, so nothing is written then either. Header and footer are always stored
    // together.
    if (m_nummer->text().isEmpty() || !m_kopftext->isEnabled())
        return;
    try {
        core::KopfFusstextSpeichern(m_umgebung.quelle, QStringLiteral("RechnungsKopf"), nummer(),
            m_kopftext->toPlainText(), m_fusstext->toPlainText(), QStringLiteral("RechnungsNr"),
            QStringLiteral("RechnungsJahr"), jahr());
    } catch (const std::exception& f) {
        protokollieren(f, QStringLiteral("Kopf- und Fußtext konnten nicht gespeichert werden"),
            QStringLiteral("KopfFusstextSpeichern"));
        core::FehlerMelden(this, f);
    }
}

void frmRechnung::texteUebernehmen(const QString& kopftext, const QString& fusstext)
{
    m_kopftext->setPlainText(kopftext);
    m_fusstext->setPlainText(fusstext);
    // Chosen texts arrive without the fields being left: stored at once.
    texteSpeichern();
}

void frmRechnung::bausteinWaehlen()
{
    // Without a window opener nothing happens. The chosen block arrives later through the
    // callback; the QPointer makes the callback do nothing if this form has been destroyed by
    // then, and only the first returned value is used.
    if (!m_umgebung.oeffner)
        return;
    QPointer<frmRechnung> selbst(this);
    m_umgebung.oeffner->oeffnen(
        QStringLiteral("frmBausteine"), {QStringLiteral("Verwenden")}, [selbst](const QStringList& werte) {
            if (!selbst || werte.isEmpty())
                return;
            selbst->m_positionstext->setPlainText(werte.at(0));
            selbst->m_positionstext->setFocus();
        });
}

void frmRechnung::kopfFusstextWaehlen()
{
    if (!m_umgebung.oeffner)
        return;
    QPointer<frmRechnung> selbst(this);
    m_umgebung.oeffner->oeffnen(
        QStringLiteral("frmKopfFusstexte"), {QStringLiteral("Fuss")}, [selbst](const QStringList& werte) {
            // Needs at least two values, header text first and footer text second.
            if (selbst && werte.size() >= 2)
                selbst->texteUebernehmen(werte.at(0), werte.at(1));
        });
}

bool frmRechnung::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Leaving either text box stores both. The event is always passed on, so the filter never
    // swallows it.
    if (ereignis->type() == QEvent::FocusOut && (objekt == m_kopftext || objekt == m_fusstext))
        texteSpeichern();
    return QWidget::eventFilter(objekt, ereignis);
}

// ---- overview -------------------------------------------------------------------------------

void frmRechnung::uebersichtZeigen()
{
    // Table and help text are cleared first, so an invoice without a number leaves them empty.
    m_tabelle->clear();
    m_hilfstext->clear();
    if (m_nummer->text().isEmpty())
        return;
    RechnungsUebersicht u;
    try {
        u = RechnungsUebersichtLesen(m_umgebung.quelle, nummer(), jahr());
    } catch (const std::exception& f) {
        protokollieren(f, QStringLiteral("Rechnungsübersicht konnte nicht gelesen werden"),
            QStringLiteral("RechnungsUebersichtAnzeigen"));
        core::FehlerMelden(this, f);
        return;
    }
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(u.positionen.size());
    for (const RechnungsPosition& p : std::as_const(u.positionen)) {
        // One row per position: number, quantity, price (daily flat rate for a flat-rate position,
        // wage otherwise), first line of the activity, discount with " %", and value. The full
        // activity text is kept in the UserRole data of column 3.
        auto* z = new QTreeWidgetItem(
            {QString::number(p.position), schlichteZahl(p.anzahl), zahl(p.pauschale ? p.tagespauschale : p.lohn),
                p.taetigkeit.section(u'\n', 0, 0), zahl(p.rabatt) + QStringLiteral(" %"), p.wert.text()});
        z->setData(3, Qt::UserRole, p.taetigkeit);
        for (int s : {2, 4, 5})
            z->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
        zeilen << z;
    }
    m_tabelle->addTopLevelItems(zeilen);
    // Totals below the table: summed quantity, then net, VAT and gross in euros.
    m_stunden->setText(QStringLiteral("Gesamtanzahl: ") + schlichteZahl(u.stunden));
    m_summe->setText(QStringLiteral("EUR: ") + u.netto.textMitEuro() + QStringLiteral("\nMwSt:   ")
        + u.steuer.textMitEuro() + QStringLiteral("\nBetrag: ") + u.brutto().textMitEuro());
}

void frmRechnung::seiteGewechselt(int seite)
{
    // Opening the overview of an invoice without a number first tries to save the current
    // position, which draws the number, so there is something to show.
    if (seite == SeiteUebersicht) {
        if (m_nummer->text().isEmpty())
            positionSpeichern();
        uebersichtZeigen();
        return;
    }
    // The remaining page handling only applies in "Bearbeiten" mode.
    if (m_modus != Bearbeiten)
        return;
    if (seite == SeitePosition && !m_nummer->text().isEmpty()) {
        try {
            m_positionen = RechnungsPositionenLesen(m_umgebung.quelle, nummer(), jahr());
        } catch (const std::exception& f) {
            core::FehlerMelden(this, f);
            m_positionen.clear();
        }
        // Before the first position: only "next" and "last" lead somewhere.
        m_positionIndex = -1;
        const bool da = !m_positionen.isEmpty();
        for (int i = 0; i < 4; ++i)
            if (auto* k = findChild<QPushButton*>(Steuerelementname(QStringLiteral("cmdNav"), i)))
                k->setEnabled(i >= 2 && da);
    } else if (seite == SeiteKopf) {
        // Reloads the headers of the year in the year field and reselects the shown invoice by
        // number; if it is not found the index stays 0.
        const int nr = nummer();
        try {
            m_koepfe = RechnungsKoepfeLesen(m_umgebung.quelle, m_umgebung.anwender, jahr());
        } catch (const std::exception& f) {
            core::FehlerMelden(this, f);
            return;
        }
        m_kopfIndex = 0;
        for (int i = 0; i < m_koepfe.size(); ++i)
            if (m_koepfe[i].nummer == nr)
                m_kopfIndex = i;
        navigationSetzen(m_kopfIndex, int(m_koepfe.size()));
    }
}

// ---- navigation and display -----------------------------------------------------------------

void frmRechnung::navigationSetzen(int index, int anzahl)
{
    // Buttons 0 and 1 (first, previous) are enabled when not at the start, buttons 2 and 3 (next,
    // last) when not at the end. Example: index 0 of 3 enables only 2 and 3; index 2 of 3 enables
    // only 0 and 1; a single entry enables none.
    const bool vorne = index > 0;
    const bool hinten = index < anzahl - 1;
    for (int i = 0; i < 4; ++i)
        if (auto* k = findChild<QPushButton*>(Steuerelementname(QStringLiteral("cmdNav"), i)))
            k->setEnabled(i < 2 ? vorne : hinten);
}

void frmRechnung::navigieren(int richtung)
{
    // Walks positions while the position page is current and headers otherwise. The index is
    // clamped to the list, and any direction other than the three named ones goes to the last
    // entry; from -1 both "previous" and "next" give 0.
    const bool positionen = m_seiten->currentIndex() == SeitePosition;
    const int anzahl = int(positionen ? m_positionen.size() : m_koepfe.size());
    if (anzahl == 0)
        return;
    int& index = positionen ? m_positionIndex : m_kopfIndex;
    switch (richtung) {
    case core::NavErster:
        index = 0;
        break;
    case core::NavVorheriger:
        index = std::max(0, index - 1);
        break;
    case core::NavNaechster:
        index = std::min(anzahl - 1, index + 1);
        break;
    default:
        index = anzahl - 1;
        break;
    }
    navigationSetzen(index, anzahl);
    if (positionen)
        positionZeigen(m_positionen[index]);
    else
        kopfZeigen(m_koepfe[index]);
}

void frmRechnung::kopfZeigen(const RechnungsKopfZeile& k)
{
    m_nummer->setText(QString::number(k.nummer));
    m_jahr->setText(QString::number(k.jahr));
    m_datum->setText(k.datum.isValid() ? k.datum.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // A member or payment term no longer in its list leaves the dependent fields empty instead of
    // showing values of the previous invoice.
    if (m_mitglied->wertSetzen(QString::number(k.mitgliederID)))
        mitgliedGewaehlt();
    else
        for (int i = 1; i <= 5; ++i)
            m_kunde[i]->clear();
    if (m_zahlung->wertSetzen(QString::number(k.zahlungsbedingungID)))
        zahlungsbedingungGewaehlt();
    else
        for (QLineEdit* f : std::as_const(m_zahlungsfelder))
            f->clear();
    m_eigenschaften[0]->setChecked(k.fahrtkosten);
    m_eigenschaften[1]->setChecked(k.pauschale);
    m_eigenschaften[2]->setChecked(k.gutschrift);
    m_eigenschaften[3]->setChecked(k.mwst);
    m_bemerkung->setText(k.bemerkung);
    // Texts consisting only of whitespace are shown as empty.
    m_kopftext->setPlainText(k.kopftext.trimmed().isEmpty() ? QString() : k.kopftext);
    m_fusstext->setPlainText(k.fusstext.trimmed().isEmpty() ? QString() : k.fusstext);
    m_zahlungsfelder[3]->setText(
        k.faelligAm.isValid() ? k.faelligAm.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    if (!m_firma->wertSetzen(QString::number(k.firmenID)))
        m_firma->setCurrentIndex(-1);
    for (QLineEdit* f : std::as_const(m_fahrt))
        f->clear();
    // Travel fields are filled only when the flag is set and travel data was read; a trip count of
    // 0 is shown as an empty field.
    if (k.fahrtkosten && k.fahrt) {
        const Fahrtkosten& f = *k.fahrt;
        m_fahrt[0]->setText(f.anzahlFahrten == 0 ? QString() : QString::number(f.anzahlFahrten));
        m_fahrt[1]->setText(zahl(f.kilometerbetrag));
        m_fahrt[2]->setText(zahl(f.gefahreneKilometer));
        m_tag->wertSetzen(f.tag);
        m_monat->wertSetzen(f.monat);
        m_fahrt[3]->setText(f.positionstext);
    }
    // A shown header exists in the store; invoices at or beyond StatusGedruckt are locked.
    m_kopfGespeichert = true;
    sperren(k.status >= StatusGedruckt);

    // A failure to read positions is logged but not shown; the form then offers position 1 as for
    // an empty invoice.
    try {
        m_positionen = RechnungsPositionenLesen(m_umgebung.quelle, k.nummer, k.jahr);
    } catch (const std::exception& f) {
        protokollieren(f, QStringLiteral("Rechnungskopf konnte nicht angezeigt werden"),
            QStringLiteral("RechnungsKopfDatenAnzeigen"));
        m_positionen.clear();
    }
    m_positionIndex = -1;
    if (!m_positionen.isEmpty()) {
        m_positionIndex = 0;
        positionZeigen(m_positionen[0]);
    } else {
        positionLeerenFuerNaechste(1);
    }
}

void frmRechnung::positionZeigen(const RechnungsPosition& p)
{
    m_position[0]->setText(QString::number(p.position));
    m_position[1]->setText(zahl(p.anzahl));
    m_position[2]->setText(zahl(p.lohn));
    m_position[3]->setText(zahl(p.tagespauschale));
    m_position[4]->setText(zahl(p.rabatt));
    m_position[5]->setText(p.waehrung);
    m_positionstext->setPlainText(p.taetigkeit);
    // Sets "Pauschale" from the position, which through eigenschaftGeaendert's rule decides the
    // editable price field; the rate is selected by its plain number text, 19.0 selecting "19".
    m_eigenschaften[1]->setChecked(p.pauschale);
    m_mwst->wertSetzen(schlichteZahl(p.mwst));
}

void frmRechnung::sperren(bool gesperrt)
{
    // These six controls add, delete and edit positions, travel costs and texts; a locked invoice
    // can still be navigated and printed.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_positionNeu, m_positionLoeschen, m_hinzufuegen, m_kopftext, m_fusstext, m_textAendern})
        w->setEnabled(!gesperrt);
}

// ---- function box ---------------------------------------------------------------------------

void frmRechnung::ausfuehren()
{
    // Dispatches on the entry text; the placeholder and entries without a branch here do nothing.
    // Anything thrown by the chosen action is logged and reported through funktionFehler.
    const QString funktion = m_funktion->currentText();
    try {
        if (funktion == FktNeu)
            neuBeginnen();
        else if (funktion == FktAendern)
            aendern();
        else if (funktion == FktVerwerfen)
            verwerfen();
        else if (funktion == FktVorschau)
            bericht(false);
        else if (funktion == FktDrucken)
            bericht(true);
    } catch (const std::exception& f) {
        funktionFehler(core::FehlerText(f));
    }
}

void frmRechnung::funktionFehler(const QString& details)
{
    // The message is shown only when logging reports success.
    if (core::FehlerProtokollieren(m_umgebung.quelle, 0, details, QStringLiteral("Keine Rechnungsnummer vorhanden"),
            QStringLiteral("cmdAusfuehren_Click;Formular=Rechnung"), QDateTime::currentDateTime(), m_umgebung.anwender))
        core::Meldung::fehler(this, AnzeigeFehler);
}

void frmRechnung::aendern()
{
    if (m_nummer->text().isEmpty()) {
        funktionFehler(QStringLiteral("Keine Rechnungsnummer vorhanden"));
        return;
    }
    RechnungsAenderung a;
    a.datum = QDate::fromString(m_datum->text(), QStringLiteral("dd.MM.yyyy"));
    a.zahlungsbedingungID = m_zahlung->wert().toLongLong();
    a.bemerkung = m_bemerkung->text();
    a.fahrtkosten = m_eigenschaften[0]->isChecked();
    a.mwst = m_eigenschaften[3]->isChecked();
    a.gutschrift = m_eigenschaften[2]->isChecked();
    a.faelligAm = QDate::fromString(m_zahlungsfelder[3]->text(), QStringLiteral("dd.MM.yyyy"));
    const int altesJahr = jahr();
    // The change may move the invoice into the year of its new date, so on success the year field
    // follows that date, or today when the date is invalid. JahrBelegt means that target year
    // already holds an invoice with this number; NichtGefunden is reported as "year-number".
    switch (RechnungAendern(m_umgebung.quelle, nummer(), altesJahr, a, m_umgebung.anwender, m_umgebung.heute)) {
    case AenderungErgebnis::Geaendert: {
        const int neuesJahr = (a.datum.isValid() ? a.datum : m_umgebung.heute).year();
        m_jahr->setText(QString::number(neuesJahr));
        core::Meldung::warnung(this, GeaendertMeldung);
        break;
    }
    case AenderungErgebnis::Gesperrt:
        core::Meldung::information(this, GedrucktMeldung);
        break;
    case AenderungErgebnis::JahrBelegt:
        core::Meldung::warnung(this,
            QStringLiteral("Die Rechnung %1 kann nicht in das Jahr %2 verlegt werden, weil es dort bereits eine "
                           "Rechnung mit dieser Nummer gibt. Bitte prüfen Sie das Rechnungs-Datum.")
                .arg(nummer())
                .arg((a.datum.isValid() ? a.datum : m_umgebung.heute).year()));
        break;
    case AenderungErgebnis::NichtGefunden:
        funktionFehler(QStringLiteral("Rechnung %1-%2 nicht gefunden").arg(altesJahr).arg(nummer()));
        break;
    }
}

void frmRechnung::verwerfen()
{
    if (m_nummer->text().isEmpty()) {
        funktionFehler(QStringLiteral("Keine Rechnungsnummer vorhanden"));
        return;
    }
    // On success only the saved-header mark is reset; the fields, including the number, keep their
    // contents. A false result shows nothing.
    if (RechnungVerwerfen(m_umgebung.quelle, nummer(), jahr())) {
        m_kopfGespeichert = false;
        core::Meldung::information(this, VerworfenMeldung);
    }
}

void frmRechnung::bericht(bool drucken)
{
    if (m_nummer->text().isEmpty()) {
        funktionFehler(QStringLiteral("Keine Rechnungsnummer vorhanden"));
        return;
    }
    // Printing first marks the invoice as printed in the store; if that fails no report is
    // produced. Afterwards the form is locked, as kopfZeigen would lock it.
    if (drucken) {
        if (!core::VerarbeitungsstatusSetzen(m_umgebung.quelle, m_umgebung.anwender, QStringLiteral("Rechnungskopf"),
                QStringLiteral("RechnungsNr"), nummer(), StatusGedruckt, true, QString(),
                QStringLiteral("RechnungsJahr"), jahr(), false)) {
            funktionFehler(
                QStringLiteral("Verarbeitungsstatus der Rechnung %1-%2 nicht gesetzt").arg(jahr()).arg(nummer()));
            return;
        }
        sperren(true);
    }
    output::BerichtParameter p;
    // Flag 2 chooses the credit-note report instead of the invoice report.
    p.bericht = m_eigenschaften[2]->isChecked() ? QStringLiteral("rptGutschrift") : QStringLiteral("rptRechnung");
    p.drucken = drucken;
    p.kopien = 1;
    p.nummer = nummer();
    p.jahr = jahr();
    p.anwender = m_umgebung.anwender;
    p.kopie = false;
    // The report environment is built for this window; its absence throws, which ausfuehren
    // catches and passes to funktionFehler.
    if (!m_umgebung.berichte)
        throw std::logic_error("frmRechnung ohne Berichtsausgabe");
    output::BerichtVorschauDrucken(m_umgebung.berichte(this), p);
}

void frmRechnung::protokollieren(const std::exception& fehler, const QString& beschreibung, const QString& funktion)
{
    // Adds the data source and the current user to every logged failure.
    core::FehlschlagProtokollieren(m_umgebung.quelle, fehler, beschreibung, funktion, m_umgebung.anwender);
}

} // namespace korvella::invoicing
