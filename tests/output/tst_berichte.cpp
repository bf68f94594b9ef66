/*
 * Tests the report output layer against a demo database. Each test builds its own fresh demo
 * database, opens a connection and sometimes inserts a known invoice with rechnungAnlegen. It then
 * either runs BerichtVorschauDrucken with an Aufzeichnung sink, which records previews, messages
 * and busy toggles instead of showing them, or calls BerichtVorbereiten or BerichtErstellen
 * directly and inspects label texts, data rows and the texts of the set pages. Keys looked up in a
 * _data function come from one database and are used against a second one built the same way. So
 * they only match if demo setup produces the same rows each time. One test also drives the
 * command-line program and pdftotext as child processes.
 */
#include "TestDatenbank.h"

#include "core/Namen.h"
#include "output/BerichtKatalog.h"
#include "output/BerichtVorschauDrucken.h"
#include "platform/BerichtSatz.h"
#include "platform/BerichtZeichnen.h"
#include "platform/Zahlenformat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace korvella;
using output::BerichtMeldung;
using output::BerichtParameter;

// Registering BerichtParameter as a metatype lets QTest::addColumn and QFETCH carry it as one
// column of the data table.
Q_DECLARE_METATYPE(korvella::output::BerichtParameter)

namespace {

// Records what would reach the user instead of showing it.
class Aufzeichnung : public output::BerichtAusgabe {
public:
    // The shared pointer is stored, so the set document outlives the call and tests can read its
    // pages afterwards; the print target is ignored.
    void vorschauZeigen(
        std::shared_ptr<const platform::BerichtDokument> dokument, const platform::BerichtDruckziel&) override
    {
        vorschauen.push_back(std::move(dokument));
    }
    // Messages are appended in arrival order, so tests can both count them and check the first
    // one.
    void meldungZeigen(const BerichtMeldung& meldung) override { meldungen << meldung; }
    // Busy on adds one and busy off subtracts one. Balanced pairs leave zero, so any other value
    // after a run means an on without its off, or the reverse.
    void beschaeftigt(bool an) override { sanduhr += an ? 1 : -1; }

    std::vector<std::shared_ptr<const platform::BerichtDokument>> vorschauen;
    QList<BerichtMeldung> meldungen;
    int sanduhr = 0;
};

// Every test builds its database from these options, so all of them work on the seeded demo rows.
admin::InitOptionen demo()
{
    admin::InitOptionen o;
    o.demo = true;
    return o;
}

// Only the report name is set; every other field keeps the BerichtParameter default, which several
// rows of the catalogue test rely on.
BerichtParameter parameter(const QString& bericht)
{
    BerichtParameter p;
    p.bericht = bericht;
    return p;
}

// Returns the first column of the first row. A query with no rows throws, so a missing demo row
// fails the test loudly instead of reading past an empty result. An aggregate such as MIN over no
// matches still yields one row, so the throw guards the non-aggregate lookups.
data::Wert wert(data::Verbindung& v, const QString& sql)
{
    const data::Ergebnis e = v.Abfragen(sql);
    if (e.zeilen.empty())
        throw std::runtime_error(("Demodaten ohne Treffer: " + sql).toStdString());
    return e.zeilen.front().front();
}

// Tests read this before and after a report run, so that a difference of zero proves nothing was
// logged and a difference of one proves exactly one row was.
int logbuchZeilen(data::Verbindung& v)
{
    return static_cast<int>(wert(v, QStringLiteral("SELECT COUNT(*) FROM Logbuch")).alsGanzzahl());
}

// Scans the pages in order and returns the text of the first element with that area and label. The
// marker "<nicht gedruckt>" comes back when no page printed it, so tests can compare against the
// marker to assert absence. Area names such as "Berichtsfuß" are not ASCII, hence the UTF-8
// conversion.
QString seitenText(const platform::BerichtDokument& doc, const char* bereich, const char* label)
{
    for (int s = 0; s < doc.seitenzahl(); ++s) {
        const auto treffer = doc.finde(s, QString::fromUtf8(bereich), QString::fromLatin1(label));
        if (!treffer.empty())
            return treffer.front()->text;
    }
    return QStringLiteral("<nicht gedruckt>");
}

// An invoice of 100,00 at 19 % and 50,00 at 7 %, dated Wednesday 11.03.2015, payable in 3 days.
void rechnungAnlegen(
    data::Verbindung& v, int nummer, bool mwst, bool fahrtkosten, bool gutschrift, bool positionen = true)
{
    // The payment term 901 is inserted only when missing, so the helper can run more than once on
    // one database without a duplicate key. Its 3 days drive the due date checked in
    // rechnungsBeschriftungen.
    v.Ausfuehren(QStringLiteral("INSERT INTO Zahlungsbedingungen (ZahlungsbedingungID, Zahlungsbedingung, Skontotage) "
                                "SELECT 901, '3 Tage netto', 3 WHERE NOT EXISTS "
                                "(SELECT 1 FROM Zahlungsbedingungen WHERE ZahlungsbedingungID = 901)"));
    // The invoice is attached to the smallest external firm id, so the demo data must hold at
    // least one firm or wert throws.
    const qint64 firma = wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl();
    // The header is always year 2015, month 3, dated 11.03.2015. The three flags are stored as 1
    // or 0, and the address fields are what rechnungsBeschriftungen expects on the letter.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, Name, Strasse, Land, plz, "
                       "Ort, FirmenID, ZahlungsbedingungID, FahrtkostenJN, MwStJN, GutschriftJN, DatumAnlage, "
                       "Kopftext, Fusstext) VALUES (:nr, 2015, 3, 'Testmann Tim', 'Teststraße 1', 'DE', "
                       "'12345', 'Prüfstadt', :firma, 901, :fk, :mwst, :gs, :datum, 'Kopf', 'Fuß')"),
        {{QStringLiteral("nr"), nummer}, {QStringLiteral("firma"), firma}, {QStringLiteral("fk"), fahrtkosten ? 1 : 0},
            {QStringLiteral("mwst"), mwst ? 1 : 0}, {QStringLiteral("gs"), gutschrift ? 1 : 0},
            {QStringLiteral("datum"), QDate(2015, 3, 11)}});
    // With positionen false only the header exists, which is the case
    // rechnungOhnePositionenDrucktNichts expects to print nothing.
    if (positionen) {
        // The two positions are 2 × 50 at 19 % and 1 × 50 at 7 %, giving net 150. Tax is 19,00
        // plus 3,50, which is 22,50, the value rechnungssummen expects.
        const QString sql = QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                                           "AnzahlStunden, Lohn, Rabatt, Taetigkeit, MwSt) "
                                           "VALUES (:nr, 2015, :pos, :anzahl, :lohn, 0, :text, :satz)");
        v.Ausfuehren(sql,
            {{QStringLiteral("nr"), nummer}, {QStringLiteral("pos"), 1}, {QStringLiteral("anzahl"), 2.0},
                {QStringLiteral("lohn"), 50.0}, {QStringLiteral("text"), QStringLiteral("Beratung")},
                {QStringLiteral("satz"), 19.0}});
        v.Ausfuehren(sql,
            {{QStringLiteral("nr"), nummer}, {QStringLiteral("pos"), 2}, {QStringLiteral("anzahl"), 1.0},
                {QStringLiteral("lohn"), 50.0}, {QStringLiteral("text"), QStringLiteral("Broschüre")},
                {QStringLiteral("satz"), 7.0}});
    }
    // One trip of 100 km at 0.3 gives 30,00. Net becomes 180,00 and the total 202,50, because the
    // expected tax stays 22,50, so the travel costs carry none.
    if (fahrtkosten)
        v.Ausfuehren(
            QStringLiteral("INSERT INTO Fahrkosten (RechnungsNr, RechnungsJahr, AnzahlFahrten, Kilometerbetrag, "
                           "GefahreneKilometer, Positionstext) VALUES (:nr, 2015, 1, 0.3, 100, 'Anfahrt')"),
            {{QStringLiteral("nr"), nummer}});
}

} // namespace

// Each test slot builds its own demo database, so inserts and updates made by one test never reach
// another.
class TestBerichte : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every report of the catalogue on the example association: output with the values a window
    // would pass, nothing at all (no preview, no message, no log row) when the data test is empty.
    void alleBerichte_data()
    {
        QTest::addColumn<BerichtParameter>("p");
        QTest::addColumn<bool>("ausgabe");
        // This database serves only to look up keys for the rows; alleBerichte runs each row
        // against a newly built one.
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // Shorthand for the integer in the first cell of a query, through wert, so an empty result
        // throws.
        const auto zahl = [&](const char* sql) { return wert(v, QString::fromUtf8(sql)).alsGanzzahl(); };

        // Adds one data row: the report parameters, and whether a preview is expected (true) or no
        // output at all (false).
        const auto zeile
            = [](const char* name, BerichtParameter p, bool ausgabe) { QTest::newRow(name) << p << ausgabe; };
        BerichtParameter p = parameter(QStringLiteral("rptRechnung"));
        // The join selects only invoices that have positions, because a header without positions
        // prints nothing. GutschriftJN = 0 keeps out credit notes.
        p.nummer = zahl("SELECT MIN(K.RechnungsNr) FROM RechnungsKopf K JOIN RechnungsPositionen P ON "
                        "P.RechnungsNr = K.RechnungsNr AND P.RechnungsJahr = K.RechnungsJahr WHERE K.GutschriftJN = 0");
        // An invoice number can recur across years, so the year is looked up for that number;
        // qPrintable turns the built query back into the char pointer zahl takes.
        p.jahr = static_cast<int>(zahl(qPrintable(QStringLiteral("SELECT MIN(RechnungsJahr) FROM RechnungsKopf WHERE "
                                                                 "RechnungsNr = %1")
                                                      .arg(p.nummer))));
        zeile("rptRechnung", p, true);
        // The year stays from the previous row, and 99999 is expected to match no invoice, so this
        // row expects no preview, no message and no log entry.
        p.nummer = 99999;
        zeile("rptRechnung ohne Rechnung", p, false);

        p = parameter(QStringLiteral("rptGutschrift"));
        // Same choice as for invoices, restricted to credit notes; the year query repeats the
        // credit-note condition so it cannot pick an invoice with the same number.
        p.nummer
            = zahl("SELECT MIN(K.RechnungsNr) FROM RechnungsKopf K JOIN RechnungsPositionen P ON "
                   "P.RechnungsNr = K.RechnungsNr AND P.RechnungsJahr = K.RechnungsJahr WHERE K.GutschriftJN <> 0");
        p.jahr = static_cast<int>(zahl(qPrintable(QStringLiteral("SELECT MIN(RechnungsJahr) FROM RechnungsKopf WHERE "
                                                                 "RechnungsNr = %1 AND GutschriftJN <> 0")
                                                      .arg(p.nummer))));
        zeile("rptGutschrift", p, true);

        p = parameter(QStringLiteral("rptRechnungsStatistik"));
        // Latest invoice year together with the alphabetically first user found on any invoice.
        p.jahr = static_cast<int>(zahl("SELECT MAX(RechnungsJahr) FROM RechnungsKopf"));
        p.anwender = wert(v, QStringLiteral("SELECT MIN(Anwender) FROM RechnungsKopf")).alsText();
        zeile("rptRechnungsStatistik", p, true);
        // A user name with no invoices must produce no output rather than an empty report.
        p.anwender = QStringLiteral("Niemand");
        zeile("rptRechnungsStatistik fremder Anwender", p, false);

        // Runs with default parameters and still expects a preview.
        zeile("rptMahnungUebersicht", parameter(QStringLiteral("rptMahnungUebersicht")), true);

        // The smallest DTAIndex serves as the run number for all six run-based reports, each with
        // firm and staff 1.
        const qint64 lauf = zahl("SELECT MIN(DTAIndex) FROM tblDaten");
        for (const char* n : {"rptChefUebersicht", "rptProvUebersicht", "rptProvUebersichtFirma", "rptDTAListe",
                 "rptBegleitzettel", "rptBegleitzettelSEPA"}) {
            p = parameter(QString::fromLatin1(n));
            p.nummer = lauf;
            p.firma = 1;
            p.personal = 1;
            zeile(n, p, true);
        }
        // The SEPA slip alone is also run with a run number expected to be unknown, which must
        // stay silent.
        p = parameter(QStringLiteral("rptBegleitzettelSEPA"));
        p.nummer = 99999;
        zeile("rptBegleitzettelSEPA ohne Lauf", p, false);

        // A staff member with cancelled members, and where and when one of them left.
        const data::Ergebnis storno = v.Abfragen(QStringLiteral(
            "SELECT P.FirmenID, M.PersonalID, M.Austrittsdatum FROM Mitgliederstamm M JOIN PersonalstammExtern P ON "
            "P.PersonalID = M.PersonalID WHERE M.Verarbeitungsstatus = 150 AND M.Austrittsdatum IS NOT NULL "
            "ORDER BY M.MitgliederID"));
        QVERIFY(!storno.zeilen.empty());
        const qint64 firma = storno.zeilen[0][0].alsGanzzahl();
        const qint64 personal = storno.zeilen[0][1].alsGanzzahl();
        const QDate austritt = storno.zeilen[0][2].alsDatum();

        // The cancellation overview is filtered by firm and the year and month of the first
        // member's exit, so at least that member falls inside.
        p = parameter(QStringLiteral("rptChefUebersichtStorno"));
        p.firma = firma;
        p.jahr = austritt.year();
        p.monat = austritt.month();
        zeile("rptChefUebersichtStorno", p, true);

        p = parameter(QStringLiteral("rptMitgliederAuswahlStornos"));
        p.firma = firma;
        p.personal = personal;
        p.jahr = austritt.year();
        p.monat = 100;
        zeile("rptMitgliederAuswahlStornos", p, true);
        // Staff 0 means all staff.
        p.personal = 0;
        // Same report with staff 0, which must still give a preview.
        zeile("rptMitgliederAuswahlStornos Personal 0", p, true);

        p = parameter(QStringLiteral("rptEinzelnachweis"));
        p.firma = firma;
        p.monat = 100;
        // Month 100, year -1 and staff -1 are the values einzelnachweisAlleMonateUndMitarbeiter
        // shows as all months and all staff of the firm.
        p.jahr = -1;
        p.personal = -1;
        zeile("rptEinzelnachweis", p, true);
        // A staff id expected to be unknown yields no rows and so no output.
        p.personal = 99999;
        zeile("rptEinzelnachweis fremder Mitarbeiter", p, false);

        // Members with status 10 to 30, first by member id; their firm, staff and creation year
        // parameterise the member reports below.
        const data::Ergebnis aktiv = v.Abfragen(QStringLiteral(
            "SELECT P.FirmenID, M.PersonalID, M.DatumAnlage FROM Mitgliederstamm M JOIN PersonalstammExtern P ON "
            "P.PersonalID = M.PersonalID WHERE M.Verarbeitungsstatus BETWEEN 10 AND 30 ORDER BY M.MitgliederID"));
        QVERIFY(!aktiv.zeilen.empty());
        p = parameter(QStringLiteral("rptMitgliederAuswahl"));
        p.firma = aktiv.zeilen[0][0].alsGanzzahl();
        p.personal = aktiv.zeilen[0][1].alsGanzzahl();
        p.jahr = aktiv.zeilen[0][2].alsDatum().year();
        // 13 is the month value that alleMitarbeiterJahreMonate expects to be labelled "Monat:
        // alle".
        p.monat = 13;
        zeile("rptMitgliederAuswahl", p, true);

        for (const char* n : {"rptMitgliederUebersicht", "rptMitglieder", "rptMitgliederPersonal"}) {
            p = parameter(QString::fromLatin1(n));
            p.firma = aktiv.zeilen[0][0].alsGanzzahl();
            p.personal = aktiv.zeilen[0][1].alsGanzzahl();
            zeile(n, p, true);
        }
        // After the loop p still holds the last report, rptMitgliederPersonal, so this row reruns
        // that report with staff 0.
        p.personal = 0;
        zeile("rptMitgliederPersonal Personal 0", p, true);

        p = parameter(QStringLiteral("rptMitgliederPersonalAktive"));
        p.firma = aktiv.zeilen[0][0].alsGanzzahl();
        p.personal = aktiv.zeilen[0][1].alsGanzzahl();
        // The date range spans 1980 to 2999 so that every active member falls inside it.
        p.datumVon = QDate(1980, 1, 1);
        p.datumBis = QDate(2999, 1, 1);
        zeile("rptMitgliederPersonalAktive", p, true);
        p.personal = 0;
        zeile("rptMitgliederPersonalAktive Personal 0", p, true);

        const data::Ergebnis termin
            = v.Abfragen(QStringLiteral("SELECT Anwender, ZeitBeginn FROM Termine ORDER BY TerminID"));
        QVERIFY(!termin.zeilen.empty());
        p = parameter(QStringLiteral("rptTermine"));
        p.anwender = termin.zeilen[0][0].alsText();
        p.jahr = termin.zeilen[0][1].alsDatum().year();
        p.monat = termin.zeilen[0][1].alsDatum().month();
        zeile("rptTermine", p, true);
        p.anwender = QStringLiteral("Niemand");
        zeile("rptTermine fremder Anwender", p, false);

        p = parameter(QStringLiteral("rptPlanung"));
        // Taking the id from the positions table guarantees a plan that has positions, while MAX +
        // 1 of the header table lies beyond every existing plan.
        p.nummer = zahl("SELECT MIN(PlanungsID) FROM Planungspositionen");
        zeile("rptPlanung", p, true);
        p.nummer = zahl("SELECT MAX(PlanungsID) FROM Planungskopf") + 1;
        zeile("rptPlanung unbekannte Planung", p, false);

        // A report name missing from the catalogue must produce neither a preview nor a message.
        zeile("nicht im Katalog", parameter(QStringLiteral("rptUnbekannt")), false);
    }
    // Runs one catalogue row through the full preview path. It uses user "Administrator", a
    // default print target and the recorder as output. It then checks that nothing was logged, no
    // message appeared and busy calls balanced, and that exactly one preview exists when output is
    // expected.
    void alleBerichte()
    {
        QFETCH(BerichtParameter, p);
        QFETCH(bool, ausgabe);
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        const int logVorher = logbuchZeilen(v);
        auto aufzeichnung = std::make_shared<Aufzeichnung>();
        const output::BerichtUmgebung u{db.quelle(), QStringLiteral("Administrator"), {}, aufzeichnung};
        output::BerichtVorschauDrucken(u, p);

        QCOMPARE(logbuchZeilen(v), logVorher);
        // QList::value(0) yields a default message when the list is empty, so the diagnostic text
        // can be built whether or not the check fails.
        QVERIFY2(aufzeichnung->meldungen.isEmpty(), qPrintable(aufzeichnung->meldungen.value(0).text));
        QCOMPARE(aufzeichnung->sanduhr, 0);
        // Exactly one preview when output is expected and none otherwise; a second preview would
        // also fail here.
        QCOMPARE(aufzeichnung->vorschauen.size(), size_t(ausgabe ? 1 : 0));
        if (ausgabe) {
            const platform::BerichtDokument& doc = *aufzeichnung->vorschauen.front();
            QVERIFY(doc.seitenzahl() >= 1);
            // A font the layout names but the system lacks would change the measured widths, so a
            // complete font set is required before the overflow check means anything.
            QVERIFY(doc.fehlendeSchriften.isEmpty());
            QVERIFY(!doc.texte(0).isEmpty());
            // Every text fits its box as the font measures it: nothing is cut with "…".
            QStringList zuGross;
            // Each overflow becomes one line with a 1-based page, the area/element pair, the text
            // and the needed and available size in mm to one decimal. The loop variable u shadows
            // the BerichtUmgebung u of the enclosing scope.
            for (const auto& u : platform::BerichtUeberlaeufe(doc))
                zuGross << QStringLiteral("Seite %1 %2/%3: \"%4\" braucht %5 × %6 mm, hat %7 × %8 mm")
                               .arg(u.seite + 1)
                               .arg(u.bereich, u.element, u.text)
                               .arg(u.noetig.width(), 0, 'f', 1)
                               .arg(u.noetig.height(), 0, 'f', 1)
                               .arg(u.box.width(), 0, 'f', 1)
                               .arg(u.box.height(), 0, 'f', 1);
            // Identical lines are collapsed, and only the first twelve appear in the failure
            // message to keep it readable.
            zuGross.removeDuplicates();
            QVERIFY2(zuGross.isEmpty(), qPrintable(zuGross.mid(0, 12).join(u'\n')));
            // A sum line starts no page alone, and no name ends in a comma.
            for (int s = 0; s < doc.seitenzahl(); ++s) {
                bool zeileDa = false;
                for (const auto& b : doc.seiten[static_cast<size_t>(s)].baender) {
                    zeileDa = zeileDa || b.bereich->art == platform::BerichtBereich::Art::Detail;
                    QVERIFY2(zeileDa || b.bereich->art != platform::BerichtBereich::Art::Berichtsfuss
                            || doc.layout.findeBereich(platform::BerichtBereich::Art::Detail) == nullptr,
                        qPrintable(QStringLiteral("Berichtsfuß allein auf Seite %1").arg(s + 1)));
                }
                // Every text on every page is checked, after trimming, for a trailing comma, which
                // is what a name joined with an empty first name would leave.
                for (const QString& t : doc.texte(s))
                    QVERIFY2(!t.trimmed().endsWith(u','), qPrintable(t));
            }
        }
    }

    // "All" for staff, year and month: every row, and labels that say so instead of the first
    // row's staff member, year and month.
    void alleMitarbeiterJahreMonate_data()
    {
        // The four member reports that accept "all" for staff and are checked for the label text.
        QTest::addColumn<QString>("bericht");
        for (const char* n : {"rptMitgliederAuswahl", "rptMitgliederAuswahlStornos", "rptMitgliederPersonal",
                 "rptMitgliederPersonalAktive"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void alleMitarbeiterJahreMonate()
    {
        QFETCH(QString, bericht);
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // The office whose staff recruited the most members.
        const qint64 firma = wert(v,
            QStringLiteral("SELECT P.FirmenID FROM Mitgliederstamm M JOIN PersonalstammExtern P ON "
                           "P.PersonalID = M.PersonalID GROUP BY P.FirmenID ORDER BY COUNT(DISTINCT M.PersonalID) "
                           "DESC, P.FirmenID"))
                                 .alsGanzzahl();
        BerichtParameter p = parameter(bericht);
        p.firma = firma;
        // Staff 0, year 0 and month 13 ask for every staff member, year and month at once.
        p.personal = 0;
        p.jahr = 0;
        p.monat = 13;
        p.datumVon = QDate(1980, 1, 1);
        p.datumBis = QDate(2999, 1, 1);
        // BerichtVorbereiten returns the layout with filled labels and the data rows without
        // setting pages; an empty optional means there is nothing to print.
        const std::optional<output::BerichtVorbereitet> b = output::BerichtVorbereiten(v, p);
        QVERIFY(b);
        QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblName")),
            QStringLiteral("Mitarbeiter: Alle Mitarbeiter"));
        // The prefix matches both rptMitgliederAuswahl and rptMitgliederAuswahlStornos, the only
        // two whose header shows year and month.
        if (bericht.startsWith(QLatin1String("rptMitgliederAuswahl"))) {
            QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblJahr")),
                QStringLiteral("Jahr: alle"));
            QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblMonat")),
                QStringLiteral("Monat: alle"));
        }
        // Rows of more than one staff member.
        const int personal = static_cast<int>(b->daten.spalten.indexOf(QStringLiteral("PersonalName")));
        QVERIFY(personal >= 0);
        QSet<QString> namen;
        for (const auto& zeile : b->daten.zeilen)
            namen.insert(zeile[static_cast<size_t>(personal)].alsText());
        // Two or more distinct staff names prove the rows were not cut to the first staff member;
        // on failure the names are shown joined by "|".
        QVERIFY2(namen.size() >= 2, qPrintable(QStringList(namen.values()).join(u'|')));
        // Setting the pages from the prepared layout and rows confirms the "all" case also lays
        // out into at least one page.
        const platform::BerichtDokument doc = platform::BerichtSetzen(b->layout, b->daten);
        QVERIFY(doc.seitenzahl() >= 1);

        // One staff member, year and month: the labels name them.
        const data::Ergebnis einer = v.Abfragen(
            QStringLiteral("SELECT P.PersonalID, P.Name, P.Vorname FROM PersonalstammExtern P WHERE P.FirmenID = :f "
                           "AND EXISTS (SELECT 1 FROM Mitgliederstamm M WHERE M.PersonalID = P.PersonalID) "
                           "ORDER BY P.PersonalID"),
            {{QStringLiteral("f"), firma}});
        p.personal = einer.zeilen[0][0].alsGanzzahl();
        const std::optional<output::BerichtVorbereitet> b1 = output::BerichtVorbereiten(v, p);
        // When the report has no rows for this staff member the optional is empty and the label
        // check is skipped; otherwise the label must use the same name formatting as
        // core::NameVorname.
        if (b1)
            QCOMPARE(b1->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblName")),
                QStringLiteral("Mitarbeiter: ")
                    + core::NameVorname(einer.zeilen[0][1].alsText(), einer.zeilen[0][2].alsText()));
    }

    // A member or staff member without a first name shows the name alone, without a comma.
    void nameOhneVorname()
    {
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        const data::Ergebnis m = v.Abfragen(QStringLiteral(
            "SELECT M.MitgliederID, P.FirmenID, M.PersonalID FROM Mitgliederstamm M JOIN PersonalstammExtern P ON "
            "P.PersonalID = M.PersonalID WHERE M.Verarbeitungsstatus BETWEEN 10 AND 30 ORDER BY M.MitgliederID"));
        // The member gets a NULL first name and the staff member an empty one, so both forms of a
        // missing first name are covered.
        v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Blumenhaus Köhler', Vorname = NULL "
                                    "WHERE MitgliederID = :m"),
            {{QStringLiteral("m"), m.zeilen[0][0]}});
        v.Ausfuehren(QStringLiteral("UPDATE PersonalstammExtern SET Name = 'Vertrieb Nord', Vorname = '' "
                                    "WHERE PersonalID = :p"),
            {{QStringLiteral("p"), m.zeilen[0][2]}});
        for (const char* n : {"rptMitglieder", "rptMitgliederPersonal"}) {
            BerichtParameter p = parameter(QString::fromLatin1(n));
            p.firma = m.zeilen[0][1].alsGanzzahl();
            p.personal = m.zeilen[0][2].alsGanzzahl();
            // BerichtErstellen returns the document with pages already set, so its texts can be
            // read directly.
            const std::optional<platform::BerichtDokument> doc = output::BerichtErstellen(v, p);
            QVERIFY(doc);
            QStringList texte;
            for (int s = 0; s < doc->seitenzahl(); ++s)
                texte << doc->texte(s);
            QVERIFY2(texte.contains(QStringLiteral("Blumenhaus Köhler")), n);
            // filter matches substrings, so no text may contain the name followed by a comma
            // anywhere.
            QVERIFY2(!texte.filter(QStringLiteral("Blumenhaus Köhler,")).size(), n);
            // QByteArrayView compares the C string by content, picking the one report whose header
            // names the staff member.
            if (QByteArrayView(n) == "rptMitgliederPersonal") {
                QVERIFY(texte.contains(QStringLiteral("Mitarbeiter: Vertrieb Nord")));
                QVERIFY(texte.filter(QStringLiteral("Vertrieb Nord,")).isEmpty());
            }
        }
    }

    void rechnungssummen_data()
    {
        QTest::addColumn<bool>("mwst");
        QTest::addColumn<bool>("fahrtkosten");
        QTest::addColumn<QString>("netto");
        QTest::addColumn<QString>("mwstText");
        QTest::addColumn<QString>("mwstBetrag");
        QTest::addColumn<QString>("betrag");
        // 150,00 net plus 22,50 tax gives 172,50. The tax label carries a trailing space only when
        // tax is charged, and exact comparison makes that space part of the expectation.
        QTest::newRow("mit MwSt") << true << false << "150,00 €"
                                  << "MwSt "
                                  << "22,50 €"
                                  << "172,50 €";
        // Without tax the amount is 0,00 and the total equals net, 150,00.
        QTest::newRow("ohne MwSt") << false << false << "150,00 €"
                                   << "MwSt"
                                   << "0,00 €"
                                   << "150,00 €";
        // Travel adds 30,00 to net, giving 180,00, while the tax stays 22,50, so the total is
        // 202,50.
        QTest::newRow("mit Fahrtkosten") << true << true << "180,00 €"
                                         << "MwSt "
                                         << "22,50 €"
                                         << "202,50 €";
    }
    void rechnungssummen()
    {
        QFETCH(bool, mwst);
        QFETCH(bool, fahrtkosten);
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // Invoice 9001 with positions and no credit note; only the tax and travel flags vary
        // between rows.
        rechnungAnlegen(v, 9001, mwst, fahrtkosten, false);
        BerichtParameter p = parameter(QStringLiteral("rptRechnung"));
        p.nummer = 9001;
        p.jahr = 2015;
        const std::optional<platform::BerichtDokument> doc = output::BerichtErstellen(v, p);
        QVERIFY(doc);
        // QTEST compares against the data column of that name in the current row.
        QTEST(seitenText(*doc, "Berichtsfuß", "lblGesamt"), "netto");
        QTEST(seitenText(*doc, "Berichtsfuß", "lblMwSt"), "mwstText");
        QTEST(seitenText(*doc, "Berichtsfuß", "lblMwStBetrag"), "mwstBetrag");
        QTEST(seitenText(*doc, "Berichtsfuß", "lblBetrag"), "betrag");
        // The travel-cost section shows exactly when travel costs are charged.
        QCOMPARE(seitenText(*doc, "Gruppenfuss", "lblFahrkostenUeberschrift"),
            fahrtkosten ? QStringLiteral("Fahrtkosten") : QStringLiteral("<nicht gedruckt>"));
        if (fahrtkosten)
            QCOMPARE(seitenText(*doc, "Gruppenfuss", "txtFahrpreis"), QStringLiteral("30,00 €"));
    }

    void rechnungsBeschriftungen()
    {
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // Invoice 9002 is stored as a credit note with tax and without travel costs, then printed
        // as a copy.
        rechnungAnlegen(v, 9002, true, false, true);
        BerichtParameter p = parameter(QStringLiteral("rptGutschrift"));
        p.nummer = 9002;
        p.jahr = 2015;
        p.kopie = true;
        const std::optional<platform::BerichtDokument> doc = output::BerichtErstellen(v, p);
        QVERIFY(doc);
        // The number is printed as year, " - ", then number.
        QCOMPARE(seitenText(*doc, "Seitenkopf", "lblRechnung"), QStringLiteral("Gutschrifts-Nr: 2015 - 9002"));
        QCOMPARE(seitenText(*doc, "Berichtskopf", "lblKopie"), QStringLiteral("KOPIE"));
        // The expected name keeps a trailing space, so comparison is exact including it.
        QCOMPARE(seitenText(*doc, "Berichtskopf", "lblName"), QStringLiteral("Testmann Tim "));
        // Country and postcode are joined by a hyphen, followed by the town.
        QCOMPARE(seitenText(*doc, "Berichtskopf", "lblPlzOrt"), QStringLiteral("DE-12345 Prüfstadt"));
        QCOMPARE(seitenText(*doc, "Berichtskopf", "lblDatumRechnung"), QStringLiteral("Datum: 11.03.2015"));
        // Wednesday plus 3 days is a Saturday: payable on the Monday after.
        QCOMPARE(
            seitenText(*doc, "Berichtsfuß", "lblZahlbarbis"), QStringLiteral("Zahlbar bis: Montag, 16. März 2015"));
        QCOMPARE(seitenText(*doc, "Berichtsfuß", "lblZahlungsbedingung"), QStringLiteral("Zahlungsziel: 3 Tage netto"));
        // The bank footer must start with its heading and the account holder line, whatever holder
        // the demo data sets.
        QVERIFY(seitenText(*doc, "Seitenfuß", "lblBankverbindung")
                    .startsWith(QStringLiteral("Bankinformationen:\nInhaber: ")));
        QVERIFY(seitenText(*doc, "Berichtskopf", "lblBriefkopf").contains(QStringLiteral(" * ")));

        // The same stored credit note printed under the invoice report name gets the invoice
        // wording, so the report name, not the stored flag, picks the title; without the copy flag
        // the "KOPIE" label is not printed.
        p.bericht = QStringLiteral("rptRechnung");
        p.kopie = false;
        const std::optional<platform::BerichtDokument> ohneKopie = output::BerichtErstellen(v, p);
        QVERIFY(ohneKopie);
        QCOMPARE(seitenText(*ohneKopie, "Berichtskopf", "lblKopie"), QStringLiteral("<nicht gedruckt>"));
        QCOMPARE(seitenText(*ohneKopie, "Seitenkopf", "lblRechnung"), QStringLiteral("Rechnungs-Nr: 2015 - 9002"));
    }

    void rechnungOhnePositionenDrucktNichts()
    {
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // Invoice 9003 has a header but no positions, and the print target is a PDF folder in a
        // temporary directory.
        rechnungAnlegen(v, 9003, true, false, false, false);
        QTemporaryDir ordner;
        auto aufzeichnung = std::make_shared<Aufzeichnung>();
        const output::BerichtUmgebung u{db.quelle(), QStringLiteral("Administrator"),
            platform::BerichtDruckziel::ausText(QStringLiteral("PDF:") + ordner.path()), aufzeichnung};
        // The 1 after true is the copy count, as kopienSindEinzelneAuftraege passes 3 in that
        // place and gets three files.
        output::BerichtVorschauDrucken(
            u, QStringLiteral("rptRechnung"), true, 1, 9003, 2015, 0, {}, false, 0, 0, 0, {}, {}, QStringLiteral("%"));
        // No file and no message: an invoice without positions is skipped silently.
        QVERIFY(QDir(ordner.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(aufzeichnung->meldungen.isEmpty());
    }

    void einzelnachweisAlleMonateUndMitarbeiter()
    {
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // The smallest firm id among staff records, so the firm has staff.
        const qint64 firma = wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM PersonalstammExtern")).alsGanzzahl();
        BerichtParameter p = parameter(QStringLiteral("rptEinzelnachweis"));
        p.firma = firma;
        // Month 100, staff -1 and year -1 together select every month and every staff member,
        // which the two labels below confirm.
        p.monat = 100;
        p.personal = -1;
        p.jahr = -1;
        const std::optional<output::BerichtVorbereitet> b = output::BerichtVorbereiten(v, p);
        QVERIFY(b);
        QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblName")),
            QStringLiteral("Mitarbeiter: Alle Mitarbeiter"));
        QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblMonat")),
            QStringLiteral("Abrechnungsmonat: Alle Monate"));
        // "*" reached the query: every member recruited by any staff member of the office.
        const qint64 alle = wert(v,
            QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm M JOIN PersonalstammExtern P "
                           "ON P.PersonalID = M.PersonalID WHERE P.FirmenID = %1")
                .arg(firma))
                                .alsGanzzahl();
        QCOMPARE(static_cast<qint64>(b->daten.zeilen.size()), alle);
        // Brutto counts every recruited member: the sum of the rows' yearly contributions.
        qint64 cent = 0;
        const int betrag = static_cast<int>(b->daten.spalten.indexOf(QStringLiteral("Betrag")));
        for (const auto& zeile : b->daten.zeilen)
            cent += std::llround(zeile[static_cast<size_t>(betrag)].alsZahl() * 100);
        QCOMPARE(b->layout.text(QStringLiteral("Berichtsfuß"), QStringLiteral("lblSummeBrutto")),
            platform::ZahlFormatieren(static_cast<double>(cent) / 100, QStringLiteral("##,##0.00")));

        // One staff member and one month: the labels take the query's values.
        const data::Ergebnis einer = v.Abfragen(
            QStringLiteral(
                "SELECT M.PersonalID, M.DatumAnlage, P.Name || ', ' || P.Vorname FROM Mitgliederstamm M JOIN "
                "PersonalstammExtern P ON P.PersonalID = M.PersonalID WHERE P.FirmenID = :f ORDER BY M.MitgliederID"),
            {{QStringLiteral("f"), firma}});
        p.personal = einer.zeilen[0][0].alsGanzzahl();
        p.monat = einer.zeilen[0][1].alsDatum().month();
        p.jahr = einer.zeilen[0][1].alsDatum().year();
        const std::optional<output::BerichtVorbereitet> b2 = output::BerichtVorbereiten(v, p);
        QVERIFY(b2);
        QCOMPARE(b2->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblName")),
            QStringLiteral("Mitarbeiter: ") + einer.zeilen[0][2].alsText());
        // With one month chosen, the month label must end with the chosen year.
        QVERIFY(b2->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblMonat"))
                    .endsWith(QString::number(p.jahr)));
    }

    void kopienSindEinzelneAuftraege()
    {
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        // Invoice 9004 printed with three copies to a PDF folder.
        rechnungAnlegen(v, 9004, true, false, false);
        QTemporaryDir ordner;
        auto aufzeichnung = std::make_shared<Aufzeichnung>();
        const output::BerichtUmgebung u{db.quelle(), QStringLiteral("Administrator"),
            platform::BerichtDruckziel::ausText(QStringLiteral("PDF:") + ordner.path()), aufzeichnung};
        output::BerichtVorschauDrucken(
            u, QStringLiteral("rptRechnung"), true, 3, 9004, 2015, 0, {}, false, 0, 0, 0, {}, {}, QStringLiteral("%"));
        const QStringList dateien = QDir(ordner.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // Each copy is its own job, so three separate files appear, each starting with the PDF
        // signature "%PDF-".
        QCOMPARE(dateien.size(), 3);
        for (const QString& d : dateien) {
            QFile f(QDir(ordner.path()).filePath(d));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(5) == "%PDF-");
        }
        // Printing to a target shows no preview and, on success, no message.
        QVERIFY(aufzeichnung->vorschauen.empty());
        QVERIFY(aufzeichnung->meldungen.isEmpty());
    }

    void druckerNichtErreichbar()
    {
        test::TestDatenbank db(demo());
        data::Verbindung v = db.verbindung();
        rechnungAnlegen(v, 9005, true, false, false);
        const int logVorher = logbuchZeilen(v);
        auto aufzeichnung = std::make_shared<Aufzeichnung>();
        // The print target names a printer that is not expected to exist, so printing fails.
        const output::BerichtUmgebung u{db.quelle(), QStringLiteral("Administrator"),
            platform::BerichtDruckziel::ausText(QStringLiteral("Gibtsnicht-Drucker-4711")), aufzeichnung};
        output::BerichtVorschauDrucken(
            u, QStringLiteral("rptRechnung"), true, 1, 9005, 2015, 0, {}, false, 0, 0, 0, {}, {}, QStringLiteral("%"));
        // The program's message alone: the engine's own is suppressed for printer failures.
        QCOMPARE(aufzeichnung->meldungen.size(), 1);
        QCOMPARE(aufzeichnung->meldungen.front().text,
            QStringLiteral("Drucken fehlgeschlagen!\nBitte kontrollieren Sie die Verbindung zu Ihrem Drucker!"));
        QCOMPARE(aufzeichnung->meldungen.front().symbol, BerichtMeldung::Symbol::Fehler);
        QCOMPARE(aufzeichnung->sanduhr, 0);
        // The failure writes one log row; ordering by id descending and taking one row reads that
        // newest entry.
        QCOMPARE(logbuchZeilen(v), logVorher + 1);
        const data::Ergebnis log = v.Abfragen(QStringLiteral(
            "SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID DESC LIMIT 1"));
        QCOMPARE(log.zeilen[0][0].alsText(), QStringLiteral("Fehler Bericht Drucken"));
        QCOMPARE(log.zeilen[0][1].alsText(), QStringLiteral("BerichtVorschauDrucken;rptRechnung"));
        QCOMPARE(log.zeilen[0][2].alsText(), QStringLiteral("Administrator"));
    }

    // The command line renders through the same code; a file that exists is not written over.
    void befehlszeile()
    {
        // The program path comes from the KORVELLA_ADMIN environment variable and pdftotext is
        // searched on PATH; the test is skipped when either is missing.
        const QString programm = qEnvironmentVariable("KORVELLA_ADMIN");
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (programm.isEmpty() || pdftotext.isEmpty())
            QSKIP("KORVELLA_ADMIN oder pdftotext fehlt");
        test::TestDatenbank db(demo());
        {
            data::Verbindung v = db.verbindung();
            rechnungAnlegen(v, 9006, true, true, false);
        }
        data::Verbindung::PoolLeeren();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rechnung.pdf"));
        // Appends the data directory to the given arguments, waits up to 60 s, and returns the
        // exit code with stderr decoded as UTF-8.
        const auto aufruf = [&](const QStringList& argumente) {
            QProcess p;
            p.start(programm, argumente + QStringList{QStringLiteral("--datadir"), db.ordner().wurzel()});
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
        };
        const QStringList rechnung{QStringLiteral("bericht"), QStringLiteral("rptRechnung"), QStringLiteral("--nummer"),
            QStringLiteral("9006"), QStringLiteral("--jahr"), QStringLiteral("2015"), QStringLiteral("--pdf"), pdf};
        QCOMPARE(aufruf(rechnung).first, 0);
        QProcess text;
        // "-layout" keeps the page layout in the text and "-" writes it to stdout, where the
        // invoice number, the total 202,50 € (tax and travel costs) and the page count are
        // searched.
        text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString inhalt = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(inhalt.contains(QStringLiteral("Rechnungs-Nr: 2015 - 9006")));
        QVERIFY(inhalt.contains(QStringLiteral("202,50 €")));
        QVERIFY(inhalt.contains(QStringLiteral("Seite 1 von 1")));

        // A second run with the same output path must fail with exit code 1 and the "file already
        // exists" message on stderr, leaving the first file untouched.
        const auto [code, fehler] = aufruf(rechnung);
        QCOMPARE(code, 1);
        QVERIFY(
            fehler.contains(QStringLiteral("Beim exportieren trat ein Fehler auf!\nDie Datei ist bereits vorhanden!")));
        // An unknown report name exits with 1 and creates no file.
        QCOMPARE(aufruf({QStringLiteral("bericht"), QStringLiteral("rptUnbekannt"), QStringLiteral("--pdf"),
                            dir.filePath(QStringLiteral("x.pdf"))})
                     .first,
            1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
    }

    void fehlerereignis_data()
    {
        // Columns: the error code, the expected first message (empty means only the font name is
        // checked) and the expected number of messages.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("meldungen");
        namespace f = platform::berichtfehler;
        // A print error yields a single message, the program's own.
        QTest::newRow("Druckfehler unterdrückt die eigene Meldung")
            << f::Druckfehler
            << "Ein Druckfehler trat auf. \nBitte kontrollieren Sie die Verbindung zu Ihrem Drucker!Gegebenfalls ist "
               "eine Neuinstallation nötig!"
            << 1;
        // An existing file yields two messages, the first being the program's text.
        QTest::newRow("Datei vorhanden zeigt beide")
            << f::DateiVorhanden << "Beim exportieren trat ein Fehler auf!\nDie Datei ist bereits vorhanden!" << 2;
        // A missing font yields two messages, and the first names the font passed with the error.
        QTest::newRow("Schrift fehlt nennt die Schrift")
            << f::SchriftFehlt
            << "Ihr System verfügt nicht über die benötigte Schriftart (Gibtsnicht Grotesk)\nBitte installieren Sie "
               "diese nach!"
            << 2;
        // An unknown code yields only one message, which must contain the font name passed with
        // the error.
        QTest::newRow("unbekannter Code nur die Meldung der Ausgabe") << f::Sonstiger << QString() << 1;
    }
    void fehlerereignis()
    {
        QFETCH(int, code);
        QFETCH(QString, meldung);
        QFETCH(int, meldungen);
        Aufzeichnung a;
        // The recorder is used by value here; the error carries the code and the font name that
        // the expectations look for.
        output::BerichtFehlerMelden(platform::BerichtAusgabeFehler(code, QStringLiteral("Gibtsnicht Grotesk")), a);
        QCOMPARE(a.meldungen.size(), meldungen);
        if (!meldung.isEmpty())
            QCOMPARE(a.meldungen.front().text, meldung);
        else
            QVERIFY(a.meldungen.front().text.contains(QStringLiteral("Gibtsnicht Grotesk")));
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBerichte)
#include "tst_berichte.moc"
