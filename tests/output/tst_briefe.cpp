// The letters on the demo data: the value of every bookmark, the order of the checks (data row,
// office program, template), the print target, and one letter per operation turned into PDF.

#include "output/Briefe.h"
#include "platform/Dokumentvorlage.h"
#include "support/KopierendesOffice.h"
#include "support/TestDatenbank.h"

#include "core/Programmordner.h"
#include "data/Verbindung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>

using namespace korvella;
using output::BriefMeldung;
using output::Textmarkenwerte;

namespace {

// Tests letter output on a database filled with demo data. It covers the bookmark values from
// BriefTextmarken, MahnungTextmarken and SpendenquittungTextmarken, the print functions that fill
// a template and pass it to an office program, and BriefeDrucken for batches. Each test takes IDs
// from the demo tables and rewrites a few columns so the expected texts are known. It then checks
// the value list directly, or prints through an Umgebung and reads the output back with
// Dokumentvorlage, pdftotext or paketText. Messages meant for the user are collected by Protokoll,
// so their text, caption and order can be asserted. Heute fixes the letter date so date bookmarks
// can be compared.
const QDate Heute(2026, 12, 13);

// Keeps every message instead of displaying it, in the order the print functions report them.
class Protokoll : public output::BriefAusgabe {
public:
    void meldungZeigen(const BriefMeldung& m) override { meldungen << m; }
    QList<BriefMeldung> meldungen;
};

// Demo data supplies the company, members, debit runs and donations that the tests look up by
// lowest ID or first row.
admin::InitOptionen demo()
{
    admin::InitOptionen o;
    o.demo = true;
    return o;
}

// First column of the first row; an empty result throws, so missing demo data fails the test
// instead of giving a default value.
data::Wert wert(data::Verbindung& v, const QString& sql)
{
    const data::Ergebnis e = v.Abfragen(sql);
    if (e.zeilen.empty())
        throw std::runtime_error(("Demodaten ohne Treffer: " + sql).toStdString());
    return e.zeilen.front().front();
}

// Finds a bookmark by name in the value list. "<fehlt>" marks an absent name so it never matches
// an expected empty string. The optional is dereferenced unchecked, so a caller must know it holds
// a value.
QString werteText(const std::optional<Textmarkenwerte>& w, const QString& name)
{
    for (const auto& [n, v] : *w)
        if (n == name)
            return v;
    return QStringLiteral("<fehlt>");
}

struct Umgebung {
    // Declared before u on purpose: members are initialised in declaration order, and u's
    // initialiser passes protokoll on.
    std::shared_ptr<Protokoll> protokoll = std::make_shared<Protokoll>();
    output::BriefUmgebung u;
    Umgebung(const test::TestDatenbank& db, const QString& office, const QString& pdf)
        : u(output::StandardBriefUmgebung(db.ordner(), db.quelle(), protokoll))
    {
        // The standard environment is built first, then the office program, the output file and
        // the date are replaced for the test.
        u.office = platform::Officebruecke(office);
        u.pdfDatei = pdf;
        u.heute = Heute;
    }
};

QString pdfText(const QString& pdf)
{
    QProcess p;
    // "-layout" keeps the page layout, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // simplified() collapses line breaks and runs of spaces, so phrases that wrap across lines in
    // the PDF still match.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class TestBriefe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mitgliederbrief();
    void ausweisNurAnDerPosition();
    void mahnung();
    void spendenquittung();
    void vorlagennamen();
    void reihenfolgeDerPruefungen();
    void druckzielUndAlteVorlage();
    void echteBriefeAlsPdf();
    void stapelInEinemAufruf();
    void absenderAusDemVerband();
    void vorlageOhneNeueTextmarken();
};

void TestBriefe::mitgliederbrief()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    const qint32 m
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).alsGanzzahl());
    // Worked case: amount 12.5 with EinzugsID 2 is expected as "Vierteljährlich", with
    // Tm_Monatsbeitrag1 = 12.50 × 3 = 37,50. With the fee flag set and 15 as the fee,
    // Tm_Abbuchungsbetrag is 12.50 + 15 = 27,50.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Müller', Vorname = 'Erika', PAnrede = NULL, "
                                "Ort = 'Musterstadt', plz = '12345', Strasse = 'Weg 1', Mitgliedsbetrag = 12.5, "
                                "EinzugsID = 2, BearbeitungsgebuehrJN = 1, Bearbeitungsbetrag = 15, "
                                "GueltigAb = :ab, Austrittsdatum = :aus WHERE MitgliederID = :m"),
        {{QStringLiteral("ab"), QDate(2026, 1, 1)}, {QStringLiteral("aus"), QDate(2026, 12, 31)},
            {QStringLiteral("m"), m}});

    // The 0 is the position argument, which ausweisNurAnDerPosition sets to 3.
    auto w = output::BriefTextmarken(v, QStringLiteral("Anschreiben.doc"), firma, m, 0, Heute);
    QVERIFY(w);
    QCOMPARE(werteText(w, QStringLiteral("Tm_Name")), QStringLiteral("Müller, Erika"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Mitgliedsnummer")), QString::number(m));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Datum")), QStringLiteral("13.12.2026"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_PLZ_Ort")), QStringLiteral("12345 Musterstadt"));
    // A NULL PAnrede falls back to the generic salutation.
    QCOMPARE(werteText(w, QStringLiteral("TM_PersönlicheAnrede")), QStringLiteral("Sehr geehrte Damen und Herren"));
    // The town bookmark carries ", den:" after the town.
    QCOMPARE(werteText(w, QStringLiteral("Tm_Ort")), QStringLiteral("Musterstadt, den:"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Austrittsdatum")), QStringLiteral("31.12.2026"));
    // The debit date is taken from GueltigAb.
    QCOMPARE(werteText(w, QStringLiteral("Tm_Abbuchungsdatum")), QStringLiteral("01.01.2026"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Monatsbeitrag")), QStringLiteral("12,50"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Monatsbeitrag1")), QStringLiteral("37,50"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Quartal")), QStringLiteral("Vierteljährlich"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Abbuchungsbetrag")), QStringLiteral("27,50"));
    QCOMPARE(werteText(w, QStringLiteral("TM_Bearbeitungsgebuehr")),
        QStringLiteral("(inkl. € 15 einmaligem Verwaltungsbeitrag)"));

    // Without a first name and without the fee.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Vorname = NULL, PAnrede = 'Liebe Erika', "
                                "BearbeitungsgebuehrJN = 0 WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), m}});
    // With Vorname NULL both name bookmarks hold the surname alone, and PAnrede is used word for
    // word. With the fee flag cleared, the debit amount drops to the plain 12,50 and the fee
    // bookmark is empty.
    w = output::BriefTextmarken(v, QStringLiteral("Einzugsermächtigung.doc"), firma, m, 0, Heute);
    QCOMPARE(werteText(w, QStringLiteral("Tm_Name")), QStringLiteral("Müller"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_NameVorname")), QStringLiteral("Müller"));
    QCOMPARE(werteText(w, QStringLiteral("TM_PersönlicheAnrede")), QStringLiteral("Liebe Erika"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Abbuchungsbetrag")), QStringLiteral("12,50"));
    QCOMPARE(werteText(w, QStringLiteral("TM_Bearbeitungsgebuehr")), QString());

    // An unknown member or company gives an empty optional, not an exception.
    QVERIFY(!output::BriefTextmarken(v, QStringLiteral("Anschreiben.doc"), firma, 99999999, 0, Heute));
    QVERIFY(!output::BriefTextmarken(v, QStringLiteral("Anschreiben.doc"), 99999999, m, 0, Heute));
}

void TestBriefe::ausweisNurAnDerPosition()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    const qint32 m
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).alsGanzzahl());
    // Only the name, address and birth date are set; the member number is the row's own ID.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Weber', Vorname = NULL, Strasse = 'Am Markt 2', "
                                "plz = '54321', Ort = 'Beispielhausen', Geburtsdatum = :geb WHERE MitgliederID = :m"),
        {{QStringLiteral("geb"), QDate(1980, 5, 17)}, {QStringLiteral("m"), m}});
    QTemporaryDir dir;
    // The file written to pdfDatei is read back below as a template package, so its bookmarks can
    // be inspected.
    Umgebung e(db, test::kopierendesOffice(dir), dir.filePath(QStringLiteral("ausweis.pdf")));
    // Position 3; the empty last argument means no document of the member's own.
    QVERIFY(output::BriefDrucken(e.u, QStringLiteral("Ausweis.doc"), firma, m, 3, {}));
    QVERIFY(e.protokoll->meldungen.isEmpty());

    const platform::Dokumentvorlage brief(e.u.pdfDatei);
    // Only bookmarks with the suffix 3 are filled. Other positions stay empty, and the output has
    // no Tm_Name bookmark without a suffix.
    QCOMPARE(brief.TextmarkeText(QStringLiteral("Tm_Name3")), QStringLiteral("Weber"));
    QCOMPARE(brief.TextmarkeText(QStringLiteral("Tm_Anschrift3")), QStringLiteral("Am Markt 2 54321 Beispielhausen"));
    QCOMPARE(brief.TextmarkeText(QStringLiteral("Tm_MitgliedsNr3")), QString::number(m));
    QCOMPARE(brief.TextmarkeText(QStringLiteral("Tm_Geburtsdatum3")), QStringLiteral("17.05.1980"));
    for (int n : {1, 2, 4, 10})
        QCOMPARE(brief.TextmarkeText(QStringLiteral("Tm_Name%1").arg(n)), QString());
    QVERIFY(!brief.TextmarkeVorhanden(QStringLiteral("Tm_Name")));
}

void TestBriefe::mahnung()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    // Ordered by run and member, so the first row is fixed.
    const data::Ergebnis lauf
        = v.Abfragen(QStringLiteral("SELECT DTAIndex, MitgliederID FROM tblDaten ORDER BY DTAIndex, MitgliederID"));
    QVERIFY(!lauf.zeilen.empty());
    const qint32 dta = static_cast<qint32>(lauf.zeilen.front()[0].alsGanzzahl());
    const qint32 m = static_cast<qint32>(lauf.zeilen.front()[1].alsGanzzahl());
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    // Worked sum: 1234.56 + 7.5 = 1242.06, which is expected as "1.242,06", with a dot grouping
    // the thousands and a comma before the decimals.
    v.Ausfuehren(QStringLiteral("UPDATE tblDaten SET RueckbuchungsBetrag = 1234.56, ZusatzBetrag = 7.5 "
                                "WHERE DTAIndex = :d AND MitgliederID = :m"),
        {{QStringLiteral("d"), dta}, {QStringLiteral("m"), m}});
    v.Ausfuehren(
        QStringLiteral(
            "UPDATE Mitgliederstamm SET Name = 'Schulz', Vorname = NULL, PAnrede = NULL WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), m}});

    const auto w = output::MahnungTextmarken(v, firma, m, dta, Heute);
    QVERIFY(w);
    QCOMPARE(werteText(w, QStringLiteral("Tm_Name")), QStringLiteral("Schulz"));
    QCOMPARE(werteText(w, QStringLiteral("TM_Mitgliedsnummer")), QString::number(m));
    QCOMPARE(werteText(w, QStringLiteral("TM_Datum")), QStringLiteral("13.12.2026"));
    // The payment date expected is ten days after Heute.
    QCOMPARE(werteText(w, QStringLiteral("TM_Zahlungsdatum")), QStringLiteral("23.12.2026"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Betrag")), QStringLiteral("1.234,56"));
    QCOMPARE(werteText(w, QStringLiteral("TM_Zusatzkosten")), QStringLiteral("7,50"));
    QCOMPARE(werteText(w, QStringLiteral("TM_GesamtBetrag")), QStringLiteral("1.242,06"));
    // With Vorname and PAnrede both NULL, the reminder's salutation is empty; the member letter
    // shows the generic text instead.
    QCOMPARE(werteText(w, QStringLiteral("TM_PersönlicheAnrede")), QString());
    QCOMPARE(werteText(w, QStringLiteral("Tm_VerbandName")),
        wert(v, QStringLiteral("SELECT Name FROM FirmenstammExtern WHERE FirmenID = %1").arg(firma)).alsText());
    // An unknown run index gives no values.
    QVERIFY(!output::MahnungTextmarken(v, firma, m, dta + 100000, Heute));
}

void TestBriefe::spendenquittung()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    // The first donation by year and invoice number, together with the company's town for the date
    // line.
    const data::Ergebnis spende
        = v.Abfragen(QStringLiteral("SELECT J.FirmenID, J.MitgliederID, O.Ort FROM Buchungsjournal J JOIN "
                                    "FirmenstammExtern O ON O.FirmenID = J.FirmenID "
                                    "WHERE J.SpendeJN <> 0 ORDER BY J.RechnungsJahr, J.RechnungsNr"));
    QVERIFY(!spende.zeilen.empty());
    const qint32 firma = static_cast<qint32>(spende.zeilen.front()[0].alsGanzzahl());
    const qint32 m = static_cast<qint32>(spende.zeilen.front()[1].alsGanzzahl());
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Bauer', Vorname = NULL WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), m}});
    // The journal keeps the donation as -2500, and the receipt is expected to show it without the
    // sign, both as a number and in words.
    v.Ausfuehren(QStringLiteral("UPDATE Buchungsjournal SET Betrag = -2500, Wertzustelldatum = :z "
                                "WHERE FirmenID = :f AND MitgliederID = :m AND SpendeJN <> 0"),
        {{QStringLiteral("z"), QDate(2026, 11, 30)}, {QStringLiteral("f"), firma}, {QStringLiteral("m"), m}});

    const auto w = output::SpendenquittungTextmarken(v, firma, m, Heute);
    QVERIFY(w);
    QCOMPARE(werteText(w, QStringLiteral("Tm_Name")), QStringLiteral("Bauer"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_betrag")), QStringLiteral("2.500,00"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_BetragWorte")), QStringLiteral("zweitausendfünfhundert Euro"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_Zustelldatum")), QStringLiteral("30.11.2026"));
    // The date line is the company's town, a comma and Heute.
    QCOMPARE(werteText(w, QStringLiteral("Tm_DatumOrt")),
        spende.zeilen.front()[2].alsText() + QStringLiteral(", 13.12.2026"));
}

void TestBriefe::vorlagennamen()
{
    QCOMPARE(output::MahnungVorlage(QStringLiteral("Stufe 1")), QStringLiteral("Mahnung_Stufe1.doc"));
    QCOMPARE(output::MahnungVorlage(QStringLiteral("Stufe 3")), QStringLiteral("Mahnung_Stufe3.doc"));
    // An unknown stage maps to an empty name; reihenfolgeDerPruefungen shows that empty name
    // quoted as '' in the error message.
    QCOMPARE(output::MahnungVorlage(QStringLiteral("Stufe 4")), QString());
    QCOMPARE(output::SpendenquittungVorlage(1), QStringLiteral("Spendenquittung.doc"));
    QCOMPARE(output::SpendenquittungVorlage(2), QStringLiteral("Spendenquittung_Geldzuwendnung.doc"));
    // Only types 1 and 2 have a receipt template.
    QCOMPARE(output::SpendenquittungVorlage(3), QString());
}

void TestBriefe::reihenfolgeDerPruefungen()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    const qint32 m
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).alsGanzzahl());
    const data::Ergebnis lauf
        = v.Abfragen(QStringLiteral("SELECT DTAIndex, MitgliederID FROM tblDaten ORDER BY DTAIndex"));
    const qint32 dta = static_cast<qint32>(lauf.zeilen.front()[0].alsGanzzahl());
    const qint32 mahnMitglied = static_cast<qint32>(lauf.zeilen.front()[1].alsGanzzahl());
    const data::Ergebnis spende = v.Abfragen(
        QStringLiteral("SELECT FirmenID, MitgliederID FROM Buchungsjournal WHERE SpendeJN <> 0 ORDER BY RechnungsNr"));
    const qint32 spendeFirma = static_cast<qint32>(spende.zeilen.front()[0].alsGanzzahl());
    const qint32 spender = static_cast<qint32>(spende.zeilen.front()[1].alsGanzzahl());
    QTemporaryDir dir;

    // No data row: false and silence, even without an office program.
    Umgebung ohneOffice(db, QStringLiteral("korvella-kein-office"), dir.filePath(QStringLiteral("x.pdf")));
    // The data row is checked first: an unknown member or run gives false with no message, even
    // though the office program is missing.
    QVERIFY(!output::BriefDrucken(ohneOffice.u, QStringLiteral("Anschreiben.doc"), firma, 99999999, 0, {}));
    QVERIFY(!output::MahnungDrucken(ohneOffice.u, firma, mahnMitglied, 99999999, QStringLiteral("Stufe 1")));
    QVERIFY(!output::SpendenquittungDrucken(ohneOffice.u, 1, firma, 99999999));
    QVERIFY(ohneOffice.protokoll->meldungen.isEmpty());

    // No office program: the message, captioned "Fehler" for the member letters only.
    QVERIFY(!output::BriefDrucken(ohneOffice.u, QStringLiteral("Anschreiben.doc"), firma, m, 0, {}));
    QVERIFY(!output::MahnungDrucken(ohneOffice.u, firma, mahnMitglied, dta, QStringLiteral("Stufe 1")));
    QVERIFY(!output::SpendenquittungDrucken(ohneOffice.u, 2, spendeFirma, spender));
    const QString keine = QStringLiteral("Es konnte keine Verbindung zu Word hergestellt werden!");
    QCOMPARE(ohneOffice.protokoll->meldungen,
        (QList<BriefMeldung>{{keine, QStringLiteral("Fehler")}, {keine, QString()}, {keine, QString()}}));
    // No output file is written when printing fails.
    QVERIFY(!QFile::exists(ohneOffice.u.pdfDatei));

    // Templates that cannot be opened, by their name as the caller gave it.
    Umgebung e(db, test::kopierendesOffice(dir), dir.filePath(QStringLiteral("y.pdf")));
    // "Stufe 4" has no template, so the message quotes an empty name.
    QVERIFY(!output::MahnungDrucken(e.u, firma, mahnMitglied, dta, QStringLiteral("Stufe 4")));
    QVERIFY(!output::BriefDrucken(e.u, QStringLiteral("Rundschreiben.doc"), firma, m, 0, {}));
    // A path leading out of the templates folder is refused like a missing template.
    QVERIFY(!output::BriefDrucken(e.u, QStringLiteral("../DB/Daten.db"), firma, m, 0, {}));
    // A broken .docx placed where the requested .doc name leads. The message quotes the name
    // exactly as the caller gave it, with .doc.
    QFile kaputt(QDir(db.ordner().schriftverkehrOrdner()).filePath(QStringLiteral("Infoschreiben.docx")));
    QVERIFY(kaputt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kaputt.write("kein Dokument");
    kaputt.close();
    QVERIFY(!output::BriefDrucken(e.u, QStringLiteral("Infoschreiben.doc"), firma, m, 0, {}));
    QCOMPARE(e.protokoll->meldungen,
        (QList<BriefMeldung>{{QStringLiteral("Die Dokumentvorlage '' konnte nicht geöffnet werden !"), {}},
            {QStringLiteral("Die Dokumentvorlage 'Rundschreiben.doc' konnte nicht geöffnet werden !"), {}},
            {QStringLiteral("Die Dokumentvorlage '../DB/Daten.db' konnte nicht geöffnet werden !"), {}},
            {QStringLiteral("Die Dokumentvorlage 'Infoschreiben.doc' konnte nicht geöffnet werden !"), {}}}));
    // None of the failed templates leaves an output file behind.
    QVERIFY(!QFile::exists(e.u.pdfDatei));

    // A member's own document goes out as it is.
    const QString eigenes = dir.filePath(QStringLiteral("Eigenes.odt"));
    QFile(eigenes).open(QIODevice::WriteOnly);
    QVERIFY(output::BriefDrucken(e.u, {}, firma, m, 0, eigenes));
    QVERIFY(QFile::exists(e.u.pdfDatei));
}

void TestBriefe::druckzielUndAlteVorlage()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    const qint32 m
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).alsGanzzahl());
    QTemporaryDir dir;
    const QString ordner = dir.filePath(QStringLiteral("Druck"));
    // The print target and the office program come from the installation settings, which
    // StandardBriefUmgebung reads. Nothing is overridden afterwards, so pdfDatei stays unset and
    // the date is today's.
    core::Installationseinstellungen(db.ordner())
        .setzeWert(QStringLiteral("Drucken/Ziel"), QStringLiteral("PDF:") + ordner);
    core::Installationseinstellungen(db.ordner())
        .setzeWert(platform::Officebruecke::ProgrammEinstellung, test::kopierendesOffice(dir));
    auto protokoll = std::make_shared<Protokoll>();
    const output::BriefUmgebung u = output::StandardBriefUmgebung(db.ordner(), db.quelle(), protokoll);

    // The default templates are in place; the letter goes to the print target of the installation.
    const QDir schriftverkehr(db.ordner().schriftverkehrOrdner());
    // Creating the test database puts ten default templates in place.
    QCOMPARE(schriftverkehr.entryList({QStringLiteral("*.docx")}).size(), 10);
    const QByteArray vorher = [&] {
        QFile f(schriftverkehr.filePath(QStringLiteral("Kündigung.docx")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // With the "PDF:" target the letter lands in that folder under a name starting with the
    // template's name, and exactly one file is expected.
    QVERIFY(output::BriefDrucken(u, QStringLiteral("Kündigung.doc"), firma, m, 0, {}));
    const QStringList gedruckt = QDir(ordner).entryList({QStringLiteral("Kündigung_*.pdf")});
    QCOMPARE(gedruckt.size(), 1);
    // Heute is not set on this environment, so the date bookmark holds the current date.
    QCOMPARE(
        platform::Dokumentvorlage(QDir(ordner).filePath(gedruckt.first())).TextmarkeText(QStringLiteral("Tm_Datum")),
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QFile vorlage(schriftverkehr.filePath(QStringLiteral("Kündigung.docx")));
    QVERIFY(vorlage.open(QIODevice::ReadOnly));
    // The template's bytes are unchanged, so filling works on a copy.
    QCOMPARE(vorlage.readAll(), vorher);

    // Only a legacy template there: converted once, beside it, then filled.
    QVERIFY(QFile::rename(schriftverkehr.filePath(QStringLiteral("Infoschreiben.docx")),
        schriftverkehr.filePath(QStringLiteral("Infoschreiben.doc"))));
    QVERIFY(output::BriefDrucken(u, QStringLiteral("Infoschreiben.doc"), firma, m, 0, {}));
    QVERIFY(QFile::exists(schriftverkehr.filePath(QStringLiteral("Infoschreiben.docx"))));
    QVERIFY(protokoll->meldungen.isEmpty());
}

void TestBriefe::echteBriefeAlsPdf()
{
    if (!platform::Officebruecke().verfuegbar())
        QSKIP("LibreOffice (soffice) ist nicht installiert");
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const data::Ergebnis lauf
        = v.Abfragen(QStringLiteral("SELECT DTAIndex, MitgliederID FROM tblDaten ORDER BY DTAIndex"));
    const qint32 dta = static_cast<qint32>(lauf.zeilen.front()[0].alsGanzzahl());
    const qint32 m = static_cast<qint32>(lauf.zeilen.front()[1].alsGanzzahl());
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    v.Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Hoffmann', Vorname = 'Jana', Mitgliedsbetrag = 9.5, "
                       "PAnrede = 'Sehr geehrte Frau Hoffmann' WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), m}});
    v.Ausfuehren(QStringLiteral("UPDATE tblDaten SET RueckbuchungsBetrag = 28.5, ZusatzBetrag = 3.75 WHERE DTAIndex = "
                                ":d AND MitgliederID = :m"),
        {{QStringLiteral("d"), dta}, {QStringLiteral("m"), m}});
    const data::Ergebnis spende = v.Abfragen(
        QStringLiteral("SELECT FirmenID, MitgliederID FROM Buchungsjournal WHERE SpendeJN <> 0 ORDER BY RechnungsNr"));
    QTemporaryDir dir;
    // The real office program is used, with a separate output file set before each letter.
    Umgebung e(db, platform::Officebruecke::StandardProgramm, {});

    e.u.pdfDatei = dir.filePath(QStringLiteral("anschreiben.pdf"));
    QVERIFY(output::BriefDrucken(e.u, QStringLiteral("Anschreiben.doc"), firma, m, 0, {}));
    QString text = pdfText(e.u.pdfDatei);
    for (const QString& s : {QStringLiteral("Willkommen als Mitglied"), QStringLiteral("Hoffmann, Jana"),
             QStringLiteral("Sehr geehrte Frau Hoffmann,"), QStringLiteral("9,50 €"), QStringLiteral("13.12.2026")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" fehlt in: ") + text));

    e.u.pdfDatei = dir.filePath(QStringLiteral("mahnung.pdf"));
    QVERIFY(output::MahnungDrucken(e.u, firma, m, dta, QStringLiteral("Stufe 2")));
    text = pdfText(e.u.pdfDatei);
    // 28.50 + 3.75 = 32.25 is expected as the total on the second-stage reminder.
    for (const QString& s : {QStringLiteral("2. Mahnung"), QStringLiteral("28,50 €"), QStringLiteral("3,75 €"),
             QStringLiteral("32,25 €"), QStringLiteral("bis zum 23.12.2026")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" fehlt in: ") + text));

    e.u.pdfDatei = dir.filePath(QStringLiteral("spende.pdf"));
    QVERIFY(output::SpendenquittungDrucken(e.u, 2, static_cast<qint32>(spende.zeilen.front()[0].alsGanzzahl()),
        static_cast<qint32>(spende.zeilen.front()[1].alsGanzzahl())));
    text = pdfText(e.u.pdfDatei);
    QVERIFY2(text.contains(QStringLiteral("Bestätigung über Geldzuwendungen")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(", 13.12.2026")), qPrintable(text));
    // Receipt type 2 must not contain the membership-fee wording.
    QVERIFY(!text.contains(QStringLiteral("Mitgliedsbeitrag handelt")));

    // Two letters of a batch: one start of the suite, one PDF each, in order.
    output::Briefauftrag erster;
    erster.firmenID = firma;
    erster.mitgliederID = m;
    erster.vorlage = QStringLiteral("Anschreiben.doc");
    output::Briefauftrag zweiter = erster;
    zweiter.art = output::Briefauftrag::Art::Mahnung;
    zweiter.dtaIndex = dta;
    zweiter.stufe = QStringLiteral("Stufe 2");
    // Batch output goes to a PDF folder; ausgaben lists the written files in job order.
    e.u.druckziel = {platform::BerichtDruckziel::Art::PdfOrdner, {}, dir.filePath(QStringLiteral("stapel"))};
    const output::Briefstapel stapel = output::BriefeDrucken(e.u, {erster, zweiter});
    QCOMPARE(stapel.gedruckt, 2);
    QVERIFY2(pdfText(stapel.ausgaben.value(0)).contains(QStringLiteral("Willkommen als Mitglied")),
        qPrintable(stapel.ausgaben.join(u' ')));
    QVERIFY(pdfText(stapel.ausgaben.value(1)).contains(QStringLiteral("2. Mahnung")));
    QVERIFY(e.protokoll->meldungen.isEmpty());
}

// A batch of letters costs one start of the office program: letters in their order, a member
// without data skipped, progress up to the end; a template that cannot be opened stops the batch
// before the office program starts.
void TestBriefe::stapelInEinemAufruf()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    const data::Ergebnis lauf
        = v.Abfragen(QStringLiteral("SELECT DTAIndex, MitgliederID FROM tblDaten ORDER BY DTAIndex"));
    const qint32 dta = static_cast<qint32>(lauf.zeilen.front()[0].alsGanzzahl());
    const qint32 gemahnt = static_cast<qint32>(lauf.zeilen.front()[1].alsGanzzahl());
    // The reminder's member is excluded, so a and b are two other members, a having the lower ID.
    const data::Ergebnis ids = v.Abfragen(
        QStringLiteral("SELECT MitgliederID FROM Mitgliederstamm WHERE MitgliederID <> :m ORDER BY MitgliederID"),
        {{QStringLiteral("m"), gemahnt}});
    const qint32 a = static_cast<qint32>(ids.zeilen[0][0].alsGanzzahl());
    const qint32 b = static_cast<qint32>(ids.zeilen[1][0].alsGanzzahl());
    // b, the higher ID, is named 'Erster' and is put first in the batch, so the output order must
    // follow the job list, not the member IDs.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Erster', Vorname = NULL WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), b}});
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Zweiter', Vorname = NULL WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), a}});

    // The stand-in office notes every start.
    QTemporaryDir dir;
    const QString starts = dir.filePath(QStringLiteral("starts"));
    const QString kopierend = test::kopierendesOffice(dir);
    const QString office = dir.filePath(QStringLiteral("zaehlendes-office"));
    {
        QFile f(office);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script appends "start" to the counter file on every run, then replaces itself with
        // the copying office program and passes on all arguments.
        f.write(QStringLiteral("#!/bin/sh\necho start >> '%1'\nexec '%2' \"$@\"\n").arg(starts, kopierend).toUtf8());
        f.close();
        // Owner-only permissions including execute, so the environment can run the script.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Umgebung e(db, office, {});
    e.u.druckziel = {platform::BerichtDruckziel::Art::PdfOrdner, {}, dir.filePath(QStringLiteral("pdf"))};

    const auto brief = [&](qint32 m) {
        output::Briefauftrag x;
        x.firmenID = firma;
        x.mitgliederID = m;
        x.vorlage = QStringLiteral("Anschreiben.doc");
        return x;
    };
    output::Briefauftrag mahnung;
    mahnung.art = output::Briefauftrag::Art::Mahnung;
    mahnung.firmenID = firma;
    mahnung.mitgliederID = gemahnt;
    mahnung.dtaIndex = dta;
    mahnung.stufe = QStringLiteral("Stufe 1");

    QList<int> fortschritt;
    const output::Briefstapel s
        = output::BriefeDrucken(e.u, {brief(b), brief(99999999), mahnung, brief(a)}, [&](int fertig, int gesamt) {
              QCOMPARE(gesamt, 8);
              fortschritt << fertig;
          });
    QVERIFY(!s.fehler);
    QCOMPARE(s.gedruckt, 3);
    QCOMPARE(s.ohneDaten, 1);
    QVERIFY(e.protokoll->meldungen.isEmpty());
    QFile zaehler(starts);
    QVERIFY(zaehler.open(QIODevice::ReadOnly));
    // Three letters, yet the office program started only once.
    QCOMPARE(zaehler.readAll().count("start"), 1);
    QVERIFY(std::is_sorted(fortschritt.begin(), fortschritt.end()));
    QCOMPARE(fortschritt.last(), 8);

    QCOMPARE(s.ausgaben.size(), 3);
    QVERIFY2(
        QFileInfo(s.ausgaben[0]).fileName().startsWith(QLatin1String("Anschreiben_001_")), qPrintable(s.ausgaben[0]));
    // File numbers 001 to 003 count printed letters only, so the skipped member takes no number;
    // the reminder's name carries its stage without the space.
    QVERIFY(QFileInfo(s.ausgaben[1]).fileName().startsWith(QLatin1String("Mahnung_Stufe1_002_")));
    QVERIFY(QFileInfo(s.ausgaben[2]).fileName().startsWith(QLatin1String("Anschreiben_003_")));
    QCOMPARE(
        platform::Dokumentvorlage(s.ausgaben[0]).TextmarkeText(QStringLiteral("Tm_Name")), QStringLiteral("Erster"));
    QCOMPARE(
        platform::Dokumentvorlage(s.ausgaben[2]).TextmarkeText(QStringLiteral("Tm_Name")), QStringLiteral("Zweiter"));

    // A missing template: its message, no office start, nothing printed.
    output::Briefauftrag fehlt = brief(a);
    fehlt.vorlage = QStringLiteral("GibtEsNicht.docx");
    // The missing template stops the whole batch, including the valid first letter, before any
    // office start.
    const output::Briefstapel f = output::BriefeDrucken(e.u, {brief(b), fehlt});
    QVERIFY(f.fehler);
    QCOMPARE(f.gedruckt, 0);
    QVERIFY(f.ausgaben.isEmpty());
    const QList<BriefMeldung> erwartet{{output::VorlageNichtGeoeffnet(QStringLiteral("GibtEsNicht.docx")), {}}};
    QCOMPARE(e.protokoll->meldungen, erwartet);
    // Reread from the start, since the first readAll left the file at its end; the count staying
    // at 1 shows that the second batch started no office program.
    zaehler.seek(0);
    QCOMPARE(zaehler.readAll().count("start"), 1);
}

namespace {

// The text of the filled package's body and header, for what the template itself says.
QString paketText(const QString& pfad)
{
    // A file that is not a ZIP package gives an empty string. The text is raw XML, so the checks
    // below also see words inside markup.
    QString text;
    QuaZip zip(pfad);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    for (bool weiter = zip.goToFirstFile(); weiter; weiter = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (name != u"word/document.xml" && !name.startsWith(QLatin1String("word/header")))
            continue;
        QuaZipFile f(&zip);
        f.open(QIODevice::ReadOnly);
        text += QString::fromUtf8(f.readAll());
    }
    return text;
}

} // namespace

// Every letter carries the sender of the association it is written for (letterhead, sender line,
// signature; the mandate's creditor identifier and the member's mandate reference; the receipt's
// issuer and amount in words), and the default templates carry no invented sender of their own.
void TestBriefe::absenderAusDemVerband()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const data::Ergebnis spende = v.Abfragen(QStringLiteral(
        "SELECT FirmenID, MitgliederID FROM Buchungsjournal WHERE SpendeJN <> 0 ORDER BY RechnungsJahr, RechnungsNr"));
    QVERIFY(!spende.zeilen.empty());
    const qint32 firma = static_cast<qint32>(spende.zeilen.front()[0].alsGanzzahl());
    const qint32 m = static_cast<qint32>(spende.zeilen.front()[1].alsGanzzahl());
    // Known values for the association, so each sender bookmark has a definite expected text.
    v.Ausfuehren(
        QStringLiteral("UPDATE FirmenstammExtern SET Name = 'Turnverein Lindenau 1887 e. V.', "
                       "Strasse = 'Hallenweg 4', plz = '04177', Ort = 'Leipzig', Telefon = '0341 123456', "
                       "Email = 'info@tv-lindenau.example', SepaID = 'DE98ZZZ09999999999' WHERE FirmenID = :f"),
        {{QStringLiteral("f"), firma}});
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET MandatsID = 'TVL-2026-0042' WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), m}});
    // Worked case: -1234.5 is expected in words as 1234 euros and 50 cents.
    v.Ausfuehren(QStringLiteral("UPDATE Buchungsjournal SET Betrag = -1234.5 WHERE FirmenID = :f AND MitgliederID = :m "
                                "AND SpendeJN <> 0"),
        {{QStringLiteral("f"), firma}, {QStringLiteral("m"), m}});

    const auto w = output::BriefTextmarken(v, QStringLiteral("Einzugsermächtigung.doc"), firma, m, 0, Heute);
    QVERIFY(w);
    QCOMPARE(werteText(w, QStringLiteral("Tm_VerbandName")), QStringLiteral("Turnverein Lindenau 1887 e. V."));
    // The address and contact parts are joined with " · ".
    QCOMPARE(werteText(w, QStringLiteral("Tm_VerbandAnschrift")), QStringLiteral("Hallenweg 4 · 04177 Leipzig"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_VerbandKontakt")),
        QStringLiteral("Telefon 0341 123456 · info@tv-lindenau.example"));
    // The sender line joins name, street and town with " · ", while Tm_VerbandAdresse below joins
    // them with commas.
    QCOMPARE(werteText(w, QStringLiteral("Tm_Absender")),
        QStringLiteral("Turnverein Lindenau 1887 e. V. · Hallenweg 4 · 04177 Leipzig"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_VerbandAdresse")),
        QStringLiteral("Turnverein Lindenau 1887 e. V., Hallenweg 4, 04177 Leipzig"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_GlaeubigerID")), QStringLiteral("DE98ZZZ09999999999"));
    QCOMPARE(werteText(w, QStringLiteral("Tm_MandatsID")), QStringLiteral("TVL-2026-0042"));
    const auto quittung = output::SpendenquittungTextmarken(v, firma, m, Heute);
    QVERIFY(quittung);
    QCOMPARE(werteText(quittung, QStringLiteral("Tm_VerbandAdresse")),
        QStringLiteral("Turnverein Lindenau 1887 e. V., Hallenweg 4, 04177 Leipzig"));
    QCOMPARE(werteText(quittung, QStringLiteral("Tm_BetragWorte")),
        QStringLiteral("eintausendzweihundertvierunddreißig Euro fünfzig Cent"));

    // The filled default templates: the association's data where the invented sender stood.
    QTemporaryDir dir;
    Umgebung e(db, test::kopierendesOffice(dir), {});
    e.u.pdfDatei = dir.filePath(QStringLiteral("mandat.pdf"));
    QVERIFY(output::BriefDrucken(e.u, QStringLiteral("Einzugsermächtigung.doc"), firma, m, 0, {}));
    const platform::Dokumentvorlage mandat(e.u.pdfDatei);
    QCOMPARE(mandat.TextmarkeText(QStringLiteral("Tm_VerbandName")), QStringLiteral("Turnverein Lindenau 1887 e. V."));
    QCOMPARE(mandat.TextmarkeText(QStringLiteral("Tm_GlaeubigerID")), QStringLiteral("DE98ZZZ09999999999"));
    QCOMPARE(mandat.TextmarkeText(QStringLiteral("Tm_MandatsID")), QStringLiteral("TVL-2026-0042"));
    e.u.pdfDatei = dir.filePath(QStringLiteral("quittung.pdf"));
    QVERIFY(output::SpendenquittungDrucken(e.u, 1, firma, m));
    const platform::Dokumentvorlage beleg(e.u.pdfDatei);
    QCOMPARE(beleg.TextmarkeText(QStringLiteral("Tm_BetragWorte")),
        QStringLiteral("eintausendzweihundertvierunddreißig Euro fünfzig Cent"));
    QVERIFY(e.protokoll->meldungen.isEmpty());

    const QDir schriftverkehr(db.ordner().schriftverkehrOrdner());
    // Every default template must be a package with body text, and none may still contain the
    // placeholder sender strings.
    for (const QString& datei : schriftverkehr.entryList({QStringLiteral("*.docx")})) {
        const QString text = paketText(schriftverkehr.filePath(datei));
        QVERIFY2(!text.isEmpty(), qPrintable(datei));
        for (const char* erfunden : {"Musterverein", "Musterstadt", "DE00ZZZ"})
            QVERIFY2(!text.contains(QLatin1String(erfunden)), qPrintable(datei + u' ' + QLatin1String(erfunden)));
    }
}

// A template of the office's own without the sender bookmarks is filled as before.
void TestBriefe::vorlageOhneNeueTextmarken()
{
    test::TestDatenbank db(demo());
    data::Verbindung v = db.verbindung();
    const qint32 firma
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).alsGanzzahl());
    const qint32 m
        = static_cast<qint32>(wert(v, QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).alsGanzzahl());
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Blumenhaus Köhler', Vorname = NULL "
                                "WHERE MitgliederID = :m"),
        {{QStringLiteral("m"), m}});
    // Anschreiben.docx is replaced by a minimal package: content types, the package relationship,
    // and a body with fixed text and a single empty Tm_Name bookmark.
    const QString vorlage = QDir(db.ordner().schriftverkehrOrdner()).filePath(QStringLiteral("Anschreiben.docx"));
    QVERIFY(QFile::remove(vorlage));
    {
        QuaZip zip(vorlage);
        QVERIFY(zip.open(QuaZip::mdCreate));
        const QList<QPair<QString, QByteArray>> teile = {
            {QStringLiteral("[Content_Types].xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                "package/2006/content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                "</Types>"},
            {QStringLiteral("_rels/.rels"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
            {QStringLiteral("word/document.xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Eigener Verein e. V.</w:t></w:r></w:p><w:p>"
                "<w:bookmarkStart w:id=\"0\" w:name=\"Tm_Name\"/><w:bookmarkEnd w:id=\"0\"/></w:p></w:body>"
                "</w:document>"},
        };
        // Each part becomes its own ZIP entry; the package is closed before it is printed.
        for (const auto& [name, inhalt] : teile) {
            QuaZipFile f(&zip);
            QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
            f.write(inhalt);
            f.close();
        }
        zip.close();
    }
    QTemporaryDir dir;
    Umgebung e(db, test::kopierendesOffice(dir), dir.filePath(QStringLiteral("brief.pdf")));
    QVERIFY(output::BriefDrucken(e.u, QStringLiteral("Anschreiben.doc"), firma, m, 0, {}));
    QVERIFY(e.protokoll->meldungen.isEmpty());
    const platform::Dokumentvorlage brief(e.u.pdfDatei);
    QCOMPARE(brief.TextmarkeText(QStringLiteral("Tm_Name")), QStringLiteral("Blumenhaus Köhler"));
    // The output keeps exactly the one bookmark, so filling adds no sender bookmarks that the
    // template lacks.
    QCOMPARE(brief.Textmarken(), QStringList{QStringLiteral("Tm_Name")});
    // The template's own fixed text survives in the filled package.
    QVERIFY(paketText(e.u.pdfDatei).contains(QStringLiteral("Eigener Verein e. V.")));
}

QTEST_GUILESS_MAIN(TestBriefe)
#include "tst_briefe.moc"
