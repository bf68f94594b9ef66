// The example's business records: invoices, booking journal, archived SEPA runs, plans and
// appointments, built on the members and associations of DemoDaten.cpp.

#include "DemoDatenIntern.h"
#include "core/Betrag.h"
#include "core/Texte.h"
#include "platform/Zahlenformat.h"

#include <cmath>

namespace korvella::demo::intern {
namespace {

using data::Wert;

// One catalogue service: `text` becomes an invoice position's Taetigkeit and `preis` its Lohn.
struct Leistung {
    const char* text;
    double preis;
};
// Picked with equal chance through Zufall::aus; the prices are per hour or per piece, as the texts
// state.
const Leistung leistungen[] = {{"Beratung in Vereinsrecht (Std.)", 85.0}, {"Organisation Sommerfest", 450.0},
    {"Druck der Vereinszeitung", 320.0}, {"Saalmiete Bürgerhaus", 250.0}, {"Catering & Getränke", 12.5},
    {"Fortbildung Kassenwart (Std.)", 65.0}, {"Plakate & Flyer", 0.45}, {"Technik für Konzertabend", 180.0}};

// Writes the business tables in the fixed order of anlegen, using the Kontext's members and
// associations. Every step draws from the single Zufall in `m_k`, so the rows only repeat for a
// given day as long as the steps and their draws keep their order.
class Vorgaenge {
public:
    // The last number each step used: invoice number, journal number and DTAIndex.
    // VorgaengeAnlegen writes them to NummernKreise.
    struct Zaehler {
        int rechnungen = 0;
        int journal = 0;
        int laeufe = 0;
    };

    // Keeps only a reference, so the Kontext must outlive the object.
    explicit Vorgaenge(Kontext& k)
        : m_k(k)
    {
    }

    // Returns the last numbers used, for the number ranges.
    Zaehler anlegen()
    {
        // Adding, removing or reordering draws in any step changes every value drawn after it,
        // even though the result is still deterministic.
        rechnungen();
        journal();
        lastschriftlaeufe();
        planungen();
        termine();
        // planungen and termine count nothing, because their keys are fixed.
        return m_zaehler;
    }

private:
    // Every audit column gets the same fixed time from the context, so a rerun on the same day
    // writes identical rows.
    Wert audit() const { return m_k.jetzt; }

    // Members that may receive invoices; any member when none may.
    std::vector<const Mitglied*> rechnungsempfaenger() const
    {
        std::vector<const Mitglied*> r;
        for (const Mitglied& m : m_k.mitglieder)
            if (m.rechnung && !m.gesperrt)
                r.push_back(&m);
        // When no member is marked for invoices, every member becomes a recipient, blocked ones
        // included. The list is empty only with no members at all, and then rechnungen writes
        // nothing.
        if (r.empty())
            for (const Mitglied& m : m_k.mitglieder)
                r.push_back(&m);
        return r;
    }

    // Invoices of last and this year; states cycle so that each appears for invoices and credit
    // notes: 10 created, 20 reprinted, 60 paid, 60 printed and open, 200 cancelled.
    void rechnungen()
    {
        // Header rows are written 50 to a statement, and the values given to kopf must follow this
        // column order.
        Einfuegen kopf(m_k.v, QStringLiteral("RechnungsKopf"),
            {"RechnungsNr", "RechnungsJahr", "Monat", "MitgliederID", "Name", "Strasse", "Land", "plz", "Ort",
                "FirmenID", "ZahlungsbedingungID", "Bemerkung", "FahrtkostenJN", "MwStJN", "GutschriftJN",
                "Verarbeitungsstatus", "FaelligAm", "DatumAnlage", "Anwender", "Kopftext", "Fusstext", "GedrucktJN",
                "GebuchtJN", "Buchungsdatum", "ImKalenderEingetragenJN"},
            50);
        Einfuegen position(m_k.v, QStringLiteral("RechnungsPositionen"),
            {"RechnungsNr", "RechnungsJahr", "Position", "AnzahlStunden", "Lohn", "Tagespauschale", "TagesPauschaleJN",
                "Rabatt", "Waehrung", "Taetigkeit", "MwSt"},
            100);
        Einfuegen fahrt(m_k.v, QStringLiteral("Fahrkosten"),
            {"RechnungsNr", "RechnungsJahr", "AnzahlFahrten", "Kilometerbetrag", "GefahreneKilometer", "Positionstext",
                "Tag", "Monat"},
            100);
        const std::vector<const Mitglied*> empfaenger = rechnungsempfaenger();
        if (empfaenger.empty())
            return;
        Zufall& z = m_k.zufall;
        // Invoices per year: one for every ten members, kept between 24 and 5000. With 100 members
        // that is 24 per year, and with 1000 members 100, each year.
        const int jeJahr = std::clamp(static_cast<int>(m_k.mitglieder.size()) / 10, 24, 5000);
        // Indexed by payment condition minus 1: condition 1 is due on the invoice day, condition 2
        // after 14 days and condition 3 after 10 days.
        const int skontotage[] = {0, 14, 10};
        // Indexed by nr % 5, so numbers 1 to 5 get 20, 60, 60, 200 and 10. The credit notes are
        // numbers 9, 18, 27, 36 and 45, with remainders 4, 3, 2, 1 and 0, so they also get every
        // state.
        const int zustaende[] = {10, 20, 60, 60, 200};
        // Positions and travel costs need their header in the table first.
        std::vector<std::vector<Wert>> positionen, fahrten;
        for (const int jahr : {m_k.heute.year() - 1, m_k.heute.year()}) {
            const QDate ende = jahr == m_k.heute.year() ? m_k.heute : QDate(jahr, 12, 31);
            // Invoice dates lie between January 1 and `ende`, so they are never later than today;
            // on January 1 of this year every invoice of this year is dated that day.
            const int tage = static_cast<int>(QDate(jahr, 1, 1).daysTo(ende));
            for (int i = 0; i < jeJahr; ++i) {
                // Numbers run on from last year into this year without restarting; the key is
                // (number, year).
                const int nr = ++m_zaehler.rechnungen;
                const Mitglied& m
                    = *empfaenger[static_cast<size_t>(z.zahl(0, static_cast<int>(empfaenger.size()) - 1))];
                const QDate datum = QDate(jahr, 1, 1).addDays(z.zahl(0, tage));
                const int bedingung = z.zahl(1, 3);
                const bool gutschrift = nr % 9 == 0;
                const bool fahrtkosten = nr % 4 == 0;
                int status = zustaende[nr % 5];
                QDate gebucht;
                // Only status 60 with nr % 10 == 2 (numbers 2, 12, 22 and so on) is booked, 3 to
                // 40 days after the invoice date and no later than today.
                if (status == 60 && nr % 10 == 2)
                    gebucht = std::min(datum.addDays(z.zahl(3, 40)), m_k.heute);
                const bool gedruckt = status >= 20;
                // Elements of a braced list are evaluated from left to right, so the draws here
                // happen in column order and stay reproducible. The calendar flag goes to about
                // 30% of printed invoices and never to cancelled ones.
                kopf({nr, jahr, datum.month(), m.id, m.name + u' ' + m.vorname, m.strasse, "DE", m.plz, m.ort, m.firma,
                    bedingung, "", fahrtkosten ? 1 : 0, z.prozent(80) ? 1 : 0, gutschrift ? 1 : 0, status,
                    datum.addDays(skontotage[bedingung - 1]), datum, m_k.anwender,
                    gutschrift ? "Wir schreiben Ihnen gut:" : "Für unsere Leistungen erlauben wir uns zu berechnen:",
                    "Bitte überweisen Sie den Betrag unter Angabe der Rechnungsnummer. Vielen Dank!", gedruckt ? 1 : 0,
                    gebucht.isValid() ? 1 : 0, gebucht.isValid() ? Wert(gebucht) : Wert(),
                    gedruckt && status != 200 && z.prozent(30) ? 1 : 0});
                // One to four positions per invoice, numbered from 1.
                const int anzahl = z.zahl(1, 4);
                for (int p = 1; p <= anzahl; ++p) {
                    const Leistung& l = z.aus(leistungen);
                    const bool pauschale = z.prozent(15);
                    const int rabatt[] = {0, 0, 0, 0, 5, 10};
                    const double mwst[] = {19, 19, 19, 7, 7, 0};
                    // Hours run from 0.5 to 8.0 in half steps. About 15% of positions get a daily
                    // flat rate of 350 or 480. The discount is 0 in four out of six draws, and VAT
                    // is 19% in half, 7% in a third and 0% in a sixth.
                    positionen.push_back(
                        {nr, jahr, p, z.zahl(1, 16) / 2.0, l.preis, pauschale ? (z.prozent(50) ? 350.0 : 480.0) : 0.0,
                            pauschale ? 1 : 0, z.aus(rabatt), "€", l.text, z.aus(mwst)});
                }
                // Only every fourth invoice: one to three trips at 0.30 per km over 12 to 180 km.
                // Tag holds the weekday name and Monat the month name.
                if (fahrtkosten)
                    fahrten.push_back({nr, jahr, z.zahl(1, 3), 0.30, static_cast<double>(z.zahl(12, 180)),
                        "Anfahrt zum Veranstaltungsort", wochentag(datum), monatsname(datum.month())});
            }
        }
        // Writes the last incomplete batch of headers, so only now is every header in the table
        // and the collected positions can follow.
        kopf.fertig();
        for (const auto& p : positionen)
            position(p);
        position.fertig();
        for (const auto& f : fahrten)
            fahrt(f);
        fahrt.fertig();
    }

    // Journal of last year (closed) and this year up to today: per month the dues, donations of
    // members and an expense; the first entry of a month carries the month's opening balance.
    void journal()
    {
        // Journal rows are written 50 to a statement.
        Einfuegen j(m_k.v, QStringLiteral("Buchungsjournal"),
            {"RechnungsNr", "RechnungsJahr", "FirmenID", "ErloeskontoID", "MitgliederID", "BelegNr", "BelegDatum",
                "Wertzustelldatum", "Monat", "Verwendungszweck1", "Verwendungszweck2", "Bemerkungen", "Betrag",
                "Monatsanfangsbestand", "MwSt", "SollHaben", "SpendeJN", "Tannr", "JahresabschlussJN", "DatumAnlage",
                "Anwender"},
            50);
        Zufall& z = m_k.zufall;
        // Donors are members who are not blocked and have a status of 30 or less.
        std::vector<const Mitglied*> spender;
        for (const Mitglied& m : m_k.mitglieder)
            if (!m.gesperrt && m.status <= 30)
                spender.push_back(&m);
        // Numbers run through both years without restarting, and each also appears in BelegNr as
        // "B-year-number".
        int nr = 0;
        // The balance starts at 1250.00 and is carried through every month of both years in cents,
        // so it does not drift the way a double sum would.
        core::Betrag bestand = core::Betrag::ausCent(125000);
        for (int jahr = m_k.heute.year() - 1; jahr <= m_k.heute.year(); ++jahr) {
            // Last year's entries are written as closed; this year's stay open.
            const int abschluss = jahr < m_k.heute.year() ? 1 : 0;
            const int bisMonat = jahr < m_k.heute.year() ? 12 : m_k.heute.month();
            for (int monat = 1; monat <= bisMonat; ++monat) {
                const QDate anfang(jahr, monat, 1);
                const int letzterTag
                    = jahr == m_k.heute.year() && monat == m_k.heute.month() ? m_k.heute.day() : anfang.daysInMonth();
                // Taken before the month's first entry, so it is the balance left by all earlier
                // months.
                const double eroeffnung = bestand.euro();
                const auto buchen = [&](int firma, int konto, const Mitglied* m, const QString& zweck, double betrag,
                                        bool spende) {
                    // Adds one row and its amount to `bestand`. A negative amount is marked "S"
                    // and any other "H". Account 5 carries 19% VAT, and about 30% of rows get a
                    // six-digit Tannr, the rest an empty text.
                    const QDate beleg(jahr, monat, z.zahl(1, letzterTag));
                    const QDate wert = std::min(beleg.addDays(z.zahl(0, 3)), m_k.heute);
                    ++nr;
                    j({nr, jahr, firma, konto, m ? Wert(m->id) : Wert(), QStringLiteral("B-%1-%2").arg(jahr).arg(nr),
                        beleg, wert, monat, zweck, spende && m ? m->name + u' ' + m->vorname : QString(), "", betrag,
                        nr == m_erstesImMonat ? eroeffnung : 0.0, konto == 5 ? 19.0 : 0.0, betrag < 0 ? "S" : "H",
                        spende ? 1 : 0, z.prozent(30) ? Wert(QString::number(z.zahl(100000, 999999))) : Wert(""),
                        abschluss, beleg, m_k.anwender});
                    bestand += core::Betrag::ausEuro(betrag);
                };
                // The number the month's next entry will get. Set before the first buchen call, so
                // that only this entry stores the opening balance and every later one stores 0.
                m_erstesImMonat = nr + 1;
                // One dues entry per association on account 1, between 800.00 and 3000.99.
                for (const Verband& vb : m_k.verbaende)
                    buchen(vb.id, 1, nullptr, QStringLiteral("Mitgliedsbeiträge %1").arg(monatsname(monat)),
                        z.zahl(80000, 300099) / 100.0, false);
                // Without donors no donation is drawn; with donors there are one to three per
                // month on account 2, from 20 to 500 in steps of 10.
                const int spenden = spender.empty() ? 0 : z.zahl(1, 3);
                for (int s = 0; s < spenden; ++s) {
                    const Mitglied* m = spender[static_cast<size_t>(z.zahl(0, static_cast<int>(spender.size()) - 1))];
                    buchen(m->firma, 2, m, QStringLiteral("Spende"), z.zahl(2, 50) * 10.0, true);
                }
                // One expense per month on account 5, from -150 to -600, on a FirmenID drawn from
                // 1 to the number of associations.
                const int firma = z.zahl(1, static_cast<int>(m_k.verbaende.size()));
                buchen(firma, 5, nullptr, QStringLiteral("Saalmiete Bürgerhaus"), -z.zahl(150, 600) * 1.0, false);
            }
        }
        j.fertig();
        // The last number used, since `nr` ends at the last entry written.
        m_zaehler.journal = nr;
    }

    // Two booked runs, one per association, of the last two months. Their rows are the members
    // collected then; every eighth came back, most of those are dunned.
    void lastschriftlaeufe()
    {
        // Archive rows are written one at a time, because the batch size is left at its default.
        Einfuegen archiv(m_k.v, QStringLiteral("DTA_Archiv"),
            {"DTAIndex", "FirmenID", "FirmenIDExtern", "Art", "DiskDatum", "Ausfuehrungsdatum", "DateiName",
                "AnzahlDatensaetze", "SummeBetraege", "SummeKontonummern", "SummeBLZ", "Waehrung", "Kontrollsumme",
                "Kontoinhaber", "Bankname", "IBAN", "BIC", "SepaID", "NachrichtenID", "SEPAJN", "DatumAnlage",
                "Anwender"});
        // Run rows are written 50 to a statement.
        Einfuegen zeile(m_k.v, QStringLiteral("tblDaten"),
            {"DTAIndex", "Art", "MitgliederID", "Empfaenger", "Konto", "BLZ", "Bank", "IBAN", "BIC", "Betrag", "Verw1",
                "Verw2", "Erw1", "Erw2", "Erw3", "Erw4", "Erw5", "Erw6", "SepaZweck", "NaechsteFaelligkeit", "ADatum",
                "Aktiv", "Anwender", "TransaktionsID", "erledigt", "EDatum", "Einzugsdatum", "RueckbuchungJN",
                "RueckbuchungsBetrag", "ZusatzBetrag", "MahnungJN", "Stufe", "EinzugsBetrag"},
            50);
        // At most two runs, for the first two associations, with DTAIndex counting up from 1.
        for (size_t lauf = 0; lauf < std::min<size_t>(2, m_k.verbaende.size()); ++lauf) {
            const Verband& vb = m_k.verbaende[lauf];
            const int index = ++m_zaehler.laeufe;
            QDate ausfuehrung = m_k.heute.addMonths(-static_cast<int>(lauf) - 1);
            // Run 0 is executed on the 2nd of last month and run 1 on the 2nd of the month before;
            // each file is dated five days earlier.
            ausfuehrung = QDate(ausfuehrung.year(), ausfuehrung.month(), 2);
            const QDate erstellt = ausfuehrung.addDays(-5);
            core::Betrag summe;
            int anzahl = 0;
            int rueckbuchungen = 0;
            for (const Mitglied& m : m_k.mitglieder) {
                // At most 40 members per run. Besides the association, status, direct debit, a
                // first debit already made, a positive amount and an IBAN, the member's `id % 3`
                // must equal the run's number. So run 0 takes IDs divisible by 3, run 1 IDs with
                // remainder 1, and remainder 2 is never collected.
                if (anzahl >= 40 || m.firma != vb.id || m.status > 30 || !m.bankeinzug || !m.erstAbbuchung
                    || m.betrag <= 0 || m.konto.iban.isEmpty() || m.id % 3 != static_cast<int>(lauf))
                    continue;
                ++anzahl;
                // The fee is added only for members who have one and whose ID is a multiple of 5.
                const double gebuehr = m.gebuehr > 0 && m.id % 5 == 0 ? m.gebuehr : 0.0;
                // Betrag is one contribution plus the fee, while the amount collected multiplies
                // the contribution by the interval. For example, 12.50 every 3 months with a 2.00
                // fee gives Betrag 14.50 and a collection of 39.50.
                const double betrag = m.betrag + gebuehr;
                // The file collected the interval's contributions; the archive states the file's sum.
                const core::Betrag einzug
                    = core::Betrag::ausEuro(m.betrag).mal(m.intervall) + core::Betrag::ausEuro(gebuehr);
                summe += einzug;
                // Returns are dunned at levels 1, 2 and 3 in turn; every fourth is not dunned.
                const bool zurueck = anzahl % 8 == 3;
                // The first return is level 1, the second level 2, the third level 3, the fourth
                // level 4 (stored as "0" and not dunned), and the fifth starts again at level 1.
                // Dunned returns carry an extra 8.00, undunned ones 3.50.
                const int stufeNr = zurueck ? rueckbuchungen++ % 4 + 1 : 0;
                const bool mahnung = stufeNr >= 1 && stufeNr <= 3;
                const QString stufe = mahnung ? QStringLiteral("Stufe %1").arg(stufeNr) : QStringLiteral("0");
                // TransaktionsID is the position in the run, padded to four digits; rows are
                // written inactive (Aktiv 0) and done (erledigt 1).
                zeile({index, "L", m.id, core::TextFuerDTA(m.konto.inhaber, true), m.konto.konto, m.konto.blz,
                    core::TextFuerDTA(m.konto.bankname, true), m.konto.iban, m.konto.bic, betrag, m.verw1,
                    QStringLiteral("Beitrag bis: %1").arg(datumText(m.faellig)), "", "", "", "", "", "",
                    m.sepaZweck.isEmpty() ? QStringLiteral("Mitglieds-Nr: %1").arg(m.id)
                                          : core::TextFuerDTA(m.sepaZweck, true),
                    m.faellig, datumText(ausfuehrung), 0, m_k.anwender,
                    QStringLiteral("%1").arg(anzahl, 4, 10, QChar(u'0')), 1, ausfuehrung, m.faellig, zurueck ? 1 : 0,
                    zurueck ? betrag : 0.0, zurueck ? (mahnung ? 8.0 : 3.5) : 0.0, mahnung ? 1 : 0, stufe,
                    einzug.euro()});
            }
            // With at most 40 rows and batches of 50, a run's rows never fill a batch, so this
            // call is what writes them, before the run's archive row.
            zeile.fertig();
            // SummeBetraege is the sum in cents padded to 13 digits, so 1234.56 becomes
            // "0000000123456". Both checksum columns are 17 zeros, and the message ID contains the
            // file date as yyMMdd.
            archiv({index, vb.id, vb.id, "L", erstellt.toString(QStringLiteral("ddMMyy")),
                ausfuehrung.toString(QStringLiteral("ddMMyyyy")), QStringLiteral("Datenaustausch/SEPA-LST.XML"), anzahl,
                QStringLiteral("%1").arg(summe.cent(), 13, 10, QChar(u'0')), QString(17, u'0'), QString(17, u'0'),
                "EUR", summe.text(), core::TextFuerDTA(vb.konto.inhaber, true), vb.konto.bankname, vb.konto.iban,
                vb.konto.bic, vb.sepaId, QStringLiteral("ID-%1-0930").arg(erstellt.toString(QStringLiteral("yyMMdd"))),
                1, erstellt, m_k.anwender});
        }
        // The runs keep the mandates they collected under.
        m_k.v.Ausfuehren(QStringLiteral("UPDATE tblDaten SET MandatsID = (SELECT M.MandatsID FROM Mitgliederstamm M "
                                        "WHERE M.MitgliederID = tblDaten.MitgliederID), AusgestelltAm = (SELECT "
                                        "M.AusgestelltAm FROM Mitgliederstamm M WHERE M.MitgliederID = "
                                        "tblDaten.MitgliederID)"));
    }

    // Plans 1 to 3 have fixed IDs, and VorgaengeAnlegen sets PlanID to 3 to match. The first seven
    // members with status 30 or less become positions: members 1–3 on plan 1, 4–6 on plan 2 and 7
    // on plan 3, each numbered from 1 within its plan.
    void planungen()
    {
        Einfuegen kopf(m_k.v, QStringLiteral("Planungskopf"),
            {"PlanungsID", "PlanungsTypID", "Kurzbezeichnung", "Vorstand1", "Vorstand2", "Vorstand3", "DatumStart",
                "DatumEnde", "UhrzeitStart", "UhrzeitEnde", "Budget", "Adresse", "Beschreibung", "DatumAnlage",
                "Anwender"});
        Einfuegen pos(m_k.v, QStringLiteral("Planungspositionen"),
            {"PlanungsID", "Pos", "MitgliederID", "InfoschreibenJN", "InfoschreibenFileName", "Budget", "Beschreibung",
                "DatumAnlage", "Anwender"});
        const QDate heute = m_k.heute;
        kopf({1, 1, "Jahreshauptversammlung", "Anna Schäfer", "Jürgen Weiß", "", heute.addMonths(2), heute.addMonths(2),
            "19:00", "22:00", 800.0, "Bürgerhaus Nordstadt, Lindenstraße 12", "Wahl des Vorstands & Kassenbericht",
            audit(), m_k.anwender});
        kopf({2, 2, "Sommerfest im Park", "Thomas Müller", "", "", heute.addMonths(4), heute.addMonths(4).addDays(1),
            "14:00", "23:00", 2500.0, "Stadtpark, Musikpavillon", "Fest für Mitglieder und Nachbarn", audit(),
            m_k.anwender});
        // Plan 3 has a start date only: no end date, times, budget, address or description.
        kopf({3, 3, "Fortbildung Kassenführung", "Heike Groß", "", "", heute.addDays(20), Wert(), "", "", Wert(), "",
            "", audit(), m_k.anwender});
        int n = 0;
        for (const Mitglied& m : m_k.mitglieder) {
            if (n >= 7 || m.status > 30)
                continue;
            ++n;
            const int plan = n <= 3 ? 1 : n <= 6 ? 2 : 3;
            const int nr = plan == 1 ? n : plan == 2 ? n - 3 : 1;
            // Odd positions get the invitation file, and the budget is 50 times the position
            // except for multiples of 3, which get NULL.
            pos({plan, nr, m.id, n % 2, n % 2 ? Wert(QStringLiteral("Schriftverkehr/Einladung.docx")) : Wert(),
                n % 3 == 0 ? Wert() : Wert(50.0 * n), QStringLiteral("Aufgabe %1").arg(n), audit(), m_k.anwender});
        }
    }

    void termine()
    {
        // Appointments today, tomorrow, two months ahead (on the day of plan 1) and one month
        // back; the last column before the audit date is the reminder interval.
        Einfuegen t(m_k.v, QStringLiteral("Termine"),
            {"Anwender", "Betreff", "ZeitBeginn", "ZeitEnde", "Erinnerungsintervall", "Ort", "DatumAnlage"});
        const QDate h = m_k.heute;
        const auto zeit
            = [](const QDate& d, int stunde, int minute) { return Wert(QDateTime(d, QTime(stunde, minute))); };
        t({m_k.anwender, "Vorstandssitzung", zeit(h, 10, 0), zeit(h, 11, 30), 15, "Geschäftsstelle", audit()});
        t({m_k.anwender, "Telefonat mit der Bank", zeit(h, 14, 30), zeit(h, 14, 45), 5, "", audit()});
        t({m_k.anwender, "Kassenprüfung", zeit(h.addDays(1), 9, 0), zeit(h.addDays(1), 12, 0), 30, "Geschäftsstelle",
            audit()});
        t({m_k.anwender, "Jahreshauptversammlung", zeit(h.addMonths(2), 19, 0), zeit(h.addMonths(2), 22, 0), 60,
            "Bürgerhaus Nordstadt", audit()});
        t({m_k.anwender, "Rückblick Sommerfest", zeit(h.addMonths(-1), 18, 0), zeit(h.addMonths(-1), 19, 0), 15, "",
            audit()});
        // The column `user` is quoted as an identifier, since USER is a reserved word in SQL.
        Einfuegen web(m_k.v, QStringLiteral("Webverlauf"), {"\"user\"", "URL"});
        web({m_k.anwender, "https://www.openstreetmap.org"});

        Einfuegen dokument(m_k.v, QStringLiteral("MSysDokumentenmanagement"),
            {"Key", "keyID", "FileName", "FilePath", "FileType", "FileVersion", "blob", "FileSize", "Bemerkungen",
                "DatumAnlage", "SystemJN", "Anwender"});
        // The document is stored as UTF-8 bytes in `blob`, and FileSize is their byte count.
        const QByteArray satzung
            = QStringLiteral("Satzung des Bürgervereins Nordstadt e.V.\n§ 1 Name & Sitz\n").toUtf8();
        dokument({"Satzung", Wert(), "Satzung.txt", "Dokumente/", "Unbekannt", "0.0.0.0", satzung,
            static_cast<int>(satzung.size()), "Fassung vom Gründungstag", audit(), 0, m_k.anwender});
    }

    Kontext& m_k;
    Zaehler m_zaehler;
    int m_erstesImMonat = 0;
};

} // namespace

void VorgaengeAnlegen(Kontext& k)
{
    // Sets each number range to the last key used: ReAus to the last invoice, ReEin to the last
    // journal entry, DTA to the last run and PlanID to 3. Numbers handed out later therefore
    // follow the example's keys instead of colliding with them. The statement is prepared once and
    // run four times with positional parameters.
    const Vorgaenge::Zaehler z = Vorgaenge(k).anlegen();
    auto setzen = k.v.Vorbereiten(QStringLiteral("UPDATE NummernKreise SET Wert = ? WHERE Schluessel = ?"));
    for (const auto& [schluessel, wert] : {std::pair{"ReAus", z.rechnungen}, std::pair{"ReEin", z.journal},
             std::pair{"DTA", z.laeufe}, std::pair{"PlanID", 3}})
        setzen->ausfuehren({{QString(), wert}, {QString(), QString::fromLatin1(schluessel)}});
}

} // namespace korvella::demo::intern
