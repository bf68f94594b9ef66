// The booking journal's services on both engines: the debit/credit sign rule, the month's
// closing balance, adding, changing and deleting entries, the year-end closing, reversals and
// the journal list printout's figures.

#include "invoicing/Buchungsabschluss.h"
#include "invoicing/Buchungsjournal.h"
#include "invoicing/Buchungsregeln.h"
#include "support/TestDatenbank.h"

#include "core/Stammdaten.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"
#include "output/BerichtKatalog.h"

#include <QTest>

using namespace korvella;
using invoicing::Buchung;

namespace {

// A fixed booking date passed to every service, so results never depend on the clock; its year
// 2026 becomes the RechnungsJahr of new entries and its month 3 the month of reversals.
const QDate Heute(2026, 3, 14);

// The user name given here is what the services write into Anwender and into Logbuch, as
// anlegenAendernLoeschen and anlegenFehlgeschlagen check.
invoicing::JournalUmgebung umgebung(const test::TestDatenbank& db)
{
    return {db.ordner(), db.quelle(), QStringLiteral("Kassierer")};
}

// Two revenue accounts, an office and a member to book on.
void stammdaten(data::Verbindung& v)
{
    // ID 1 is the account buchung() books on; anlegenFehlgeschlagen uses 99, which has no row
    // here, to make the insert fail.
    v.Ausfuehren(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 8400)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (2, 8200)"));
    // Office 7 matches buchung()'s firmenID and the prmFirmenID of the receipt query in
    // stornieren.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, Ort) VALUES (7, 'Verband Nord', 'Kiel')"));
    // Member 1001 is the donor in stornieren.
    v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, SperreJN) "
                                "VALUES (1001, 'Brandt', 'Ilse', 0)"));
}

// The amount text goes through the German parser, so "120,50" and "-80" are read as typed;
// belegDatum and wertzustelldatum fall on the 2nd and 3rd of the month given, e.g. 2 and 3 April
// 2026 for monat 4.
Buchung buchung(const QString& betrag, const QString& sollHaben, int monat = 3)
{
    Buchung b;
    b.firmenID = 7;
    b.erloeskontoID = 1;
    b.belegNr = QStringLiteral("B-1");
    b.belegDatum = QDate(2026, monat, 2);
    b.wertzustelldatum = QDate(2026, monat, 3);
    b.monat = monat;
    b.verwendungszweck1 = QStringLiteral("Saalmiete");
    b.betrag = core::Betrag::ausEuro(core::BetragLesen(betrag).value());
    b.sollHaben = sollHaben;
    b.mwst = 19;
    b.tannr = QStringLiteral("481516");
    return b;
}

// Column indexes used by the tests: 0 number, 1 year, 2 Betrag, 3 SollHaben, 4 Monat, 5 Tannr, 6
// FirmenID, 7 JahresabschlussJN, 8 and 9 number and year of the entry a reversal names, 10
// Anwender, 11 DatumAenderung, 12 Verwendungszweck1. Columns 8 and 9 stay NULL for entries that
// are not a reversal; the ordering by year puts a 2025 original before its 2026 reversal.
data::Ergebnis zeilen(const test::TestDatenbank& db)
{
    return db.verbindung().Abfragen(
        QStringLiteral("SELECT B.RechnungsNr, B.RechnungsJahr, Betrag, SollHaben, Monat, Tannr, FirmenID, "
                       "JahresabschlussJN, S.RechnungsNr, S.RechnungsJahr, Anwender, DatumAenderung, "
                       "Verwendungszweck1 FROM Buchungsjournal B LEFT JOIN Buchungsstorno S "
                       "ON S.StornoNr = B.RechnungsNr AND S.StornoJahr = B.RechnungsJahr "
                       "ORDER BY B.RechnungsJahr, B.RechnungsNr"));
}

} // namespace

class TestBuchungsjournal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void betragstext_data();
    void betragstext();
    void vormonatsbestand();
    void anlegenAendernLoeschen();
    void anlegenFehlgeschlagen();
    void jahresabschluss();
    void stornieren();
    void journalliste();
};

// Soll always gives a negative text and Haben a positive one, whatever sign was typed; without a
// mark the text is only formatted, and empty or unreadable text gives no value at all.
void TestBuchungsjournal::betragstext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kennzeichen");
    QTest::addColumn<QString>("erwartet"); // "-" for: the field keeps its text

    // "100,00" with S becomes -100,00.
    QTest::newRow("Soll macht negativ") << "100,00"
                                        << "S"
                                        << "-100,00";
    QTest::newRow("Haben danach wieder positiv") << "-100,00"
                                                 << "H"
                                                 << "100,00";
    QTest::newRow("Soll zweimal bleibt negativ") << "-100,00"
                                                 << "S"
                                                 << "-100,00";
    QTest::newRow("Haben auf positiv bleibt") << "100"
                                              << "H"
                                              << "100,00";
    // "1234,5" gains the German thousands dot and two decimals: "1.234,50".
    QTest::newRow("ohne Kennzeichen nur formatiert") << "1234,5"
                                                     << ""
                                                     << "1.234,50";
    QTest::newRow("Tausenderpunkt") << "1.234,56"
                                    << "S"
                                    << "-1.234,56";
    QTest::newRow("leer") << ""
                          << "S"
                          << "-";
    QTest::newRow("kein Betrag") << "zehn"
                                 << "S"
                                 << "-";
}

// Betragstext returns an optional; value_or maps "no value" to "-", the marker the data table
// uses.
void TestBuchungsjournal::betragstext()
{
    QFETCH(QString, text);
    QFETCH(QString, kennzeichen);
    QFETCH(QString, erwartet);
    const auto neu = invoicing::Betragstext(text, kennzeichen);
    QCOMPARE(neu.value_or(QStringLiteral("-")), erwartet);
}

// Rows are written directly, without the services. May 2025: opening balance -50 from the first
// entry, plus -30 and +10, gives -70, i.e. -7000 cents. June takes its own stored opening balance
// 0, not May's -70, plus 99. Row 4 sums 0.2 + 0.1 in cents to 30, and July with no entries gives
// an empty Betrag.
void TestBuchungsjournal::vormonatsbestand()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    const auto eintrag = [&v](int nr, int jahr, int monat, double betrag, double bestand) {
        v.Ausfuehren(QStringLiteral("INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, Monat, Betrag, "
                                    "Monatsanfangsbestand) VALUES (:n, :j, :m, :b, :a)"),
            {{"n", nr}, {"j", jahr}, {"m", monat}, {"b", betrag}, {"a", bestand}});
    };
    // Opening balance -50 with the month's first entry, movement -20 over two entries.
    eintrag(1, 2025, 5, -30.0, -50.0);
    eintrag(2, 2025, 5, 10.0, 0.0);
    eintrag(3, 2025, 6, 99.0, 0.0);
    eintrag(4, 2024, 12, 0.1, 0.2);
    QCOMPARE(invoicing::Vormonatsbestand(db.quelle(), 2025, 5), core::Betrag::ausCent(-7000));
    QCOMPARE(invoicing::Vormonatsbestand(db.quelle(), 2025, 6), core::Betrag::ausCent(9900));
    // Sums in cents: 0.1 + 0.2 is 0.30 exactly.
    QCOMPARE(invoicing::Vormonatsbestand(db.quelle(), 2024, 12), core::Betrag::ausCent(30));
    QCOMPARE(invoicing::Vormonatsbestand(db.quelle(), 2025, 7), core::Betrag());
    // Vormonat gives the first day of the month before, across the year boundary: January 2025
    // gives 1 December 2024.
    QCOMPARE(invoicing::Vormonat(2025, 1), QDate(2024, 12, 1));
    QCOMPARE(invoicing::Vormonat(2025, 6), QDate(2025, 5, 1));
}

void TestBuchungsjournal::anlegenAendernLoeschen()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    stammdaten(v);
    // Setting the ReEin counter to 41 makes 42 the next number, which the assertions below expect.
    v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 41 WHERE Schluessel = 'ReEin'"));
    const auto u = umgebung(db);

    // Typed as 100 with "S": stored as a debit of -100, in the current year, with the TAN.
    const auto nr = invoicing::BuchungAnlegen(u, buchung(QStringLiteral("100"), QStringLiteral("S")), Heute);
    QCOMPARE(nr.value_or(0), 42);
    data::Ergebnis e = zeilen(db);
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][1].alsGanzzahl(), 2026);
    QCOMPARE(e.zeilen[0][2].alsZahl(), -100.0);
    QCOMPARE(e.zeilen[0][3].alsText(), QStringLiteral("S"));
    QCOMPARE(e.zeilen[0][5].alsText(), QStringLiteral("481516"));
    QCOMPARE(e.zeilen[0][10].alsText(), QStringLiteral("Kassierer"));

    // A change moves the entry to the month and office given and keeps the mark's sign.
    Buchung b = buchung(QStringLiteral("-80"), QStringLiteral("H"), 4);
    b.rechnungsNr = 42;
    b.rechnungsJahr = 2026;
    b.firmenID = 0;
    invoicing::BuchungAendern(u, b, Heute);
    e = zeilen(db);
    QCOMPARE(e.zeilen[0][2].alsZahl(), 80.0);
    QCOMPARE(e.zeilen[0][4].alsGanzzahl(), 4);
    QVERIFY(e.zeilen[0][6].istNull());
    QCOMPARE(e.zeilen[0][11].alsDatum(), Heute);

    // A month outside 1 … 12 is refused before a number is used up.
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt,
        invoicing::BuchungAnlegen(u, buchung(QStringLiteral("1"), QStringLiteral("H"), 100), Heute));
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'ReEin'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        42);

    // Deleting an entry that is already gone is refused with BuchungAbgelehnt.
    invoicing::BuchungLoeschen(u, 42, 2026);
    QCOMPARE(zeilen(db).zeilen.size(), size_t(0));
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt, invoicing::BuchungLoeschen(u, 42, 2026));
}

// The create does not throw: it returns an empty result, writes no row and leaves one Logbuch
// entry naming the number the attempt used, 1 here since this test does not set the counter ahead.
void TestBuchungsjournal::anlegenFehlgeschlagen()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    stammdaten(v);
    // An account that does not exist: the database refuses the row.
    Buchung b = buchung(QStringLiteral("10"), QStringLiteral("H"));
    b.erloeskontoID = 99;
    QVERIFY(!invoicing::BuchungAnlegen(umgebung(db), b, Heute));
    QCOMPARE(zeilen(db).zeilen.size(), size_t(0));
    const data::Ergebnis log = v.Abfragen(QStringLiteral(
        "SELECT Funktionsname, Anwender FROM Logbuch WHERE Beschreibung = 'Fehler beim Anlegen des Buchungsjournal.'"));
    QCOMPARE(log.zeilen.size(), size_t(1));
    QCOMPARE(log.zeilen[0][0].alsText(), QStringLiteral("RechnungsNr=1"));
    QCOMPARE(log.zeilen[0][1].alsText(), QStringLiteral("Kassierer"));
}

// Closing a year with nothing open returns 0 entries closed.
void TestBuchungsjournal::jahresabschluss()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    stammdaten(v);
    const auto u = umgebung(db);
    // Nothing open in that year: closing still succeeds.
    QCOMPARE(invoicing::JahresabschlussBuchen(u, 2019, Heute), 0);

    // The booking date decides the year: the two December dates give entries 1 and 2 in 2025,
    // Heute gives entry 3 in 2026, so numbers run on across years.
    invoicing::BuchungAnlegen(u, buchung(QStringLiteral("10"), QStringLiteral("H")), QDate(2025, 12, 30));
    invoicing::BuchungAnlegen(u, buchung(QStringLiteral("20"), QStringLiteral("H")), QDate(2025, 12, 31));
    invoicing::BuchungAnlegen(u, buchung(QStringLiteral("30"), QStringLiteral("H")), Heute);
    // The list reads when constructed; after the closing it has to be read again with neuLesen to
    // show the change.
    invoicing::Buchungsliste liste(db.quelle());
    QCOMPARE(liste.anzahl(), 3);

    // Returns the number of entries closed, 2 here; the list then shows only the open 2026 entry.
    QCOMPARE(invoicing::JahresabschlussBuchen(u, 2025, Heute), 2);
    liste.neuLesen();
    QCOMPARE(liste.anzahl(), 1);
    // MoveFirst places the current record before its fields are read.
    liste.datensatz().MoveFirst();
    QCOMPARE(liste.rechnungsJahr(), 2026);
    QCOMPARE(liste.rechnungsNr(), 3);
    // Closed entries stay in the table and cannot be changed any more.
    const data::Ergebnis e = zeilen(db);
    QCOMPARE(e.zeilen.size(), size_t(3));
    QCOMPARE(e.zeilen[0][7].alsGanzzahl(), 1);
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt, invoicing::BuchungLoeschen(u, 1, 2025));
    QVERIFY(!liste.neuLesenUndFinden(1, 2025));
    QVERIFY(liste.neuLesenUndFinden(3, 2026));
}

// A donation for member 1001 booked in 2025; the receipt query finds it once before the reversal.
void TestBuchungsjournal::stornieren()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    stammdaten(v);
    const auto u = umgebung(db);
    Buchung spende = buchung(QStringLiteral("250"), QStringLiteral("H"));
    spende.mitgliederID = 1001;
    spende.spende = true;
    const int original = invoicing::BuchungAnlegen(u, spende, QDate(2025, 11, 5)).value();
    const auto quittung = [&v] {
        return v.AbfrageLesen(QStringLiteral("qryprmSpendenquittung"), {{"prmFirmenID", 7}, {"prmMitgliederID", 1001}})
            .zeilen.size();
    };
    QCOMPARE(quittung(), size_t(1));

    // The reversal draws the next number from the same counter, original + 1, and is booked in
    // Heute's year and month with the opposite sign, mark S and "Storno: " before the text.
    const int storno = invoicing::BuchungStornieren(u, original, 2025, Heute);
    QCOMPARE(storno, original + 1);
    const data::Ergebnis e = zeilen(db);
    QCOMPARE(e.zeilen.size(), size_t(2));
    // The original is kept as it was; the reversal names it and nets it to zero.
    QCOMPARE(e.zeilen[0][2].alsZahl(), 250.0);
    QVERIFY(e.zeilen[0][8].istNull());
    QCOMPARE(e.zeilen[1][1].alsGanzzahl(), 2026);
    QCOMPARE(e.zeilen[1][2].alsZahl(), -250.0);
    QCOMPARE(e.zeilen[1][3].alsText(), QStringLiteral("S"));
    QCOMPARE(e.zeilen[1][4].alsGanzzahl(), 3);
    QCOMPARE(e.zeilen[1][8].alsGanzzahl(), original);
    QCOMPARE(e.zeilen[1][9].alsGanzzahl(), 2025);
    QCOMPARE(e.zeilen[1][12].alsText(), QStringLiteral("Storno: Saalmiete"));
    QCOMPARE(core::Betrag::ausWert(e.zeilen[0][2]) + core::Betrag::ausWert(e.zeilen[1][2]), core::Betrag());
    // A reversed donation gets no receipt any more.
    QCOMPARE(quittung(), size_t(0));

    // Neither entry can be reversed again, changed or deleted.
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt, invoicing::BuchungStornieren(u, original, 2025, Heute));
    // A reversal cannot itself be reversed either.
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt, invoicing::BuchungStornieren(u, storno, 2026, Heute));
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt, invoicing::BuchungLoeschen(u, original, 2025));
    Buchung aenderung = buchung(QStringLiteral("1"), QStringLiteral("H"));
    aenderung.rechnungsNr = storno;
    aenderung.rechnungsJahr = 2026;
    QVERIFY_THROWS_EXCEPTION(invoicing::BuchungAbgelehnt, invoicing::BuchungAendern(u, aenderung, Heute));
    // The database keeps the relation too.
    try {
        // A direct DELETE, bypassing the services, fails with DatensatzReferenziert because the
        // reversal's row in Buchungsstorno still names the original.
        v.Ausfuehren(QStringLiteral("DELETE FROM Buchungsjournal WHERE RechnungsNr = :n AND RechnungsJahr = 2025"),
            {{"n", original}});
        QFAIL("Das Original einer Stornobuchung wurde gelöscht.");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::DatensatzReferenziert);
    }
    QCOMPARE(zeilen(db).zeilen.size(), size_t(2));
    // The number range was not used by the refused attempts.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'ReEin'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        storno);
}

// Three entries: 120,50 H in March with an opening balance of 1.000,00, 40 S in March and 5 S in
// April.
void TestBuchungsjournal::journalliste()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    stammdaten(v);
    const auto u = umgebung(db);
    Buchung erste = buchung(QStringLiteral("120,50"), QStringLiteral("H"));
    erste.monatsanfangsbestand = core::Betrag::ausCent(100000);
    invoicing::BuchungAnlegen(u, erste, Heute);
    invoicing::BuchungAnlegen(u, buchung(QStringLiteral("40"), QStringLiteral("S")), Heute);
    invoicing::BuchungAnlegen(u, buchung(QStringLiteral("5"), QStringLiteral("S"), 4), Heute);

    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptBuchungsjournal");
    p.jahr = 2026;
    p.monat = 3;
    // The name must be known to the report catalogue before it can be prepared.
    QVERIFY(output::IstBericht(p.bericht));
    auto b = output::BerichtVorbereiten(v, p);
    QVERIFY(b);
    QCOMPARE(b->daten.zeilen.size(), size_t(2));
    const QString fuss = QStringLiteral("Berichtsfuß");
    QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblZeitraum")),
        QStringLiteral("Rechnungsjahr 2026, Monat März"));
    // Footer for March: 1.000,00 + 120,50 - 40,00 = 1.080,50; the April entry is not counted.
    QCOMPARE(b->layout.text(fuss, QStringLiteral("lblAnfangsbestand")), QStringLiteral("1.000,00 €"));
    QCOMPARE(b->layout.text(fuss, QStringLiteral("lblSummeSoll")), QStringLiteral("40,00 €"));
    QCOMPARE(b->layout.text(fuss, QStringLiteral("lblSummeHaben")), QStringLiteral("120,50 €"));
    QCOMPARE(b->layout.text(fuss, QStringLiteral("lblEndbestand")), QStringLiteral("1.080,50 €"));
    // The closing balance of the list is the month's closing balance.
    QCOMPARE(invoicing::Vormonatsbestand(db.quelle(), 2026, 3), core::Betrag::ausCent(108050));

    // The whole year: every month, opening balance of the first.
    p.monat = 100;
    b = output::BerichtVorbereiten(v, p);
    QVERIFY(b);
    QCOMPARE(b->daten.zeilen.size(), size_t(3));
    QCOMPARE(b->layout.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblZeitraum")),
        QStringLiteral("Rechnungsjahr 2026, alle Monate"));
    QCOMPARE(b->layout.text(fuss, QStringLiteral("lblEndbestand")), QStringLiteral("1.075,50 €"));
    // Beyond preparing, the full report is built and returns a value.
    QVERIFY(output::BerichtErstellen(v, p).has_value());

    // A month without entries prints nothing.
    p.monat = 8;
    // No prepared report is returned for a month without entries.
    QVERIFY(!output::BerichtVorbereiten(v, p));
}

// QTEST_MAIN creates the richest application object the build links (QApplication, QGuiApplication
// or QCoreApplication).
QTEST_MAIN(TestBuchungsjournal)
#include "tst_Buchungsjournal.moc"
