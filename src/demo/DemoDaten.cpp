/*
 * Fills a database with a German example club dataset, using one shared Kontext that holds the
 * connection, the user, today's date and time, a seeded random source and the associations and
 * members created so far. Stammdaten writes, in a fixed order, the reference lists, a sample of
 * banks, two associations with accounts, six staff members and the requested number of members;
 * VorgaengeAnlegen then builds on that context, the number counters are set to the seeded counts,
 * and ANALYZE refreshes statistics. Einfuegen collects rows and writes them as multi-row INSERT
 * statements with positional parameters. Every random value comes from the one generator, so
 * changing the order of draws changes all later data.
 */
#include "DemoDaten.h"

#include "DemoDatenIntern.h"
#include "payments/Iban.h"

#include <stdexcept>

namespace korvella::demo {
namespace intern {

using data::Wert;

// Rows per statement are capped so that rows times columns stays at or below 900: the 67 member
// columns give 900 / 67 = 13, so the requested 50 becomes 13 (871 parameters), and a table with
// more than 900 columns still gets one row.
Einfuegen::Einfuegen(data::Verbindung& v, const QString& tabelle, const QStringList& spalten, int buendel)
    : m_v(v)
    , m_tabelle(tabelle)
    , m_spalten(spalten)
    // The embedded engine takes at most 999 parameters per statement.
    , m_buendel(static_cast<size_t>(std::clamp(buendel, 1, std::max(1, 900 / static_cast<int>(spalten.size())))))
    , m_einzeln(anweisung(1))
{
    // The block statement is prepared only when more than one row fits; otherwise the single-row
    // statement serves every row.
    if (m_buendel > 1)
        m_block = anweisung(m_buendel);
}

// One INSERT with `zeilen` placeholder groups: two columns and three rows give VALUES (?, ?), (?,
// ?), (?, ?). Table and column names are pasted in unquoted.
std::unique_ptr<data::Anweisung> Einfuegen::anweisung(size_t zeilen)
{
    const QString platz = u'(' + QStringList(m_spalten.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    return m_v.Vorbereiten(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                               .arg(m_tabelle, m_spalten.join(QStringLiteral(", ")),
                                   QStringList(static_cast<qsizetype>(zeilen), platz).join(QStringLiteral(", "))));
}

// Values are buffered as unnamed parameters; once exactly m_buendel rows are waiting they go out
// in one statement. A partial block stays in the buffer until fertig.
void Einfuegen::operator()(const std::vector<Wert>& werte)
{
    // A row of the wrong length would shift every later value into the wrong column, so it is
    // refused before anything is buffered.
    if (werte.size() != static_cast<size_t>(m_spalten.size()))
        throw std::logic_error(QStringLiteral("Beispieldaten %1: %2 Werte für %3 Spalten")
                                   .arg(m_tabelle)
                                   .arg(werte.size())
                                   .arg(m_spalten.size())
                                   .toStdString());
    for (const Wert& w : werte)
        m_puffer.emplace_back(QString(), w);
    if (m_puffer.size() == m_buendel * werte.size()) {
        (m_buendel > 1 ? m_block : m_einzeln)->ausfuehren(m_puffer);
        m_puffer.clear();
    }
}

// Writes the leftover partial block row by row with the single-row statement: 250 members at 13
// per block leave 250 - 19 * 13 = 3 rows for this loop.
void Einfuegen::fertig()
{
    const auto spalten = static_cast<size_t>(m_spalten.size());
    for (size_t anfang = 0; anfang < m_puffer.size(); anfang += spalten)
        m_einzeln->ausfuehren(data::Parameter(m_puffer.begin() + static_cast<std::ptrdiff_t>(anfang),
            m_puffer.begin() + static_cast<std::ptrdiff_t>(anfang + spalten)));
    m_puffer.clear();
}

// Day and month with leading zeros, then the four-digit year, e.g. day 5 of month 3 gives "05.03."
// followed by the year.
QString datumText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QString monatsname(int monat)
{
    static const char* const namen[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
        "September", "Oktober", "November", "Dezember"};
    // Months outside 1 to 12 give an empty string.
    return monat >= 1 && monat <= 12 ? QString::fromUtf8(namen[monat - 1]) : QString();
}

QString wochentag(const QDate& d)
{
    static const char* const namen[]
        = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    // Qt numbers Monday as 1 and Sunday as 7, which is the order of the table.
    return QString::fromUtf8(namen[d.dayOfWeek() - 1]);
}

namespace {

// One place: postcode, town, dialling code and state. The association and staff seeds index orte
// directly, e.g. 14 is Münster and 2 is München.
struct Ort {
    const char* plz;
    const char* ort;
    const char* vorwahl;
    const char* region;
};

// Real postcodes and dialling codes; 99084 appears twice on purpose (PLZ allows it).
const Ort orte[] = {
    {"10115", "Berlin", "030", "Berlin"},
    {"20095", "Hamburg", "040", "Hamburg"},
    {"80331", "München", "089", "Bayern"},
    {"50667", "Köln", "0221", "NRW"},
    {"60311", "Frankfurt am Main", "069", "Hessen"},
    {"70173", "Stuttgart", "0711", "Baden-Württemberg"},
    {"40213", "Düsseldorf", "0211", "NRW"},
    {"44135", "Dortmund", "0231", "NRW"},
    {"45127", "Essen", "0201", "NRW"},
    {"04109", "Leipzig", "0341", "Sachsen"},
    {"28195", "Bremen", "0421", "Bremen"},
    {"01067", "Dresden", "0351", "Sachsen"},
    {"30159", "Hannover", "0511", "Niedersachsen"},
    {"90402", "Nürnberg", "0911", "Bayern"},
    {"48143", "Münster", "0251", "NRW"},
    {"53111", "Bonn", "0228", "NRW"},
    {"97070", "Würzburg", "0931", "Bayern"},
    {"23552", "Lübeck", "0451", "Schleswig-Holstein"},
    {"37073", "Göttingen", "0551", "Niedersachsen"},
    {"66111", "Saarbrücken", "0681", "Saarland"},
    {"49074", "Osnabrück", "0541", "Niedersachsen"},
    {"72070", "Tübingen", "07071", "Baden-Württemberg"},
    {"90762", "Fürth", "0911", "Bayern"},
    {"35390", "Gießen", "0641", "Hessen"},
    {"52428", "Jülich", "02461", "NRW"},
    {"55116", "Mainz", "06131", "Rheinland-Pfalz"},
    {"24103", "Kiel", "0431", "Schleswig-Holstein"},
    {"18055", "Rostock", "0381", "Mecklenburg-Vorpommern"},
    {"99084", "Erfurt", "0361", "Thüringen"},
    {"99084", "Erfurt-Altstadt", "0361", "Thüringen"},
    {"39104", "Magdeburg", "0391", "Sachsen-Anhalt"},
    {"14467", "Potsdam", "0331", "Brandenburg"},
    {"93047", "Regensburg", "0941", "Bayern"},
    {"86150", "Augsburg", "0821", "Bayern"},
    {"79098", "Freiburg im Breisgau", "0761", "Baden-Württemberg"},
    {"26122", "Oldenburg", "0441", "Niedersachsen"},
};

const char* const nachnamen[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann", "Schwarz",
    "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann", "Lange", "Schmitt", "Werner", "Schmitz", "Krause", "Meier",
    "Lehmann", "Köhler", "Herrmann", "König", "Walter", "Huber", "Kaiser", "Fuchs", "Peters", "Möller", "Weiß", "Jung",
    "Hahn", "Vogel", "Keller", "Günther", "Frank", "Berger", "Roth", "Böhm", "Jäger", "Groß", "Kühn", "Voß", "Öztürk",
    "Yılmaz", "Nowak", "Brandt", "Haas", "Sommer"};
const char* const vornamenFrau[] = {"Anna", "Maria", "Ursula", "Monika", "Petra", "Sabine", "Renate", "Birgit", "Dörte",
    "Käthe", "Bärbel", "Jutta", "Heike", "Andrea", "Claudia", "Susanne", "Julia", "Katharina", "Lena", "Sophie", "Lea",
    "Hannah", "Jördis", "Ingrid", "Gisela", "Özlem", "Elke", "Karin", "Marie", "Ellen"};
const char* const vornamenMann[] = {"Peter", "Michael", "Thomas", "Andreas", "Wolfgang", "Klaus", "Jürgen", "Günter",
    "Stefan", "Uwe", "Jörg", "Björn", "Sören", "Hans", "Werner", "Frank", "Dieter", "Horst", "Bernd", "Ralf", "Lukas",
    "Jonas", "Felix", "Maximilian", "Paul", "Ömer", "Matthias", "Tobias", "Jan", "Karl-Heinz"};
const char* const strassen[]
    = {"Hauptstraße", "Bahnhofstraße", "Schulstraße", "Gartenstraße", "Dorfstraße", "Lindenstraße", "Kirchstraße",
        "Birkenweg", "Am Mühlbach", "Goethestraße", "Schillerstraße", "Königsallee", "Münsterplatz", "Über dem Brühl",
        "Rosenweg", "Buchenweg", "Friedrichstraße", "Mozartstraße", "Jahnstraße", "Feldstraße", "Ringstraße",
        "Wiesenweg", "Eichendorffstraße", "Am Sportplatz", "Talstraße", "Bergstraße", "Parkstraße", "Marktplatz"};
const char* const firmenmitglieder[] = {"Bäckerei Schmitz & Söhne", "Müller & Partner Steuerberatung",
    "Weiß & Groß GbR", "Blumenhaus Köhler", "Elektro Jäger & Sohn", "Gaststätte Zur Linde"};

// A fee level. Ids 1 and 5 also set the member flags BesitzerJN and EhrenamtlichJN, and id 5 is
// the one with no monthly fee.
struct Stufe {
    int id;
    const char* stufe;
    const char* bezeichnung;
    double monatsbeitrag;
    int anteil; // percent of the members
};
const Stufe stufen[]
    = {{1, "A", "Schüler & Studenten", 4.00, 15}, {2, "B", "Einzelmitglied", 8.50, 40}, {3, "C", "Familie", 12.00, 25},
        {4, "D", "Fördermitglied", 25.00, 15}, {5, "E", "Ehrenmitglied (beitragsfrei)", 0.00, 5}};

// Collection intervals of the seed (EinzugsID 1-4: 1, 3, 6, 12 months).
const int intervalle[] = {1, 3, 6, 12};

QString transliteriert(QString s)
{
    // Only a to z and hyphens survive, after umlauts and ß are spelled out: "Öztürk" becomes
    // "oeztuerk" and "Karl-Heinz" becomes "karl-heinz", while a letter with no rule, such as the
    // dotless ı in "Yılmaz", is dropped ("ylmaz").
    s = s.toLower();
    s.replace(QStringLiteral("ä"), QStringLiteral("ae")).replace(QStringLiteral("ö"), QStringLiteral("oe"));
    s.replace(QStringLiteral("ü"), QStringLiteral("ue")).replace(QStringLiteral("ß"), QStringLiteral("ss"));
    QString r;
    for (const QChar c : s)
        if ((c >= u'a' && c <= u'z') || c == u'-')
            r += c;
    return r;
}

QString ziffern(Zufall& z, int anzahl)
{
    // The first digit is drawn from 1 to 9, so the number never starts with 0; a count of 1 or
    // less still yields that one digit.
    QString r = QString::number(z.zahl(1, 9));
    while (r.size() < anzahl)
        r += QString::number(z.zahl(0, 9));
    return r;
}

// SEPA creditor identifier: country, check digits over the national part and the country
// (the business code "ZZZ" is left out of the check), "ZZZ", national part.
QString glaeubigerId(const QString& national)
{
    QString pruef;
    // The country "DE" and the placeholder check digits "00" are moved behind the national part
    // before the modulo-97 check.
    for (const QChar c : national + QStringLiteral("DE00"))
        pruef += c.isDigit() ? QString(c) : QString::number(c.unicode() - 55);
    const int rest = payments::ModuloRest(pruef, 97);
    // Check digits are 98 minus the remainder, padded to two places, so a remainder of 95 gives
    // "03".
    return QStringLiteral("DE%1ZZZ%2").arg(98 - rest, 2, 10, QChar(u'0')).arg(national);
}

// Writes the base data into the tables through Kontext and keeps the sampled banks that konto
// draws from.
class Stammdaten {
public:
    explicit Stammdaten(Kontext& k)
        : m_k(k)
    {
    }

    void anlegen(int anzahlMitglieder)
    {
        // The order matters: konto needs banken, personal files staff ids into the associations
        // made by verbaende, and mitglieder picks a staff member from those lists.
        referenzdaten();
        banken();
        verbaende();
        personal();
        mitglieder(anzahlMitglieder);
    }

private:
    // Creation timestamp of the seeded rows: the context's fixed "now".
    Wert audit() const { return m_k.jetzt; }

    void referenzdaten()
    {
        // Each entry of orte becomes one PLZ row, so the duplicate postcode 99084 gives two rows.
        Einfuegen plz(m_k.v, QStringLiteral("PLZ"), {"plz", "Ort", "vorwahl", "landerid", "DatumAnlage", "Anwender"});
        for (const Ort& o : orte)
            plz({o.plz, o.ort, o.vorwahl, 3, audit(), m_k.anwender});

        // Ids are numbered from 1 in list order; the counters set at the end match these counts
        // (10 professions, 4 branches, and so on).
        const auto liste = [&](const QString& tabelle, const QString& id, const QString& text,
                               std::initializer_list<const char*> texte) {
            Einfuegen e(m_k.v, tabelle, {id, text, "DatumAnlage", "Anwender"});
            int n = 0;
            for (const char* t : texte)
                e({++n, t, audit(), m_k.anwender});
        };
        liste(QStringLiteral("Berufe"), QStringLiteral("BerufID"), QStringLiteral("Berufsbezeichnung"),
            {"Angestellte/r", "Beamtin/Beamter", "Handwerker/in", "Ingenieur/in", "Kauffrau/Kaufmann", "Lehrer/in",
                "Rentner/in", "Selbständige/r", "Student/in", "Ärztin/Arzt"});
        liste(QStringLiteral("Branchen"), QStringLiteral("BranchenID"), QStringLiteral("Bezeichnung"),
            {"Vereine & Verbände", "Kultur", "Soziales", "Sport"});
        liste(QStringLiteral("Planungstypen"), QStringLiteral("PlanungsTypID"), QStringLiteral("PlanungsTyp"),
            {"Jahreshauptversammlung", "Sommerfest", "Fortbildung", "Vorstandssitzung"});
        liste(QStringLiteral("Dokumententypen"), QStringLiteral("DokumententypID"), QStringLiteral("Dokumententyp"),
            {"Satzung", "Protokoll", "Vertrag", "Rechnung", "Sonstiges"});
        liste(QStringLiteral("Kalender"), QStringLiteral("KalenderID"), QStringLiteral("Kalender"),
            {"Rechnungen Nordstadt", "Rechnungen Musik & Kultur", "Vorstand"});

        Einfuegen beitrag(m_k.v, QStringLiteral("Beitraege"),
            {"BeitragsID", "Beitragsstufe", "Dienstbezeichnung", "Monatsbeitrag", "DatumAnlage", "Anwender"});
        for (const Stufe& s : stufen)
            beitrag({s.id, s.stufe, s.bezeichnung, s.monatsbeitrag, audit(), m_k.anwender});

        Einfuegen erloes(m_k.v, QStringLiteral("Erloeskonten"),
            {"ErloeskontoID", "Erloeskonto", "Bemerkung", "DatumAnlage", "Anwender"});
        const std::pair<int, const char*> konten[] = {{8100, "Mitgliedsbeiträge"}, {8200, "Spenden"},
            {8400, "Erlöse 19 % USt"}, {8300, "Erlöse 7 % USt"}, {4900, "Sonstige Aufwendungen"}};
        // Revenue account ids follow the list order (1 to 5), not the account numbers.
        int n = 0;
        for (const auto& [konto, text] : konten)
            erloes({++n, konto, text, m_k.heute, m_k.anwender});

        Einfuegen aufwand(m_k.v, QStringLiteral("Aufwendungen"),
            {"AufwendungID", "Aufwendung", "Beschreibung", "Preis", "DatumAnlage", "Anwender"});
        aufwand({1, "Saalmiete", "Bürgerhaus, großer Saal", 250.0, audit(), m_k.anwender});
        aufwand({2, "Porto", "Briefe an Mitglieder", 0.85, audit(), m_k.anwender});
        aufwand({3, "Druckkosten", "Vereinszeitung & Plakate", 180.0, audit(), m_k.anwender});
        aufwand({4, "Bewirtung", "Getränke und Imbiss", 95.5, audit(), m_k.anwender});

        Einfuegen baustein(m_k.v, QStringLiteral("Textbausteine"), {"Baustein"});
        baustein({"Organisation und Durchführung der Veranstaltung"});
        baustein({"Beratung in Vereinsfragen (Stunden)"});
        baustein({"Nutzung der Vereinsräume inkl. Reinigung"});
        Einfuegen texte(m_k.v, QStringLiteral("KopfFusstexte"), {"Kopftext", "Fusstext", "DatumAenderung", "Anwender"});
        texte({"Für unsere Leistungen erlauben wir uns zu berechnen:",
            "Bitte überweisen Sie den Betrag unter Angabe der Rechnungsnummer. Vielen Dank!", m_k.heute, m_k.anwender});
        texte({"Wir schreiben Ihnen gut:", "Der Betrag wird mit der nächsten Zahlung verrechnet.", m_k.heute,
            m_k.anwender});
    }

    // A sample of the bank-code list, every bank with a BIC; its order is the table's.
    void banken()
    {
        // Only banks with a BIC are sampled, and the ORDER BY keeps the sample the same for the
        // same table contents.
        const data::Ergebnis e = m_k.v.Abfragen(QStringLiteral(
            "SELECT BLZ, Name, BIC FROM BLZ WHERE BIC IS NOT NULL AND BIC <> '' ORDER BY BLZ, Name, BIC"));
        // Takes every n-th row so that about 300 banks remain: 3000 rows give a step of 10 and 300
        // banks; 650 rows give a step of 2 and 325 banks; fewer than 600 rows keep every row.
        const size_t schritt = std::max<size_t>(1, e.zeilen.size() / 300);
        for (size_t i = 0; i < e.zeilen.size(); i += schritt)
            m_banken.push_back(
                {e.zeilen[i][0].alsText(), e.zeilen[i][1].alsText(), e.zeilen[i][2].alsText(), {}, {}, {}});
    }

    // A random sampled bank plus a new account number of 7 to 10 digits and the IBAN computed from
    // bank code and account. With no banks it returns an empty Konto, which callers detect by its
    // empty BLZ.
    Konto konto(const QString& inhaber)
    {
        if (m_banken.empty())
            return {};
        Konto k = m_banken[static_cast<size_t>(m_k.zufall.zahl(0, static_cast<int>(m_banken.size()) - 1))];
        k.konto = ziffern(m_k.zufall, m_k.zufall.zahl(7, 10));
        k.iban = payments::IBANBerechnen(QStringLiteral("DE"), k.blz, k.konto, 8, 10);
        k.inhaber = inhaber;
        return k;
    }

    // Two associations with ids 1 and 2, each with a creditor id, a standard and a second account,
    // then one internal office. Each is appended to m_k.verbaende, where personal and mitglieder
    // find it.
    void verbaende()
    {
        Einfuegen firma(m_k.v, QStringLiteral("FirmenstammExtern"),
            {"FirmenID", "AnredeID", "BranchenID", "Name", "Strasse", "Region", "plz", "Ort", "Land", "Ortsteil",
                "Postfach", "Telefon", "Telefax", "Email", "Internet", "SteuerNr", "UStNr", "SepaID", "ProvJahr",
                "ProvVorjahr", "SperreJN", "Bemerkungen", "KalenderID", "DatumAnlage", "Anwender"});
        Einfuegen bank(m_k.v, QStringLiteral("FirmenstammBanken"),
            {"FirmenIDExtern", "FirmenIDIntern", "StandardkontoJN", "BLZ", "Bankname", "BIC", "Konto", "Kontoinhaber",
                "IBAN", "DatumAnlage", "Anwender"});
        struct Angabe {
            const char* name;
            const char* kurz;
            const char* strasse;
            int ort;
            const char* national;
            double prov;
        };
        const Angabe angaben[]
            = {{"Bürgerverein Nordstadt e.V.", "BV Nordstadt", "Lindenstraße 12", 14, "00000123456", 5.0},
                {"Förderkreis Musik & Kultur Süd e.V.", "FK Musik & Kultur", "Hauptstraße 5", 2, "00000654321", 4.5}};
        int id = 0;
        for (const Angabe& a : angaben) {
            Verband vb;
            vb.id = ++id;
            vb.name = QString::fromUtf8(a.name);
            vb.kurz = QString::fromUtf8(a.kurz);
            const Ort& o = orte[a.ort];
            vb.ort = QString::fromUtf8(o.ort);
            vb.sepaId = glaeubigerId(QString::fromLatin1(a.national));
            // The prior-year commission is the current rate minus 0.5, e.g. 5.0 gives 4.5.
            firma({vb.id, 3, 1, vb.name, a.strasse, o.region, o.plz, o.ort, "DE", "", "",
                QStringLiteral("%1 %2").arg(o.vorwahl).arg(ziffern(m_k.zufall, 6)), "",
                QStringLiteral("info@verein-%1.de").arg(vb.id), QStringLiteral("http://www.verein-%1.de").arg(vb.id),
                QStringLiteral("%1/%2").arg(300 + id).arg(ziffern(m_k.zufall, 8)),
                QStringLiteral("DE%1").arg(ziffern(m_k.zufall, 9)), vb.sepaId, a.prov, a.prov - 0.5, 0,
                "Beispielverband", vb.id, audit(), m_k.anwender});
            vb.konto = konto(vb.name);
            Konto zweites = konto(vb.name);
            // The first account is marked standard (1) and is also kept in vb.konto; accounts
            // without a bank (empty BLZ) get no row.
            for (const auto& [k, standard] : {std::pair{vb.konto, 1}, std::pair{zweites, 0}})
                if (!k.blz.isEmpty())
                    bank({vb.id, Wert(), standard, k.blz, k.bankname, k.bic, k.konto, k.inhaber, k.iban, audit(),
                        m_k.anwender});
            m_k.verbaende.push_back(vb);
        }

        // The second company table: one office with an account (read by the kind-1 look-ups).
        Einfuegen intern(m_k.v, QStringLiteral("FirmenstammIntern"),
            {"FirmenID", "AnredeID", "BranchenID", "Name", "Strasse", "plz", "Ort", "Land", "Telefon", "SepaID",
                "SperreJN", "DatumAnlage", "Anwender"});
        // The office sits at orte[14], Münster, whose dialling code 0251 matches the phone number.
        intern({1, 3, 1, "Geschäftsstelle der Verbände", "Marktplatz 1", orte[14].plz, orte[14].ort, "DE", "0251 4711",
            glaeubigerId(QStringLiteral("00000999999")), 0, audit(), m_k.anwender});
        const Konto k = konto(QStringLiteral("Geschäftsstelle der Verbände"));
        if (!k.blz.isEmpty())
            bank({Wert(), 1, 1, k.blz, k.bankname, k.bic, k.konto, k.inhaber, k.iban, audit(), m_k.anwender});
    }

    // Six staff members get ids 1 to 6 in table order; firma 1 or 2 names the association, whose
    // personal list receives the id.
    void personal()
    {
        Einfuegen p(m_k.v, QStringLiteral("PersonalstammExtern"),
            {"FirmenID", "PersonalID", "AnredeID", "Name", "Vorname", "Strasse", "Region", "plz", "Ort", "Land",
                "Telefon", "Mobil", "Email", "BLZ", "Konto", "IBAN", "ProvJN", "ProvSatz", "SperreJN", "DatumSperre",
                "Bemerkungen", "DatumAnlage", "Anwender"});
        struct Angabe {
            int firma;
            int anrede;
            const char* vorname;
            const char* name;
            int ort;
            double prov; // 0: no commission
            bool gesperrt;
        };
        const Angabe angaben[] = {{1, 2, "Anna", "Schäfer", 14, 10.0, false}, {1, 1, "Jürgen", "Weiß", 15, 8.5, false},
            {1, 2, "Heike", "Groß", 6, 0.0, false}, {2, 1, "Thomas", "Müller", 2, 12.0, false},
            {2, 2, "Sabine", "Köhler", 13, 7.5, true}, {2, 2, "Özlem", "Yılmaz", 33, 0.0, false}};
        int id = 0;
        for (const Angabe& a : angaben) {
            const Ort& o = orte[a.ort];
            const Konto k = konto(QStringLiteral("%1 %2").arg(QString::fromUtf8(a.vorname), QString::fromUtf8(a.name)));
            p({a.firma, ++id, a.anrede, a.name, a.vorname,
                QStringLiteral("%1 %2").arg(QString::fromUtf8(m_k.zufall.aus(strassen))).arg(m_k.zufall.zahl(1, 80)),
                o.region, o.plz, o.ort, "DE", QStringLiteral("%1 %2").arg(o.vorwahl).arg(ziffern(m_k.zufall, 6)),
                QStringLiteral("0171 %1").arg(ziffern(m_k.zufall, 7)),
                QStringLiteral("%1.%2@verein-%3.de")
                    .arg(transliteriert(QString::fromUtf8(a.vorname)), transliteriert(QString::fromUtf8(a.name)))
                    .arg(a.firma),
                k.blz.isEmpty() ? Wert() : Wert(k.blz), k.konto, k.iban, a.prov > 0 ? 1 : 0, a.prov, a.gesperrt ? 1 : 0,
                a.gesperrt ? Wert(m_k.heute.addMonths(-2)) : Wert(), "", audit(), m_k.anwender});
            // Relies on verbaende having created associations 1 and 2; firma is 1-based, the
            // vector 0-based.
            m_k.verbaende[static_cast<size_t>(a.firma - 1)].personal.push_back(id);
        }
    }

    // Draws 1 to 100 and subtracts the shares in turn until the rest is zero or less: with 15, 40,
    // 25, 15, 5 a draw of 50 leaves 35, then -5, so index 1 (level B). Should the shares sum to
    // less than the draw, the last index is returned.
    int gewichtet(const int (&anteile)[6], int anzahl)
    {
        int wurf = m_k.zufall.zahl(1, 100);
        for (int i = 0; i < anzahl; ++i) {
            wurf -= anteile[i];
            if (wurf <= 0)
                return i;
        }
        return anzahl - 1;
    }

    void mitglieder(int anzahl);

    Kontext& m_k;
    std::vector<Konto> m_banken;
};

void Stammdaten::mitglieder(int anzahl)
{
    // Requested 50 rows per statement, cut to 13 by the constructor for these 67 columns.
    Einfuegen m(m_k.v, QStringLiteral("Mitgliederstamm"),
        {"MitgliederID", "PersonalID", "AnredeID", "Name", "Vorname", "Strasse", "Region", "plz", "Ort", "Land",
            "Telefon", "Telefax", "Mobil", "Telefon1", "Telefax1", "Mobil1", "Email", "Internet", "Geburtsdatum",
            "MitgliedSeit", "GueltigAb", "NaechsteFaelligkeit", "Austrittsdatum", "Mitgliedsbetrag", "BeitragsID",
            "BearbeitungsgebuehrJN", "Bearbeitungsbetrag", "EinzugsID", "ErstAbbuchungJN", "BankeinzugJN",
            "AbbuchungJN", "BLZ", "Konto", "Kontoinhaber", "IBAN", "BIC", "MandatsID", "AusgestelltAm", "SepaZweck",
            "SepaType", "Verw1", "Verw2", "Erw1", "Erw2", "Erw3", "Erw4", "Erw5", "Erw6", "Verarbeitungsstatus",
            "OMitgliederJN", "AuMitgliederJN", "BesitzerJN", "EhrenamtlichJN", "MitgliedJN", "AusgangsrechnungJN",
            "InformationJN", "InfoDatei", "LogoDatei", "PAnrede", "BerufID", "SperreJN", "DatumSperre", "Bemerkungen",
            "DatumAnlage", "Anwender", "DatumAenderung", "AenderungsAnwender"},
        50);
    Zufall& z = m_k.zufall;
    const QDate heute = m_k.heute;
    const QDate monatsanfang(heute.year(), heute.month(), 1);
    // Shares in percent for gewichtet: fee levels A to E, collection intervals of 1, 3, 6 and 12
    // months, and processing statuses; each used set sums to 100.
    const int stufenAnteile[6] = {15, 40, 25, 15, 5, 0};
    const int intervallAnteile[6] = {30, 30, 15, 25, 0, 0};
    const int statusWerte[6] = {10, 20, 30, 150, 190, 200};
    const int statusAnteile[6] = {15, 15, 50, 8, 3, 9};

    for (int i = 0; i < anzahl; ++i) {
        Mitglied mg;
        mg.id = 1001 + i;
        // Even loop indexes go to association 1 and odd ones to association 2; member ids run from
        // 1001.
        Verband& vb = m_k.verbaende[static_cast<size_t>(i % 2)];
        mg.firma = vb.id;
        const int personalId = vb.personal[static_cast<size_t>(z.zahl(0, static_cast<int>(vb.personal.size()) - 1))];
        const bool firmaMitglied = z.prozent(2);
        const bool frau = z.prozent(52);
        // Salutation 3 is used for companies, 2 for women, 1 for men.
        const int anrede = firmaMitglied ? 3 : frau ? 2 : 1;
        mg.name = QString::fromUtf8(firmaMitglied ? z.aus(firmenmitglieder) : z.aus(nachnamen));
        mg.vorname = firmaMitglied ? QString() : QString::fromUtf8(frau ? z.aus(vornamenFrau) : z.aus(vornamenMann));
        const Ort& o = orte[z.zahl(0, static_cast<int>(std::size(orte)) - 1)];
        mg.plz = QString::fromUtf8(o.plz);
        mg.ort = QString::fromUtf8(o.ort);
        mg.strasse = QStringLiteral("%1 %2").arg(QString::fromUtf8(z.aus(strassen))).arg(z.zahl(1, 120));

        // One member in twelve joined this month, so the period lists of today have rows.
        const QDate seit
            = z.prozent(8) ? monatsanfang.addDays(z.zahl(0, heute.day() - 1)) : heute.addDays(-z.zahl(30, 15 * 365));
        // One draw per statement: the order of evaluation of arguments is not fixed.
        const QDate erfasstAm = std::min(seit.addDays(z.zahl(0, 3)), heute);
        const int stunde = z.zahl(8, 17);
        const QDateTime erfasst(erfasstAm, QTime(stunde, z.zahl(0, 59)));
        // Membership starts on the first of the month after joining: joining on the 14th of one
        // month gives the 1st of the next month.
        const QDate gueltigAb = QDate(seit.year(), seit.month(), 1).addMonths(1);
        const Stufe& stufe = stufen[gewichtet(stufenAnteile, 5)];
        // One paying member in ten pays 1.50 more; the free level stays at 0.
        mg.betrag = stufe.monatsbeitrag > 0 && z.prozent(10) ? stufe.monatsbeitrag + 1.5 : stufe.monatsbeitrag;
        const int einzugsId = gewichtet(intervallAnteile, 4) + 1;
        mg.intervall = intervalle[einzugsId - 1];
        mg.status = statusWerte[gewichtet(statusAnteile, 6)];
        // Status 10 and members who joined within the last 90 days count as not collected yet,
        // which also makes their SEPA type FRST.
        mg.erstAbbuchung = mg.status != 10 && seit < heute.addDays(-90);
        const bool gebuehrJN = z.prozent(25);
        mg.gebuehr = gebuehrJN ? (z.prozent(50) ? 5.0 : 10.0) : 0.0;
        if (!mg.erstAbbuchung) {
            // Not collected yet: due with the first payment, or soon when that is long past.
            mg.faellig = gueltigAb >= monatsanfang.addMonths(-1) ? gueltigAb : monatsanfang.addMonths(z.zahl(0, 2));
        } else {
            const QDate monat = monatsanfang.addMonths(z.zahl(-1, 11));
            const int tag[] = {1, 15, 28, 31};
            const int t = z.aus(tag);
            // The chosen day is capped at the month's length, so 31 in a 30-day month gives the
            // 30th and 28 stays 28.
            mg.faellig = QDate(monat.year(), monat.month(), std::min(t, monat.daysInMonth()));
        }
        QDate austritt;
        QString bemerkung;
        // Status 150 leaves between today and 400 days back, but never before joining; status 200,
        // and 3 % of statuses 10 to 30, get the last day of a month from six back to six ahead.
        if (mg.status == 150) {
            austritt = std::max(seit, heute.addDays(-z.zahl(0, 400)));
            bemerkung = QStringLiteral("Storno auf Wunsch des Mitglieds");
        } else if (mg.status == 200 || (mg.status <= 30 && z.prozent(3))) {
            const QDate m = monatsanfang.addMonths(z.zahl(-6, 6));
            austritt = QDate(m.year(), m.month(), m.daysInMonth());
            bemerkung = QStringLiteral("Kündigung zum %1").arg(datumText(austritt));
        }
        mg.gesperrt = mg.status == 190;
        // Company members always pay by direct debit; people do so nine times in ten.
        mg.bankeinzug = firmaMitglied || z.prozent(90);
        const bool gemeinsam = !firmaMitglied && z.prozent(5);
        // The account holder is the company name, or for 5 % of people a couple of the member's
        // first name and a first name of the other sex with the surname, else the member's own
        // name.
        const QString inhaber = firmaMitglied ? mg.name
            : gemeinsam
            ? QStringLiteral("%1 & %2 %3")
                  .arg(mg.vorname, QString::fromUtf8(frau ? z.aus(vornamenMann) : z.aus(vornamenFrau)), mg.name)
            : mg.vorname + u' ' + mg.name;
        // Without direct debit the member keeps an unset account, whose fields fill the bank
        // columns.
        if (mg.bankeinzug)
            mg.konto = konto(inhaber);
        mg.rechnung = firmaMitglied || z.prozent(30);
        mg.verw1 = QStringLiteral("Mitglieds-Nr: %1").arg(mg.id);
        mg.sepaZweck = z.prozent(60) ? QStringLiteral("Mitgliedsbeitrag %1 Nr. %2").arg(vb.kurz).arg(mg.id) : QString();
        // FRST before the first collection, FNAL for a termination (status 200) that takes effect
        // after today, a different code for 1 % of the rest, else RCUR.
        const QString sepaType = !mg.erstAbbuchung ? QStringLiteral("FRST")
            : mg.status == 200 && austritt > heute ? QStringLiteral("FNAL")
            : z.prozent(1)                         ? QStringLiteral("00FF")
                                                   : QStringLiteral("RCUR");
        const QString anredeText = anrede == 3 ? QStringLiteral("Sehr geehrte Damen und Herren")
            : frau                             ? QStringLiteral("Sehr geehrte Frau %1").arg(mg.name)
                                               : QStringLiteral("Sehr geehrter Herr %1").arg(mg.name);
        const bool geaendert = z.prozent(20);
        const bool mitEmail = z.prozent(40) && !firmaMitglied;
        // The values match the 67 columns by position. Draws inside a braced list are evaluated
        // left to right, so the calls to z here keep a fixed order.
        m({mg.id, personalId, anrede, mg.name, mg.vorname, mg.strasse, o.region, mg.plz, mg.ort, "DE",
            QStringLiteral("%1 %2").arg(o.vorwahl).arg(ziffern(z, 6)), "",
            z.prozent(60) ? Wert(QStringLiteral("015%1 %2").arg(z.zahl(1, 9)).arg(ziffern(z, 7))) : Wert(""), "", "",
            "",
            mitEmail
                ? Wert(QStringLiteral("%1.%2@beispiel.de").arg(transliteriert(mg.vorname), transliteriert(mg.name)))
                : Wert(""),
            "http://", firmaMitglied ? Wert() : Wert(heute.addYears(-z.zahl(18, 85)).addDays(-z.zahl(0, 364))), seit,
            gueltigAb, mg.faellig, austritt.isValid() ? Wert(austritt) : Wert(), mg.betrag, stufe.id, gebuehrJN ? 1 : 0,
            mg.gebuehr, einzugsId, mg.erstAbbuchung ? 1 : 0, mg.bankeinzug ? 1 : 0,
            mg.bankeinzug && z.prozent(8) ? 1 : 0, mg.bankeinzug ? Wert(mg.konto.blz) : Wert(), mg.konto.konto,
            mg.bankeinzug ? inhaber : QString(), mg.konto.iban, mg.konto.bic, QStringLiteral("K%1").arg(mg.id), seit,
            mg.sepaZweck, sepaType, mg.verw1, QStringLiteral("Beitrag bis: %1").arg(datumText(mg.faellig)), "", "", "",
            "", "", "", mg.status, z.prozent(60) ? 1 : 0, z.prozent(10) ? 1 : 0, stufe.id == 1 ? 1 : 0,
            stufe.id == 5 ? 1 : 0, 1, mg.rechnung ? 1 : 0, z.prozent(20) ? 1 : 0, "", "", anredeText, z.zahl(1, 10),
            mg.gesperrt ? 1 : 0, mg.gesperrt ? Wert(heute.addDays(-z.zahl(1, 200))) : Wert(), bemerkung, erfasst,
            m_k.anwender, geaendert ? Wert(m_k.jetzt) : Wert(), geaendert ? Wert(m_k.anwender) : Wert()});
        // The member is kept in the shared context after its row has been buffered.
        m_k.mitglieder.push_back(mg);
    }
    // Writes the rows left over after the last full block of 13.
    m.fertig();
}

// Sets each named counter to the number of rows seeded for it, e.g. Berufe to 10; the value is
// bound first and the key second, matching the placeholders.
void nummernkreiseNachziehen(Kontext& k, const std::vector<std::pair<const char*, int>>& werte)
{
    auto setzen = k.v.Vorbereiten(QStringLiteral("UPDATE NummernKreise SET Wert = ? WHERE Schluessel = ?"));
    for (const auto& [schluessel, wert] : werte)
        setzen->ausfuehren({{QString(), wert}, {QString(), QString::fromLatin1(schluessel)}});
}

} // namespace
} // namespace intern

void DemoDatenAnlegen(data::Verbindung& v, int mitglieder, const QString& anwender)
{
    const QDate heute = QDate::currentDate();
    // The seed is fixed, and "now" is today at 08:00, so the audit times of seeded rows do not
    // depend on the hour of the run.
    intern::Kontext k{v, anwender, heute, QDateTime(heute, QTime(8, 0)), intern::Zufall(20150810u), {}, {}};
    // A negative member count is treated as 0, so only the base data is written.
    intern::Stammdaten(k).anlegen(std::max(0, mitglieder));
    intern::VorgaengeAnlegen(k);
    // The internal office counter takes the number of associations (2), matching the ids they were
    // given.
    intern::nummernkreiseNachziehen(k,
        {{"Berufe", 10}, {"Branche", 4}, {"Beitraege", 5}, {"DokuTyp", 5}, {"Kalender", 3}, {"Plantyp", 4},
            {"Aufwendungen", 4}, {"FirmenstammIntern", static_cast<int>(k.verbaende.size())},
            {"PersonalstammExtern", 6}});
    // Fresh statistics let the planner pick the member indexes on a large example.
    v.Ausfuehren(QStringLiteral("ANALYZE"));
}

} // namespace korvella::demo
