// The invoice statistics service: a year's turnover by month of the invoice date and of the
// payment for one user (letter case ignored) and one or all members, the whole turnover of every
// month, each row's VAT and the totals in cents. Runs on either engine.

#include "TestDatenbank.h"

#include "invoicing/Rechnungsstatistik.h"

#include <QTest>

#include <utility>

using namespace korvella;
using namespace korvella::invoicing;

namespace {

// One expected statistics row: the period label, the quantity in hours, and netto and brutto in
// cents; the VAT of the row is taken as brutto − netto.
struct Erwartet {
    QString zeitraum;
    double menge;
    qint64 netto, brutto;
};

} // namespace

// Registers the enum so that it can be used as a column in the data-driven test.
Q_DECLARE_METATYPE(StatistikSortierung)

class TestRechnungsstatistik : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sortierungen_data();
    void sortierungen();
    void summenInCent();

private:
    void rechnung(int nr, int jahr, const QDate& datum, const QString& anwender, int mitglied, double stunden,
        double lohn, int status = 10, const QDate& gebucht = {});

    std::unique_ptr<test::TestDatenbank> m_db;
};

// Runs once for the whole class, so every row of sortierungen reads the same invoices; firm 1 must
// exist because each header refers to it.
void TestRechnungsstatistik::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, 'Testverband')"));
    // Administrator: January 2 h × 50 (member 7) and 1 h × 100 (member 8), February 3 h × 10 paid in
    // March, a cancelled one in February; Müller: January 4 h × 25; 2015: one of the Administrator.
    rechnung(1, 2016, QDate(2016, 1, 4), QStringLiteral("Administrator"), 7, 2, 50);
    // Stored in lower case, yet it counts for Administrator: January is 2 × 50 + 1 × 100 = 200,00
    // → 20000 cents, brutto 23800 at 19%, 3 hours.
    rechnung(2, 2016, QDate(2016, 1, 20), QStringLiteral("administrator"), 8, 1, 100);
    rechnung(3, 2016, QDate(2016, 2, 2), QStringLiteral("Administrator"), 7, 3, 10, 60, QDate(2016, 3, 3));
    // Status 200 is left out of every statistic, so February for Administrator is just invoice 3:
    // 3 × 10 = 3000 cents.
    rechnung(4, 2016, QDate(2016, 2, 9), QStringLiteral("Administrator"), 7, 5, 100, 200);
    rechnung(5, 2016, QDate(2016, 1, 11), QStringLiteral("Müller"), 7, 4, 25);
    rechnung(6, 2015, QDate(2015, 12, 1), QStringLiteral("Administrator"), 7, 1, 10);
}

void TestRechnungsstatistik::cleanupTestCase()
{
    m_db.reset();
}

// Inserts one header and a single position 1 at 19% VAT straight into the tables; Monat comes from
// the date, and the invoice counts as booked only when a valid booking date is given, otherwise
// Buchungsdatum is NULL.
void TestRechnungsstatistik::rechnung(int nr, int jahr, const QDate& datum, const QString& anwender, int mitglied,
    double stunden, double lohn, int status, const QDate& gebucht)
{
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, MitgliederID, "
                                "FirmenID, MwStJN, Verarbeitungsstatus, DatumAnlage, Anwender, GebuchtJN, "
                                "Buchungsdatum) VALUES (:nr, :jahr, :monat, :mitglied, 1, 1, :status, :datum, "
                                ":anwender, :gebucht, :buchung)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}, {QStringLiteral("monat"), datum.month()},
            {QStringLiteral("mitglied"), mitglied}, {QStringLiteral("status"), status},
            {QStringLiteral("datum"), datum}, {QStringLiteral("anwender"), anwender},
            {QStringLiteral("gebucht"), gebucht.isValid()},
            {QStringLiteral("buchung"), gebucht.isValid() ? data::Wert(gebucht) : data::Wert()}});
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                                "AnzahlStunden, Lohn, MwSt) VALUES (:nr, :jahr, 1, :stunden, :lohn, 19)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}, {QStringLiteral("stunden"), stunden},
            {QStringLiteral("lohn"), lohn}});
}

void TestRechnungsstatistik::sortierungen_data()
{
    QTest::addColumn<StatistikSortierung>("sortierung");
    QTest::addColumn<QString>("anwender");
    QTest::addColumn<QString>("mitglied");
    QTest::addColumn<QList<Erwartet>>("zeilen");
    QTest::newRow("Erstellungsdatum") << StatistikSortierung::Erstellungsdatum << QStringLiteral("Administrator")
                                      << QString()
                                      << QList<Erwartet>{{QStringLiteral("Januar"), 3, 20000, 23800},
                                             {QStringLiteral("Februar"), 3, 3000, 3570}};
    // User in upper case and member 8 as text: only invoice 2 (1 × 100) remains.
    QTest::newRow("ein Mitglied") << StatistikSortierung::Erstellungsdatum << QStringLiteral("ADMINISTRATOR")
                                  << QStringLiteral("8")
                                  << QList<Erwartet>{{QStringLiteral("Januar"), 1, 10000, 11900}};
    QTest::newRow("anderer Anwender") << StatistikSortierung::Erstellungsdatum << QStringLiteral("Müller") << QString()
                                      << QList<Erwartet>{{QStringLiteral("Januar"), 4, 10000, 11900}};
    // Grouped by the month of the booking date: only invoice 3 is booked, and it appears in March,
    // not February.
    QTest::newRow("Buchungsdatum") << StatistikSortierung::Buchungsdatum << QStringLiteral("Administrator") << QString()
                                   << QList<Erwartet>{{QStringLiteral("März"), 3, 3000, 3570}};
    // Gesamtumsatz ignores the user and the year and labels the rows MM.yyyy: 01.2016 holds
    // invoices 1, 2 and 5 (100 + 100 + 100 = 30000 cents, 2 + 1 + 4 = 7 hours), and 12.2015 holds
    // invoice 6.
    QTest::newRow("Gesamtumsatz") << StatistikSortierung::Gesamtumsatz << QStringLiteral("Müller") << QString()
                                  << QList<Erwartet>{{QStringLiteral("12.2015"), 1, 1000, 1190},
                                         {QStringLiteral("01.2016"), 7, 30000, 35700},
                                         {QStringLiteral("02.2016"), 3, 3000, 3570}};
}

void TestRechnungsstatistik::sortierungen()
{
    QFETCH(StatistikSortierung, sortierung);
    QFETCH(QString, anwender);
    QFETCH(QString, mitglied);
    QFETCH(QList<Erwartet>, zeilen);
    // An empty member string means all members.
    const Rechnungsstatistik s = RechnungsstatistikLesen(m_db->quelle(), sortierung, 2016, anwender, mitglied);
    QCOMPARE(s.zeilen.size(), zeilen.size());
    double menge = 0;
    qint64 netto = 0, brutto = 0;
    for (int i = 0; i < zeilen.size(); ++i) {
        const StatistikZeile& z = s.zeilen[i];
        QCOMPARE(z.zeitraum, zeilen[i].zeitraum);
        QCOMPARE(z.menge, zeilen[i].menge);
        QCOMPARE(z.netto.cent(), zeilen[i].netto);
        QCOMPARE(z.brutto.cent(), zeilen[i].brutto);
        // Each row carries its VAT twice, as mwst and as steuer, and both must equal brutto −
        // netto.
        QCOMPARE(z.mwst.cent(), zeilen[i].brutto - zeilen[i].netto);
        QCOMPARE(z.steuer.cent(), zeilen[i].brutto - zeilen[i].netto);
        menge += zeilen[i].menge;
        netto += zeilen[i].netto;
        brutto += zeilen[i].brutto;
    }
    // The totals must equal the sums of the expected rows, so totals and rows are checked against
    // each other.
    QCOMPARE(s.menge, menge);
    QCOMPARE(s.netto.cent(), netto);
    QCOMPARE(s.brutto.cent(), brutto);
    QCOMPARE(s.steuer.cent(), brutto - netto);
}

void TestRechnungsstatistik::summenInCent()
{
    // Many small amounts add up exactly; in a database of their own, so that the other cases keep
    // their rows.
    std::unique_ptr<test::TestDatenbank> gemeinsam = std::exchange(m_db, std::make_unique<test::TestDatenbank>());
    m_db->verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, 'Testverband')"));
    // Thirty invoices of 1 h × 0.1, each worth 10 cents, in May 2017.
    for (int nr = 10; nr < 40; ++nr)
        rechnung(nr, 2017, QDate(2017, 5, 2), QStringLiteral("Müller"), 7, 1, 0.1);
    const Rechnungsstatistik s
        = RechnungsstatistikLesen(m_db->quelle(), StatistikSortierung::Erstellungsdatum, 2017, QStringLiteral("*"), {});
    // The shared database goes back before any check, because a failing QCOMPARE returns at once
    // and would otherwise leave the replacement in place.
    m_db = std::move(gemeinsam);
    QCOMPARE(s.zeilen.size(), 1);
    QCOMPARE(s.zeilen[0].zeitraum, QStringLiteral("Mai"));
    // Thirty times 10 cents must give exactly 300; adding 0.1 thirty times in floating point need
    // not give exactly 3.
    QCOMPARE(s.netto.cent(), 300);
    QCOMPARE(s.zeilen[0].menge, 30.0);
}

QTEST_GUILESS_MAIN(TestRechnungsstatistik)
#include "tst_Rechnungsstatistik.moc"
