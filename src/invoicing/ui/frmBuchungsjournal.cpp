/*
 * Enters, changes, deletes, cancels and prints bookings of the booking journal. The form is built
 * from a field description, and the function chosen in its toolbar decides what it does.
 * beschreibung lists the fields with their columns and lookup lists; the constructor builds the
 * form from it and wires the field events, and Aufruf fills the lists, sets defaults and opens a
 * Buchungsliste over the data source. Navigation moves the list's current record and zeigen copies
 * its columns into the fields. The actions read the fields back through buchungAusFeldern, call
 * the booking functions and then re-read the list to show the result. m_liste is null until Aufruf
 * opens it and again after the form closes.
 */
#include "frmBuchungsjournal.h"

#include "invoicing/Buchungsabschluss.h"
#include "invoicing/Buchungsregeln.h"

#include "core/Datenhilfen.h"
#include "core/Datumshilfen.h"
#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/Stammdaten.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldstil.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvella::invoicing {
namespace {

// Object names of the form's controls; beschreibung registers the fields under these names, and
// the rest of the file finds the controls by them.
const QString Nummer = QStringLiteral("txtRechnungsNr");
const QString Jahr = QStringLiteral("txtRechnungsJahr");
const QString Datum = QStringLiteral("txtRechnungsDatum");
const QString Firma = QStringLiteral("cmbFirma");
const QString Mitglied = QStringLiteral("cmbMitgliederID");
const QString Spende = QStringLiteral("chkSpendeJN");
const QString DatumVon = QStringLiteral("txtDatumVon");
const QString DatumBis = QStringLiteral("txtDatumBis");
const QString Monat = QStringLiteral("cmbMonat");
const QString MwSt = QStringLiteral("cmbMwSt");
const QString SollHaben = QStringLiteral("cmbSollHaben");
const QString Erloeskonto = QStringLiteral("cmbErloeskonto");

// The description uses these indices: 0 member name, 1 receipt number, 2 and 3 purposes, 4
// remarks, 5 amount, 6 opening balance, 7 TAN.
QString journal(int i)
{
    return QStringLiteral("txtJournal(%1)").arg(i);
}

// Aufruf fills the function list from these same constants, and ausfuehren dispatches by comparing
// the selected text with them.
const QString FktStornieren = QStringLiteral("Stornieren");
const QString FktQuittung = QStringLiteral("Spendenquittung Drucken");
const QString FktQuittungGeld = QStringLiteral("Spendenquittung (Geldzuwendung) Drucken");
const QString FktVorschau = QStringLiteral("Vorschau");
const QString FktDrucken = QStringLiteral("Drucken");
const QString FktJahresabschluss = QStringLiteral("Jahresabschluss");
const QString KeineBuchung = QStringLiteral("Bitte wählen Sie zuerst eine Buchung aus!");

QString betragAnzeigen(const data::Wert& w)
{
    // A null column shows as an empty field; other values go through core::Betrag for display.
    return w.istNull() ? QString() : core::Betrag::ausWert(w).text();
}

// Each lookup list is a lambda that captures the environment by value, so a list can be filled
// again later without the caller's JournalUmgebung still existing.
core::Formularbeschreibung beschreibung(const JournalUmgebung& u)
{
    using core::Steuerart;
    auto nummer = core::NeuesFeld(Nummer, QStringLiteral("&Rechnung:"), QStringLiteral("RechnungsNr"));
    nummer.hinweis = QStringLiteral("Die Buchungsnummer wird vom Programm vergeben");
    // Number, year, creation date and member name are read-only; the form's own code sets them.
    nummer.nurLesen = true;
    auto jahr = core::NeuesFeld(Jahr, QStringLiteral("-"), QStringLiteral("RechnungsJahr"), Steuerart::Text, 1);
    jahr.hinweis = QStringLiteral("Das Rechnungsjahr der Buchung");
    jahr.nurLesen = true;
    auto datum
        = core::NeuesFeld(Datum, QStringLiteral("Rechnungs-Datum"), QStringLiteral("DatumAnlage"), Steuerart::Datum);
    datum.hinweis = QStringLiteral("Das Datum, an dem die Buchung erfasst wurde");
    datum.nurLesen = true;
    auto firma = core::NeuesFeld(Firma, QStringLiteral("Verband:"), QStringLiteral("FirmenID"), Steuerart::Auswahl, 1);
    firma.hinweis = QStringLiteral("Der Verband, zu dem die Buchung gehört");
    firma.zahl = true;
    firma.freierText = false;
    firma.liste = [u] { return core::FirmenAnzeigen(u.quelle, u.anwender, 2); };
    auto mitglied = core::NeuesFeld(
        Mitglied, QStringLiteral("Mitglieds-Nr:"), QStringLiteral("MitgliederID"), Steuerart::Auswahl);
    mitglied.hinweis = QStringLiteral("Das Mitglied (der Spender) der Buchung");
    mitglied.zahl = true;
    mitglied.liste = [u] { return MitgliederFuerSpendenbuchungAnzeigen(u.quelle); };
    auto name = core::NeuesFeld(journal(0), QString(), QString(), Steuerart::Text, 1);
    name.hinweis = QStringLiteral("Name des Mitglieds");
    name.nurLesen = true;
    auto beleg = core::NeuesFeld(journal(1), QStringLiteral("Beleg-Nr.:"), QStringLiteral("BelegNr"));
    beleg.hinweis = QStringLiteral("Die Nummer des Belegs");
    beleg.maxLaenge = 50;
    auto spende = core::NeuesFeld(
        Spende, QStringLiteral("Spende"), QStringLiteral("SpendeJN"), Steuerart::Kontrollkaestchen, 1);
    spende.hinweis = QStringLiteral("Die Buchung ist eine Spende");
    auto von
        = core::NeuesFeld(DatumVon, QStringLiteral("Buchungs-Datum:"), QStringLiteral("BelegDatum"), Steuerart::Datum);
    von.hinweis = QStringLiteral("Das Datum der Buchung");
    auto bis = core::NeuesFeld(
        DatumBis, QStringLiteral("Wertzustell-Datum:"), QStringLiteral("Wertzustelldatum"), Steuerart::Datum, 1);
    bis.hinweis = QStringLiteral("Das Datum der Wertstellung");
    auto monat = core::NeuesFeld(Monat, QStringLiteral("Monat:"), QStringLiteral("Monat"), Steuerart::Auswahl);
    monat.hinweis = UngueltigerMonat;
    monat.zahl = true;
    monat.freierText = false;
    // The months are listed relative to the date at the moment the list is filled.
    monat.liste = [] { return core::MonateAnzeigen(QDate::currentDate()); };
    auto konto = core::NeuesFeld(
        Erloeskonto, QStringLiteral("Erlöskonto:"), QStringLiteral("ErloeskontoID"), Steuerart::Auswahl, 1);
    konto.hinweis = QStringLiteral("Das Erlöskonto der Buchung");
    konto.zahl = true;
    konto.liste = [u] { return core::ErloeskontenAnzeigen(u.quelle); };
    auto betrag = core::NeuesFeld(journal(5), QStringLiteral("Betrag:"), QStringLiteral("Betrag"), Steuerart::Betrag);
    betrag.hinweis = QStringLiteral("Der Betrag der Buchung");
    betrag.anzeigen = betragAnzeigen;
    auto sollHaben = core::NeuesFeld(
        SollHaben, QStringLiteral("Soll / Haben:"), QStringLiteral("SollHaben"), Steuerart::Auswahl, 1);
    sollHaben.hinweis = QStringLiteral("S für Soll (Ausgabe), H für Haben (Einnahme)");
    sollHaben.freierText = false;
    // Only the two marks are offered; buchungAusFeldern still refuses any other non-empty text.
    sollHaben.liste = [] {
        core::Auswahlliste l;
        l.zeilen = {Soll, Haben};
        return l;
    };
    auto mwst = core::NeuesFeld(MwSt, QStringLiteral("MwSt:"), QStringLiteral("MwSt"), Steuerart::Auswahl);
    mwst.hinweis = QStringLiteral("Der Mehrwertsteuersatz der Buchung");
    mwst.einheit = QStringLiteral("%");
    mwst.liste = [u] { return core::MwStAnzeigen(u.quelle); };
    mwst.anzeigen = [](const data::Wert& w) { return core::ListenText(w); };
    auto bestand = core::NeuesFeld(journal(6), QStringLiteral("Monatsanfangsbestand:"),
        QStringLiteral("Monatsanfangsbestand"), Steuerart::Betrag, 1);
    bestand.hinweis = QStringLiteral("Der Bestand zu Beginn des Monats");
    bestand.anzeigen = betragAnzeigen;
    auto zweck1
        = core::NeuesFeld(journal(2), QStringLiteral("Verwendungszweck 1:"), QStringLiteral("Verwendungszweck1"));
    zweck1.hinweis = QStringLiteral("Der Verwendungszweck der Buchung");
    zweck1.maxLaenge = 255;
    auto tan
        = core::NeuesFeld(journal(7), QStringLiteral("Tan-Nr (Code)"), QStringLiteral("Tannr"), Steuerart::Text, 1);
    tan.hinweis = QStringLiteral("Der Transaktionscode der Buchung");
    tan.maxLaenge = 50;
    auto zweck2
        = core::NeuesFeld(journal(3), QStringLiteral("Verwendungszweck 2:"), QStringLiteral("Verwendungszweck2"));
    zweck2.hinweis = QStringLiteral("Weitere Angaben zum Verwendungszweck");
    zweck2.maxLaenge = 255;
    auto bemerkungen = core::NeuesFeld(journal(4), QStringLiteral("Bemerkungen:"), QStringLiteral("Bemerkungen"));
    bemerkungen.hinweis = QStringLiteral("Bemerkungen zur Buchung");

    core::Formularbeschreibung b;
    // Field order is tab order; each grid column fills its rows in this order.
    b.kopf = {nummer, jahr, datum, firma, mitglied, name, beleg, spende, von, bis, monat, konto, betrag, sollHaben,
        mwst, bestand, zweck1, tan, zweck2, bemerkungen};
    b.funktionsleisteImKopf = true;
    return b;
}

} // namespace

frmBuchungsjournal::frmBuchungsjournal(
    const JournalUmgebung& umgebung, const JournalAusgabenBauen& ausgaben, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
    , m_formular(this, beschreibung(umgebung), [this](int r) { navigieren(r); })
    , m_ausgaben(ausgaben(this))
{
    setObjectName(QStringLiteral("frmBuchungsjournal"));
    setWindowTitle(QStringLiteral("Eingangsrechnung / Spendenbuchungungen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche());
    layout->addStretch(1);

    // These are the fields that hinzufuegen and bearbeiten require, taken together; each loses its
    // required mark once it is filled.
    for (const QString& name : {Erloeskonto, journal(1), journal(2), journal(6), MwSt, SollHaben})
        core::PflichtmarkeBeimFuellenLoesen(m_formular.feld(name));
    connect(m_formular.funktionsleiste().ausfuehren, &QPushButton::clicked, this, &frmBuchungsjournal::ausfuehren);
    // activated fires only on a user choice, so filling the combos in zeigen does not rewrite the
    // name or the amount.
    connect(liste(Mitglied), &QComboBox::activated, this, &frmBuchungsjournal::mitgliedGewaehlt);
    connect(liste(SollHaben), &QComboBox::activated, this, &frmBuchungsjournal::sollHabenGewaehlt);
    // editingFinished fires on Return or on focus loss, so leaving the booking date proposes the
    // value date, the month and the opening balance.
    connect(text(DatumVon), &QLineEdit::editingFinished, this, &frmBuchungsjournal::buchungsdatumVerlassen);
    connect(text(journal(5)), &QLineEdit::editingFinished, this, &frmBuchungsjournal::betragVerlassen);
    resize(860, 380);
    core::FormularEinrichten(this);
}

frmBuchungsjournal::~frmBuchungsjournal() = default;

// Callers dereference the result, so each name passed must belong to a text field of the
// description.
QLineEdit* frmBuchungsjournal::text(const QString& name) const
{
    return qobject_cast<QLineEdit*>(m_formular.feld(name));
}

QComboBox* frmBuchungsjournal::liste(const QString& name) const
{
    return qobject_cast<QComboBox*>(m_formular.feld(name));
}

// Must run to open the form: the constructor leaves the lists empty and m_liste null.
void frmBuchungsjournal::Aufruf()
{
    m_formular.listenFuellen();
    core::FunktionenSetzen(m_formular.funktionsleiste().funktion,
        {core::BitteWaehlen, core::FktHinzufuegen, core::FktBearbeiten, core::FktLoeschen, FktStornieren, FktQuittung,
            FktQuittungGeld, FktVorschau, FktDrucken, FktJahresabschluss});
    const QDate heute = QDate::currentDate();
    m_formular.textSetzen(Jahr, QString::number(heute.year()));
    m_formular.textSetzen(Datum, core::HeuteAnzeigen(heute));
    // With the mark empty, betragFaerben paints the amount white until "S" is chosen.
    m_formular.textSetzen(SollHaben, QString());
    if (auto* mwst = qobject_cast<core::Auswahlfeld*>(liste(MwSt)))
        mwst->wertSetzen(QStringLiteral("0"));
    core::NavigationAnzeigen(this, true);
    // A failed open is logged and shown but does not stop the form from opening; m_liste stays
    // null, and actions that need a record warn that none is selected.
    try {
        m_liste = std::make_unique<Buchungsliste>(m_umgebung.quelle);
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Öffnen des Buchungsjournals."), QStringLiteral("Aufruf"));
        core::FehlerMelden(this, f);
    }
    // With records, moving to the first one also fills the fields; otherwise only the navigation
    // and the amount colour are brought up to date.
    if (m_liste && m_liste->anzahl() > 0) {
        navigieren(core::NavErster);
    } else {
        if (m_liste)
            core::NavigationAbgleichen(this, m_liste->datensatz());
        betragFaerben();
    }
    core::StatusTextSetzen(QStringLiteral("Buchungsjournal geladen..."));
    show();
}

// Guards the actions on the current record; it warns and returns false when there is no list or no
// current record.
bool frmBuchungsjournal::listeBereit()
{
    if (m_liste && m_liste->hatDatensatz())
        return true;
    core::Meldung::warnung(this, KeineBuchung);
    return false;
}

void frmBuchungsjournal::fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& vorgang)
{
    // Logs under "frmBuchungsjournal." plus the step, for example "frmBuchungsjournal.Aufruf",
    // together with the data source and the user.
    core::FehlschlagProtokollieren(
        m_umgebung.quelle, fehler, beschreibung, QStringLiteral("frmBuchungsjournal.") + vorgang, m_umgebung.anwender);
}

void frmBuchungsjournal::zeigen()
{
    if (!m_liste || !m_liste->hatDatensatz())
        return;
    // Each field reads its own column from the current record through this callback.
    m_formular.zeigen([this](const QString& spalte) { return m_liste->wert(spalte); });
    // The member name is looked up from MitgliederID; a null ID clears the name field.
    const data::Wert mitglied = m_liste->wert(QStringLiteral("MitgliederID"));
    m_formular.textSetzen(journal(0),
        mitglied.istNull() ? QString()
                           : core::FindeMitgliederName(
                               m_umgebung.quelle, m_umgebung.anwender, static_cast<int>(mitglied.alsGanzzahl())));
    betragFaerben();
}

void frmBuchungsjournal::navigieren(int richtung)
{
    // zeigen runs only when the navigation helper reports a move.
    if (m_liste && core::DatensatzNavigieren(this, richtung, m_liste->datensatz()))
        zeigen();
}

void frmBuchungsjournal::ausfuehren()
{
    // The placeholder entry and any text not listed below do nothing.
    const QString funktion = m_formular.funktionsleiste().funktion->currentText();
    if (funktion == core::FktHinzufuegen)
        hinzufuegen();
    else if (funktion == core::FktBearbeiten)
        bearbeiten();
    else if (funktion == core::FktLoeschen)
        loeschen();
    else if (funktion == FktStornieren)
        stornieren();
    else if (funktion == FktQuittung)
        spendenquittung(1);
    else if (funktion == FktQuittungGeld)
        spendenquittung(2);
    else if (funktion == FktVorschau)
        journalDrucken(false);
    else if (funktion == FktDrucken)
        journalDrucken(true);
    else if (funktion == FktJahresabschluss)
        jahresabschluss();
}

void frmBuchungsjournal::mitgliedGewaehlt()
{
    // Only an integer entry is looked up; free text or an empty entry clears the name field.
    const QString id = liste(Mitglied)->currentText().trimmed();
    m_formular.textSetzen(journal(0),
        core::IstGanzzahl(id) ? core::FindeMitgliederName(m_umgebung.quelle, m_umgebung.anwender, id.toInt())
                              : QString());
}

void frmBuchungsjournal::buchungsdatumVerlassen()
{
    const QString eingabe = text(DatumVon)->text().trimmed();
    // The value date always takes over the booking date, even when it already held another date.
    m_formular.textSetzen(DatumBis, eingabe);
    const QDate datum = data::datumAusText(eingabe);
    // An unreadable date still sets the month, using the current month instead.
    const QDate monat = datum.isValid() ? datum : QDate::currentDate();
    if (auto* liste = qobject_cast<core::Auswahlfeld*>(this->liste(Monat)))
        liste->wertSetzen(QString::number(monat.month()));
    // A new month starts where the month before it ended.
    if (!text(journal(6))->text().trimmed().isEmpty())
        return;
    // This point is reached only when the opening-balance field is empty; if the lookup fails, the
    // error is logged and the field stays empty.
    const QDate vormonat = Vormonat(monat.year(), monat.month());
    try {
        m_formular.textSetzen(
            journal(6), Vormonatsbestand(m_umgebung.quelle, vormonat.year(), vormonat.month()).text());
    } catch (const std::exception& f) {
        fehlschlag(
            f, QStringLiteral("Fehler beim Ermitteln des Vormonatsbestands."), QStringLiteral("Vormonatsbestand"));
    }
}

void frmBuchungsjournal::sollHabenGewaehlt()
{
    // Betragstext returns new text only when the amount must change for the chosen mark; nullopt
    // leaves the field as it is.
    if (const auto neu = Betragstext(text(journal(5))->text(), liste(SollHaben)->currentText()))
        m_formular.textSetzen(journal(5), *neu);
    betragFaerben();
}

void frmBuchungsjournal::betragVerlassen()
{
    // The same rewrite as on choosing the mark, so an amount typed after the mark is adjusted too.
    if (const auto neu = Betragstext(text(journal(5))->text(), liste(SollHaben)->currentText()))
        m_formular.textSetzen(journal(5), *neu);
}

void frmBuchungsjournal::betragFaerben()
{
    const QString kennzeichen = liste(SollHaben)->currentText();
    QWidget* betrag = m_formular.feld(journal(5));
    // A debit mark shows the amount on red; anything else, an empty mark included, shows it on
    // white.
    if (kennzeichen == Soll)
        core::HintergrundSetzen(betrag, QColor(255, 0, 0));
    else
        core::HintergrundSetzen(betrag, QColor(255, 255, 255));
}

void frmBuchungsjournal::felderLeeren()
{
    // Clears the name, receipt, both purposes, remarks and amount; the opening balance, the TAN
    // and the lists keep their values for the next entry.
    for (int i = 0; i <= 5; ++i)
        m_formular.textSetzen(journal(i), QString());
}

std::optional<Buchung> frmBuchungsjournal::buchungAusFeldern()
{
    // Reports the error, moves focus to the field at fault and returns nullopt, so each check can
    // end the function with a single return.
    const auto fehler = [this](const QString& name, const QString& meldung) {
        core::Meldung::fehler(this, meldung);
        m_formular.feld(name)->setFocus();
        return std::nullopt;
    };
    Buchung b;
    auto* firma = qobject_cast<core::Auswahlfeld*>(liste(Firma));
    // The selected entry's stored value is used when there is one; otherwise the shown text is
    // looked up as a company.
    b.firmenID = firma && !firma->wert().isEmpty()
        ? firma->wert().toInt()
        : core::FindeFirmenstammID(m_umgebung.quelle, m_umgebung.anwender, liste(Firma)->currentText(), 2);

    auto* konto = qobject_cast<core::Auswahlfeld*>(liste(Erloeskonto));
    const QString kontoText = liste(Erloeskonto)->currentText().trimmed();
    // The stored value counts only when column 2 of the selected row still matches the shown text;
    // once the user types over it, the typed text wins.
    if (konto && !konto->wert().isEmpty() && konto->aktuelleSpalte(2) == kontoText) {
        b.erloeskontoID = konto->wert().toInt();
    } else {
        // A typed account number is looked up; one that does not exist is refused.
        try {
            // Non-numeric text throws into the same handler, so it gets the same message as an
            // unknown account.
            if (!core::IstGanzzahl(kontoText))
                throw std::invalid_argument("Erlöskonto");
            b.erloeskontoID = core::FindeErloeskontoID(m_umgebung.quelle, kontoText.toInt());
        } catch (const std::exception&) {
            return fehler(Erloeskonto, QStringLiteral("Das Erlöskonto %1 ist nicht vorhanden!").arg(kontoText));
        }
    }

    const QString mitglied = liste(Mitglied)->currentText().trimmed();
    // The member is optional; an empty entry leaves mitgliederID untouched.
    if (!mitglied.isEmpty()) {
        if (!core::IstGanzzahl(mitglied))
            return fehler(Mitglied, core::NurNummerischeWerte);
        b.mitgliederID = mitglied.toInt();
    }
    b.belegNr = m_formular.text(journal(1)).trimmed();
    // A date that reads as null is stored as an invalid QDate; text that cannot be read at all
    // stops with the date error.
    for (const auto& [name, ziel] : {std::pair{DatumVon, &b.belegDatum}, std::pair{DatumBis, &b.wertzustelldatum}}) {
        const auto wert = core::Spaltenwert(core::Feldart::Datum, m_formular.text(name));
        if (!wert)
            return fehler(name, core::KeinGueltigesDatum);
        *ziel = wert->istNull() ? QDate() : wert->alsDatum();
    }
    auto* monat = qobject_cast<core::Auswahlfeld*>(liste(Monat));
    // With no month selected, the value converts to 0 and is refused like any number outside 1 to
    // 12.
    b.monat = monat ? monat->wert().toInt() : 0;
    if (b.monat < 1 || b.monat > 12) {
        core::Meldung::warnung(this, UngueltigerMonat);
        liste(Monat)->setFocus();
        return std::nullopt;
    }
    b.verwendungszweck1 = m_formular.text(journal(2));
    b.verwendungszweck2 = m_formular.text(journal(3));
    b.bemerkungen = m_formular.text(journal(4));
    for (const auto& [name, ziel] :
        {std::pair{journal(5), &b.betrag}, std::pair{journal(6), &b.monatsanfangsbestand}}) {
        // An empty amount field is skipped and leaves its target as it was; a filled one must
        // parse and convert to a Betrag.
        const QString t = m_formular.text(name).trimmed();
        if (t.isEmpty())
            continue;
        const auto wert = core::BetragLesen(t);
        if (!wert)
            return fehler(name, core::NurNummerischeWerte);
        try {
            *ziel = core::Betrag::ausEuro(*wert);
        } catch (const std::exception&) {
            return fehler(name, core::NurNummerischeWerte);
        }
    }
    // The VAT rate is read from the combo's shown text, not from a stored value.
    const auto mwst = core::BetragLesen(liste(MwSt)->currentText());
    if (!mwst)
        return fehler(MwSt, core::NurNummerischeWerte);
    b.mwst = *mwst;
    b.sollHaben = liste(SollHaben)->currentText().trimmed();
    // An empty mark passes here; bearbeiten demands it through its required fields, hinzufuegen
    // does not.
    if (!b.sollHaben.isEmpty() && b.sollHaben != Soll && b.sollHaben != Haben)
        return fehler(SollHaben, QStringLiteral("Bitte wählen Sie \"S\" oder \"H\" aus!"));
    b.spende = m_formular.text(Spende) == u"1";
    b.tannr = m_formular.text(journal(7)).trimmed();
    // The creation date comes from the read-only field that Aufruf fills with today's date.
    b.datumAnlage = data::datumAusText(m_formular.text(Datum));
    return b;
}

void frmBuchungsjournal::hinzufuegen()
{
    // A true result stops the add before any field is read.
    if (core::PflichtfelderPruefen({m_formular.feld(Erloeskonto), m_formular.feld(journal(1)),
            m_formular.feld(journal(2)), m_formular.feld(journal(6)), m_formular.feld(MwSt)}))
        return;
    const auto b = buchungAusFeldern();
    if (!b)
        return;
    const QDate heute = QDate::currentDate();
    std::optional<int> nr;
    try {
        // A rule violation arrives as BuchungAbgelehnt and is shown as a warning; other exceptions
        // are not caught here.
        nr = BuchungAnlegen(m_umgebung, *b, heute);
    } catch (const BuchungAbgelehnt& f) {
        core::Meldung::warnung(this, f.meldung());
        return;
    }
    if (!nr) {
        core::Meldung::fehler(this, AnlegenFehlgeschlagen);
        return;
    }
    m_formular.textSetzen(Nummer, QString::number(*nr));
    m_formular.textSetzen(Jahr, QString::number(heute.year()));
    try {
        // The re-read list moves to the new booking only when it is found; an error here is shown,
        // but the booking has already been added.
        if (m_liste && m_liste->neuLesenUndFinden(*nr, heute.year()))
            core::NavigationAbgleichen(this, m_liste->datensatz());
    } catch (const std::exception& f) {
        core::FehlerMelden(this, f);
    }
    // The fields are cleared for the next entry, with focus on the receipt number.
    felderLeeren();
    betragFaerben();
    core::Meldung::information(this, QStringLiteral("Daten erfolgreich angelegt!"));
    m_formular.feld(journal(1))->setFocus();
}

void frmBuchungsjournal::nachAenderungZeigen(int nr, int jahr)
{
    // Needs a non-null m_liste; bearbeiten and stornieren reach this only after listeBereit.
    if (m_liste->neuLesenUndFinden(nr, jahr))
        zeigen();
    core::NavigationAbgleichen(this, m_liste->datensatz());
}

void frmBuchungsjournal::bearbeiten()
{
    if (!listeBereit())
        return;
    if (core::PflichtfelderPruefen({m_formular.feld(Erloeskonto), m_formular.feld(journal(1)),
            m_formular.feld(journal(2)), m_formular.feld(SollHaben), m_formular.feld(MwSt)}))
        return;
    auto b = buchungAusFeldern();
    if (!b)
        return;
    // The keys come from the list's current record, not from the read-only fields, so the change
    // goes to the booking being shown.
    b->rechnungsNr = m_liste->rechnungsNr();
    b->rechnungsJahr = m_liste->rechnungsJahr();
    try {
        BuchungAendern(m_umgebung, *b, QDate::currentDate());
        nachAenderungZeigen(b->rechnungsNr, b->rechnungsJahr);
    } catch (const BuchungAbgelehnt& f) {
        core::Meldung::warnung(this, f.meldung());
        return;
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Ändern des Buchungsjournal."), QStringLiteral("Bearbeiten"));
        core::FehlerMelden(this, f);
        return;
    }
    core::Meldung::information(this, QStringLiteral("Daten erfolgreich geändert!"));
}

void frmBuchungsjournal::loeschen()
{
    if (!core::Meldung::frage(this, QStringLiteral("Diese Buchung wirklich löschen?"), true))
        return;
    // The question comes first; if there is no current record, the deletion then ends without a
    // message.
    if (!m_liste || m_liste->anzahl() == 0 || !m_liste->hatDatensatz())
        return;
    try {
        BuchungLoeschen(m_umgebung, m_liste->rechnungsNr(), m_liste->rechnungsJahr());
        // The whole list is read again after the delete, and navigation is aligned with whatever
        // record it now points to.
        m_liste->neuLesen();
        core::NavigationAbgleichen(this, m_liste->datensatz());
    } catch (const BuchungAbgelehnt& f) {
        core::Meldung::warnung(this, f.meldung());
        return;
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Löschen des Buchungsjournal."), QStringLiteral("Loeschen"));
        core::FehlerMelden(this, f);
        return;
    }
    felderLeeren();
}

void frmBuchungsjournal::stornieren()
{
    if (!listeBereit())
        return;
    // Number and year are taken before the question, so the message can name the booking.
    const int nr = m_liste->rechnungsNr();
    const int jahr = m_liste->rechnungsJahr();
    if (!core::Meldung::frage(
            this, QStringLiteral("Möchten Sie die Buchung %1 - %2 stornieren?").arg(nr).arg(jahr), true))
        return;
    const QDate heute = QDate::currentDate();
    try {
        const int storno = BuchungStornieren(m_umgebung, nr, jahr, heute);
        // The cancellation booking gets its number in the current year; the list is re-read and
        // moved to it.
        nachAenderungZeigen(storno, heute.year());
        core::Meldung::information(
            this, QStringLiteral("Die Buchung wurde mit der Buchung %1 - %2 storniert.").arg(storno).arg(heute.year()));
    } catch (const BuchungAbgelehnt& f) {
        core::Meldung::warnung(this, f.meldung());
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Stornieren des Buchungsjournal."), QStringLiteral("Stornieren"));
        core::FehlerMelden(this, f);
    }
}

void frmBuchungsjournal::spendenquittung(int art)
{
    // A receipt needs a numeric member; art is 1 or 2 depending on which receipt function was
    // chosen.
    const QString mitglied = liste(Mitglied)->currentText().trimmed();
    if (!core::IstGanzzahl(mitglied)) {
        core::Meldung::warnung(this, QStringLiteral("Bitte wählen Sie eine Mitglieds-Nr aus!"));
        liste(Mitglied)->setFocus();
        return;
    }
    const qint32 firma
        = core::FindeFirmenstammID(m_umgebung.quelle, m_umgebung.anwender, liste(Firma)->currentText(), 2);
    // The form stays disabled while printing and is enabled again after success or error, because
    // the catch does not return.
    setEnabled(false);
    try {
        output::SpendenquittungDrucken(m_ausgaben.briefe, art, firma, mitglied.toInt());
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Drucken der Spendenquittung."), QStringLiteral("Spendenquittung"));
        core::FehlerMelden(this, f);
    }
    setEnabled(true);
}

void frmBuchungsjournal::journalDrucken(bool drucken)
{
    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptBuchungsjournal");
    p.drucken = drucken;
    const QString jahr = m_formular.text(Jahr).trimmed();
    // A non-numeric year field falls back to the current year.
    p.jahr = core::IstGanzzahl(jahr) ? jahr.toInt() : QDate::currentDate().year();
    auto* monat = qobject_cast<core::Auswahlfeld*>(liste(Monat));
    const int nummer = monat ? monat->wert().toInt() : 0;
    // Any month outside 1 to 12, no selection included, is passed as 100.
    p.monat = nummer >= 1 && nummer <= 12 ? nummer : 100;
    p.anwender = m_umgebung.anwender;
    output::BerichtVorschauDrucken(m_ausgaben.berichte, p);
}

void frmBuchungsjournal::jahresabschluss()
{
    const QString jahr = m_formular.text(Jahr).trimmed();
    // A non-numeric year ends the closing silently, before the question is asked.
    if (!core::IstGanzzahl(jahr))
        return;
    if (core::Meldung::zeigen(this,
            QStringLiteral("Möchten Sie das Rechnungsjahr: ") + jahr + QStringLiteral(" abschließen?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    try {
        JahresabschlussBuchen(m_umgebung, jahr.toInt(), QDate::currentDate());
        // After the closing the list is re-read; if records are left the first one is shown,
        // otherwise the fields are cleared.
        if (m_liste) {
            m_liste->neuLesen();
            if (m_liste->anzahl() > 0)
                navigieren(core::NavErster);
            else
                felderLeeren();
            core::NavigationAbgleichen(this, m_liste->datensatz());
        }
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Fehler beim Jahresabschluss."), QStringLiteral("Jahresabschluss"));
        core::FehlerMelden(this, f);
        return;
    }
    core::Meldung::warnung(this, QStringLiteral("Rechnungsjahr erfolgreich abgeschlossen!"));
}

void frmBuchungsjournal::closeEvent(QCloseEvent* ereignis)
{
    // Once the list is released, navigation and the actions see a null list until Aufruf opens a
    // new one.
    m_liste.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::invoicing
