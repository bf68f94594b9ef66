// The services behind the run overview and the single-debit editors: the amount rules in whole
// cents, the stored dunning level, the run rows in file order with their changes, the archived
// runs by association and year with their file's SHA-256, and the hand-over that writes a run's
// file again. Runs on either engine.

#include "payments/DtaUebersicht.h"
#include "payments/Lastschriftdaten.h"
#include "payments/Lastschriftsatz.h"
#include "payments/SepaArchiv.h"
#include "support/TestDatenbank.h"

#include "admin/Datenbestand.h"
#include "demo/DemoDaten.h"

#include <QTest>

using namespace korvella;
using namespace korvella::test::lastschrift;
using payments::DtaLauf;

namespace {

// Collects the runs DtaLaeufeLesen hands to its callback into one list. "*" for association or
// year matches all of them.
QList<DtaLauf> laeufe(const data::Datenquelle& q, const QString& firma, const QString& jahr)
{
    QList<DtaLauf> l;
    payments::DtaLaeufeLesen(q, firma, jahr, [&l](const DtaLauf& lauf) { l << lauf; });
    return l;
}

} // namespace

class TestLastschrift : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rueckbelastung_data();
    void rueckbelastung();
    void stufe_data();
    void stufe();
    void ziffern();
    void saetzeInDateireihenfolge();
    void aendernSchreibtDieSpaltenDerArt_data();
    void aendernSchreibtDieSpaltenDerArt();
    void laeufeNachVerbandUndJahr();
    void erneutUebergabe();
};

// Per row: the typed text, the booked amount in euro, whether the text parses, how the parsed
// amount is shown, and whether a return of that amount is allowed. The cases show it is allowed up
// to the booked amount: 25,00 against 25,00 is allowed, 25,01 is not.
void TestLastschrift::rueckbelastung_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<double>("buchung");
    QTest::addColumn<bool>("zahl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zulaessig");

    QTest::newRow("höher") << "100,00" << 25.0 << true << "100,00" << false;
    QTest::newRow("kleiner") << "9,50" << 25.0 << true << "9,50" << true;
    QTest::newRow("gleich") << "25" << 25.0 << true << "25,00" << true;
    QTest::newRow("ein Cent mehr") << "25,01" << 25.0 << true << "25,01" << false;
    // 0.1 + 0.2 is 0.30000000000000004 as a double: in cents it is 30, as booked.
    QTest::newRow("Cent statt Double") << "0,30" << 0.1 + 0.2 << true << "0,30" << true;
    // '.' groups thousands and ',' separates cents, so "1.234,5" is 1.234,50.
    QTest::newRow("Tausender") << "1.234,5" << 2000.0 << true << "1.234,50" << true;
    QTest::newRow("keine Zahl") << "9,5a" << 25.0 << false << "" << false;
    QTest::newRow("zu groß") << "1e300" << 25.0 << false << "" << false;
}

void TestLastschrift::rueckbelastung()
{
    QFETCH(QString, eingabe);
    QFETCH(double, buchung);
    QFETCH(bool, zahl);
    QFETCH(QString, text);
    QFETCH(bool, zulaessig);
    // An empty optional means the text is no amount; then there is nothing more to check.
    const auto betrag = payments::LastschriftBetragLesen(eingabe);
    QCOMPARE(betrag.has_value(), zahl);
    if (!betrag)
        return;
    QCOMPARE(betrag->text(), text);
    // The booking is turned into a core::Betrag with ausEuro, so both sides are compared as Betrag
    // values.
    QCOMPARE(payments::RueckbelastungZulaessig(*betrag, core::Betrag::ausEuro(buchung)), zulaessig);
}

// Only "Stufe 2" is stored as chosen; an empty choice and a typed "Stufe 9" are both stored as
// "0".
void TestLastschrift::stufe_data()
{
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("gespeichert");
    QTest::newRow("Stufe 2") << "Stufe 2"
                             << "Stufe 2";
    QTest::newRow("leer") << ""
                          << "0";
    QTest::newRow("getippt") << "Stufe 9"
                             << "0";
}

void TestLastschrift::stufe()
{
    QFETCH(QString, gewaehlt);
    QFETCH(QString, gespeichert);
    QCOMPARE(payments::StufeSpeichern(gewaehlt), gespeichert);
    // What is stored shows as the level again; the number 0 and Null as none.
    QCOMPARE(payments::StufeAnzeigen(data::Wert(gespeichert)), gespeichert == u"0" ? QString() : gespeichert);
    QCOMPARE(payments::StufeAnzeigen(data::Wert()), QString());
    QCOMPARE(payments::StufeAnzeigen(data::Wert(0)), QString());
}

void TestLastschrift::ziffern()
{
    // Surrounding spaces are allowed, as " 532013000 " shows; an inner space, a sign or a letter
    // makes it false.
    QVERIFY(payments::NurZiffern(QStringLiteral("37040044")));
    QVERIFY(payments::NurZiffern(QStringLiteral(" 532013000 ")));
    QVERIFY(!payments::NurZiffern(QStringLiteral("3704 0044")));
    QVERIFY(!payments::NurZiffern(QStringLiteral("-12")));
    QVERIFY(!payments::NurZiffern(QStringLiteral("12a")));
}

void TestLastschrift::saetzeInDateireihenfolge()
{
    // Run 7's rows are inserted as 103, 101, 102. An extra row of run 8 for member 101 checks that
    // only the requested run is read.
    test::TestDatenbank db;
    {
        data::Verbindung v = db.verbindung();
        laufAnlegen(v);
        zeileAnlegen(v, 8, {101, QStringLiteral("0001"), 99.0, QString(), QString()});
    }
    // Member 0 reads every row of the run. The order is 101, 102, 103, not the order they were
    // inserted.
    payments::Lastschriftsaetze alle(db.quelle(), Lauf, 0);
    QCOMPARE(alle.anzahl(), 3);
    QList<qint64> reihe;
    for (alle.datensatz().MoveFirst(); !alle.datensatz().Eof(); alle.datensatz().MoveNext())
        reihe << alle.wert(QStringLiteral("MitgliederID")).alsGanzzahl();
    QCOMPARE(reihe, (QList<qint64>{101, 102, 103}));

    alle.datensatz().MoveFirst();
    QVERIFY(alle.mitgliedFinden(103));
    // Member 103's 12,50 booking equals 1250 cents.
    QCOMPARE(alle.buchungsbetrag(), core::Betrag::ausCent(1250));
    // A member of another run is not found; the row stays.
    QVERIFY(!alle.mitgliedFinden(999));
    QCOMPARE(alle.wert(QStringLiteral("MitgliederID")).alsGanzzahl(), 103);

    // A member number narrows the set to that member's rows; 555 has none in run 7.
    payments::Lastschriftsaetze einer(db.quelle(), Lauf, 102);
    QCOMPARE(einer.anzahl(), 1);
    einer.datensatz().MoveFirst();
    QCOMPARE(einer.wert(QStringLiteral("Stufe")).alsText(), QStringLiteral("Stufe 2"));
    QCOMPARE(payments::Lastschriftsaetze(db.quelle(), Lauf, 555).anzahl(), 0);
}

void TestLastschrift::aendernSchreibtDieSpaltenDerArt_data()
{
    QTest::addColumn<bool>("sepa");
    QTest::newRow("SEPA") << true;
    QTest::newRow("DTAUS") << false;
}

// Changes member 101's row once as a SEPA edit and once as a DTAUS edit, then reads the stored
// columns back directly.
void TestLastschrift::aendernSchreibtDieSpaltenDerArt()
{
    QFETCH(bool, sepa);
    test::TestDatenbank db;
    {
        data::Verbindung v = db.verbindung();
        laufAnlegen(v);
    }
    {
        payments::Lastschriftsaetze s(db.quelle(), Lauf, 0);
        QVERIFY(s.mitgliedFinden(101));
        payments::LastschriftsatzAenderung a;
        a.blz = QStringLiteral("10020030");
        a.konto = QStringLiteral("4711");
        a.bank = QStringLiteral("TESTBANK");
        a.verw1 = QStringLiteral("Zweck eins");
        a.verw2 = QStringLiteral("Zweck zwei");
        a.sepa = sepa;
        a.sepaZweck = QStringLiteral("NEUER TEXT");
        a.bic = QStringLiteral("COBADEFF370");
        a.iban = QStringLiteral("DE89370400440532013000");
        // Six extension texts; only the first and the sixth are filled.
        a.erweiterungen = {QStringLiteral("E1"), QString(), QString(), QString(), QString(), QStringLiteral("E6")};
        a.rueckbuchung = true;
        a.mahnung = true;
        a.rueckbuchungsBetrag = core::Betrag::ausCent(950);
        // An empty level is stored as "0", as the check on Stufe below shows.
        a.stufe = QString();
        s.aendern(a);
        // The set shows what was written.
        QCOMPARE(s.wert(QStringLiteral("Verw1")).alsText(), QStringLiteral("Zweck eins"));
    }
    // Read after the block has ended and the set s is gone, so the values come from the table
    // itself.
    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT BLZ, Konto, Bank, Verw1, Verw2, SepaZweck, Erw1, Erw6, RueckbuchungJN, MahnungJN, "
                       "RueckbuchungsBetrag, ZusatzBetrag, Stufe, Betrag FROM tblDaten WHERE DTAIndex = :l AND "
                       "MitgliederID = 101"),
        {{QStringLiteral("l"), Lauf}});
    // The values are taken by their position in the SELECT list.
    const auto& z = e.zeilen.at(0);
    QCOMPARE(z[0].alsText(), QStringLiteral("10020030"));
    QCOMPARE(z[1].alsText(), QStringLiteral("4711"));
    QCOMPARE(z[2].alsText(), QStringLiteral("TESTBANK"));
    QCOMPARE(z[3].alsText(), QStringLiteral("Zweck eins"));
    QCOMPARE(z[4].alsText(), QStringLiteral("Zweck zwei"));
    // Each window writes only its own text lines.
    QCOMPARE(z[5].alsText(), sepa ? QStringLiteral("NEUER TEXT") : QStringLiteral("BEITRAG 101"));
    QCOMPARE(z[6].alsText(), sepa ? QString() : QStringLiteral("E1"));
    QCOMPARE(z[7].alsText(), sepa ? QString() : QStringLiteral("E6"));
    QVERIFY(z[8].alsBool());
    QVERIFY(z[9].alsBool());
    // The return amount of 950 cents is stored as 9.5. ZusatzBetrag stays 0, and Betrag keeps the
    // original 25,00.
    QCOMPARE(z[10].alsZahl(), 9.5);
    QCOMPARE(z[11].alsZahl(), 0.0);
    QCOMPARE(z[12].alsText(), QStringLiteral("0"));
    QCOMPARE(z[13].alsZahl(), 25.0);
    // The other rows are untouched.
    QCOMPARE(db.verbindung()
                 .Abfragen(QStringLiteral("SELECT Stufe FROM tblDaten WHERE DTAIndex = :l AND MitgliederID = 102"),
                     {{QStringLiteral("l"), Lauf}})
                 .zeilen.at(0)
                 .at(0)
                 .alsText(),
        QStringLiteral("Stufe 2"));
}

// Uses a demo database with 25 members. The expected total is read from DTA_Archiv rather than
// fixed, and the two "*" arguments must return all of it.
void TestLastschrift::laeufeNachVerbandUndJahr()
{
    admin::InitOptionen o;
    o.demo = true;
    o.mitglieder = 25;
    o.beispieldaten = demo::DemoDatenAnlegen;
    test::TestDatenbank db(o);
    {
        data::Verbindung v = db.verbindung();
        laufAnlegen(v);
        // A run of 2019 archived without count and sum.
        archivAnlegen(v, 90, 2, QDate(2019, 11, 3), QVariant(), QString(), QStringLiteral("Sparkasse"),
            QStringLiteral("ID-191103-1000"));
        payments::SepaArchivDatei datei;
        datei.dtaIndex = Lauf;
        datei.dateiName = QStringLiteral("SEPA-LST.XML");
        datei.nachricht = QStringLiteral("pain.008.001.08");
        datei.inhalt = QByteArrayLiteral("<Document/>");
        datei.sha256 = QStringLiteral("ab12");
        // Archives a file for run 7; its checksum "ab12" is what the run listing shows as sha256.
        payments::SepaArchivieren(v, datei, QStringLiteral("Erika"), QDateTime(QDate(2019, 2, 28), QTime(9, 30)));
    }
    const qint64 alleLaeufe = db.verbindung()
                                  .Abfragen(QStringLiteral("SELECT COUNT(*) FROM DTA_Archiv WHERE SEPAJN <> 0"))
                                  .zeilen.at(0)
                                  .at(0)
                                  .alsGanzzahl();
    QVERIFY(alleLaeufe >= 4);
    QCOMPARE(laeufe(db.quelle(), QStringLiteral("*"), QStringLiteral("*")).size(), alleLaeufe);

    // Association 1 in 2019: run 7 with its figures and the archived file's checksum.
    const QList<DtaLauf> nord = laeufe(db.quelle(), QStringLiteral("1"), QStringLiteral("2019"));
    QCOMPARE(nord.size(), 1);
    const DtaLauf& l = nord.front();
    QCOMPARE(l.dtaIndex, Lauf);
    QCOMPARE(l.anzahl, QStringLiteral("3"));
    // 7750 cents show as "77,50 €". Both dates come back exactly as archivAnlegen stored them.
    QCOMPARE(payments::DtaSummeText(l.summe), QStringLiteral("77,50 €"));
    QCOMPARE(l.ausfuehrungsdatum, QStringLiteral("05032019"));
    QCOMPARE(l.diskDatum, QStringLiteral("280219"));
    QCOMPARE(l.monat, QStringLiteral("3"));
    QCOMPARE(l.bankname, QStringLiteral("Commerzbank"));
    QCOMPARE(l.dateiName, QStringLiteral("Datenaustausch/SEPA-LST.XML"));
    QCOMPARE(l.sha256, QStringLiteral("ab12"));

    // Run 90 of association 2: no count shows "0", no sum an empty amount, no file no checksum.
    const QList<DtaLauf> sued = laeufe(db.quelle(), QStringLiteral("2"), QStringLiteral("2019"));
    QCOMPARE(sued.size(), 1);
    QCOMPARE(sued.front().anzahl, QStringLiteral("0"));
    QVERIFY(!sued.front().summe);
    QCOMPARE(payments::DtaSummeText(sued.front().summe), QString());
    QVERIFY(sued.front().sha256.isEmpty());

    // An association with runs but another year, and an association with no runs, both give an
    // empty list.
    QVERIFY(laeufe(db.quelle(), QStringLiteral("1"), QStringLiteral("2018")).isEmpty());
    QVERIFY(laeufe(db.quelle(), QStringLiteral("3"), QStringLiteral("*")).isEmpty());
    // 123450 cents show with a thousands dot: "Gesamtsumme: 1.234,50 €".
    QCOMPARE(payments::DtaGesamtText(core::Betrag::ausCent(123450)), QStringLiteral("Gesamtsumme: 1.234,50 €"));
}

void TestLastschrift::erneutUebergabe()
{
    test::TestDatenbank db;
    {
        data::Verbindung v = db.verbindung();
        laufAnlegen(v);
    }
    // Run 8 has no archive row in this test, so no account is found.
    QVERIFY(!payments::DtaArchivKontoLesen(db.quelle(), 8));
    const auto konto = payments::DtaArchivKontoLesen(db.quelle(), Lauf);
    QVERIFY(konto);
    // The archive stores these values padded with spaces; they are read back without them.
    QCOMPARE(konto->kontoinhaber, QStringLiteral("FOERDERVEREIN NORDSTADT"));
    QCOMPARE(konto->iban, QStringLiteral("DE89370400440532013000"));
    QCOMPARE(konto->bic, QStringLiteral("COBADEFF370"));
    QCOMPARE(konto->sepaId, QStringLiteral("DE98ZZZ09999999999"));

    // Builds the hand-over for sending run 7 again. It is then rebuilt from nummern() and werte()
    // with aus(), as the SEPA window would receive it.
    const payments::SepaUebergabe u = payments::DtaErneutUebergabe(*konto, Lauf, QStringLiteral("2019"),
        QStringLiteral("3"), QStringLiteral("Verband Nord"), QStringLiteral("Commerzbank"));
    // What the SEPA window reads back through the opener's numbers and texts.
    const payments::SepaUebergabe b = payments::SepaUebergabe::aus(u.nummern(), u.werte());
    // The rebuilt hand-over has company id 0, no new collection, interval 1 and no members; only
    // the run, period, names and account are carried.
    QCOMPARE(b.firmenId, 0);
    QVERIFY(!b.abbuchung);
    QCOMPARE(b.intervall, 1);
    QCOMPARE(b.lauf, Lauf);
    QCOMPARE(b.jahr, QStringLiteral("2019"));
    QCOMPARE(b.monat, QStringLiteral("3"));
    QCOMPARE(b.verband, QStringLiteral("Verband Nord"));
    QCOMPARE(b.inhaber, QStringLiteral("FOERDERVEREIN NORDSTADT"));
    QCOMPARE(b.iban, QStringLiteral("DE89370400440532013000"));
    QCOMPARE(b.bic, QStringLiteral("COBADEFF370"));
    QCOMPARE(b.glaeubigerId, QStringLiteral("DE98ZZZ09999999999"));
    QCOMPARE(b.bankname, QStringLiteral("Commerzbank"));
    QVERIFY(b.mitglieder.isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, since none of them opens a window.
QTEST_GUILESS_MAIN(TestLastschrift)
#include "tst_Lastschrift.moc"
