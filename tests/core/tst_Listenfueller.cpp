// The selection-list fillers: columns, items and failures.

#include "core/Listenfueller.h"
#include "data/DbFehler.h"
#include "support/TestDatenbank.h"

#include <QTest>

#include <functional>

using namespace korvella;

namespace {

const QString Anwender = QStringLiteral("Erika");

// Seeds the shared database once for all fuellt rows. PLZ 99991 appears under two towns and
// Testhausen under two codes, which lets plzUndOrte tell apart the filler that keeps duplicates
// from the one that removes them. BLZ 00000001 is inserted twice so that blzOhneDoppelte can check
// that it is listed once. Member 101 is locked and member 102 has AusgangsrechnungJN 0, so neither
// may appear in the invoice list. Staff member 9 belongs to firm 2, so the list for firm 1 must
// leave it out.
void stammdaten(data::Verbindung& v)
{
    // Each literal goes through fromUtf8 because names such as Verband Süd, Müller and
    // Geschäftsstelle carry umlauts.
    for (const char* sql : {
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99992', 'Zettlitz', 3)",
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99991', 'Testhausen', 3)",
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99991', 'Testhausen-Nord', 3)",
             "INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99993', 'Testhausen', 3)",
             "INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Dienstbezeichnung, Monatsbeitrag) "
             "VALUES (1, 'Stufe A', 'Angestellte', 12.5)",
             "INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, 'Rechnungen')",
             "INSERT INTO FirmenstammExtern (FirmenID, Name, SepaID) VALUES (1, 'Verband Nord', 'DE98ZZZ09999999999')",
             "INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Verband Süd')",
             "INSERT INTO FirmenstammIntern (FirmenID, Name, SepaID) VALUES (5, 'Geschäftsstelle', 'DE11ZZZ1')",
             "INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, BLZ, Bankname, BIC, Konto, "
             "Kontoinhaber, IBAN) VALUES (1, 1, '99999999', 'Testbank', 'TESTDEFFXXX', '123456', 'Verband Nord', "
             "'DE12999999990000123456')",
             "INSERT INTO FirmenstammBanken (FirmenIDIntern, StandardkontoJN, BLZ, Bankname, Konto, IBAN) "
             "VALUES (5, 0, '99999998', 'Hausbank', '42', 'DE02999999980000000042')",
             "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (1, 8, 'Schulz', '99991')",
             "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (1, 7, 'Adler', '99991')",
             "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) VALUES (2, 9, 'Berg', '99991')",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, Strasse, Land, plz, Ort, SperreJN, "
             "AusgangsrechnungJN) VALUES (100, 'Müller', 'Hans', 'Hauptstr. 1', 'DE', '99991', 'Testhausen', 0, 1)",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, SperreJN, AusgangsrechnungJN) "
             "VALUES (101, 'Gesperrt', 'Gerd', 1, 1)",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, SperreJN, AusgangsrechnungJN) "
             "VALUES (102, 'Ohne', 'Rechnung', 0, 0)",
             "INSERT INTO Mitgliederstamm (MitgliederID, Name, SperreJN, AusgangsrechnungJN) "
             "VALUES (103, 'Meier', 0, 1)",
             "INSERT INTO BLZ (BLZ, Name, plz, Ort, BIC) VALUES ('00000001', 'Doppelbank', '99991', 'Testhausen', "
             "'DOPPDEFF')",
             "INSERT INTO BLZ (BLZ, Name, plz, Ort, BIC) VALUES ('00000001', 'Doppelbank', '99991', 'Testhausen', "
             "'DOPPDEFF')",
             "INSERT INTO BLZ (BLZ, Name, plz, Ort) VALUES ('00000002', 'Ohne BIC', '99991', 'Testhausen')",
         })
        v.Ausfuehren(QString::fromUtf8(sql));
}

// A COUNT(*) query always yields exactly one row, so at(0).at(0) is always present. Callers
// compare the count before and after a call to see whether that call wrote to the log.
qint64 logZeilen(data::Verbindung& v)
{
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen.at(0).at(0).alsGanzzahl();
}

// Turns the columns into "title width" pairs joined by ", ". For example, ID/350 and
// Bezeichnung/1500 give "ID 350, Bezeichnung 1500". A list with no columns gives the empty string,
// which is what the MwSt row expects.
QString spaltenText(const core::Auswahlliste& l)
{
    QStringList teile;
    for (const core::AuswahlSpalte& s : l.spalten)
        teile << s.titel + u' ' + QString::number(s.breite);
    return teile.join(QStringLiteral(", "));
}

} // namespace

using Fueller = std::function<core::Auswahlliste(const data::Datenquelle&)>;
// Registering the std::function type lets QTest::addColumn<Fueller> and QFETCH carry a filler as
// row data.
Q_DECLARE_METATYPE(Fueller)

class TestListenfueller : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void fuellt_data();
    void fuellt();
    void blzOhneDoppelte();
    void plzUndOrte();
    void feste_Listen();
    void fehlerBeimFuellen();

private:
    // Created and seeded in initTestCase and released in cleanupTestCase, so every test function
    // except fehlerBeimFuellen reads the same seeded data.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestListenfueller::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    stammdaten(v);
}

void TestListenfueller::cleanupTestCase()
{
    m_db.reset();
}

// Each row gives a filler together with the layout it must produce: the column text, the bound and
// display column, whether the list is cleared first, and the rows as tab-joined fields.
void TestListenfueller::fuellt_data()
{
    QTest::addColumn<Fueller>("fueller");
    QTest::addColumn<QString>("spalten");
    QTest::addColumn<int>("gebunden");
    QTest::addColumn<int>("anzeige");
    QTest::addColumn<bool>("leeren");
    QTest::addColumn<QStringList>("zeilen");
    // Two-column layout shared by several of the fillers below.
    const QString idBez = QStringLiteral("ID 350, Bezeichnung 1500");

    QTest::newRow("Anreden") << Fueller([](auto& q) { return core::AnredenAnzeigen(q, Anwender); }) << idBez << 1 << 2
                             << true << QStringList{"1\tHerr", "2\tFrau", "3\tFirma"};
    QTest::newRow("Einzugsermaechtigung mit Intervall")
        << Fueller([](auto& q) { return core::EinzugsErmächtigungAnzeigen(q, Anwender); }) << idBez << 1 << 2 << true
        << QStringList{"1\tMonatlich\t1", "2\tVierteljährlich\t3", "3\tHalbjährlich\t6", "4\tJährlich\t12"};
    // The amount is stored as 12.5 and expected as 12,5, so the filler must format it with a comma
    // as decimal separator.
    QTest::newRow("Beitraege mit Dezimalkomma") << Fueller([](auto& q) { return core::BeitraegeAnzeigen(q, Anwender); })
                                                << "ID 0, Stufe 1200, Bezeichnung 0, Betrag 400" << 1 << 2 << true
                                                << QStringList{"1\tStufe A\tAngestellte\t12,5"};
    QTest::newRow("Kalender") << Fueller([](auto& q) { return core::KalenderAnzeigen(q, Anwender); })
                              << "ID 300, Kalender 1200" << 1 << 2 << true << QStringList{"1\tRechnungen"};
    // Expects no columns, both column indices at 0 and leerenZuerst false. Because its column text
    // is empty, fuellt also expects autoVervollstaendigen to be false for this row.
    QTest::newRow("MwSt haengt an") << Fueller([](auto& q) { return core::MwStAnzeigen(q); }) << "" << 0 << 0 << false
                                    << QStringList{"0", "7", "19"};
    QTest::newRow("Zahlungsbedingungen") << Fueller([](auto& q) { return core::ZahlungsbedingungenAnzeigen(q); })
                                         << "ID 0, Zahlung 4000, Skontotage 500, Skonto1 500, Skonto2 500" << 1 << 2
                                         << true
                                         << QStringList{"1\tSofort ohne Abzug\t0\t0\t0", "2\t14 Tage netto\t14\t0\t0",
                                                "3\t10 Tage 2 % Skonto, 30 Tage netto\t10\t2\t0"};
    // The third argument picks the table: 2 lists FirmenstammExtern (ids 1 and 2) and 1 lists
    // FirmenstammIntern (id 5). Both rows expect leerenZuerst false.
    QTest::newRow("Firmen extern haengt an")
        << Fueller([](auto& q) { return core::FirmenAnzeigen(q, Anwender, 2); }) << idBez << 1 << 2 << false
        << QStringList{"1\tVerband Nord", "2\tVerband Süd"};
    QTest::newRow("Firmen intern") << Fueller([](auto& q) { return core::FirmenAnzeigen(q, Anwender, 1); }) << idBez
                                   << 1 << 2 << false << QStringList{"5\tGeschäftsstelle"};
    // Lists only the staff of firm 1, Adler before Schulz, after a leading "*" entry. Berg belongs
    // to firm 2 and is missing.
    QTest::newRow("Personal des Verbands")
        << Fueller([](auto& q) { return core::PersonalNamenAnzeigen(q, Anwender, 1); }) << idBez << 1 << 2 << true
        << QStringList{"*\tAlle Anzeigen", "7\tAdler", "8\tSchulz"};
    // Only members 100 and 103 appear, because 101 is locked and 102 has AusgangsrechnungJN 0.
    // Member 103 has no first name, street, PLZ or town. Its row still keeps the space after
    // "Meier", shows empty fields for the missing values and shows DE under Land. Both column
    // indices are 1 here.
    QTest::newRow("Mitglieder fuer Rechnungen")
        << Fueller([](auto& q) { return core::MitgliederFuerRechnungAnzeigen(q, Anwender); })
        << "ID 700, Name 1200, Strasse 0, Land 0, PLZ 700, Ort 1200" << 1 << 1 << true
        << QStringList{"100\tMüller Hans\tHauptstr. 1\tDE\t99991\tTesthausen", "103\tMeier \t\tDE\t\t"};
    // The arguments are the kind (2) and then the firm id (1). The seventh field is the SepaID of
    // the firm master record, not a column of the bank row.
    QTest::newRow("Bankkonten extern")
        << Fueller([](auto& q) { return core::FindeFirmenstammBLZundKonto(q, Anwender, 2, 1); })
        << "BLZ 1250, Bank 2500, BIC 0, Konto 1900, Inhaber 0, IBAN 0, SEPA 0" << 1 << 2 << true
        << QStringList{"99999999\tTestbank\tTESTDEFFXXX\t123456\tVerband Nord\tDE12999999990000123456\t"
                       "DE98ZZZ09999999999"};
    // The internal account has no BIC and no Kontoinhaber, so those fields are empty. Its SepaID
    // comes from FirmenstammIntern 5.
    QTest::newRow("Bankkonten intern") << Fueller([](auto& q) {
        return core::FindeFirmenstammBLZundKonto(q, Anwender, 1, 5);
    }) << "BLZ 1250, Bank 2500, BIC 0, Konto 1900, Inhaber 0, IBAN 0, SEPA 0"
                                       << 1 << 2 << true
                                       << QStringList{"99999998\tHausbank\t\t42\t\tDE02999999980000000042\tDE11ZZZ1"};
}

void TestListenfueller::fuellt()
{
    QFETCH(Fueller, fueller);
    QFETCH(QString, spalten);
    QFETCH(int, gebunden);
    QFETCH(int, anzeige);
    QFETCH(bool, leeren);
    QFETCH(QStringList, zeilen);
    auto v = m_db->verbindung();
    const qint64 logVorher = logZeilen(v);

    // The filler gets only the data source, not the connection v opened above.
    const core::Auswahlliste l = fueller(m_db->quelle());
    QCOMPARE(spaltenText(l), spalten);
    QCOMPARE(l.gebundeneSpalte, gebunden);
    QCOMPARE(l.anzeigeSpalte, anzeige);
    // Auto-completion must be on exactly when the list has columns.
    QCOMPARE(l.autoVervollstaendigen, !spalten.isEmpty());
    QCOMPARE(l.leerenZuerst, leeren);
    QCOMPARE(l.zeilen, zeilen);
    // A successful fill must leave Logbuch unchanged.
    QCOMPARE(logZeilen(v), logVorher);
}

void TestListenfueller::blzOhneDoppelte()
{
    const core::Auswahlliste l = core::BLZAnzeigen(m_db->quelle(), Anwender);
    QCOMPARE(spaltenText(l), QStringLiteral("ID 1000, Bezeichnung 1700, BIC 1500, PLZ 800, Ort 1000"));
    QCOMPARE(l.gebundeneSpalte, 1);
    QCOMPARE(l.anzeigeSpalte, 1);
    QVERIFY(l.leerenZuerst);
    // The filter keeps the rows that start with either seeded code followed by a space. The code
    // field carries a trailing space, 00000001 appears once even though it was inserted twice, and
    // the bank without a BIC shows an empty third field.
    QCOMPARE(l.zeilen.filter(QRegularExpression(QStringLiteral("^0000000[12] "))),
        (QStringList{
            "00000001 \tDoppelbank\tDOPPDEFF\t99991\tTesthausen", "00000002 \tOhne BIC\t\t99991\tTesthausen"}));
    // Ordered by bank code.
    QStringList codes;
    // Takes the first tab-separated field of each row, including its trailing space.
    for (const QString& z : l.zeilen)
        codes << z.section(u'\t', 0, 0);
    QStringList sortiert = codes;
    sortiert.sort();
    // Comparing the codes with a sorted copy proves the rows arrive ordered by code.
    QCOMPARE(codes, sortiert);
}

void TestListenfueller::plzUndOrte()
{
    // From the four seeded PLZ rows, the plz list keeps both entries for 99991 in code order,
    // while the towns list holds each town once in sorted order (Testhausen appears under two
    // codes).
    const core::PLZOrtListen listen = core::PLZOrtAnzeigen(m_db->quelle(), Anwender);
    QCOMPARE(listen.plz.zeilen, (QStringList{"99991", "99991", "99992", "99993"}));
    QCOMPARE(listen.orte.zeilen, (QStringList{"Testhausen", "Testhausen-Nord", "Zettlitz"}));
    QVERIFY(listen.plz.leerenZuerst && listen.plz.textBehalten);
    QVERIFY(listen.orte.leerenZuerst && listen.orte.textBehalten);

    const core::Auswahlliste plz = core::PLZAnzeigen(m_db->quelle(), Anwender);
    // Unlike the plz list above, PLZAnzeigen removes the duplicate 99991, adds no columns and does
    // not clear the list first.
    QCOMPARE(plz.zeilen, (QStringList{"99991", "99992", "99993"}));
    QVERIFY(!plz.leerenZuerst);
    QVERIFY(plz.spalten.isEmpty());
}

void TestListenfueller::feste_Listen()
{
    // The fixed lists take no data source, so their rows do not depend on the database.
    const core::Auswahlliste arten = core::LastschriftArtenAnzeigen();
    QCOMPARE(spaltenText(arten), QStringLiteral("ID 500, key 1200"));
    QCOMPARE(
        arten.zeilen, (QStringList{"CORE\tBasis-Lastschrift", "COR1\tBasis-Lastschrift", "B2B\tFirmen-Lastschrift"}));
    const core::Auswahlliste typen = core::SequenzTypenAnzeigen();
    QCOMPARE(spaltenText(typen), QStringLiteral("ID 500, key 1200"));
    QCOMPARE(typen.zeilen,
        (QStringList{"FRST\tErst-Lastschrift", "RCUR\tFolge-Lastschrift", "OOFF\tEinmal-Lastschrift",
            "FNAL\tletztmalige Lastschrift"}));
    // Both fixed lists must share the same selection settings: initial selection 0, bound column
    // 1, display column 2, no auto-completion and no clearing first.
    for (const core::Auswahlliste* l : {&arten, &typen}) {
        QCOMPARE(l->auswahl, 0);
        QCOMPARE(l->gebundeneSpalte, 1);
        QCOMPARE(l->anzeigeSpalte, 2);
        QVERIFY(!l->autoVervollstaendigen);
        QVERIFY(!l->leerenZuerst);
    }
}

void TestListenfueller::fehlerBeimFuellen()
{
    // A separate database lets the tables be renamed without touching the shared seeded one. Its
    // Logbuch starts empty, which the exact counts below rely on.
    test::TestDatenbank db;
    auto v = db.verbindung();
    // With these tables renamed, queries on PersonalstammExtern and Branchen fail with a database
    // error.
    v.Ausfuehren(QStringLiteral("ALTER TABLE PersonalstammExtern RENAME TO PersonalAlt"));
    v.Ausfuehren(QStringLiteral("ALTER TABLE Branchen RENAME TO BranchenAlt"));

    // A logging filler returns what it had added and writes one row.
    const core::Auswahlliste personal = core::PersonalNamenAnzeigen(db.quelle(), Anwender, 1);
    // The "*" entry added before the failing query survives, and the columns stay set.
    QCOMPARE(personal.zeilen, QStringList{"*\tAlle Anzeigen"});
    QCOMPARE(spaltenText(personal), QStringLiteral("ID 350, Bezeichnung 1500"));
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen.front()[0].alsText(), QStringLiteral("Fehler beim anzeigen der PersonalID"));
    // The function name is logged with the prefix "modFunktion.".
    QCOMPARE(e.zeilen.front()[1].alsText(), QStringLiteral("modFunktion.PersonalNamenAnzeigen"));
    QCOMPARE(e.zeilen.front()[2].alsText(), Anwender);

    // A filler without the pattern passes the failure on and logs nothing.
    QVERIFY_THROWS_EXCEPTION(data::DbFehler, core::BranchenAnzeigen(db.quelle()));
    // The count stays at the single row from PersonalNamenAnzeigen.
    QCOMPARE(logZeilen(v), 1);

    // An unknown company kind is a failure of the logging filler.
    QVERIFY(core::FirmenAnzeigen(db.quelle(), Anwender, 3).zeilen.isEmpty());
    QCOMPARE(logZeilen(v), 2);
}

QTEST_GUILESS_MAIN(TestListenfueller)
#include "tst_Listenfueller.moc"
