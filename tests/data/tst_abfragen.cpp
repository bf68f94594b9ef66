// The stored queries: every query runs on the example data with the parameters its callers pass
// and delivers the columns they read; small hand-made data sets check filters, "*", date ranges,
// row order and the derived amounts.

#include "TestDatenbank.h"

#include "admin/Bankleitzahlen.h"
#include "data/DbFehler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using namespace korvella;
using namespace korvella::data;

namespace {

// Returns the index of the first column whose name matches regardless of case, or -1 when no
// column matches. The helpers below depend on that -1 to notice a missing column.
int spalte(const Ergebnis& e, const QString& name)
{
    for (qsizetype i = 0; i < e.spalten.size(); ++i)
        if (e.spalten.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Collects one whole number per row from the named column. When the column is missing, each row
// contributes -1, so the list still has one entry per row and the comparison fails on its values.
// An empty result gives an empty list.
QList<qint64> ganzzahlen(const Ergebnis& e, const QString& name)
{
    QList<qint64> r;
    const int i = spalte(e, name);
    for (const auto& z : e.zeilen)
        r << (i < 0 ? -1 : z.at(static_cast<size_t>(i)).alsGanzzahl());
    return r;
}

// Gives an empty Wert when the column is missing or the row lies beyond the result. A test that
// expects more rows than the query delivers then fails on a value comparison instead of on an
// out-of-range access.
Wert feld(const Ergebnis& e, size_t zeile, const QString& name)
{
    const int i = spalte(e, name);
    return i < 0 || zeile >= e.zeilen.size() ? Wert() : e.zeilen[zeile].at(static_cast<size_t>(i));
}

// Parses an ISO date such as "2024-03-01". Text that is not a valid date gives an invalid QDate.
QDate datum(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Parses an ISO date-time such as "2024-01-15T10:00:00", the form used for the recording times of
// members.
QDateTime zeit(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Parameter texts of the data tables: "name=wert;..." with "i:" whole numbers, "d:" ISO dates,
// "b:" yes/no, "heute", "jahr", "vorjahr", "monat", "sql:" a value read from the database, and
// anything else as text.
Wert wertAus(Verbindung& v, const QString& t)
{
    // The relative keywords are read from the current date at call time and must match the whole
    // text. So "jahr" in a parameter text follows the calendar year of the run, and "vorjahr"
    // follows the year before it.
    const QDate heute = QDate::currentDate();
    if (t == u"heute")
        return heute;
    if (t == u"jahr")
        return heute.year();
    if (t == u"vorjahr")
        return heute.year() - 1;
    if (t == u"monat")
        return heute.month();
    // "i:2024" becomes a 64-bit number. Text after the prefix that is not a number gives 0.
    if (t.startsWith(u"i:"))
        return t.mid(2).toLongLong();
    if (t.startsWith(u"d:"))
        return QDate::fromString(t.mid(2), Qt::ISODate);
    // Only "b:1" gives true. "b:0", a bare "b:" or any other text after the prefix gives false.
    if (t.startsWith(u"b:"))
        return t.mid(2) == u"1";
    // Runs the rest of the text as SQL and passes the first cell of its first row. The checked
    // at() access means a query without rows stops the test instead of passing an empty value.
    if (t.startsWith(u"sql:"))
        return v.Abfragen(t.mid(4)).zeilen.at(0).at(0);
    // Everything else stays text, including "*", "%", "L", "10:15", "-1" and an empty text. So
    // "prmJahr=2024" binds text while "prmJahr=i:2024" binds a number, and several tests check
    // that both give the same rows.
    return t;
}

// Splits "name=wert;..." at each ';' and skips empty parts, so a trailing ';' does no harm. Each
// part is split at its first '=' and the parameters keep the order of the text. "prmIntervall="
// gives an empty text value. A part without '=' uses the whole part as both its name and its
// value.
Parameter parameterAus(Verbindung& v, const QString& text)
{
    Parameter p;
    for (const QString& teil : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype gleich = teil.indexOf(u'=');
        p.emplace_back(teil.left(gleich), wertAus(v, teil.mid(gleich + 1)));
    }
    return p;
}

// Options for a database that loads the given bank-code file. Every other option keeps its
// default.
admin::InitOptionen mitBankleitzahlen(const QString& datei)
{
    admin::InitOptionen o;
    o.blzDatei = datei;
    return o;
}

// A small data set of its own: postcode, calendar, two associations, three staff members
// (1: commission 10 %, 2: rate 5 % but no commission, 3: second association).
class Bestand {
public:
    // m_db is declared before m_v, so the database exists before the connection is taken from it.
    // The fixed rows give every member the postcode 48143 in Münster. Only association 1 has a
    // calendar, and staff member 3 belongs to association 2, so members assigned to that staff
    // member drop out of every filter on prmFirmenID 1.
    explicit Bestand(const QString& blzDatei)
        : m_db(mitBankleitzahlen(blzDatei))
        , m_v(m_db.verbindung())
    {
        // Postcode and town are the same pair that mitglied() writes for every member.
        sql("INSERT INTO PLZ (plz, Ort, landerid) VALUES ('48143', 'Münster', 3)");
        // Calendar 1, named "Rechnungen", is the one the invoice overview reports for association
        // 1.
        sql("INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, 'Rechnungen')");
        sql("INSERT INTO FirmenstammExtern (FirmenID, Name, Ort, KalenderID) VALUES (1, 'Verein Eins', 'Münster', 1)");
        sql("INSERT INTO FirmenstammExtern (FirmenID, Name, Ort) VALUES (2, 'Verein Zwei', 'Köln')");
        // Staff member 1 has commission switched on at 10 %. The reports show this rate as
        // ProvSatz 10.
        sql("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, plz, ProvJN, ProvSatz) "
            "VALUES (1, 1, 'Schäfer', 'Anna', '48143', 1, 10)");
        // Staff member 2 has a rate of 5 but ProvJN 0. The active-member queries report this as
        // ProvSatz 0.
        sql("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, plz, ProvJN, ProvSatz) "
            "VALUES (1, 2, 'Weiß', 'Jürgen', '48143', 0, 5)");
        // Staff member 3 belongs to association 2. Members given personal = 3 appear in no
        // expected list of association 1.
        sql("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, Vorname, plz) "
            "VALUES (2, 3, 'Müller', 'Tom', '48143')");
    }

    // Member fields with defaults: an active member (status 30) of staff member 1, due on 1 March
    // 2024, paying 10 per month with no fee, first collection done, recorded on 15 January 2024 at
    // 10:00. Tests pass designated initializers, which C++20 requires to follow this declaration
    // order.
    struct Mitglied {
        int id;
        int personal = 1;
        int status = 30;
        const char* faellig = "2024-03-01";
        int einzugsId = 2; // three months
        double betrag = 10;
        double gebuehr = 0;
        // Written to ErstAbbuchungJN. 0 marks a member whose first collection is still due, which
        // is when the processing fee is added to the amount.
        int erstAbbuchung = 1;
        // Written to AbbuchungJN. prmAbbuchungJN=b:1 selects only members with 1 here.
        int abbuchung = 0;
        const char* erfasst = "2024-01-15T10:00:00";
        // Written to AusgangsrechnungJN. Members with 1 here are the ones listed for prmRG=-1.
        int rechnung = 0;
    };

    // Inserts one member with the derived values surname "Name<id>", first name Max, mandate
    // "K<id>" and user Administrator. BearbeitungsgebuehrJN is 1 exactly when a fee above 0 is
    // given. Due date and recording time are bound as date and date-time values, not as text.
    void mitglied(const Mitglied& m)
    {
        m_v.Ausfuehren(
            QStringLiteral(
                "INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, AnredeID, Name, Vorname, plz, Ort, "
                "NaechsteFaelligkeit, Mitgliedsbetrag, Bearbeitungsbetrag, BearbeitungsgebuehrJN, EinzugsID, "
                "ErstAbbuchungJN, AbbuchungJN, Verarbeitungsstatus, AusgangsrechnungJN, MandatsID, "
                "DatumAnlage, Anwender) VALUES (:id, :p, 1, :name, 'Max', '48143', 'Münster', :f, :b, :g, "
                ":gjn, :e, :erst, :ab, :s, :rg, :mandat, :erfasst, 'Administrator')"),
            {{"id", m.id}, {"p", m.personal}, {"name", QStringLiteral("Name%1").arg(m.id)}, {"f", datum(m.faellig)},
                {"b", m.betrag}, {"g", m.gebuehr}, {"gjn", m.gebuehr > 0 ? 1 : 0}, {"e", m.einzugsId},
                {"erst", m.erstAbbuchung}, {"ab", m.abbuchung}, {"s", m.status}, {"rg", m.rechnung},
                {"mandat", QStringLiteral("K%1").arg(m.id)}, {"erfasst", zeit(m.erfasst)}});
    }

    // Converts the literal from UTF-8 so that names such as 'Schäfer' and 'Münster' reach the
    // database intact.
    void sql(const char* text, const Parameter& werte = {}) { m_v.Ausfuehren(QString::fromUtf8(text), werte); }
    // Returns the data set's own connection by reference. All callers of one data set share it.
    Verbindung& v() { return m_v; }

private:
    // Must stay declared before m_v, because m_v is initialized from it.
    test::TestDatenbank m_db;
    Verbindung m_v;
};

// Invoices of 2024 for office 1 (2023-1 shares the number of the first); amounts hand-computed.
void rechnungenAnlegen(Bestand& b)
{
    // Inserts an invoice header for member 1 of association 1 with payment condition 2. The month
    // column is taken from the date, so "2024-03-15" stores Monat 3.
    const auto kopf = [&](int nr, int jahr, const char* tag, int mwst, int fahrt, int status, const char* anwender) {
        b.sql("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, MitgliederID, Name, FirmenID, "
              "ZahlungsbedingungID, MwStJN, FahrtkostenJN, Verarbeitungsstatus, DatumAnlage, Anwender) "
              "VALUES (:nr, :j, :m, 1, 'Name1 Max', 1, 2, :mwst, :fahrt, :s, :d, :a)",
            {{"nr", nr}, {"j", jahr}, {"m", datum(tag).month()}, {"mwst", mwst}, {"fahrt", fahrt}, {"s", status},
                {"d", datum(tag)}, {"a", anwender}});
    };
    // Inserts one position in euro. Its value is hours × wage, or days × day rate when pauschaleJN
    // is 1, less the discount in percent. For example, 2 days at 80 less 10 % gives 144.
    const auto position = [&](int nr, int jahr, int pos, double anzahl, double lohn, double mwst, int pauschaleJN = 0,
                              double pauschale = 0, double rabatt = 0) {
        b.sql("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, AnzahlStunden, Lohn, "
              "Tagespauschale, TagesPauschaleJN, Rabatt, Waehrung, Taetigkeit, MwSt) "
              "VALUES (:nr, :j, :p, :a, :l, :t, :tjn, :r, '€', 'Leistung', :mwst)",
            {{"nr", nr}, {"j", jahr}, {"p", pos}, {"a", anzahl}, {"l", lohn}, {"t", pauschale}, {"tjn", pauschaleJN},
                {"r", rabatt}, {"mwst", mwst}});
    };
    // Member 1 with default fields, to whom every invoice here belongs.
    b.mitglied({1});
    // Net 150. Gross 100 × 1.19 + 50 × 1.07 = 119 + 53.5 = 172.5. Status 10.
    kopf(1, 2024, "2024-01-10", 1, 0, 10, "Administrator"); // 100 @ 19 % + 50 @ 7 %
    position(1, 2024, 1, 1, 100, 19);
    position(1, 2024, 2, 1, 50, 7);
    // Travel costs are 1 trip × 0.30 × 100 km = 30 and are added to both totals without VAT: net
    // 180, gross 202.5.
    kopf(2, 2024, "2024-01-20", 1, 1, 20, "Administrator"); // as 1 plus travel costs 30
    position(2, 2024, 1, 1, 100, 19);
    position(2, 2024, 2, 1, 50, 7);
    b.sql("INSERT INTO Fahrkosten (RechnungsNr, RechnungsJahr, AnzahlFahrten, Kilometerbetrag, GefahreneKilometer) "
          "VALUES (2, 2024, 1, 0.30, 100)");
    // With MwStJN 0 the gross total equals the net total: 150 and 150, although the positions
    // carry rates.
    kopf(3, 2024, "2024-02-05", 0, 0, 60, "Administrator"); // as 1 without VAT
    position(3, 2024, 1, 1, 100, 19);
    position(3, 2024, 2, 1, 50, 7);
    // User written in lower case. The monthly statistics for "Administrator" still count it, with
    // net 25 and gross 23.8 + 5.35 = 29.15.
    kopf(4, 2024, "2024-03-03", 1, 0, 60, "administrator"); // 2 x 10 @ 19 % + 1 x 5 @ 7 %
    position(4, 2024, 1, 2, 10, 19);
    position(4, 2024, 2, 1, 5, 7);
    // Net 144. Gross 144 × 1.19 = 171.36.
    kopf(5, 2024, "2024-03-15", 1, 0, 20, "Administrator"); // 2 days at 80, 10 % off, 19 %
    position(5, 2024, 1, 2, 10, 19, 1, 80, 10);
    // Status 200 marks the invoice as cancelled. The invoice overview still lists it (1000 and
    // 1190), but the monthly statistics leave it out.
    kopf(6, 2024, "2024-03-20", 1, 0, 200, "Administrator"); // cancelled
    position(6, 2024, 1, 1, 1000, 19);
    // Another user. It counts only when prmAnwender is "*" (net 70, gross 83.3).
    kopf(7, 2024, "2024-03-21", 1, 0, 10, "Kassierer");
    position(7, 2024, 1, 1, 70, 19);
    // Same number as the first invoice of 2024, but in 2023. The year keeps the two apart in every
    // query.
    kopf(1, 2023, "2023-12-01", 1, 0, 60, "Administrator");
    position(1, 2023, 1, 1, 999, 19);
    // Invoice 1 is booked in February and invoice 4 in March. The statistics by booking month
    // therefore differ from those by creation month.
    b.sql("UPDATE RechnungsKopf SET GebuchtJN = 1, Buchungsdatum = :d WHERE RechnungsNr = 1 AND RechnungsJahr = 2024",
        {{"d", datum("2024-02-10")}});
    b.sql("UPDATE RechnungsKopf SET GebuchtJN = 1, Buchungsdatum = :d WHERE RechnungsNr = 4 AND RechnungsJahr = 2024",
        {{"d", datum("2024-03-05")}});
}

// The exact set of stored query names. The comparison sorts both sides regardless of case, so the
// order here does not matter, but each name must match in spelling and case. A new stored query
// needs an entry here.
const QStringList alleAbfragen = {"qryBLZDeleteForUpdate", "qryFirmenstammExtern", "qryGesamtUmsatz",
    "qryMahnungUebersicht", "qryMitgliederFuerSpendenbuchung", "qryPLZOrt", "qryRechnungsKopf",
    "qryRechungStatistikBuchung_Gruppierung", "qryVerbandExternBanken", "qryVerbandInternBanken", "qryprmDTAUebersicht",
    "qryprmMahnungInWord", "qryprmMitgliederDTA", "qryprmMitgliederStatistik", "qryprmMitgliederStatistikAktive",
    "qryprmMitgliederStatistikStorno", "qryprmMitgliederStatistik_AP", "qryprmMitgliederUebersicht",
    "qryprmMitgliederstammAnzeigen", "qryprmMitgliederstammFuerWord", "qryprmMonatsBestandVormonat",
    "qryprmPersonalstammExternAnzeigen", "qryprmRechnungsUebersicht", "qryprmSEPAErneutErstellen",
    "qryprmSpendenquittung", "qryprmTermineIntervall", "qryprmWebverlaufLoeschen", "qryrptChefUebersicht",
    "qryrptChefUebersichtProvPersonal_Groupi", "qryrptChefUebersichtStorno", "qryrptChefUebersicht_Gruppierung",
    "qryrptBuchungsjournal", "qryrptDTABegleitzettel", "qryrptDTAListe", "qryrptEinzelnachweisPersonal",
    "qryrptEinzelnachweis_Gruppierung", "qryrptMitgliederAnzeigen", "qryrptMitgliederAnzeigenPersonal",
    "qryrptMitgliederAnzeigenPersonalAktive", "qryrptMitgliederAuswahl", "qryrptMitgliederAuswahlAnzeigen",
    "qryrptMitgliederAuswahlAnzeigenStornos", "qryrptMitgliederUebersicht", "qryrptMonatsStatistikRechnungen",
    "qryrptMonatsStatistikRechnungenBuchung", "qryrptRechnungAnzeigen", "qryrptRechnungAnzeigen_Gruppierung",
    "qryrptSEPABegleitzettel", "qryrptTermineAnzeigen", "qryrptTermineAnzeigen_Gruppierung", "qryrptPlanung"};

} // namespace

// QTest runs the private slots in their declared order. Each "_data" slot feeds the rows of the
// slot of the same name without that suffix.
class TestAbfragen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void gespeicherteAbfragen();
    void vertrag_data();
    void vertrag();
    void beispieldatenDeckenAlleZustaendeAb();
    void beispieldatenSindReproduzierbar();
    void faelligeMitglieder_data();
    void faelligeMitglieder();
    void mitgliederliste_data();
    void mitgliederliste();
    void statistikZeitraumUndStatus_data();
    void statistikZeitraumUndStatus();
    void provisionJahresbetragUndSatz();
    void rechnungsbetraege_data();
    void rechnungsbetraege();
    void rechnungspositionen();
    void monatsstatistik_data();
    void monatsstatistik();
    void lastschriftlaeufe();
    void buchungDerFaelligkeit();
    void monatsbestand();
    void termine_data();
    void termine();
    void aktionsabfragen();

private:
    // The hand-made data sets are built once per test function and only read afterwards.
    Bestand& bestand(const QString& name, const std::function<void(Bestand&)>& fuellen = {});

    // Example database with 300 members. The contract tests and the coverage checks read it and do
    // not change it.
    std::unique_ptr<test::TestDatenbank> m_demo;
    // Holds the short bank-code file for the whole run.
    QTemporaryDir m_temp;
    QString m_blz; // a short bank-code file: the small data sets need codes, not all of them
    // The hand-made data sets by name. Each is its own database built by Bestand.
    std::map<QString, std::unique_ptr<Bestand>> m_bestaende;
};

// operator[] creates an empty slot for an unknown name, and the filler runs only then. A later
// call with the same name returns the existing data set and ignores its filler. This is how all
// rows of a data-driven test, and both rechnungsbetraege and monatsstatistik, share one
// "rechnungen" set. rechnungspositionen uses its own name because it adds bank accounts and an
// invoice without positions.
Bestand& TestAbfragen::bestand(const QString& name, const std::function<void(Bestand&)>& fuellen)
{
    std::unique_ptr<Bestand>& b = m_bestaende[name];
    if (!b) {
        b = std::make_unique<Bestand>(m_blz);
        if (fuellen)
            fuellen(*b);
    }
    return *b;
}

// Any failing QVERIFY here stops the whole test case, because every later test needs the example
// database and the bank-code file.
void TestAbfragen::initTestCase()
{
    admin::InitOptionen o;
    o.demo = true;
    o.mitglieder = 300;
    m_demo = std::make_unique<test::TestDatenbank>(o);

    QFile voll(admin::BundesbankDateiFinden());
    QVERIFY(voll.open(QIODevice::ReadOnly));
    m_blz = m_temp.filePath(QStringLiteral("blz.txt"));
    QFile kurz(m_blz);
    QVERIFY(kurz.open(QIODevice::WriteOnly));
    // Copies at most the first 200 lines and stops early at the end of the full file.
    for (int i = 0; i < 200 && !voll.atEnd(); ++i)
        kurz.write(voll.readLine());
}

// Drops the hand-made data sets and then the example database, so every database is closed before
// the test object goes away.
void TestAbfragen::cleanupTestCase()
{
    m_bestaende.clear();
    m_demo.reset();
}

// Without arguments, Abfragen() lists the names of the stored queries. Sorting both sides makes
// only the set of names count.
void TestAbfragen::gespeicherteAbfragen()
{
    Verbindung v = m_demo->verbindung();
    QStringList namen = v.Abfragen();
    namen.sort(Qt::CaseInsensitive);
    QStringList erwartet = alleAbfragen;
    erwartet.sort(Qt::CaseInsensitive);
    QCOMPARE(namen, erwartet);
}

// Each row gives the query name (also the row name), the parameters its callers pass, the expected
// columns in their order, and whether the example data must give at least one row.
void TestAbfragen::vertrag_data()
{
    QTest::addColumn<QString>("abfrage");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("spalten");
    QTest::addColumn<bool>("mitZeilen");

    // A very wide date range, so the date filters of the statistics queries exclude nothing.
    const QString offen = QStringLiteral("d:1980-01-01");
    const QString offenBis = QStringLiteral("d:2999-01-01");
    const auto zeile = [](const char* name, const QString& parameter, const char* spalten, bool mitZeilen = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << parameter << QString::fromLatin1(spalten) << mitZeilen;
    };
    zeile("qryPLZOrt", "", "PLZ,Ort");
    zeile("qryprmMitgliederstammAnzeigen",
        "prmFirmenID=i:1;prmPersonalID=*;prmMitgliederID=*;prmRG=*;prmVAVon=i:10;prmVABis=i:200",
        "PersonalID,AnredeID,MitgliederID,Name,Vorname,Strasse,Region,plz,Ort,Land,Telefon,Telefax,Mobil,Telefon1,"
        "Telefax1,Mobil1,Email,Internet,Geburtsdatum,MitgliedSeit,GueltigAb,Mitgliedsbetrag,BeitragsID,LogoDatei,"
        "BerufID,InformationJN,InfoDatei,BearbeitungsgebuehrJN,Bearbeitungsbetrag,BLZ,BankeinzugJN,Kontoinhaber,"
        "Konto,IBAN,MandatsID,AusgestelltAm,BIC,Verarbeitungsstatus,EinzugsID,PAnrede,Austrittsdatum,"
        "NaechsteFaelligkeit,ErstAbbuchungJN,SperreJN,DatumSperre,Bemerkungen,OMitgliederJN,EhrenamtlichJN,"
        "AuMitgliederJN,BesitzerJN,MitgliedJN,AbbuchungJN,AusgangsrechnungJN,Verw1,Verw2,Erw1,Erw2,Erw3,Erw4,Erw5,"
        "Erw6,SepaZweck,SepaType,PersonalName");
    zeile("qryprmMitgliederStatistik_AP",
        "prmFirmenID=i:1;prmStatusVon=i:10;prmStatusBis=i:30;prmJahr=*;prmMonat=*;prmAbbuchungJN=b:0;prmIntervall=*",
        "AuftragsNr,AuftragsDatum,Einzugsdatum,Anrede,Name,Vorname,plz,Ort,ErstAbbuchungJN,Mitgliedsbetrag,"
        "Bearbeitungsbetrag,Intervall,IBAN,BIC,Verarbeitungsstatus,MitgliederID,Kontoinhaber,Konto,BLZ,Bankname,"
        "NaechsteFaelligkeit,SepaZweck,Verw1,Verw2,MandatsID,AusgestelltAm");
    // Common prefix of the two statistics queries. It ends with ';' so that the status parameters
    // can be appended directly.
    const QString statistik = QStringLiteral("prmFirmenID=i:1;prmPersonalID=*;prmJahr=*;prmMonat=*;prmAuftragVon=%1;"
                                             "prmAuftragBis=%2;")
                                  .arg(offen, offenBis);
    zeile("qryprmMitgliederStatistik", statistik + "prmStatusVon=i:10;prmStatusBis=i:149;prmIntervall=*",
        "AuftragsNr,AuftragsDatum,Einzugsdatum,Einzugsbezeichnung,Anrede,Name,Vorname,plz,Ort,Mitgliedsbetrag,"
        "Verarbeitungsstatus");
    zeile("qryprmMitgliederStatistikStorno", statistik + "prmStatusVon=i:150;prmStatusBis=i:150",
        "AuftragsNr,AuftragsDatum,Austrittsdatum,Einzugsbezeichnung,Anrede,Name,Vorname,plz,Ort,Mitgliedsbetrag,"
        "Verarbeitungsstatus");
    zeile("qryprmMitgliederUebersicht", "prmFirmenID=i:2",
        "AuftragsNr,AuftragsDatum,Einzugsdatum,Einzugsbezeichnung,Anrede,Name,Vorname,plz,Ort,Mitgliedsbetrag,"
        "Verarbeitungsstatus");
    const QString aktive
        = QStringLiteral("prmFirmenID=i:1;prmPersonalID=*;prmDatumVon=%1;prmDatumBis=%2").arg(offen, offenBis);
    zeile("qryprmMitgliederStatistikAktive", aktive,
        "MitgliederID,AuftragsDatum,Anrede,Name,Vorname,plz,Ort,Betrag,ProvSatz");
    zeile("qryprmPersonalstammExternAnzeigen", "prmFirmenID=i:1",
        "PersonalID,Anrede,Name,Vorname,Strasse,Region,plz,Ort,Land,Telefon,Telefax,Mobil,Email,Internet,BLZ,Konto,"
        "IBAN,ProvJN,ProvSatz,SperreJN,DatumSperre,Bemerkungen");
    zeile("qryFirmenstammExtern", "",
        "FirmenID,AnredeID,BranchenID,Name,Strasse,Region,plz,Ort,Ortsteil,Postfach,Telefon,Telefax,Email,Internet,"
        "SteuerNr,UStNr,SepaID,SperreJN,DatumSperre,Bemerkungen,logo,KalenderID");
    zeile("qryVerbandExternBanken", "prmFirmenID=i:1", "BLZ,Bankname,BIC,Konto,Kontoinhaber,IBAN,SepaID");
    zeile("qryVerbandInternBanken", "prmFirmenID=i:1", "BLZ,Bankname,BIC,Konto,Kontoinhaber,IBAN,SepaID");
    // mitZeilen is false here: the example data need not give rows for this query, and only its
    // columns are checked.
    zeile("qryprmMitgliederDTA", "prmStatusVon=i:10;prmStatusBis=i:150;prmJahr=*;prmMonat=*;prmArt=L",
        "MitgliederID,DTAIndex,Intervall,NaechsteFaelligkeit,SepaType,Austrittsdatum,ErstAbbuchungJN,"
        "Verarbeitungsstatus,Bemerkungen,Einzugsdatum,erledigt,ADatum,EDatum,Aktiv,Anwender",
        false);
    zeile("qryprmDTAUebersicht", "prmFirmenID=*;prmJahr=*;prmDTA=b:1",
        "DateiName,Ausfuehrungsdatum,DiskDatum,AnzahlDatensaetze,SummeBetraege,DTAIndex,Monat,Bankname");
    zeile("qryprmSEPAErneutErstellen", "prmDTAIndex=i:1",
        "Kontrollsumme,EinzugsBetrag,MandatsID,AusgestelltAm,BIC,Kontoinhaber,IBAN,SepaZweck,MitgliederID");
    // The time is passed as text "10:15" and the user in lower case.
    zeile("qryprmTermineIntervall", "prmDatum=heute;prmUhrZeit=10:15;prmAnwender=administrator",
        "ZeitBeginn,ZeitEnde,Erinnerungsintervall,Betreff,TerminID");
    zeile("qryRechnungsKopf", "prmAnwender=Administrator;prmRechnungsJahr=vorjahr",
        "RechnungsNr,RechnungsJahr,DatumAnlage,MitgliederID,ZahlungsbedingungID,FahrtkostenJN,TagesPauschaleJN,"
        "GutschriftJN,MwStJN,Bemerkung,Kopftext,Fusstext,FaelligAm,FirmenID,Verarbeitungsstatus,AnzahlFahrten,"
        "Kilometerbetrag,GefahreneKilometer,Tag,Monat,Positionstext");
    zeile("qryrptRechnungAnzeigen", "prmRechnungsnr=i:1;prmRechnungsJahr=vorjahr",
        "VerbandName,VerbandStrasse,VerbandLand,Verbandplz,VerbandOrt,VerbandTelefon,VerbandTelefax,Email,Internet,"
        "Kontoinhaber,Bankname,BLZ,Konto,IBAN,UStNr,SteuerNr,DatumAnlage,Anrede,Name,Vorname,Strasse,Land,plz,Ort,"
        "RechnungsNr,RechnungsJahr,Kopftext,Fusstext,Zahlungsbedingung,Skontotage,FahrtkostenJN,Fahrpreis,MwStJN,"
        "Positionswert,MwSt");
    zeile("qryrptRechnungAnzeigen_Gruppierung", "prmRechnungsNr=i:1;prmRechnungsJahr=vorjahr",
        "RechnungsNr,RechnungsJahr,Position,AnzahlStunden,Einzelpreis,Lohn,Tagespauschale,TagesPauschaleJN,Rabatt,"
        "Waehrung,Taetigkeit,MwSt,Positionswert,FahrtkostenJN,AnzahlFahrten,Kilometerbetrag,GefahreneKilometer,"
        "FahrtPositionstext,Tag,FahrtMonat,Fahrpreis");
    zeile("qryprmRechnungsUebersicht", "prmJahr=vorjahr;prmMonat=*;prmFirmenID=i:1",
        "RechnungsNr,MitgliederID,Name,DatumAnlage,Skontotage,Brutto,Netto,GedrucktJN,GebuchtJN,Buchungsdatum,Status,"
        "GutschriftJN,ImKalenderEingetragenJN,Kalender");
    const char* monatsspalten = "Monat,AnzahlStunden,VorSteuer,GesamtUmsatz,MwSt";
    zeile("qryrptMonatsStatistikRechnungen", "prmJahr=vorjahr;prmAnwender=Administrator;prmMitgliederID=*",
        monatsspalten);
    zeile("qryrptMonatsStatistikRechnungenBuchung", "prmJahr=vorjahr;prmAnwender=Administrator;prmMitgliederID=*",
        monatsspalten);
    zeile("qryGesamtUmsatz", "", "Monat,Anzahlstd,VorSteuer,Gesamt,MwStG");
    // This query is called with "%" as its match-all member parameter, not with "*".
    zeile("qryRechungStatistikBuchung_Gruppierung", "prmJahr=vorjahr;prmAnwender=Administrator;prmMitgliederID=%",
        "Monat,MonatsName,RechnungsNr,RechnungsJahr,DatumAnlage,Buchungsdatum,Name,GutschriftJN,Verarbeitungsstatus,"
        "AnzahlStunden,VorSteuer,GesamtUmsatz,MwSt");
    zeile("qryMitgliederFuerSpendenbuchung", "", "MitgliederID");
    zeile("qryprmMonatsBestandVormonat", "prmJahr=vorjahr;prmMonat=i:1", "Monatsanfangsbestand,Betrag");
    zeile("qryrptBuchungsjournal", "prmJahr=vorjahr;prmMonat=*",
        "RechnungsNr,RechnungsJahr,Monat,BelegDatum,Wertzustelldatum,BelegNr,Verwendungszweck1,Verwendungszweck2,"
        "Erloeskonto,SollHaben,Betrag,Soll,Haben,SpendeJN,StornoVonNr,StornoVonJahr");
    zeile("qryprmMitgliederstammFuerWord", "prmFirmenID=i:1;prmMitgliederID=i:1001",
        "Anrede,PAnrede,Vorname,MitgliedsName,Strasse,plz,Ort,MitgliederID,Geburtsdatum,GueltigAb,Austrittsdatum,"
        "Bankname,Konto,BLZ,IBAN,Mitgliedsbetrag,Mitgliedsbetrag1,Einzugsbezeichnung,BearbeitungsgebuehrJN,"
        "Bearbeitungsbetrag");
    // Takes a member with a return booking in run 1 from the data, so the dunning letter query has
    // a row to return.
    zeile("qryprmMahnungInWord",
        "prmFirmenID=i:1;prmDTAIndex=i:1;"
        "prmMitgliederID=sql:SELECT MIN(MitgliederID) FROM tblDaten WHERE RueckbuchungJN = 1 AND DTAIndex = 1",
        "MitgliederID,Anrede,PAnrede,MitgliedsName,Vorname,Strasse,plz,Ort,RueckbuchungsBetrag,ZusatzBetrag");
    // Takes the lowest association that has donation entries, then the lowest donor of that same
    // association, so both parameters point at one existing donation.
    zeile("qryprmSpendenquittung",
        "prmFirmenID=sql:SELECT MIN(FirmenID) FROM Buchungsjournal WHERE SpendeJN = 1;"
        "prmMitgliederID=sql:SELECT MIN(MitgliederID) FROM Buchungsjournal WHERE SpendeJN = 1 AND FirmenID = "
        "(SELECT MIN(FirmenID) FROM Buchungsjournal WHERE SpendeJN = 1)",
        "Anrede,MitgliedsName,Vorname,Strasse,plz,Ort,Betrag,Wertzustelldatum,FOrt");
    zeile("qryMahnungUebersicht", "",
        "MitgliederID,FirmenID,Anrede,Name1,Ort,Telefon,Mobil,RueckbuchungsBetrag,Stufe,DTAIndex,AuftragsDatum");
    zeile("qryrptChefUebersicht", "prmDTAIndex=i:1", "DTAIndex,AusF,Firmenname,AnzahlDatensaetze,SummeBetraege");
    zeile("qryrptChefUebersicht_Gruppierung", "prmDTAIndex=i:1",
        "DTAIndex,AusF,PersonalID,PersonalName,PersonalVorname,MitgliederID,Name,Vorname,Betrag,RueckbuchungJN,"
        "RueckbuchungsBetrag");
    zeile("qryrptChefUebersichtProvPersonal_Groupi", "prmDTAIndex=i:2",
        "DTAIndex,FirmenID,Firmenname,ProvJahr,PersonalID,PersonalName,PersonalVorname,ProvSatz,Anzahl,Summe,"
        "Provision,ProvisionVerband");
    zeile("qryrptChefUebersichtStorno", "prmFirmenID=i:1;prmMonat=*;prmJahr=*",
        "MitgliederID,Name,Vorname,Austrittsdatum,PersonalID");
    const char* auswahl = "prmFirmenID=i:1;prmPersonalID=*;prmJahr=*;prmMonat=*";
    zeile("qryrptEinzelnachweis_Gruppierung", auswahl,
        "PersonalID,Name1,ProvSatz,MitgliederID,Anrede,Name,Vorname,AuftragsDatum,eintritt,Betrag,Verarbeitungsstatus");
    zeile("qryrptEinzelnachweisPersonal", auswahl, "Name1,eintritt,Brutto,Netto");
    zeile("qryrptMitgliederAuswahlAnzeigenStornos", auswahl,
        "PersonalName,PersonalVorname,Jahr,Monat,MitgliederID,Anrede,Name,Vorname,AuftragsDatum,Austrittsdatum,"
        "Mitgliedsbetrag,Betrag");
    zeile("qryrptMitgliederAuswahl", auswahl,
        "PersonalName,PersonalVorname,Jahr,Monat,MitgliederID,Anrede,Name,Vorname,Strasse,plz,Ort,AuftragsDatum,"
        "Einzugsbezeichnung,Mitgliedsbetrag,Betrag,Verarbeitungsstatus");
    zeile("qryrptMitgliederAuswahlAnzeigen", auswahl, "PersonalName,PersonalVorname,Jahr,Monat,MitgliederID");
    zeile("qryrptMitgliederUebersicht", "prmFirmenID=i:1",
        "Firmenname,MitgliederID,Anrede,Name,Vorname,Strasse,plz,Ort,MitgliedSeit,Mitgliedsbetrag,Verarbeitungsstatus");
    zeile("qryrptMitgliederAnzeigenPersonal", "prmFirmenID=i:1;prmPersonalID=i:1",
        "PersonalName,PersonalVorname,MitgliederID,Anrede,Name,Vorname,Strasse,plz,Ort,MitgliedSeit,Mitgliedsbetrag,"
        "Verarbeitungsstatus");
    zeile("qryrptMitgliederAnzeigenPersonalAktive", aktive,
        "PersonalName,PersonalVorname,ProvSatz,MitgliederID,AuftragsDatum,Anrede,Name,Vorname,plz,Ort,Betrag");
    zeile("qryrptMitgliederAnzeigen", "prmFirmenID=i:2",
        "MitgliederID,Anrede,Name,Vorname,Strasse,plz,Ort,Telefon,Email,MitgliedSeit,Einzugsbezeichnung,"
        "Mitgliedsbetrag,Verarbeitungsstatus,PersonalName");
    zeile("qryrptDTAListe", "prmDTAIndex=i:1",
        "DTAIndex,TransaktionsID,MitgliederID,Empfaenger,IBAN,BIC,BLZ,Konto,Bank,Betrag,EinzugsBetrag,Verw1,Verw2,"
        "SepaZweck,ADatum,RueckbuchungJN,RueckbuchungsBetrag,Stufe");
    zeile("qryrptDTABegleitzettel", "prmDTAIndex=i:1",
        "DTAIndex,Firmenname,Art,DiskDatum,Ausfuehrungsdatum,AnzahlDatensaetze,SummeBetraege,SummeKontonummern,"
        "SummeBLZ,Waehrung,Kontoinhaber,Bankname,IBAN,BIC,DateiName,DatumAnlage");
    zeile("qryrptSEPABegleitzettel", "prmDTAIndex=i:2",
        "Initiator,DatumAnlage,AnzahlDatensaetze,Kontrollsumme,NachrichtenID,Kreditor,KreditorIBAN,KreditorBIC,"
        "Ausfuehrungsdatum");
    const char* termine = "TerminID,Anwender,Betreff,ZeitBeginn,ZeitEnde,Erinnerungsintervall,Ort,Jahr,Monat";
    zeile("qryrptTermineAnzeigen", "prmTerminjahr=jahr;prmMonat=monat;prmAnwender=Administrator", termine);
    zeile("qryrptTermineAnzeigen_Gruppierung", "prmTerminJahr=jahr;prmMonat=monat;prmAnwender=Administrator", termine);
    zeile("qryrptPlanung", "prmPlanungsID=i:1",
        "PlanungsID,PlanungsTyp,Kurzbezeichnung,Vorstand1,Vorstand2,Vorstand3,DatumStart,DatumEnde,UhrzeitStart,"
        "UhrzeitEnde,Budget,Adresse,Beschreibung,Pos,MitgliederID,Mitglied,Ort,InfoschreibenJN,InfoschreibenFileName,"
        "PosBudget,PosBeschreibung");
}

// Column names are joined with ',' and compared in lower case. Case may differ, but the number and
// order of columns must match exactly.
void TestAbfragen::vertrag()
{
    QFETCH(QString, abfrage);
    QFETCH(QString, parameter);
    QFETCH(QString, spalten);
    QFETCH(bool, mitZeilen);
    Verbindung v = m_demo->verbindung();
    const Ergebnis e = v.AbfrageLesen(abfrage, parameterAus(v, parameter));
    QCOMPARE(e.spalten.join(u',').toLower(), spalten.toLower());
    if (mitZeilen)
        QVERIFY2(!e.zeilen.empty(), "keine Zeilen in den Beispieldaten");
}

// Checks that the example data reach every state the queries filter on: the member statuses, all
// four intervals, due dates in all twelve months, the same invoice statuses with and without
// credit notes, two invoice years, two SEPA runs, three dunning levels, donations, and an '&' in
// account holder names.
void TestAbfragen::beispieldatenDeckenAlleZustaendeAb()
{
    Verbindung v = m_demo->verbindung();
    const auto werte = [&](const char* sql) {
        QList<qint64> r;
        for (const auto& z : v.Abfragen(QString::fromLatin1(sql)).zeilen)
            r << z.at(0).alsGanzzahl();
        return r;
    };
    QCOMPARE(werte("SELECT DISTINCT Verarbeitungsstatus FROM Mitgliederstamm ORDER BY 1"),
        (QList<qint64>{10, 20, 30, 150, 190, 200}));
    QCOMPARE(werte("SELECT DISTINCT EinzugsID FROM Mitgliederstamm ORDER BY 1"), (QList<qint64>{1, 2, 3, 4}));
    // Characters 6 and 7 of the date text are the month: "2024-03-01" gives "03". Twelve distinct
    // values means every month occurs.
    QCOMPARE(
        werte("SELECT COUNT(DISTINCT substr(CAST(NaechsteFaelligkeit AS VARCHAR(10)), 6, 2)) FROM Mitgliederstamm"),
        QList<qint64>{12});
    for (const int gutschrift : {0, 1})
        QCOMPARE(werte(gutschrift
                         ? "SELECT DISTINCT Verarbeitungsstatus FROM RechnungsKopf WHERE GutschriftJN = 1 ORDER BY 1"
                         : "SELECT DISTINCT Verarbeitungsstatus FROM RechnungsKopf WHERE GutschriftJN = 0 ORDER BY 1"),
            (QList<qint64>{10, 20, 60, 200}));
    QCOMPARE(werte("SELECT COUNT(DISTINCT RechnungsJahr) FROM RechnungsKopf"), QList<qint64>{2});
    QCOMPARE(werte("SELECT COUNT(*) FROM DTA_Archiv WHERE SEPAJN = 1"), QList<qint64>{2});
    QCOMPARE(werte("SELECT COUNT(DISTINCT Stufe) FROM tblDaten WHERE MahnungJN = 1"), QList<qint64>{3});
    QVERIFY(werte("SELECT COUNT(*) FROM Buchungsjournal WHERE SpendeJN = 1").first() > 0);
    QVERIFY(werte("SELECT COUNT(*) FROM Mitgliederstamm WHERE Kontoinhaber LIKE '%&%'").first() > 0);
    // Every member's postcode and town are in PLZ, every IBAN matches its bank code and account.
    QCOMPARE(werte("SELECT COUNT(*) FROM Mitgliederstamm M WHERE NOT EXISTS "
                   "(SELECT 1 FROM PLZ P WHERE P.plz = M.plz AND P.Ort = M.Ort)"),
        QList<qint64>{0});
    // Characters 5 to 12 of the IBAN are the bank code, and a German IBAN has 22 characters. For
    // example, "DE89370400440532013000" gives "37040044".
    QCOMPARE(werte("SELECT COUNT(*) FROM Mitgliederstamm WHERE BankeinzugJN = 1 AND (IBAN IS NULL OR BIC IS NULL "
                   "OR substr(IBAN, 5, 8) <> BLZ OR length(IBAN) <> 22)"),
        QList<qint64>{0});
    // The number ranges continue after the example's keys.
    QCOMPARE(werte("SELECT Wert FROM NummernKreise WHERE Schluessel = 'ReAus'"),
        werte("SELECT MAX(RechnungsNr) FROM RechnungsKopf"));
    QCOMPARE(werte("SELECT Wert FROM NummernKreise WHERE Schluessel = 'DTA'"), QList<qint64>{2});
}

// A second example database with only 40 members must give the same first 40 members as the one
// with 300. The generated members therefore do not depend on the total count.
void TestAbfragen::beispieldatenSindReproduzierbar()
{
    admin::InitOptionen o;
    o.demo = true;
    o.mitglieder = 40;
    test::TestDatenbank klein(o);
    Verbindung a = m_demo->verbindung();
    Verbindung b = klein.verbindung();
    const QString sql = QStringLiteral("SELECT MitgliederID, Name, Vorname, Strasse, plz, IBAN, Mitgliedsbetrag, "
                                       "NaechsteFaelligkeit, Verarbeitungsstatus FROM Mitgliederstamm "
                                       "WHERE MitgliederID <= 1040 ORDER BY MitgliederID");
    const Ergebnis ea = a.Abfragen(sql);
    const Ergebnis eb = b.Abfragen(sql);
    // MitgliederID up to 1040 yields exactly 40 rows in the large database, before the rows of the
    // two databases are compared.
    QCOMPARE(ea.zeilen.size(), size_t(40));
    QVERIFY(ea.zeilen == eb.zeilen);
}

// Members 1-10 of association 1 unless noted; due dates and intervals chosen to test each filter.
void TestAbfragen::faelligeMitglieder_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QList<qint64>>("mitglieder");

    const QString p = QStringLiteral("prmFirmenID=i:1;prmStatusVon=i:10;prmStatusBis=i:30;");
    // Year and month as text, interval 2 (three months). Member 7 (due in April, interval 1) and
    // member 10 (due in 2025) stay out.
    QTest::newRow("Jahr, Monat, Intervall")
        << p + "prmJahr=2024;prmMonat=3;prmIntervall=2;prmAbbuchungJN=b:0" << QList<qint64>{2, 3, 1};
    // Same filter with numbers instead of texts. The query must treat both alike.
    QTest::newRow("Zahlen statt Texte") << p + "prmJahr=i:2024;prmMonat=i:3;prmIntervall=i:2;prmAbbuchungJN=b:0"
                                        << QList<qint64>{2, 3, 1};
    QTest::newRow("alle Intervalle") << p + "prmJahr=2024;prmMonat=3;prmIntervall=*;prmAbbuchungJN=b:0"
                                     << QList<qint64>{2, 3, 1};
    // Any month lets in member 7, due 1 April 2024.
    QTest::newRow("alle Monate") << p + "prmJahr=2024;prmMonat=*;prmIntervall=*;prmAbbuchungJN=b:0"
                                 << QList<qint64>{2, 3, 1, 7};
    // Any year with March lets in member 10, due 5 March 2025.
    QTest::newRow("alle Jahre") << p + "prmJahr=*;prmMonat=3;prmIntervall=2;prmAbbuchungJN=b:0"
                                << QList<qint64>{2, 3, 1, 10};
    QTest::newRow("alles") << p + "prmJahr=*;prmMonat=*;prmIntervall=*;prmAbbuchungJN=b:0"
                           << QList<qint64>{2, 3, 1, 7, 10};
    // Only members with AbbuchungJN 1, which is member 2 alone.
    QTest::newRow("nur Abbuchungsaufträge")
        << p + "prmJahr=2024;prmMonat=3;prmIntervall=2;prmAbbuchungJN=b:1" << QList<qint64>{2};
    // An empty interval text is not a wildcard: no member matches, unlike with "*".
    QTest::newRow("kein Intervall gewählt")
        << p + "prmJahr=2024;prmMonat=3;prmIntervall=;prmAbbuchungJN=b:0" << QList<qint64>{};
    QTest::newRow("anderes Intervall") << p + "prmJahr=2024;prmMonat=3;prmIntervall=1;prmAbbuchungJN=b:0"
                                       << QList<qint64>{};
    // Statuses up to 200 add members 4 (150), 5 (200) and 6 (190) in their due-date places.
    QTest::newRow("Status 10 bis 200")
        << "prmFirmenID=i:1;prmStatusVon=i:10;prmStatusBis=i:200;prmJahr=2024;prmMonat=3;prmIntervall=2;"
           "prmAbbuchungJN=b:0"
        << QList<qint64>{2, 3, 4, 5, 1, 6};
}

// All rows share the "faellig" data set, which is built on the first row.
void TestAbfragen::faelligeMitglieder()
{
    QFETCH(QString, parameter);
    QFETCH(QList<qint64>, mitglieder);
    Bestand& b = bestand(QStringLiteral("faellig"), [](Bestand& b) {
        b.mitglied({.id = 1, .status = 10, .faellig = "2024-03-15", .gebuehr = 5, .erstAbbuchung = 0});
        b.mitglied({.id = 2, .faellig = "2024-03-01", .betrag = 12, .abbuchung = 1});
        b.mitglied({.id = 3, .personal = 2, .status = 20, .faellig = "2024-03-01", .betrag = 8});
        b.mitglied({.id = 4, .status = 150, .faellig = "2024-03-10"});
        b.mitglied({.id = 5, .status = 200, .faellig = "2024-03-10"});
        b.mitglied({.id = 6, .status = 190, .faellig = "2024-03-20"});
        b.mitglied({.id = 7, .faellig = "2024-04-01", .einzugsId = 1});
        b.mitglied({.id = 8, .personal = 3, .faellig = "2024-03-01"});
        b.mitglied({.id = 9, .faellig = "2024-03-05", .betrag = 0});
        b.mitglied({.id = 10, .faellig = "2025-03-05"});
    });
    const Ergebnis e
        = b.v().AbfrageLesen(QStringLiteral("qryprmMitgliederStatistik_AP"), parameterAus(b.v(), parameter));
    QCOMPARE(ganzzahlen(e, QStringLiteral("MitgliederID")), mitglieder);
    // The order number this query reports equals the member number in this data set.
    QCOMPARE(ganzzahlen(e, QStringLiteral("AuftragsNr")), mitglieder);
    // Member 1 owes 3 x 10,00 + 5,00 at its first collection: the query supplies the inputs.
    for (size_t i = 0; i < e.zeilen.size(); ++i) {
        if (feld(e, i, QStringLiteral("MitgliederID")).alsGanzzahl() != 1)
            continue;
        // Member 1 has EinzugsID 2, reported as interval 3. Its amount, fee, unset
        // first-collection flag and due date come through as stored, and the due date is reported
        // as the collection date.
        QCOMPARE(feld(e, i, QStringLiteral("Intervall")).alsGanzzahl(), 3);
        QCOMPARE(feld(e, i, QStringLiteral("Mitgliedsbetrag")).alsZahl(), 10.0);
        QCOMPARE(feld(e, i, QStringLiteral("Bearbeitungsbetrag")).alsZahl(), 5.0);
        QCOMPARE(feld(e, i, QStringLiteral("ErstAbbuchungJN")).alsGanzzahl(), 0);
        QCOMPARE(feld(e, i, QStringLiteral("Einzugsdatum")).alsDatum(), datum("2024-03-15"));
    }
}

// With prmVAVon 10 to 30 only the active members 1 to 3 remain. Status 150 to 190 gives member 4
// alone, because member 5 is at 200. prmRG=-1 with statuses from 0 gives the members whose invoice
// flag is 1, namely 2 and 5. Member 6 never appears, since its staff member belongs to association
// 2.
void TestAbfragen::mitgliederliste_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QList<qint64>>("mitglieder");

    QTest::newRow("alle aktiven") << "prmPersonalID=*;prmMitgliederID=*;prmRG=*;prmVAVon=i:10;prmVABis=i:30"
                                  << QList<qint64>{1, 2, 3};
    QTest::newRow("alle") << "prmPersonalID=*;prmMitgliederID=*;prmRG=*;prmVAVon=i:10;prmVABis=i:200"
                          << QList<qint64>{1, 2, 3, 4, 5};
    QTest::newRow("stornierte") << "prmPersonalID=*;prmMitgliederID=*;prmRG=*;prmVAVon=i:150;prmVABis=i:190"
                                << QList<qint64>{4};
    QTest::newRow("ein Mitarbeiter") << "prmPersonalID=i:2;prmMitgliederID=*;prmRG=*;prmVAVon=i:10;prmVABis=i:200"
                                     << QList<qint64>{3};
    // Staff member passed as text "2" gives the same row as the number.
    QTest::newRow("Mitarbeiter als Text")
        << "prmPersonalID=2;prmMitgliederID=*;prmRG=*;prmVAVon=i:10;prmVABis=i:200" << QList<qint64>{3};
    QTest::newRow("ein Mitglied") << "prmPersonalID=*;prmMitgliederID=i:2;prmRG=*;prmVAVon=i:10;prmVABis=i:200"
                                  << QList<qint64>{2};
    QTest::newRow("darf Rechnungen erhalten")
        << "prmPersonalID=*;prmMitgliederID=*;prmRG=-1;prmVAVon=i:0;prmVABis=i:200" << QList<qint64>{2, 5};
}

void TestAbfragen::mitgliederliste()
{
    QFETCH(QString, parameter);
    QFETCH(QList<qint64>, mitglieder);
    Bestand& b = bestand(QStringLiteral("liste"), [](Bestand& b) {
        // Member 3 is inserted first, yet the expected lists are ascending, so insertion order
        // does not decide row order.
        b.mitglied({.id = 3, .personal = 2, .status = 20});
        b.mitglied({.id = 1, .status = 10});
        b.mitglied({.id = 2, .rechnung = 1});
        b.mitglied({.id = 4, .status = 150});
        b.mitglied({.id = 5, .status = 200, .rechnung = 1});
        b.mitglied({.id = 6, .personal = 3});
    });
    const Ergebnis e = b.v().AbfrageLesen(QStringLiteral("qryprmMitgliederstammAnzeigen"),
        parameterAus(b.v(), QStringLiteral("prmFirmenID=i:1;") + parameter));
    QCOMPARE(ganzzahlen(e, QStringLiteral("MitgliederID")), mitglieder);
    // The staff member's name must be filled in the rows.
    if (!e.zeilen.empty())
        QVERIFY(!feld(e, 0, QStringLiteral("PersonalName")).alsText().isEmpty());
}

// Recorded on 31.12.2023 23:00 (1), 01.01.2024 08:00 (2), 31.01.2024 17:00 (3), 01.02.2024 00:00 (4);
// 5 cancelled, 6 terminated, 7 blocked, all in January.
void TestAbfragen::statistikZeitraumUndStatus_data()
{
    QTest::addColumn<QString>("abfrage");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QList<qint64>>("mitglieder");

    const QString offen = QStringLiteral("prmAuftragVon=d:1980-01-01;prmAuftragBis=d:2999-01-01;");
    const QString januar = QStringLiteral("prmAuftragVon=d:2024-01-01;prmAuftragBis=d:2024-02-01;");
    QTest::newRow("offen") << "qryprmMitgliederStatistik"
                           << offen + "prmStatusVon=i:10;prmStatusBis=i:149;prmJahr=*;prmMonat=*;prmIntervall=*"
                           << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("Januar bis Februaranfang") << "qryprmMitgliederStatistik"
                                              << januar
            + "prmStatusVon=i:10;prmStatusBis=i:149;prmJahr=*;prmMonat=*;"
              "prmIntervall=*" << QList<qint64>{2, 3};
    QTest::newRow("Jahr und Monat") << "qryprmMitgliederStatistik"
                                    << offen
            + "prmStatusVon=i:10;prmStatusBis=i:149;prmJahr=2024;prmMonat=1;"
              "prmIntervall=*" << QList<qint64>{2, 3};
    QTest::newRow("Intervall") << "qryprmMitgliederStatistik"
                               << offen + "prmStatusVon=i:10;prmStatusBis=i:149;prmJahr=*;prmMonat=*;prmIntervall=i:1"
                               << QList<qint64>{3};
    QTest::newRow("storniert") << "qryprmMitgliederStatistikStorno"
                               << offen + "prmStatusVon=i:150;prmStatusBis=i:150;prmJahr=*;prmMonat=*"
                               << QList<qint64>{5};
    QTest::newRow("gekündigt") << "qryprmMitgliederStatistikStorno"
                               << offen + "prmStatusVon=i:200;prmStatusBis=i:200;prmJahr=2024;prmMonat=1"
                               << QList<qint64>{6};
    QTest::newRow("aktive im Januar") << "qryprmMitgliederStatistikAktive"
                                      << "prmDatumVon=d:2024-01-01;prmDatumBis=d:2024-02-01" << QList<qint64>{2, 3};
}

// The fixed prefix adds association 1 and all staff members to every row's parameters.
void TestAbfragen::statistikZeitraumUndStatus()
{
    QFETCH(QString, abfrage);
    QFETCH(QString, parameter);
    QFETCH(QList<qint64>, mitglieder);
    Bestand& b = bestand(QStringLiteral("statistik"), [](Bestand& b) {
        b.mitglied({.id = 1, .erfasst = "2023-12-31T23:00:00"});
        b.mitglied({.id = 2, .erfasst = "2024-01-01T08:00:00"});
        b.mitglied({.id = 3, .einzugsId = 1, .erfasst = "2024-01-31T17:00:00"});
        b.mitglied({.id = 4, .erfasst = "2024-02-01T00:00:00"});
        b.mitglied({.id = 5, .status = 150});
        b.mitglied({.id = 6, .status = 200});
        b.mitglied({.id = 7, .status = 190});
        b.mitglied({.id = 8, .personal = 3});
    });
    const Ergebnis e = b.v().AbfrageLesen(abfrage, parameterAus(b.v(), "prmFirmenID=i:1;prmPersonalID=*;" + parameter));
    // The active-member query has no AuftragsNr column, so its rows are identified by
    // MitgliederID.
    const QString schluessel
        = abfrage.endsWith(u"Aktive") ? QStringLiteral("MitgliederID") : QStringLiteral("AuftragsNr");
    QCOMPARE(ganzzahlen(e, schluessel), mitglieder);
}

// This data set gets no filler and is filled right here, which works because the test function
// runs once. The reported Betrag is twelve monthly amounts: 8.5 × 12 = 102 and 12.34 × 12 =
// 148.08.
void TestAbfragen::provisionJahresbetragUndSatz()
{
    Bestand& b = bestand(QStringLiteral("provision"));
    b.mitglied({.id = 1, .betrag = 8.5});
    b.mitglied({.id = 2, .personal = 2, .betrag = 12.34, .erfasst = "2024-01-16T10:00:00"});
    for (const char* abfrage : {"qryprmMitgliederStatistikAktive", "qryrptMitgliederAnzeigenPersonalAktive"}) {
        const Ergebnis e = b.v().AbfrageLesen(QString::fromLatin1(abfrage),
            parameterAus(b.v(),
                "prmFirmenID=i:1;prmPersonalID=*;"
                "prmDatumVon=d:1980-01-01;prmDatumBis=d:2999-01-01"));
        QCOMPARE(e.zeilen.size(), size_t(2));
        QCOMPARE(feld(e, 0, QStringLiteral("Betrag")).alsZahl(), 102.0);
        QCOMPARE(feld(e, 1, QStringLiteral("Betrag")).alsZahl(), 148.08);
        QCOMPARE(feld(e, 0, QStringLiteral("ProvSatz")).alsZahl(), 10.0);
        // Staff member 2 has ProvJN 0, so the stored rate of 5 is reported as 0.
        QCOMPARE(feld(e, 1, QStringLiteral("ProvSatz")).alsZahl(), 0.0); // a rate without commission counts 0
    }
    const Ergebnis eins = b.v().AbfrageLesen(QStringLiteral("qryrptEinzelnachweisPersonal"),
        parameterAus(b.v(),
            "prmFirmenID=i:1;prmPersonalID=i:1;prmJahr=i:2024;"
            "prmMonat=i:1"));
    // The name is formatted as "surname, first name". The recording month 2024-01 is written in
    // words as "Januar 2024".
    QCOMPARE(feld(eins, 0, QStringLiteral("Name1")).alsText(), QStringLiteral("Schäfer, Anna"));
    QCOMPARE(feld(eins, 0, QStringLiteral("eintritt")).alsText(), QStringLiteral("Januar 2024"));
    QCOMPARE(feld(eins, 0, QStringLiteral("Brutto")).alsZahl(), 102.0);
    // July 2024 has no recorded member, so the query returns no rows.
    QVERIFY(b.v()
                .AbfrageLesen(QStringLiteral("qryrptEinzelnachweisPersonal"),
                    parameterAus(b.v(), "prmFirmenID=i:1;prmPersonalID=*;prmJahr=i:2024;prmMonat=i:7"))
                .zeilen.empty());
}

// Row by row, the expected net and gross values are the hand-computed totals of invoices 1 to 7 in
// number order. The invoice of 2023 stays out because prmJahr is 2024.
void TestAbfragen::rechnungsbetraege_data()
{
    QTest::addColumn<QString>("monat");
    QTest::addColumn<QList<qint64>>("nummern");
    QTest::addColumn<QList<double>>("netto");
    QTest::addColumn<QList<double>>("brutto");

    const QList<double> nettoAlle{150, 180, 150, 25, 144, 1000, 70};
    const QList<double> bruttoAlle{172.5, 202.5, 150, 29.15, 171.36, 1190, 83.3};
    QTest::newRow("ganzes Jahr") << "*" << QList<qint64>{1, 2, 3, 4, 5, 6, 7} << nettoAlle << bruttoAlle;
    // Month 100 acts as "all months" and gives the same seven invoices as "*".
    QTest::newRow("Alle Anzeigen (100)") << "i:100" << QList<qint64>{1, 2, 3, 4, 5, 6, 7} << nettoAlle << bruttoAlle;
    // Month given as text "1" matches invoices 1 and 2, both dated in January.
    QTest::newRow("Januar") << "1" << QList<qint64>{1, 2} << QList<double>{150, 180} << QList<double>{172.5, 202.5};
    QTest::newRow("März als Zahl") << "i:3" << QList<qint64>{4, 5, 6, 7} << QList<double>{25, 144, 1000, 70}
                                   << QList<double>{29.15, 171.36, 1190, 83.3};
}

// Every invoice of association 1 shows the name of its calendar and 14 discount days taken from
// payment condition 2.
void TestAbfragen::rechnungsbetraege()
{
    QFETCH(QString, monat);
    QFETCH(QList<qint64>, nummern);
    QFETCH(QList<double>, netto);
    QFETCH(QList<double>, brutto);
    Bestand& b = bestand(QStringLiteral("rechnungen"), rechnungenAnlegen);
    const Ergebnis e = b.v().AbfrageLesen(QStringLiteral("qryprmRechnungsUebersicht"),
        parameterAus(b.v(), "prmJahr=i:2024;prmFirmenID=i:1;prmMonat=" + monat));
    QCOMPARE(ganzzahlen(e, QStringLiteral("RechnungsNr")), nummern);
    for (size_t i = 0; i < e.zeilen.size(); ++i) {
        QCOMPARE(feld(e, i, QStringLiteral("Netto")).alsZahl(), netto.at(static_cast<qsizetype>(i)));
        QCOMPARE(feld(e, i, QStringLiteral("Brutto")).alsZahl(), brutto.at(static_cast<qsizetype>(i)));
        QCOMPARE(feld(e, i, QStringLiteral("Kalender")).alsText(), QStringLiteral("Rechnungen"));
        QCOMPARE(feld(e, i, QStringLiteral("Skontotage")).alsGanzzahl(), 14);
    }
}

// A separate data set, because the bank accounts and the invoice without positions added here
// would also change what the amount tests read.
void TestAbfragen::rechnungspositionen()
{
    Bestand& b = bestand(QStringLiteral("positionen"), rechnungenAnlegen);
    // The association gets a second account that is not the standard one. The report must pick the
    // standard account, "Hausbank".
    b.sql("INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, Bankname, Kontoinhaber, IBAN) "
          "VALUES (1, 0, 'Nebenbank', 'Verein Eins', 'DE02370400440000000024')");
    b.sql("INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, Bankname, Kontoinhaber, IBAN) "
          "VALUES (1, 1, 'Hausbank', 'Verein Eins', 'DE89370400440532013000')");
    // Invoice 2 gives one row per position (100, then 50 at 7 %). Its travel price 30 is 1 × 0.30
    // × 100.
    const Ergebnis e = b.v().AbfrageLesen(
        QStringLiteral("qryrptRechnungAnzeigen"), {{"prmRechnungsnr", 2}, {"prmRechnungsJahr", 2024}});
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(feld(e, 0, QStringLiteral("Positionswert")).alsZahl(), 100.0);
    QCOMPARE(feld(e, 1, QStringLiteral("Positionswert")).alsZahl(), 50.0);
    QCOMPARE(feld(e, 1, QStringLiteral("MwSt")).alsZahl(), 7.0);
    QCOMPARE(feld(e, 0, QStringLiteral("Fahrpreis")).alsZahl(), 30.0);
    QCOMPARE(feld(e, 0, QStringLiteral("Bankname")).alsText(), QStringLiteral("Hausbank"));
    QCOMPARE(feld(e, 0, QStringLiteral("Name")).alsText(), QStringLiteral("Name1"));
    QCOMPARE(feld(e, 0, QStringLiteral("Vorname")).alsText(), QStringLiteral("Max"));
    // Day rate with discount; the number of another year is another invoice.
    const Ergebnis pauschale = b.v().AbfrageLesen(
        QStringLiteral("qryrptRechnungAnzeigen_Gruppierung"), {{"prmRechnungsNr", 5}, {"prmRechnungsJahr", 2024}});
    // Invoice 5: 2 days at the unit price 80, less 10 %, gives 144.
    QCOMPARE(feld(pauschale, 0, QStringLiteral("Positionswert")).alsZahl(), 144.0);
    QCOMPARE(feld(pauschale, 0, QStringLiteral("Einzelpreis")).alsZahl(), 80.0);
    const Ergebnis vorjahr = b.v().AbfrageLesen(
        QStringLiteral("qryrptRechnungAnzeigen"), {{"prmRechnungsnr", 1}, {"prmRechnungsJahr", 2023}});
    // Number 1 with year 2023 gives only the single position of that invoice (999), not those of
    // invoice 1 of 2024.
    QCOMPARE(vorjahr.zeilen.size(), size_t(1));
    QCOMPARE(feld(vorjahr, 0, QStringLiteral("Positionswert")).alsZahl(), 999.0);
    // No positions, no rows: the report is not printed.
    b.sql("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, FirmenID) VALUES (9, 2024, 1)");
    QVERIFY(
        b.v()
            .AbfrageLesen(QStringLiteral("qryrptRechnungAnzeigen"), {{"prmRechnungsnr", 9}, {"prmRechnungsJahr", 2024}})
            .zeilen.empty());
    // User in upper case and year as text still give invoices 1 to 6: the lower-case user of
    // invoice 4 and the cancelled invoice 6 included, invoice 7 of another user left out. The
    // second row is invoice 2 with 100 km travelled.
    const Ergebnis kopf = b.v().AbfrageLesen(QStringLiteral("qryRechnungsKopf"),
        {{"prmAnwender", QStringLiteral("ADMINISTRATOR")}, {"prmRechnungsJahr", QStringLiteral("2024")}});
    QCOMPARE(ganzzahlen(kopf, QStringLiteral("RechnungsNr")), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(ganzzahlen(kopf, QStringLiteral("TagesPauschaleJN")), (QList<qint64>{0, 0, 0, 0, 1, 0}));
    QCOMPARE(feld(kopf, 1, QStringLiteral("GefahreneKilometer")).alsZahl(), 100.0);
}

// Creation months for "Administrator": January 150 + 180 = 330 net, 172.5 + 202.5 = 375 gross, 4
// hours; February 150 net with no VAT; March invoices 4 and 5 give 25 + 144 = 169 net, 29.15 +
// 171.36 = 200.51 gross, and 2 + 1 + 2 = 5 hours. The cancelled invoice 6 is not counted.
void TestAbfragen::monatsstatistik_data()
{
    QTest::addColumn<QString>("abfrage");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QList<qint64>>("monate");
    QTest::addColumn<QList<double>>("netto");
    QTest::addColumn<QList<double>>("brutto");
    QTest::addColumn<QList<double>>("stunden");

    QTest::newRow("Erstellungsmonat") << "qryrptMonatsStatistikRechnungen"
                                      << "prmJahr=i:2024;prmAnwender=Administrator;prmMitgliederID=*"
                                      << QList<qint64>{1, 2, 3} << QList<double>{330, 150, 169}
                                      << QList<double>{375, 150, 200.51} << QList<double>{4, 2, 5};
    // With all users, invoice 7 adds 70 net, 83.3 gross and 1 hour to March: 239, 283.81 and 6.
    QTest::newRow("alle Anwender") << "qryrptMonatsStatistikRechnungen"
                                   << "prmJahr=i:2024;prmAnwender=*;prmMitgliederID=i:1" << QList<qint64>{1, 2, 3}
                                   << QList<double>{330, 150, 239} << QList<double>{375, 150, 283.81}
                                   << QList<double>{4, 2, 6};
    // No invoice belongs to member 2, so there are no months.
    QTest::newRow("anderes Mitglied") << "qryrptMonatsStatistikRechnungen"
                                      << "prmJahr=i:2024;prmAnwender=*;prmMitgliederID=i:2" << QList<qint64>{}
                                      << QList<double>{} << QList<double>{} << QList<double>{};
    // By booking month only the booked invoices count: invoice 1 in February (150 net, 172.5
    // gross, 2 hours) and invoice 4 in March (25, 29.15, 3 hours).
    QTest::newRow("Buchungsmonat") << "qryrptMonatsStatistikRechnungenBuchung"
                                   << "prmJahr=i:2024;prmAnwender=Administrator;prmMitgliederID=*"
                                   << QList<qint64>{2, 3} << QList<double>{150, 25} << QList<double>{172.5, 29.15}
                                   << QList<double>{2, 3};
}

void TestAbfragen::monatsstatistik()
{
    QFETCH(QString, abfrage);
    QFETCH(QString, parameter);
    QFETCH(QList<qint64>, monate);
    QFETCH(QList<double>, netto);
    QFETCH(QList<double>, brutto);
    QFETCH(QList<double>, stunden);
    Bestand& b = bestand(QStringLiteral("rechnungen"), rechnungenAnlegen);
    const Ergebnis e = b.v().AbfrageLesen(abfrage, parameterAus(b.v(), parameter));
    QCOMPARE(ganzzahlen(e, QStringLiteral("Monat")), monate);
    for (size_t i = 0; i < e.zeilen.size(); ++i) {
        const auto n = static_cast<qsizetype>(i);
        QCOMPARE(feld(e, i, QStringLiteral("VorSteuer")).alsZahl(), netto.at(n));
        QCOMPARE(feld(e, i, QStringLiteral("GesamtUmsatz")).alsZahl(), brutto.at(n));
        // The VAT column is checked as gross minus net, rounded to cents, so that 200.51 − 169
        // compares as 31.51 despite floating-point error.
        QCOMPARE(feld(e, i, QStringLiteral("MwSt")).alsZahl(), std::round((brutto.at(n) - netto.at(n)) * 100) / 100);
        QCOMPARE(feld(e, i, QStringLiteral("AnzahlStunden")).alsZahl(), stunden.at(n));
    }
    // Over all years: the invoice of 2023 is a month of its own, cancelled invoices count not.
    const Ergebnis gesamt = b.v().AbfrageLesen(QStringLiteral("qryGesamtUmsatz"));
    QStringList monatstexte;
    for (size_t i = 0; i < gesamt.zeilen.size(); ++i)
        monatstexte << feld(gesamt, i, QStringLiteral("Monat")).alsText();
    // Months are reported as "MM.YYYY" text in time order, with December 2023 first.
    QCOMPARE(monatstexte, (QStringList{"12.2023", "01.2024", "02.2024", "03.2024"}));
    // March over all users without invoice 6: net 239, VAT 283.81 − 239 = 44.81.
    QCOMPARE(feld(gesamt, 3, QStringLiteral("VorSteuer")).alsZahl(), 239.0);
    QCOMPARE(feld(gesamt, 3, QStringLiteral("MwStG")).alsZahl(), 44.81);
}

// A run of two members: member 2 first (TransaktionsID 0001) with 12,00 a month, member 1 with
// 10,00 a month and its fee 5,00 collected the first time; both every three months.
void TestAbfragen::lastschriftlaeufe()
{
    Bestand& b = bestand(QStringLiteral("lauf"));
    b.mitglied({.id = 1, .gebuehr = 5, .erstAbbuchung = 0});
    b.mitglied({.id = 2, .betrag = 12});
    // SummeBetraege is stored as a zero-padded text of cents and read back as 27.0 (2700 / 100).
    // The execution date text '05032024' gives month 3.
    b.sql("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, Art, Ausfuehrungsdatum, AnzahlDatensaetze, "
          "SummeBetraege, Kontrollsumme, SEPAJN, DatumAnlage) "
          "VALUES (7, 1, 1, 'L', '05032024', 2, '0000000002700', '27,00', 1, :d)",
        {{"d", datum("2024-02-28")}});
    // Member 1's row is marked returned with 15 at dunning level 'Stufe 2'. That row is what the
    // dunning overview shows.
    b.sql(
        "INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, Betrag, TransaktionsID, SepaZweck, Aktiv, "
        "RueckbuchungJN, RueckbuchungsBetrag, Stufe) VALUES (7, 'L', 1, 'NAME1 MAX', 15, '0002', 'BEITRAG', 0, 1, 15, "
        "'Stufe 2')");
    b.sql("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, Betrag, TransaktionsID, Aktiv) "
          "VALUES (7, 'L', 2, 'NAME2 MAX', 12, '0001', 0)");

    // Rows come in order of TransaktionsID: member 2 (0001) with 12 × 3 = 36, then member 1 (0002)
    // with 10 × 3 + 5 = 35, because its first collection is still due. The account holder is the
    // run row's recipient text, and the check sum text comes from the archive row.
    const Ergebnis neu = b.v().AbfrageLesen(QStringLiteral("qryprmSEPAErneutErstellen"), {{"prmDTAIndex", 7}});
    QCOMPARE(neu.zeilen.size(), size_t(2));
    QCOMPARE(feld(neu, 0, QStringLiteral("EinzugsBetrag")).alsZahl(), 36.0);
    QCOMPARE(feld(neu, 1, QStringLiteral("EinzugsBetrag")).alsZahl(), 35.0);
    QCOMPARE(feld(neu, 1, QStringLiteral("MandatsID")).alsText(), QStringLiteral("K1"));
    QCOMPARE(feld(neu, 1, QStringLiteral("Kontoinhaber")).alsText(), QStringLiteral("NAME1 MAX"));
    QCOMPARE(feld(neu, 0, QStringLiteral("Kontrollsumme")).alsText(), QStringLiteral("27,00"));

    const auto uebersicht = [&](const QString& parameter) {
        return b.v().AbfrageLesen(QStringLiteral("qryprmDTAUebersicht"), parameterAus(b.v(), parameter));
    };
    // The one run appears under all associations and years. Association 2, the year 2023 and
    // prmDTA b:0 each find nothing, the last because the run has SEPAJN 1.
    const Ergebnis alle = uebersicht(QStringLiteral("prmFirmenID=*;prmJahr=*;prmDTA=b:1"));
    QCOMPARE(alle.zeilen.size(), size_t(1));
    QCOMPARE(feld(alle, 0, QStringLiteral("SummeBetraege")).alsZahl(), 27.0);
    QCOMPARE(feld(alle, 0, QStringLiteral("Monat")).alsGanzzahl(), 3);
    QCOMPARE(uebersicht(QStringLiteral("prmFirmenID=i:1;prmJahr=2024;prmDTA=b:1")).zeilen.size(), size_t(1));
    QVERIFY(uebersicht(QStringLiteral("prmFirmenID=i:2;prmJahr=*;prmDTA=b:1")).zeilen.empty());
    QVERIFY(uebersicht(QStringLiteral("prmFirmenID=*;prmJahr=2023;prmDTA=b:1")).zeilen.empty());
    QVERIFY(uebersicht(QStringLiteral("prmFirmenID=*;prmJahr=*;prmDTA=b:0")).zeilen.empty());

    // Only member 1 has a return booking. The dunning name is formatted as "surname, first name".
    const Ergebnis mahnung = b.v().AbfrageLesen(QStringLiteral("qryMahnungUebersicht"));
    QCOMPARE(ganzzahlen(mahnung, QStringLiteral("MitgliederID")), QList<qint64>{1});
    QCOMPARE(feld(mahnung, 0, QStringLiteral("Name1")).alsText(), QStringLiteral("Name1, Max"));
    QCOMPARE(feld(mahnung, 0, QStringLiteral("Stufe")).alsText(), QStringLiteral("Stufe 2"));
    QCOMPARE(feld(mahnung, 0, QStringLiteral("FirmenID")).alsGanzzahl(), 1);
    // The execution month of run 7 is written in words as "März 2024".
    QCOMPARE(feld(b.v().AbfrageLesen(QStringLiteral("qryrptChefUebersicht"), {{"prmDTAIndex", 7}}), 0,
                 QStringLiteral("AusF"))
                 .alsText(),
        QStringLiteral("März 2024"));
    // Both members belong to staff member 1 with 10 %, so the run total 27 earns a commission of
    // 2.7.
    const Ergebnis prov
        = b.v().AbfrageLesen(QStringLiteral("qryrptChefUebersichtProvPersonal_Groupi"), {{"prmDTAIndex", 7}});
    QCOMPARE(feld(prov, 0, QStringLiteral("Summe")).alsZahl(), 27.0);
    QCOMPARE(feld(prov, 0, QStringLiteral("Provision")).alsZahl(), 2.7);
}

// Only run rows still staged (Aktiv) of the given kind, members in status and due period.
void TestAbfragen::buchungDerFaelligkeit()
{
    // Members 1, 2 and 4 are active with due dates in March and April. Member 3 has status 200,
    // outside every range up to 150.
    Bestand& b = bestand(QStringLiteral("buchung"));
    b.mitglied({.id = 1, .faellig = "2024-03-15"});
    b.mitglied({.id = 2, .faellig = "2024-03-01"});
    b.mitglied({.id = 3, .status = 200, .faellig = "2024-03-01"});
    b.mitglied({.id = 4, .faellig = "2024-04-01"});
    const auto zeile = [&](int dta, int mitglied, const char* art, int aktiv, const char* transaktion) {
        b.sql("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Aktiv, TransaktionsID) VALUES (:d, :a, :m, :ak, :t)",
            {{"d", dta}, {"a", QString::fromLatin1(art)}, {"m", mitglied}, {"ak", aktiv},
                {"t", QString::fromLatin1(transaktion)}});
    };
    // Run 5 stages all four members as direct debits. Run 4 holds member 1 again but no longer
    // active, and run 6 stages member 2 as kind "G".
    zeile(5, 1, "L", 1, "0001");
    zeile(5, 2, "L", 1, "0002");
    zeile(5, 3, "L", 1, "0003");
    zeile(5, 4, "L", 1, "0004");
    zeile(4, 1, "L", 0, "0001");
    zeile(6, 2, "G", 1, "0001");
    const auto mitglieder = [&](const char* parameter) {
        return ganzzahlen(b.v().AbfrageLesen(QStringLiteral("qryprmMitgliederDTA"),
                              parameterAus(b.v(), QString::fromLatin1(parameter))),
            QStringLiteral("MitgliederID"));
    };
    // March 2024 with kind L gives members 1 and 2 only: member 3 fails the status filter and
    // member 4 is due in April. The inactive row of run 4 adds no second row for member 1.
    QCOMPARE(
        mitglieder("prmStatusVon=i:10;prmStatusBis=i:150;prmJahr=2024;prmMonat=3;prmArt=L"), (QList<qint64>{1, 2}));
    QCOMPARE(
        mitglieder("prmStatusVon=i:10;prmStatusBis=i:150;prmJahr=*;prmMonat=*;prmArt=L"), (QList<qint64>{1, 2, 4}));
    QCOMPARE(mitglieder("prmStatusVon=i:10;prmStatusBis=i:150;prmJahr=*;prmMonat=*;prmArt=G"), QList<qint64>{2});
    const Ergebnis e = b.v().AbfrageLesen(QStringLiteral("qryprmMitgliederDTA"),
        parameterAus(b.v(),
            "prmStatusVon=i:10;prmStatusBis=i:150;prmJahr=2024;"
            "prmMonat=3;prmArt=L"));
    // The first row reports the active run 5, interval 3 and the due date 15 March.
    QCOMPARE(feld(e, 0, QStringLiteral("DTAIndex")).alsGanzzahl(), 5);
    QCOMPARE(feld(e, 0, QStringLiteral("Intervall")).alsGanzzahl(), 3);
    QCOMPARE(feld(e, 0, QStringLiteral("NaechsteFaelligkeit")).alsDatum(), datum("2024-03-15"));
}

// Two May entries and one June entry of 2024.
void TestAbfragen::monatsbestand()
{
    Bestand& b = bestand(QStringLiteral("journal"));
    const auto eintrag = [&](int nr, int monat, double betrag, double anfang) {
        b.sql("INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, Monat, Betrag, Monatsanfangsbestand) "
              "VALUES (:nr, 2024, :m, :b, :a)",
            {{"nr", nr}, {"m", monat}, {"b", betrag}, {"a", anfang}});
    };
    eintrag(1, 5, -30, -50);
    eintrag(2, 5, 10, 0);
    eintrag(3, 6, 99, 12);
    // Parameter month 5 gives one row from the May entries only. The start balance is −50, as in
    // entry 1, and Betrag is their sum −30 + 10 = −20. June's 99 is not included. April has no
    // entries and gives no row.
    const Ergebnis mai
        = b.v().AbfrageLesen(QStringLiteral("qryprmMonatsBestandVormonat"), {{"prmJahr", 2024}, {"prmMonat", 5}});
    QCOMPARE(mai.zeilen.size(), size_t(1));
    QCOMPARE(feld(mai, 0, QStringLiteral("Monatsanfangsbestand")).alsZahl(), -50.0);
    QCOMPARE(feld(mai, 0, QStringLiteral("Betrag")).alsZahl(), -20.0);
    QVERIFY(b.v()
                .AbfrageLesen(QStringLiteral("qryprmMonatsBestandVormonat"), {{"prmJahr", 2024}, {"prmMonat", 4}})
                .zeilen.empty());
}

// The time is a QVariant because one row passes a date-time instead of a time text.
void TestAbfragen::termine_data()
{
    QTest::addColumn<QString>("anwender");
    QTest::addColumn<QVariant>("uhrzeit");
    QTest::addColumn<QList<qint64>>("termine");

    const QDate heute = QDate::currentDate();
    // Appointment 1 runs today from 10:00 to 11:30 and appointment 2 from 14:30 to 14:45. 09:59
    // and 11:31 find nothing, 10:00 already finds appointment 1, and the user comparison ignores
    // case. Tomorrow's appointment 3 never appears, since prmDatum is today.
    QTest::newRow("vor dem ersten") << "Administrator" << QVariant(QStringLiteral("09:59")) << QList<qint64>{};
    QTest::newRow("Beginn") << "Administrator" << QVariant(QStringLiteral("10:00")) << QList<qint64>{1};
    QTest::newRow("Anwender in anderer Schreibung")
        << "ADMINISTRATOR" << QVariant(QStringLiteral("10:15")) << QList<qint64>{1};
    QTest::newRow("nach dem Ende") << "Administrator" << QVariant(QStringLiteral("11:31")) << QList<qint64>{};
    QTest::newRow("Uhrzeit als Zeitpunkt")
        << "Administrator" << QVariant(QDateTime(heute, QTime(14, 35))) << QList<qint64>{2};
    QTest::newRow("anderer Anwender") << "Kassierer" << QVariant(QStringLiteral("10:15")) << QList<qint64>{};
}

void TestAbfragen::termine()
{
    QFETCH(QString, anwender);
    QFETCH(QVariant, uhrzeit);
    QFETCH(QList<qint64>, termine);
    const QDate heute = QDate::currentDate();
    // The appointments are written once, on the first row, with that row's date. Their IDs 1 to 3
    // follow insertion order in the fresh data set.
    Bestand& b = bestand(QStringLiteral("termine"), [&](Bestand& b) {
        const auto termin = [&](const QDateTime& von, const QDateTime& bis, const char* betreff) {
            b.sql("INSERT INTO Termine (Anwender, Betreff, ZeitBeginn, ZeitEnde, Erinnerungsintervall) "
                  "VALUES ('Administrator', :b, :von, :bis, 15)",
                {{"b", QString::fromUtf8(betreff)}, {"von", von}, {"bis", bis}});
        };
        termin(QDateTime(heute, QTime(10, 0)), QDateTime(heute, QTime(11, 30)), "Vorstand");
        termin(QDateTime(heute, QTime(14, 30)), QDateTime(heute, QTime(14, 45)), "Bank");
        termin(QDateTime(heute.addDays(1), QTime(9, 0)), QDateTime(heute.addDays(1), QTime(10, 0)), "Morgen");
    });
    const Ergebnis e = b.v().AbfrageLesen(QStringLiteral("qryprmTermineIntervall"),
        {{"prmDatum", heute}, {"prmUhrZeit", Wert::ausVariant(uhrzeit)}, {"prmAnwender", anwender}});
    // When a row is found, the stored reminder interval of 15 minutes comes back with it.
    QCOMPARE(ganzzahlen(e, QStringLiteral("TerminID")), termine);
    if (!e.zeilen.empty())
        QCOMPARE(feld(e, 0, QStringLiteral("Erinnerungsintervall")).alsGanzzahl(), 15);
}

void TestAbfragen::aktionsabfragen()
{
    Bestand& b = bestand(QStringLiteral("aktionen"));
    Verbindung& v = b.v();
    // "user" is quoted because USER is a reserved word in SQL.
    for (const char* user : {"Administrator", "administrator", "Kassierer"})
        v.Ausfuehren(QStringLiteral("INSERT INTO Webverlauf (\"user\", URL) VALUES (:u, 'https://beispiel.de')"),
            {{"u", QString::fromLatin1(user)}});
    // Deleting for "ADMINISTRATOR" removes both spellings and returns 2 affected rows. Only the
    // row of "Kassierer" remains.
    QCOMPARE(
        v.AbfrageAusfuehren(QStringLiteral("qryprmWebverlaufLoeschen"), {{"prmUser", QStringLiteral("ADMINISTRATOR")}}),
        qint64(2));
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT \"user\" FROM Webverlauf")).zeilen.at(0).at(0).alsText(),
        QStringLiteral("Kassierer"));
    // The bank-code table is filled when the data set is created from the short file. The delete
    // query then empties it completely.
    QVERIFY(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM BLZ")).zeilen.at(0).at(0).alsGanzzahl() > 0);
    v.AbfrageAusfuehren(QStringLiteral("qryBLZDeleteForUpdate"));
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM BLZ")).zeilen.at(0).at(0).alsGanzzahl(), qint64(0));
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAbfragen)
#include "tst_abfragen.moc"
