// The record-table service: value conversion, key issue, save, delete and the in-use refusal.

#include "core/Stammdaten.h"
#include "support/TestDatenbank.h"

#include "data/DbFehler.h"

#include <QTest>

using namespace korvella;
using core::Feldart;

class TestStammdaten : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spaltenwert_data();
    void spaltenwert();
    void naechsterSchluessel();
    void hinzufuegenAendernMitNummernkreis();
    void ohneNeuLesenBleibtNeueZeileAktuell();
    void loeschenVerwendeterZeile();

private:
    // Describes table Anreden with key AnredeID, number range "Anrede" and one editable column;
    // the three database tests below share it.
    static core::Stammtabelle anreden()
    {
        core::Stammtabelle t;
        t.tabelle = QStringLiteral("Anreden");
        t.schluessel = QStringLiteral("AnredeID");
        t.nummernkreis = QStringLiteral("Anrede");
        t.spalten = {{QStringLiteral("Anrede")}};
        return t;
    }
};

void TestStammdaten::spaltenwert_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<QVariant>("wert");
    // Kinds are stored as int in the data columns and cast back to Feldart when the test runs.
    const int text = int(Feldart::Text), ganz = int(Feldart::Ganzzahl), betrag = int(Feldart::Betrag);
    QTest::newRow("Text bleibt wie getippt")
        << text << QStringLiteral(" Frau ") << true << QVariant(QStringLiteral(" Frau "));
    // Text turns a null input into an empty string, while numbers and dates turn empty input into
    // a null QVariant.
    QTest::newRow("leerer Text bleibt leerer Text") << text << QString() << true << QVariant(QString(""));
    QTest::newRow("Ganzzahl") << ganz << QStringLiteral(" 12 ") << true << QVariant(qint64(12));
    QTest::newRow("Ganzzahl negativ") << ganz << QStringLiteral("-3") << true << QVariant(qint64(-3));
    QTest::newRow("Ganzzahl leer ist Null") << ganz << QString() << true << QVariant();
    QTest::newRow("Wort ist keine Zahl") << ganz << QStringLiteral("zwölf") << false << QVariant();
    QTest::newRow("Bruch ist keine Ganzzahl") << ganz << QStringLiteral("1,5") << false << QVariant();
    // Amounts are read in German form: dot for thousands, comma for decimals, with an optional
    // euro sign; "1.234,50 €" gives 1234.5.
    QTest::newRow("Betrag deutsch") << betrag << QStringLiteral("1.234,50 €") << true << QVariant(1234.5);
    QTest::newRow("Betrag mit Punkt") << betrag << QStringLiteral("0.00") << true << QVariant(0.0);
    // A lone dot before three digits counts as a thousands separator, so "1.234" is 1234.0, while
    // "0.00" is still 0.0.
    QTest::newRow("Betrag Tausender") << betrag << QStringLiteral("1.234") << true << QVariant(1234.0);
    QTest::newRow("Betrag Anzeigeform") << betrag << QStringLiteral("35,0000 €") << true << QVariant(35.0);
    QTest::newRow("Betrag Wort") << betrag << QStringLiteral("teuer") << false << QVariant();
    const int datum = int(Feldart::Datum), janein = int(Feldart::JaNein);
    QTest::newRow("Datum") << datum << QStringLiteral(" 24.05.1965 ") << true << QVariant(QDate(1965, 5, 24));
    QTest::newRow("Datum leer ist Null") << datum << QString() << true << QVariant();
    // A two-digit year is refused, and so is a date that does not exist.
    QTest::newRow("Datum ohne Jahrhundert") << datum << QStringLiteral("24.05.65") << false << QVariant();
    QTest::newRow("Datum 31. Februar") << datum << QStringLiteral("31.02.2020") << false << QVariant();
    QTest::newRow("Ja") << janein << QStringLiteral("1") << true << QVariant(true);
    QTest::newRow("Nein") << janein << QStringLiteral("0") << true << QVariant(false);
    // Yes/no accepts only "1" and "0", not words.
    QTest::newRow("Ja/Nein aus Wort") << janein << QStringLiteral("ja") << false << QVariant();
}

void TestStammdaten::spaltenwert()
{
    QFETCH(int, art);
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QFETCH(QVariant, wert);
    const auto w = core::Spaltenwert(static_cast<Feldart>(art), text);
    // An empty optional means invalid input; the value is compared only when one is returned.
    QCOMPARE(w.has_value(), gueltig);
    if (gueltig)
        QCOMPARE(w->alsVariant(), wert);
}

void TestStammdaten::naechsterSchluessel()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    // Table names are matched regardless of case; an empty table gives 1, and after keys 1, 2 and
    // 5 it gives 6, the maximum plus one, so gaps are not filled.
    QCOMPARE(core::NaechsterSchluessel(v, QStringLiteral("erloeskonten"), QStringLiteral("ErloeskontoID")), 1);
    for (int id : {1, 2, 5})
        v.Ausfuehren(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (:id, :k)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("k"), 8400 + id}});
    QCOMPARE(core::NaechsterSchluessel(v, QStringLiteral("Erloeskonten"), QStringLiteral("ErloeskontoID")), 6);
    // Names outside the catalogue never reach the SQL text.
    QVERIFY_THROWS_EXCEPTION(data::DbFehler,
        core::NaechsterSchluessel(v, QStringLiteral("Erloeskonten; DROP TABLE Anreden"), QStringLiteral("x")));
}

void TestStammdaten::hinzufuegenAendernMitNummernkreis()
{
    test::TestDatenbank db;
    // With the range at 12, the new row gets 13 from the range even though the table's own keys
    // start at 1.
    db.verbindung().Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 12 WHERE Schluessel = 'Anrede'"));
    const QDateTime jetzt(QDate(2026, 3, 4), QTime(10, 30));
    core::Stammdaten d(db.quelle(), anreden());
    // The fresh test database holds three salutations, and the first row, key 1, is current.
    QCOMPARE(d.anzahl(), 3);
    QCOMPARE(d.schluesselwert().alsGanzzahl(), qint64(1));

    const data::Wert id = d.hinzufuegen({data::Wert(QStringLiteral("Dr."))}, QStringLiteral("Erika"), jetzt);
    QCOMPARE(id.alsGanzzahl(), qint64(13));
    QCOMPARE(d.schluesselwert().alsGanzzahl(), qint64(13));
    QCOMPARE(d.wert(QStringLiteral("Anrede")).alsText(), QStringLiteral("Dr."));

    // Changing keeps key 13 and fills the changing user and time, while the creating user and time
    // stay as they were.
    d.aendern({data::Wert(QStringLiteral("Prof."))}, QStringLiteral("Max"), jetzt.addDays(1));
    QCOMPARE(d.schluesselwert().alsGanzzahl(), qint64(13));
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral(
        "SELECT Anrede, Anwender, DatumAnlage, AenderungsAnwender, DatumAenderung FROM Anreden WHERE AnredeID = 13"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Prof."));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Erika"));
    QCOMPARE(e.zeilen[0][2].alsDatumZeit(), jetzt);
    QCOMPARE(e.zeilen[0][3].alsText(), QStringLiteral("Max"));
    QCOMPARE(e.zeilen[0][4].alsDatumZeit(), jetzt.addDays(1));
}

void TestStammdaten::ohneNeuLesenBleibtNeueZeileAktuell()
{
    // A window that saves without reading its table again must still stand on the new row, or its
    // next edit would overwrite the row it showed before.
    test::TestDatenbank db;
    core::Stammdaten d(db.quelle(), anreden());
    // The false argument saves without reading the table again; the new row still becomes current,
    // with key 4 after the three rows already present.
    d.hinzufuegen({data::Wert(QStringLiteral("Dr."))}, QStringLiteral("Erika"), QDateTime::currentDateTime(), false);
    QCOMPARE(d.schluesselwert().alsGanzzahl(), qint64(4));
    d.aendern({data::Wert(QStringLiteral("Dres."))}, QStringLiteral("Erika"), QDateTime::currentDateTime(), false);
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral("SELECT Anrede FROM Anreden ORDER BY AnredeID"));
    QCOMPARE(e.zeilen.size(), size_t(4));
    // The first row is unchanged, which shows that the edit went to the new row.
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Herr"));
    QCOMPARE(e.zeilen[3][0].alsText(), QStringLiteral("Dres."));
}

void TestStammdaten::loeschenVerwendeterZeile()
{
    test::TestDatenbank db;
    // A member that refers to AnredeID 2 puts that salutation in use.
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, AnredeID) VALUES (1, 2)"));
    core::Stammdaten d(db.quelle(), anreden());
    // Moving to the second row, key 2: deleting it is refused, and the record stays on that row.
    d.datensatz().MoveNext();
    QCOMPARE(d.loeschen(), false);
    QCOMPARE(d.schluesselwert().alsGanzzahl(), qint64(2));
    // Key 1 is unused, so deleting it succeeds and leaves no current row.
    d.datensatz().MoveFirst();
    QCOMPARE(d.loeschen(), true);
    QVERIFY(!d.hatDatensatz());
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral("SELECT AnredeID FROM Anreden ORDER BY AnredeID"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    // Keys 2 and 3 remain.
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(2));
}

QTEST_GUILESS_MAIN(TestStammdaten)
#include "tst_Stammdaten.moc"
