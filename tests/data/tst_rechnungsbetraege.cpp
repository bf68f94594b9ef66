// The invoice amounts as the database defines them once (views of the layout): net, VAT, travel
// costs and hours of hand-made invoices, the queries that build on them, and the upgrade of a
// database that predates the views. Runs on either engine.

#include "TestDatenbank.h"

#include "core/Betrag.h"
#include "data/DbFehler.h"
#include "data/Schema.h"

#include <QTest>

using namespace korvella;
using namespace korvella::data;
using core::Betrag;

namespace {

struct Position {
    double anzahl;
    double lohn;
    double pauschale;
    bool pauschaleJN;
    double rabatt;
    double mwst;
};

struct Rechnung {
    int nummer;
    bool fahrtkostenJN;
    bool mwstJN;
    QList<Position> positionen;
    // AnzahlFahrten, Kilometerbetrag, GefahreneKilometer; none when empty
    QList<double> fahrt;
};

const int Jahr = 2030;

const QList<Rechnung>& rechnungen()
{
    static const QList<Rechnung> r{
        {1, false, true, {{2, 50, 0, false, 0, 19}, {1, 50, 0, false, 0, 7}}, {}},
        {2, false, true, {{2, 999, 80, true, 10, 19}}, {}},
        {3, true, true, {{1, 100, 0, false, 0, 19}}, {2, 0.3, 50}},
        {4, false, true, {{1, 100, 0, false, 0, 19}}, {2, 0.3, 50}},
        {5, false, false, {{1, 100, 0, false, 0, 19}}, {}},
        {6, false, true, {{-1, 50, 0, false, 0, 19}}, {}},
        {7, true, true, {}, {1, 0.5, 10}},
        {8, false, true, {{1, 0.05, 0, false, 0, 7}, {1, 0.05, 0, false, 0, 7}, {1, 0.05, 0, false, 0, 7}}, {}},
        {9, false, true, {{1, 0.125, 0, false, 0, 0}, {1, 10, 0, false, 12.5, 0}}, {}},
    };
    return r;
}

void anlegen(Verbindung& v)
{
    for (const Rechnung& r : rechnungen()) {
        v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, FahrtkostenJN, "
                                    "MwStJN, Verarbeitungsstatus) VALUES (:nr, :jahr, 1, :fk, :mwst, 10)"),
            {{QStringLiteral("nr"), r.nummer}, {QStringLiteral("jahr"), Jahr},
                {QStringLiteral("fk"), r.fahrtkostenJN ? 1 : 0}, {QStringLiteral("mwst"), r.mwstJN ? 1 : 0}});
        int position = 0;
        for (const Position& p : r.positionen)
            v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                                        "AnzahlStunden, Lohn, Tagespauschale, TagesPauschaleJN, Rabatt, MwSt) "
                                        "VALUES (:nr, :jahr, :pos, :anzahl, :lohn, :pauschale, :pj, :rabatt, :mwst)"),
                {{QStringLiteral("nr"), r.nummer}, {QStringLiteral("jahr"), Jahr}, {QStringLiteral("pos"), ++position},
                    {QStringLiteral("anzahl"), p.anzahl}, {QStringLiteral("lohn"), p.lohn},
                    {QStringLiteral("pauschale"), p.pauschale}, {QStringLiteral("pj"), p.pauschaleJN ? 1 : 0},
                    {QStringLiteral("rabatt"), p.rabatt}, {QStringLiteral("mwst"), p.mwst}});
        if (!r.fahrt.isEmpty())
            v.Ausfuehren(QStringLiteral("INSERT INTO Fahrkosten (RechnungsNr, RechnungsJahr, AnzahlFahrten, "
                                        "Kilometerbetrag, GefahreneKilometer) VALUES (:nr, :jahr, :n, :km, :weg)"),
                {{QStringLiteral("nr"), r.nummer}, {QStringLiteral("jahr"), Jahr},
                    {QStringLiteral("n"), static_cast<int>(r.fahrt[0])}, {QStringLiteral("km"), r.fahrt[1]},
                    {QStringLiteral("weg"), r.fahrt[2]}});
    }
}

Ergebnis betrag(Verbindung& v, int nummer)
{
    return v.Abfragen(QStringLiteral("SELECT Netto, Steuer, Stunden, Fahrpreis FROM vwRechnungsBetrag "
                                     "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        {{QStringLiteral("nr"), nummer}, {QStringLiteral("jahr"), Jahr}});
}

int spalte(const Ergebnis& e, const char* name)
{
    for (int i = 0; i < e.spalten.size(); ++i) {
        if (e.spalten[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Betrag geld(const Ergebnis& e, size_t zeile, int spalte)
{
    return Betrag::ausWert(e.zeilen.at(zeile).at(static_cast<size_t>(spalte)));
}

} // namespace

class TestRechnungsbetraege : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void betraege_data();
    void betraege();
    void abfragenBauenDaraufAuf();
    void aktualisierungLegtSichtenAn();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestRechnungsbetraege::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    Verbindung v = m_db->verbindung();
    anlegen(v);
}

void TestRechnungsbetraege::betraege_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<qint64>("netto");
    QTest::addColumn<qint64>("steuer");
    QTest::addColumn<double>("stunden");
    QTest::addColumn<qint64>("fahrpreis");
    QTest::newRow("Stundenlohn, zwei Sätze") << 1 << qint64(15000) << qint64(2250) << 3.0 << qint64(0);
    QTest::newRow("Pauschale mit Rabatt") << 2 << qint64(14400) << qint64(2736) << 2.0 << qint64(0);
    QTest::newRow("Fahrtkosten berechnet, ohne Steuer") << 3 << qint64(13000) << qint64(1900) << 1.0 << qint64(3000);
    QTest::newRow("Fahrtkosten nicht berechnet") << 4 << qint64(10000) << qint64(1900) << 1.0 << qint64(3000);
    QTest::newRow("ohne MwSt") << 5 << qint64(10000) << qint64(0) << 1.0 << qint64(0);
    QTest::newRow("Gutschrift behält das Vorzeichen") << 6 << qint64(-5000) << qint64(-950) << -1.0 << qint64(0);
    QTest::newRow("nur Fahrtkosten") << 7 << qint64(500) << qint64(0) << 0.0 << qint64(500);
    // 3 × 0.35 ct: VAT is rounded once over the invoice, not per position (that would give 0).
    QTest::newRow("Steuer einmal gerundet") << 8 << qint64(15) << qint64(1) << 3.0 << qint64(0);
    // 0.125 € (exact in binary) rounds away from zero; 10 € less 12.5 % is 8.75 €.
    QTest::newRow("halber Cent") << 9 << qint64(888) << qint64(0) << 2.0 << qint64(0);
}

void TestRechnungsbetraege::betraege()
{
    QFETCH(int, nummer);
    QFETCH(qint64, netto);
    QFETCH(qint64, steuer);
    QFETCH(double, stunden);
    QFETCH(qint64, fahrpreis);
    Verbindung v = m_db->verbindung();
    const Ergebnis e = betrag(v, nummer);
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(geld(e, 0, 0).cent(), netto);
    QCOMPARE(geld(e, 0, 1).cent(), steuer);
    QCOMPARE(e.zeilen[0][2].alsZahl(), stunden);
    QCOMPARE(geld(e, 0, 3).cent(), fahrpreis);
}

void TestRechnungsbetraege::abfragenBauenDaraufAuf()
{
    // The statistics of the year sum what the view gives per invoice.
    Verbindung v = m_db->verbindung();
    Betrag netto;
    Betrag brutto;
    for (const Rechnung& r : rechnungen()) {
        const Ergebnis e = betrag(v, r.nummer);
        netto += geld(e, 0, 0);
        brutto += geld(e, 0, 0) + geld(e, 0, 1);
    }
    const Ergebnis monat = v.AbfrageLesen(QStringLiteral("qryrptMonatsStatistikRechnungen"),
        {{QStringLiteral("prmJahr"), Jahr}, {QStringLiteral("prmAnwender"), QStringLiteral("*")},
            {QStringLiteral("prmMitgliederID"), QStringLiteral("*")}});
    QCOMPARE(monat.zeilen.size(), size_t(1));
    const int vorSteuer = spalte(monat, "VorSteuer");
    const int gesamt = spalte(monat, "GesamtUmsatz");
    QVERIFY(vorSteuer >= 0 && gesamt >= 0);
    QCOMPARE(geld(monat, 0, vorSteuer), netto);
    QCOMPARE(geld(monat, 0, gesamt), brutto);

    // The invoice report reads its position values from the view.
    const Ergebnis positionen = v.AbfrageLesen(QStringLiteral("qryrptRechnungAnzeigen_Gruppierung"),
        {{QStringLiteral("prmRechnungsNr"), 2}, {QStringLiteral("prmRechnungsJahr"), Jahr}});
    QCOMPARE(positionen.zeilen.size(), size_t(1));
    const int wert = spalte(positionen, "Positionswert");
    const int preis = spalte(positionen, "Einzelpreis");
    QVERIFY(wert >= 0 && preis >= 0);
    QCOMPARE(geld(positionen, 0, wert), Betrag::ausCent(14400));
    QCOMPARE(geld(positionen, 0, preis), Betrag::ausCent(8000));
}

void TestRechnungsbetraege::aktualisierungLegtSichtenAn()
{
    // A database of the layout before the views (version 4): the queries that read the views
    // cannot run.
    admin::InitOptionen alt;
    alt.schemaVersion = 4;
    test::TestDatenbank db(alt);
    {
        Verbindung v(db.quelle(), Verbindung::Modus::Anlegen);
        QCOMPARE(schema::StandLesen(v).version, 4);
        anlegen(v);
        const Parameter werte{{QStringLiteral("prmJahr"), Jahr}, {QStringLiteral("prmMonat"), QStringLiteral("*")},
            {QStringLiteral("prmFirmenID"), 1}};
        QVERIFY_THROWS_EXCEPTION(DbFehler, v.AbfrageLesen(QStringLiteral("qryprmRechnungsUebersicht"), werte));
    }
    Verbindung::PoolLeeren();
    Verbindung v = db.verbindung();
    QCOMPARE(schema::StandLesen(v).version, schema::ProgrammVersion());
    QVERIFY(schema::ProgrammVersion() >= 5);
    const Ergebnis e = betrag(v, 3);
    QCOMPARE(geld(e, 0, 0), Betrag::ausCent(13000));
    QCOMPARE(geld(e, 0, 1), Betrag::ausCent(1900));
    // Views are derived data: the catalogue of tables (copied, counted, exported) leaves them out.
    for (const QString& t : v.Tabellen())
        QVERIFY2(!t.startsWith(QLatin1String("vw"), Qt::CaseInsensitive), qPrintable(t));
}

QTEST_GUILESS_MAIN(TestRechnungsbetraege)
#include "tst_rechnungsbetraege.moc"
