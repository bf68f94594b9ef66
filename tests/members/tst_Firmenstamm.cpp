// The company services: a new association takes the next number of its range and reaches every
// association list, empty texts are stored as the table expects, and the accounts of one
// association keep to it: standard-account check, in-use refusal, IBAN from bank code and account.

#include "members/FirmaKonten.h"
#include "members/FirmaStamm.h"
#include "support/TestDatenbank.h"

#include "core/Listenfueller.h"
#include "core/Nachschlagen.h"
#include "data/DbFehler.h"

#include <QTest>

using namespace korvella;

namespace {

const QString Anwender = QStringLiteral("Tester");
// A fixed time, so the audit columns written with it are the same on every run.
const QDateTime Jetzt(QDate(2026, 3, 2), QTime(9, 30));

// The columns the company window writes, as its fields give them.
QList<core::Spalte> feldspalten()
{
    using core::Feldart;
    // Ten columns in the order werte fills them; columns without a kind use the default of
    // core::Spalte.
    return {{QStringLiteral("AnredeID"), Feldart::Ganzzahl}, {QStringLiteral("Name")}, {QStringLiteral("plz")},
        {QStringLiteral("Ort")}, {QStringLiteral("SteuerNr")}, {QStringLiteral("UStNr")}, {QStringLiteral("SepaID")},
        {QStringLiteral("DatumSperre"), Feldart::Datum}, {QStringLiteral("ProvJahr"), Feldart::Betrag},
        {QStringLiteral("ProvVorjahr"), Feldart::Betrag}};
}

QList<data::Wert> werte(const QString& name, const QString& steuerNr, double provJahr)
{
    // Position by position: AnredeID 3, the name, postcode, town, the tax number, a VAT number of
    // one blank, the creditor ID, no block date, this year's rate and last year's rate 1.25.
    return {data::Wert(3), data::Wert(name), data::Wert(QStringLiteral("48143")), data::Wert(QStringLiteral("Münster")),
        data::Wert(steuerNr), data::Wert(QStringLiteral(" ")), data::Wert(QStringLiteral("DE98ZZZ09999999999")),
        data::Wert(), data::Wert(provJahr), data::Wert(1.25)};
}

data::Wert feld(const test::TestDatenbank& db, const QString& sql, const data::Parameter& p = {})
{
    const data::Ergebnis e = db.verbindung().Abfragen(sql, p);
    // Gives the first column of the first row, or a null value when the query returns no row, so
    // counts and absent rows can both be compared.
    return e.zeilen.empty() ? data::Wert() : e.zeilen.front().front();
}

qint32 verbandAnlegen(const test::TestDatenbank& db, qint32 id)
{
    // Inserts straight into the table, past FirmaSpeichern, with the given number and without any
    // number range.
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, AnredeID, Name, SperreJN) "
                                              "VALUES (:id, 3, 'Verband Nord', 0)"),
        {{QStringLiteral("id"), id}});
    return id;
}

members::Firmenkonto konto(const QString& blz, const QString& kontoNr, bool standard)
{
    members::Firmenkonto k;
    k.blz = blz;
    k.bankname = QStringLiteral("Testbank");
    k.bic = QStringLiteral("TESTDEFFXXX");
    k.konto = kontoNr;
    k.kontoinhaber = QStringLiteral("Verband Nord");
    // When FirmenkontoIban gives no value the IBAN stays empty; the bank code goes in as given,
    // trailing blank included.
    k.iban = members::FirmenkontoIban(blz, kontoNr).value_or(QString());
    k.standard = standard;
    return k;
}

} // namespace

// Each private slot is one test; Qt Test runs them in declaration order and feeds iban with the
// rows of iban_data.
class TestFirmenstamm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void neuerVerbandNaechsteNummerInAllenListen();
    void bearbeitenSchreibtRatenUndLogo();
    void bearbeitenOhneVerband();
    void kontenGehoerenZumVerband();
    void standardkontoPruefung();
    void verwendetesKontoNichtLoeschbar();
    void iban_data();
    void iban();
    void glaeubigerIdWarnung();
};

void TestFirmenstamm::neuerVerbandNaechsteNummerInAllenListen()
{
    test::TestDatenbank db;
    // With the range at 41, the saved association gets 42, and the range then holds 42, the last
    // number used.
    db.verbindung().Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 41 WHERE Schluessel = :s"),
        {{QStringLiteral("s"), members::FirmenNummernkreis}});
    core::Stammdaten tabelle(db.quelle(), members::FirmenTabelle(members::FirmenSpalten(feldspalten())));

    const qint32 id = members::FirmaSpeichern(tabelle, members::Firmenvorgang::Erstellen,
        werte(QStringLiteral("Verband Süd"), QString(), 2.5), members::LogoPlatzhalter, Anwender, Jetzt);
    QCOMPARE(id, 42);
    QCOMPARE(tabelle.schluesselwert().alsGanzzahl(), 42);
    QCOMPARE(
        feld(db, QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'FirmenstammIntern'")).alsGanzzahl(),
        42);
    const data::Parameter p{{QStringLiteral("id"), id}};
    const data::Ergebnis zeile = db.verbindung().Abfragen(
        QStringLiteral("SELECT Name, SteuerNr, UStNr, logo, ProvJahr, ProvVorjahr, Anwender, DatumAnlage, SepaID "
                       "FROM FirmenstammExtern WHERE FirmenID = :id"),
        p);
    QCOMPARE(zeile.zeilen.size(), size_t(1));
    const auto& z = zeile.zeilen.front();
    QCOMPARE(z[0].alsText(), QStringLiteral("Verband Süd"));
    QVERIFY2(z[1].istNull(), "empty tax number is Null");
    QVERIFY2(z[2].istNull(), "blank VAT number is Null");
    QVERIFY2(z[3].istNull(), "the placeholder is no logo");
    // The rates come back as given: 2.5 for this year and 1.25 for last year from werte.
    QCOMPARE(z[4].alsZahl(), 2.5);
    QCOMPARE(z[5].alsZahl(), 1.25);
    QCOMPARE(z[6].alsText(), Anwender);
    // DatumAnlage is set on creation; its value is not compared.
    QVERIFY(!z[7].istNull());
    QCOMPARE(z[8].alsText(), QStringLiteral("DE98ZZZ09999999999"));

    // Every association list of the program shows it.
    QVERIFY(core::FirmenAnzeigen(db.quelle(), Anwender, 2).zeilen.contains(QStringLiteral("42\tVerband Süd")));
    QCOMPARE(core::FindeFirmenstammName(db.quelle(), Anwender, id, 2), QStringLiteral("Verband Süd"));
    // The name and number lookups agree for the new row: 42 gives the name, and the name gives 42.
    QCOMPARE(core::FindeFirmenstammID(db.quelle(), Anwender, QStringLiteral("Verband Süd"), 2), id);
    const data::Ergebnis liste = db.verbindung().AbfrageLesen(QStringLiteral("qryFirmenstammExtern"));
    // qryFirmenstammExtern is read as a stored query whose first column holds the association
    // number.
    QVERIFY(std::any_of(
        liste.zeilen.begin(), liste.zeilen.end(), [](const auto& r) { return r.front().alsGanzzahl() == 42; }));

    // The next one takes the next number.
    QCOMPARE(members::FirmaSpeichern(tabelle, members::Firmenvorgang::Erstellen,
                 werte(QStringLiteral("Verband West"), QStringLiteral("12/345/67890"), 0), QString(), Anwender, Jetzt),
        43);
    // A non-empty tax number is stored as written; this second save also passed an empty logo
    // path.
    QCOMPARE(feld(db, QStringLiteral("SELECT SteuerNr FROM FirmenstammExtern WHERE FirmenID = 43")).alsText(),
        QStringLiteral("12/345/67890"));
}

void TestFirmenstamm::bearbeitenSchreibtRatenUndLogo()
{
    test::TestDatenbank db;
    verbandAnlegen(db, 7);
    core::Stammdaten tabelle(db.quelle(), members::FirmenTabelle(members::FirmenSpalten(feldspalten())));
    // Makes the single row, number 7, the current record that Bearbeiten changes.
    tabelle.datensatz().MoveFirst();
    // The path is stored as text; the test checks only that it reaches the logo column.
    const QString pfad = QStringLiteral("/nicht/mehr/da/logo.png");
    QCOMPARE(members::FirmaSpeichern(tabelle, members::Firmenvorgang::Bearbeiten,
                 werte(QStringLiteral("Verband Nord-Ost"), QString(), 3.75), pfad, Anwender, Jetzt),
        7);
    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT Name, ProvJahr, ProvVorjahr, logo, AenderungsAnwender, DatumAenderung, "
                       "(SELECT COUNT(*) FROM FirmenstammExtern) FROM FirmenstammExtern WHERE FirmenID = 7"));
    const auto& z = e.zeilen.front();
    QCOMPARE(z[0].alsText(), QStringLiteral("Verband Nord-Ost"));
    QCOMPARE(z[1].alsZahl(), 3.75);
    // Last year's rate 1.25 comes from werte, and this year's 3.75 comes from the call.
    QCOMPARE(z[2].alsZahl(), 1.25);
    QCOMPARE(z[3].alsText(), pfad);
    QCOMPARE(z[4].alsText(), Anwender);
    QVERIFY(!z[5].istNull());
    // There is still one row, so editing changed row 7 rather than adding one.
    QCOMPARE(z[6].alsGanzzahl(), 1);
    QCOMPARE(members::ProvisionAnzeigen(data::Wert(3.75)), QStringLiteral("3.75"));
    // A null rate shows as ProvisionVorgabe.
    QCOMPARE(members::ProvisionAnzeigen(data::Wert()), members::ProvisionVorgabe);
}

void TestFirmenstamm::bearbeitenOhneVerband()
{
    test::TestDatenbank db;
    core::Stammdaten tabelle(db.quelle(), members::FirmenTabelle(members::FirmenSpalten(feldspalten())));
    // The table is empty, so there is no current record, and FirmaSpeichern must throw DbFehler
    // with KeinAktuellerDatensatz.
    try {
        members::FirmaSpeichern(
            tabelle, members::Firmenvorgang::Bearbeiten, werte(QStringLiteral("X"), {}, 0), QString(), Anwender, Jetzt);
        QFAIL("edited without an association");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::KeinAktuellerDatensatz);
    }
    // Nothing was written before the error.
    QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM FirmenstammExtern")).alsGanzzahl(), 0);
}

void TestFirmenstamm::kontenGehoerenZumVerband()
{
    test::TestDatenbank db;
    verbandAnlegen(db, 1);
    verbandAnlegen(db, 2);
    // Bound to association 2; association 1 exists only to show that its accounts stay apart.
    members::Firmenkonten konten(db.quelle(), 2);
    QCOMPARE(konten.anzahl(), 0);
    QVERIFY(!konten.hatDatensatz());
    try {
        konten.aendern(konto(QStringLiteral("37040044"), QStringLiteral("532013000"), false), Anwender, Jetzt);
        QFAIL("changed without an account");
    } catch (const data::DbFehler& f) {
        QCOMPARE(f.nummer(), data::fehlernr::KeinAktuellerDatensatz);
    }

    // The bank code carries a trailing blank; the table gets it trimmed, as the check of the first
    // row shows.
    konten.hinzufuegen(konto(QStringLiteral("37040044 "), QStringLiteral("532013000"), true), Anwender, Jetzt);
    members::Firmenkonto ohneKonto = konto(QStringLiteral("37040044"), QString(), false);
    konten.hinzufuegen(ohneKonto, Anwender, Jetzt);
    QCOMPARE(konten.anzahl(), 2);
    // After hinzufuegen the current account is the one just added, here the one without an account
    // number.
    QCOMPARE(konten.aktuell().konto, QString());

    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT FirmenIDExtern, BLZ, Konto, IBAN, StandardkontoJN, Anwender, FirmenIDIntern "
                       "FROM FirmenstammBanken ORDER BY BankID"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), 2);
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("37040044"));
    // The IBAN is the one that konto derived from bank code and account.
    QCOMPARE(e.zeilen[0][3].alsText(), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(e.zeilen[0][4].alsGanzzahl(), 1);
    QCOMPARE(e.zeilen[0][5].alsText(), Anwender);
    // FirmenIDIntern is left null; only FirmenIDExtern ties the account to its association.
    QVERIFY(e.zeilen[0][6].istNull());
    QVERIFY2(!e.zeilen[1][2].istNull() && e.zeilen[1][2].alsText().isEmpty(), "no account number is ''");
    QCOMPARE(e.zeilen[1][4].alsGanzzahl(), 0);

    QCOMPARE(members::FirmenkontenLesen(db.quelle(), 1).size(), 0);
    const QList<members::Firmenkonto> gelesen = members::FirmenkontenLesen(db.quelle(), 2);
    QCOMPARE(gelesen.size(), 2);
    QCOMPARE(gelesen[0].bankname, QStringLiteral("Testbank"));
    // The first account read is the standard one that was added first.
    QVERIFY(gelesen[0].standard);

    // Changing keeps the account with its association and writes the update's audit columns.
    konten.datensatz().MoveFirst();
    members::Firmenkonto neu = konten.aktuell();
    neu.kontoinhaber = QStringLiteral("Kasse Verband Nord");
    konten.aendern(neu, QStringLiteral("Prüfer"), Jetzt);
    QCOMPARE(konten.aktuell().kontoinhaber, QStringLiteral("Kasse Verband Nord"));
    // The query shows that the account still belongs to association 2 and records the changing
    // user.
    QCOMPARE(feld(db,
                 QStringLiteral("SELECT AenderungsAnwender FROM FirmenstammBanken WHERE Kontoinhaber = "
                                "'Kasse Verband Nord' AND FirmenIDExtern = 2"))
                 .alsText(),
        QStringLiteral("Prüfer"));
}

void TestFirmenstamm::standardkontoPruefung()
{
    test::TestDatenbank db;
    verbandAnlegen(db, 5);
    verbandAnlegen(db, 6);
    // Association 6 gets a standard account first, so the check of association 5 can show that
    // other associations are ignored.
    members::Firmenkonten andere(db.quelle(), 6);
    andere.hinzufuegen(konto(QStringLiteral("37040044"), QStringLiteral("1"), true), Anwender, Jetzt);

    members::Firmenkonten konten(db.quelle(), 5);
    // Another association's standard account does not count.
    QVERIFY(!konten.anderesStandardkonto(true));
    konten.hinzufuegen(konto(QStringLiteral("37040044"), QStringLiteral("2"), true), Anwender, Jetzt);
    // The account itself is no other account; a new one meets it.
    QVERIFY(!konten.anderesStandardkonto(false));
    // With false the current account is left out of the search; with true every standard account
    // of the association counts. With one account this gives false and then true.
    QVERIFY(konten.anderesStandardkonto(true));
    // Two standard accounts are stored when the user wants them.
    konten.hinzufuegen(konto(QStringLiteral("37040044"), QStringLiteral("3"), true), Anwender, Jetzt);
    // With two standard accounts, the current one, the second, meets the first.
    QVERIFY(konten.anderesStandardkonto(false));
    // anderesStandardkonto only reports; hinzufuegen stored both.
    QCOMPARE(feld(db,
                 QStringLiteral("SELECT COUNT(*) FROM FirmenstammBanken WHERE FirmenIDExtern = 5 AND "
                                "StandardkontoJN = 1"))
                 .alsGanzzahl(),
        2);
}

void TestFirmenstamm::verwendetesKontoNichtLoeschbar()
{
    test::TestDatenbank db;
    verbandAnlegen(db, 3);
    members::Firmenkonten konten(db.quelle(), 3);
    konten.hinzufuegen(konto(QStringLiteral("37040044"), QStringLiteral("532013000"), true), Anwender, Jetzt);
    konten.hinzufuegen(konto(QStringLiteral("37040044"), QStringLiteral("4711"), false), Anwender, Jetzt);
    // The archive row of association 3 names the first account's IBAN, which marks that account as
    // used.
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, Art, IBAN, SEPAJN) "
                                              "VALUES (1, 3, 'L', 'DE89370400440532013000', 1)"));

    konten.datensatz().MoveFirst();
    // loeschen returns false for the used account and leaves both rows in place.
    QVERIFY(!konten.loeschen());
    QCOMPARE(konten.anzahl(), 2);
    QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM FirmenstammBanken")).alsGanzzahl(), 2);

    konten.datensatz().MoveLast();
    // The second account, 4711, is not in the archive and is deleted, leaving 532013000.
    QVERIFY(konten.loeschen());
    QCOMPARE(feld(db, QStringLiteral("SELECT Konto FROM FirmenstammBanken")).alsText(), QStringLiteral("532013000"));
}

void TestFirmenstamm::iban_data()
{
    QTest::addColumn<QString>("blz");
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("iban");
    // Each row gives bank code, account and the expected IBAN, empty where no IBAN must come.
    QTest::newRow("Bankleitzahl und Konto") << "37040044"
                                            << "532013000"
                                            << "DE89370400440532013000";
    // A trailing blank on the bank code is dropped and a leading zero on the account changes
    // nothing, so both rows give the same IBAN.
    QTest::newRow("Bankleitzahl aus der Liste mit Leerzeichen") << "37040044 "
                                                                << "0532013000"
                                                                << "DE89370400440532013000";
    // Rejected inputs: a letter in the account, an account of eleven digits, a bank code of nine
    // digits, and a hyphen in the bank code.
    QTest::newRow("Kleinbuchstabe im Konto") << "37040044"
                                             << "53201300a"
                                             << "";
    QTest::newRow("Konto zu lang") << "37040044"
                                   << "05320130001"
                                   << "";
    QTest::newRow("Bankleitzahl zu lang") << "370400441"
                                          << "532013000"
                                          << "";
    QTest::newRow("Sonderzeichen") << "3704-0044"
                                   << "532013000"
                                   << "";
}

void TestFirmenstamm::iban()
{
    QFETCH(QString, blz);
    QFETCH(QString, konto);
    QFETCH(QString, iban);
    const auto ergebnis = members::FirmenkontoIban(blz, konto);
    // An empty expected text stands for no value, and value_or must then give the empty string
    // too.
    QCOMPARE(ergebnis.has_value(), !iban.isEmpty());
    QCOMPARE(ergebnis.value_or(QString()), iban);
}

void TestFirmenstamm::glaeubigerIdWarnung()
{
    // A valid creditor ID and an empty one both give no warning.
    QCOMPARE(members::GlaeubigerIdWarnung(QStringLiteral("DE98ZZZ09999999999")), QString());
    QCOMPARE(members::GlaeubigerIdWarnung(QString()), QString());
    // Changing the check digits from 98 to 99 yields a warning that starts with this text.
    QVERIFY(members::GlaeubigerIdWarnung(QStringLiteral("DE99ZZZ09999999999"))
                .startsWith(QStringLiteral("Die Prüfziffern der SEPA Gläubiger-ID stimmen nicht.")));
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestFirmenstamm)
#include "tst_Firmenstamm.moc"
