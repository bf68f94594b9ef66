/*
 * Keeps the catalogue of named reports and prepares each one for output. Each catalogue entry
 * turns the caller's BerichtParameter into a Definition: a data command with its values, an
 * optional test query, and a function that fills the layout's labels. BerichtVorbereiten looks up
 * the entry, loads the layout and runs the data command. It then runs or reuses the test query,
 * gives up when a required test finds no rows, and labels the layout from the test rows.
 * BerichtErstellen hands that result to platform::BerichtSetzen.
 */
#include "BerichtKatalog.h"

#include "BerichtBuchungsjournal.h"
#include "BerichtRechnung.h"
#include "BerichtZeilen.h"

#include "core/Betrag.h"
#include "core/Datumshilfen.h"
#include "core/Namen.h"
#include "data/Verbindung.h"
#include "platform/BerichtSatz.h"
#include "platform/Zahlenformat.h"

#include <functional>

namespace korvella::output {
namespace {

using platform::BerichtLayout;

// Names of the layout sections that the label functions write into.
const QString Kopf = QStringLiteral("Berichtskopf");
const QString Seitenkopf = QStringLiteral("Seitenkopf");
const QString Fuss = QStringLiteral("Berichtsfuß");
// Passed in place of a value to mean "any"; the catalogue uses it for staff, year, month and
// member selections that mean all.
const data::Wert Alle = data::Wert(QStringLiteral("*"));

// What the catalogue fixes for one report.
struct Definition {
    // Stored query whose rows become the report's data; it runs with befehlWerte.
    QString befehl;
    data::Parameter befehlWerte;
    QString test; // stored query opened by the program; empty: none
    data::Parameter testWerte;
    // Only matters when test is set: true makes an empty test result stop the report.
    bool datentest = true; // false: the query only supplies label values
    // Called after the queries with the test rows (no rows when no test is set), the parameters,
    // and the connection for further lookups; it may be empty.
    std::function<void(BerichtLayout&, const BerichtZeilen& test, const BerichtParameter& p, data::Verbindung& v)>
        beschriften;
};

// A report that only runs its data command.
Definition nurBefehl(const QString& befehl, data::Parameter werte = {})
{
    Definition d;
    d.befehl = befehl;
    d.befehlWerte = std::move(werte);
    return d;
}

// A report whose data command is also its data test.
Definition selbstGeprueft(Definition d)
{
    // Copying both the command and its values makes the test compare equal to the command, so
    // BerichtVorbereiten reuses the data rows instead of querying twice.
    d.test = d.befehl;
    d.testWerte = d.befehlWerte;
    return d;
}

// The run number of a debit run is carried in the parameter's nummer field.
data::Wert dtaIndex(const BerichtParameter& p)
{
    return data::Wert(p.nummer);
}

// A report of one debit run: its data command takes the run number.
Definition lauf(const char* befehl, const BerichtParameter& p)
{
    return nurBefehl(QString::fromLatin1(befehl), {{QStringLiteral("prmDTAIndex"), dtaIndex(p)}});
}

// A report of one association office: its data command takes the office.
Definition fuerFirma(const char* befehl, const BerichtParameter& p)
{
    return nurBefehl(QString::fromLatin1(befehl), {{QStringLiteral("prmFirmenID"), p.firma}});
}

// Staff 0 means all staff: the label says so instead of naming the first row's staff member.
QString mitarbeiter(const BerichtZeilen& z, const BerichtParameter& p)
{
    if (p.personal == 0)
        return QStringLiteral("Mitarbeiter: Alle Mitarbeiter");
    return QStringLiteral("Mitarbeiter: ")
        + core::NameVorname(z.text(QStringLiteral("PersonalName")), z.text(QStringLiteral("PersonalVorname")));
}

// The member selection reports: staff "*" for 0, year "*" unless above 0, month "*" from 13 on;
// the data test (the command itself unless named) takes the same values, so that "all" finds all.
Definition mitgliederAuswahl(const char* befehl, const BerichtParameter& p, const char* test = nullptr)
{
    // Example: personal 0, jahr 0 and monat 13 pass "*" for staff, year and month; personal 7,
    // jahr 2025 and monat 4 pass those values. Month 0 is passed as 0, not as "*".
    Definition d = nurBefehl(QString::fromLatin1(befehl),
        {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmPersonalID"), p.personal == 0 ? Alle : data::Wert(p.personal)},
            {QStringLiteral("prmJahr"), p.jahr > 0 ? data::Wert(p.jahr) : Alle},
            {QStringLiteral("prmMonat"), p.monat < 13 ? data::Wert(p.monat) : Alle}});
    // For rptMitgliederAuswahl the test is a different query with the same values, so it runs
    // separately. For the Stornos report the command is its own test, and its rows are reused.
    d.test = QString::fromLatin1(test ? test : befehl);
    d.testWerte = d.befehlWerte;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung&) {
        l.setzeText(Kopf, QStringLiteral("lblName"), mitarbeiter(z, p));
        // The year label reads the first row's Jahr column, not p.jahr.
        l.setzeText(Kopf, QStringLiteral("lblJahr"),
            QStringLiteral("Jahr: ") + (p.jahr > 0 ? z.text(QStringLiteral("Jahr")) : QStringLiteral("alle")));
        // The month name comes from the first row's Monat column. An empty test result has already
        // stopped the report here, since datentest stays true.
        l.setzeText(Kopf, QStringLiteral("lblMonat"),
            QStringLiteral("Monat: ")
                + (p.monat < 13 ? core::MonatsName(static_cast<int>(z.erste(QStringLiteral("Monat")).alsGanzzahl()))
                                : QStringLiteral("alle")));
    };
    return d;
}

Definition rechnung(const BerichtParameter& p, bool gutschrift)
{
    // The grouped query supplies the report rows. The ungrouped one is the test, and its rows go
    // to RechnungBeschriften together with the sums read from the database.
    Definition d = nurBefehl(QStringLiteral("qryrptRechnungAnzeigen_Gruppierung"),
        {{QStringLiteral("prmRechnungsNr"), p.nummer}, {QStringLiteral("prmRechnungsJahr"), p.jahr}});
    d.test = QStringLiteral("qryrptRechnungAnzeigen");
    d.testWerte = {{QStringLiteral("prmRechnungsnr"), p.nummer}, {QStringLiteral("prmRechnungsJahr"), p.jahr}};
    // gutschrift is captured so one definition serves both invoices and credit notes; p.kopie is
    // passed through unchanged.
    d.beschriften
        = [gutschrift](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung& v) {
              RechnungBeschriften(l, z.ergebnis(), RechnungSummenLesen(v, p.nummer, p.jahr), gutschrift, p.kopie);
          };
    return d;
}

Definition rechnungsStatistik(const BerichtParameter& p)
{
    Definition d = nurBefehl(QStringLiteral("qryRechungStatistikBuchung_Gruppierung"),
        {{QStringLiteral("prmJahr"), p.jahr}, {QStringLiteral("prmAnwender"), p.anwender},
            {QStringLiteral("prmMitgliederID"), p.mitglied}});
    d.test = QStringLiteral("qryrptMonatsStatistikRechnungen");
    // A member filter of "%" becomes "*" for the test query, while the data command receives it
    // unchanged.
    d.testWerte = {{QStringLiteral("prmJahr"), p.jahr}, {QStringLiteral("prmAnwender"), p.anwender},
        {QStringLiteral("prmMitgliederID"), p.mitglied == u"%" ? Alle : data::Wert(p.mitglied)}};
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen&, const BerichtParameter& p, data::Verbindung&) {
        l.setzeText(Kopf, QStringLiteral("lblAnwender"), p.anwender);
        l.setzeText(Seitenkopf, QStringLiteral("lblJahr"), QString::number(p.jahr));
    };
    return d;
}

Definition chefUebersicht(const BerichtParameter& p)
{
    Definition d
        = nurBefehl(QStringLiteral("qryrptChefUebersicht_Gruppierung"), {{QStringLiteral("prmDTAIndex"), dtaIndex(p)}});
    d.test = QStringLiteral("qryrptChefUebersicht");
    d.testWerte = d.befehlWerte;
    // The test query here only supplies the AusF value for the month label, so an empty result
    // does not stop the report.
    d.datentest = false;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&, data::Verbindung&) {
        l.setzeText(
            Kopf, QStringLiteral("lblMonat"), QStringLiteral("Abrechnungsmonat: ") + z.text(QStringLiteral("AusF")));
    };
    return d;
}

Definition chefUebersichtStorno(const BerichtParameter& p)
{
    // The command also filters by staff; this overview is over all of them.
    Definition d = nurBefehl(QStringLiteral("qryrptMitgliederAuswahlAnzeigenStornos"),
        {{QStringLiteral("prmFirmenID"), p.firma}, {QStringLiteral("prmJahr"), p.jahr},
            {QStringLiteral("prmMonat"), p.monat}, {QStringLiteral("prmPersonalID"), Alle}});
    // The test query takes no staff filter and gets only the office, month and year.
    d.test = QStringLiteral("qryrptChefUebersichtStorno");
    d.testWerte = {{QStringLiteral("prmFirmenID"), p.firma}, {QStringLiteral("prmMonat"), p.monat},
        {QStringLiteral("prmJahr"), p.jahr}};
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen&, const BerichtParameter& p, data::Verbindung&) {
        l.setzeText(
            Kopf, QStringLiteral("lblMonat"), QStringLiteral("Abrechnungsmonat: %1/%2").arg(p.jahr).arg(p.monat));
    };
    return d;
}

Definition einzelnachweis(const BerichtParameter& p)
{
    // This report uses its own sentinels: month 100 means all months, and year or staff -1 means
    // all, instead of 0 or 13.
    Definition d = nurBefehl(QStringLiteral("qryrptEinzelnachweis_Gruppierung"),
        {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmMonat"), p.monat == 100 ? Alle : data::Wert(p.monat)},
            {QStringLiteral("prmJahr"), p.jahr == -1 ? Alle : data::Wert(p.jahr)},
            {QStringLiteral("prmPersonalID"), p.personal == -1 ? Alle : data::Wert(p.personal)}});
    d.test = QStringLiteral("qryrptEinzelnachweisPersonal");
    d.testWerte = d.befehlWerte;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung&) {
        // Name1 and eintritt are read from the first test row.
        l.setzeText(Kopf, QStringLiteral("lblName"),
            QStringLiteral("Mitarbeiter: ")
                + (p.personal == -1 ? QStringLiteral("Alle Mitarbeiter") : z.text(QStringLiteral("Name1"))));
        l.setzeText(Kopf, QStringLiteral("lblMonat"),
            QStringLiteral("Abrechnungsmonat: ")
                + (p.monat == 100 ? QStringLiteral("Alle Monate") : z.text(QStringLiteral("eintritt"))));
        // Brutto and Netto are read from the test rows as single values; nothing is summed here.
        l.setzeText(Fuss, QStringLiteral("lblSummeBrutto"), z.betrag(QStringLiteral("Brutto")).text());
        l.setzeText(Fuss, QStringLiteral("lblSummeNetto"), z.betrag(QStringLiteral("Netto")).text());
    };
    return d;
}

Definition mitgliederUebersicht(const BerichtParameter& p)
{
    // Firmenname comes from the first row. The member count is the number of test rows, which are
    // the data rows themselves.
    Definition d = selbstGeprueft(fuerFirma("qryrptMitgliederUebersicht", p));
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&, data::Verbindung&) {
        l.setzeText(
            Kopf, QStringLiteral("lblName"), QStringLiteral("Verband: ") + z.text(QStringLiteral("Firmenname")));
        l.setzeText(Kopf, QStringLiteral("lblMenge"), QStringLiteral("Anzahl aktiver Mitglieder: %1").arg(z.anzahl()));
    };
    return d;
}

Definition mitgliederPersonal(const BerichtParameter& p)
{
    Definition d = selbstGeprueft(nurBefehl(QStringLiteral("qryrptMitgliederAnzeigenPersonal"),
        {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmPersonalID"), p.personal == 0 ? Alle : data::Wert(p.personal)}}));
    d.testWerte = d.befehlWerte;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung&) {
        l.setzeText(Kopf, QStringLiteral("lblName"), mitarbeiter(z, p));
    };
    return d;
}

Definition mitgliederPersonalAktive(const BerichtParameter& p)
{
    Definition d = selbstGeprueft(nurBefehl(QStringLiteral("qryrptMitgliederAnzeigenPersonalAktive"),
        {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmPersonalID"), p.personal == 0 ? Alle : data::Wert(p.personal)},
            {QStringLiteral("prmDatumVon"), p.datumVon}, {QStringLiteral("prmDatumBis"), p.datumBis}}));
    d.testWerte = d.befehlWerte;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung&) {
        const QString datum = QStringLiteral("DD.MM.YYYY");
        l.setzeText(Kopf, QStringLiteral("lblZeitraum"),
            QStringLiteral("Zeitraum: ") + platform::DatumFormatieren(p.datumVon, datum) + QStringLiteral(" - ")
                + platform::DatumFormatieren(p.datumBis, datum));
        l.setzeText(Kopf, QStringLiteral("lblName"), mitarbeiter(z, p));
        core::Betrag summe;
        // Adds up Betrag over every row. The commission is that total passed through anteil with
        // the first row's ProvSatz.
        for (int i = 0; i < z.anzahl(); ++i)
            summe += core::Betrag::ausWert(z.feld(i, QStringLiteral("Betrag")));
        const core::Betrag provision = summe.anteil(z.erste(QStringLiteral("ProvSatz")).alsZahl());
        l.setzeText(Fuss, QStringLiteral("lblBetrag"), summe.textMitEuro());
        l.setzeText(Fuss, QStringLiteral("lblProvBetrag"), provision.textMitEuro());
    };
    return d;
}

Definition begleitzettelSepa(const BerichtParameter& p)
{
    Definition d = selbstGeprueft(lauf("qryrptSEPABegleitzettel", p));
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&, data::Verbindung&) {
        // These six columns go into page-header fields of the same name.
        for (const char* spalte :
            {"Initiator", "NachrichtenID", "Kreditor", "KreditorIBAN", "KreditorBIC", "Ausfuehrungsdatum"})
            l.setzeText(Seitenkopf, QString::fromLatin1(spalte), z.text(QString::fromLatin1(spalte)));
        l.setzeText(Seitenkopf, QStringLiteral("Datum"), z.text(QStringLiteral("DatumAnlage")));
        l.setzeText(Seitenkopf, QStringLiteral("Anzahl"), z.text(QStringLiteral("AnzahlDatensaetze")));
        l.setzeText(Seitenkopf, QStringLiteral("summe"), z.betrag(QStringLiteral("Kontrollsumme")).text());
    };
    return d;
}

Definition termine(const BerichtParameter& p)
{
    // The month label is taken from the first row's Monat column, not from p.monat.
    Definition d = nurBefehl(QStringLiteral("qryrptTermineAnzeigen_Gruppierung"),
        {{QStringLiteral("prmTerminJahr"), p.jahr}, {QStringLiteral("prmMonat"), p.monat},
            {QStringLiteral("prmAnwender"), p.anwender}});
    d.test = QStringLiteral("qryrptTermineAnzeigen");
    d.testWerte = d.befehlWerte;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung&) {
        l.setzeText(Kopf, QStringLiteral("lblTerminUeberschrift"),
            QStringLiteral("Mitarbeiter: ") + p.anwender + QStringLiteral(" / Monat: ")
                + core::MonatsName(static_cast<int>(z.erste(QStringLiteral("Monat")).alsGanzzahl())));
    };
    return d;
}

// The printout of one plan: its head in the report header, its positions as the rows.
Definition planung(const BerichtParameter& p)
{
    Definition d
        = selbstGeprueft(nurBefehl(QStringLiteral("qryrptPlanung"), {{QStringLiteral("prmPlanungsID"), p.nummer}}));
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&, data::Verbindung&) {
        const QString datum = QStringLiteral("DD.MM.YYYY");
        // Formats a date column as DD.MM.YYYY and appends the time column. trimmed drops the
        // joining space when either part is empty, so no date with "14:00" gives "14:00".
        auto zeitpunkt = [&](const QString& tag, const QString& uhrzeit) {
            const data::Wert t = z.erste(tag);
            const QString text = t.istNull() ? QString() : platform::DatumFormatieren(t.alsDatum(), datum);
            return (text + u' ' + z.text(uhrzeit)).trimmed();
        };
        const QString start = zeitpunkt(QStringLiteral("DatumStart"), QStringLiteral("UhrzeitStart"));
        const QString ende = zeitpunkt(QStringLiteral("DatumEnde"), QStringLiteral("UhrzeitEnde"));
        QStringList vorstand;
        // Empty board columns are skipped, so the joined list has no stray commas.
        for (const char* spalte : {"Vorstand1", "Vorstand2", "Vorstand3"})
            if (const QString name = z.text(QString::fromLatin1(spalte)).trimmed(); !name.isEmpty())
                vorstand << name;
        l.setzeText(Kopf, QStringLiteral("lblKurzbezeichnung"), z.text(QStringLiteral("Kurzbezeichnung")));
        l.setzeText(Kopf, QStringLiteral("lblPlanungsID"), z.text(QStringLiteral("PlanungsID")));
        l.setzeText(Kopf, QStringLiteral("lblTyp"), z.text(QStringLiteral("PlanungsTyp")));
        // Without an end only the start is shown; otherwise the label reads start, "bis", then
        // end.
        l.setzeText(
            Kopf, QStringLiteral("lblZeitraum"), ende.isEmpty() ? start : start + QStringLiteral(" bis ") + ende);
        l.setzeText(Kopf, QStringLiteral("lblVorstand"), vorstand.join(QStringLiteral(", ")));
        l.setzeText(Kopf, QStringLiteral("lblBudget"),
            z.erste(QStringLiteral("Budget")).istNull() ? QString() : z.betrag(QStringLiteral("Budget")).textMitEuro());
        l.setzeText(Kopf, QStringLiteral("lblAdresse"), z.text(QStringLiteral("Adresse")));
        l.setzeText(Kopf, QStringLiteral("lblBeschreibung"), z.text(QStringLiteral("Beschreibung")));
        // A plan without positions has one row with empty position columns.
        int positionen = 0;
        core::Betrag summe;
        for (int i = 0; i < z.anzahl(); ++i) {
            // Rows with a null Pos carry only the plan's head; they are neither counted nor
            // summed.
            if (z.feld(i, QStringLiteral("Pos")).istNull())
                continue;
            ++positionen;
            summe += core::Betrag::ausWert(z.feld(i, QStringLiteral("PosBudget")));
        }
        // Without positions, the column header and detail sections are hidden, so the single empty
        // row is not printed.
        l.setzeBereichSichtbar(QStringLiteral("Spaltenkopf"), positionen > 0);
        l.setzeBereichSichtbar(QStringLiteral("Detail"), positionen > 0);
        l.setzeText(Fuss, QStringLiteral("lblAnzahl"),
            positionen > 0 ? QStringLiteral("Positionen: %1").arg(positionen)
                           : QStringLiteral("Keine Positionen erfasst"));
        l.setzeText(Fuss, QStringLiteral("lblSumme"),
            positionen > 0 ? QStringLiteral("Budget der Positionen: ") + summe.textMitEuro() : QString());
    };
    return d;
}

// The journal list of a year and month (all months for 100, "*" or 0).
Definition buchungsjournal(const BerichtParameter& p)
{
    // Any month outside 1..12 passes "*", and BuchungsjournalBeschriften then labels the period
    // "alle Monate".
    const bool einMonat = p.monat >= 1 && p.monat <= 12;
    Definition d = selbstGeprueft(nurBefehl(QStringLiteral("qryrptBuchungsjournal"),
        {{QStringLiteral("prmJahr"), p.jahr}, {QStringLiteral("prmMonat"), einMonat ? data::Wert(p.monat) : Alle}}));
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p, data::Verbindung& v) {
        // The journal sums look up the opening balance through the same connection that ran the
        // data command.
        BuchungsjournalBeschriften(l, JournalSummenLesen(v, z.ergebnis(), p.jahr), p.jahr, p.monat);
    };
    return d;
}

// The catalogue in its order: a report is its name and how its data and labels come about.
// Adding a report is one line here plus its layout file in resources/reports/.
struct Eintrag {
    const char16_t* name;
    Definition (*definieren)(const BerichtParameter& p);
};
using P = BerichtParameter;
// This order is the order BerichtNamen returns, and lookup takes the first entry whose name
// matches exactly.
const Eintrag Katalog[] = {
    {u"rptRechnung", [](const P& p) { return rechnung(p, false); }},
    {u"rptGutschrift", [](const P& p) { return rechnung(p, true); }},
    {u"rptRechnungsStatistik", rechnungsStatistik},
    {u"rptMahnungUebersicht", [](const P&) { return nurBefehl(QStringLiteral("qryMahnungUebersicht")); }},
    {u"rptChefUebersicht", chefUebersicht},
    {u"rptChefUebersichtStorno", chefUebersichtStorno},
    {u"rptProvUebersicht", [](const P& p) { return lauf("qryrptChefUebersichtProvPersonal_Groupi", p); }},
    {u"rptProvUebersichtFirma", [](const P& p) { return lauf("qryrptChefUebersichtProvPersonal_Groupi", p); }},
    {u"rptEinzelnachweis", einzelnachweis},
    {u"rptMitgliederAuswahlStornos",
        [](const P& p) { return mitgliederAuswahl("qryrptMitgliederAuswahlAnzeigenStornos", p); }},
    {u"rptMitgliederAuswahl",
        [](const P& p) { return mitgliederAuswahl("qryrptMitgliederAuswahl", p, "qryrptMitgliederAuswahlAnzeigen"); }},
    {u"rptMitgliederUebersicht", mitgliederUebersicht},
    {u"rptMitgliederPersonal", mitgliederPersonal},
    {u"rptMitgliederPersonalAktive", mitgliederPersonalAktive},
    {u"rptMitglieder", [](const P& p) { return fuerFirma("qryrptMitgliederAnzeigen", p); }},
    {u"rptDTAListe", [](const P& p) { return lauf("qryrptDTAListe", p); }},
    {u"rptBegleitzettel", [](const P& p) { return lauf("qryrptDTABegleitzettel", p); }},
    {u"rptBegleitzettelSEPA", begleitzettelSepa},
    {u"rptTermine", termine},
    {u"rptPlanung", planung},

    {u"rptBuchungsjournal", buchungsjournal},
};

// Searches the catalogue linearly; null for an unknown name is what the callers read as "no such
// report".
const Eintrag* eintrag(const QString& name)
{
    for (const Eintrag& e : Katalog) {
        if (name == QStringView(e.name))
            return &e;
    }
    return nullptr;
}

} // namespace

QStringList BerichtNamen()
{
    QStringList namen;
    for (const Eintrag& e : Katalog)
        namen << QString::fromUtf16(e.name);
    return namen;
}

bool IstBericht(const QString& name)
{
    return eintrag(name) != nullptr;
}

std::optional<BerichtVorbereitet> BerichtVorbereiten(data::Verbindung& v, const BerichtParameter& p)
{
    // An unknown report name returns nothing before any layout is loaded or any query is run.
    const Eintrag* e = eintrag(p.bericht);
    if (!e)
        return std::nullopt;
    const Definition d = e->definieren(p);
    // The layout is loaded and the data command runs before the test, so both happen even when the
    // test then stops the report.
    BerichtVorbereitet b{BerichtLayout::laden(p.bericht), v.AbfrageLesen(d.befehl, d.befehlWerte)};
    data::Ergebnis test;
    if (!d.test.isEmpty()) {
        // The data command's own rows serve when the test query is the same query with the same values.
        test = d.test == d.befehl && d.testWerte == d.befehlWerte ? b.daten : v.AbfrageLesen(d.test, d.testWerte);
        if (d.datentest && test.zeilen.empty())
            return std::nullopt;
    }
    // Without a test query, the label function receives an empty set of rows.
    if (d.beschriften)
        d.beschriften(b.layout, BerichtZeilen(test), p, v);
    return b;
}

std::optional<platform::BerichtDokument> BerichtErstellen(
    data::Verbindung& v, const BerichtParameter& p, const QDateTime& druckzeit)
{
    std::optional<BerichtVorbereitet> b = BerichtVorbereiten(v, p);
    if (!b)
        return std::nullopt;
    // The layout is moved into the typesetting, and the data rows and the print time are passed
    // along with it.
    return platform::BerichtSetzen(std::move(b->layout), b->daten, druckzeit);
}

} // namespace korvella::output
