// Plans and their positions: numbering, the rules of the stored values, deleting a plan with its
// positions, the tree key, and the plan printout.

#include "scheduling/Planung.h"
#include "support/TestDatenbank.h"

#include "data/DbFehler.h"
#include "output/BerichtKatalog.h"

#include <QTest>

using namespace korvella;

namespace {

// Fixed clock handed to every create and change call, so stored creation and change times are
// known in advance.
const QDateTime Jetzt(QDate(2026, 3, 2), QTime(9, 30));

// Seeds two plan types and member 501, which every position in these tests refers to. The name of
// type 2 holds an underscore; the same text appears again among the tree-key cases.
void grunddaten(data::Verbindung& v)
{
    v.Ausfuehren(QStringLiteral("INSERT INTO Planungstypen (PlanungsTypID, PlanungsTyp) VALUES (1, 'Sommerfest')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO Planungstypen (PlanungsTypID, PlanungsTyp) VALUES (2, 'Messe_Stand')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, Ort) "
                                "VALUES (501, 'Kaiser', 'Jana', 'Kassel')"));
}

// Builds head values as the window would write them: the second board field is left empty, and
// DatumEnde and Adresse are absent. Callers append those with emplace_back when a test needs them.
scheduling::Planwerte kopf(const QString& kurz, int typ = 1)
{
    return {{QStringLiteral("PlanungsTypID"), typ}, {QStringLiteral("Kurzbezeichnung"), kurz},
        {QStringLiteral("Vorstand1"), QStringLiteral("Berger")}, {QStringLiteral("Vorstand2"), QString()},
        {QStringLiteral("DatumStart"), QDate(2026, 6, 20)}, {QStringLiteral("UhrzeitStart"), QStringLiteral("14:00")},
        {QStringLiteral("Budget"), 1500.0}, {QStringLiteral("Beschreibung"), QStringLiteral("Im Park")}};
}

// Builds position values. The budget defaults to a null Wert, so a position created without a
// budget stores Null. A null Wert for mitglied means no member.
scheduling::Planwerte position(const data::Wert& mitglied, bool info, const QString& datei, const QString& text,
    const data::Wert& budget = data::Wert())
{
    return {{QStringLiteral("MitgliederID"), mitglied}, {QStringLiteral("InfoschreibenJN"), info},
        {QStringLiteral("InfoschreibenFileName"), datei}, {QStringLiteral("Budget"), budget},
        {QStringLiteral("Beschreibung"), text}};
}

// Reads one plan's positions sorted by Pos. The tests index the columns as 0 Pos, 1 MitgliederID,
// 2 InfoschreibenJN, 3 file name, 4 Budget, 5 Beschreibung, 6 Anwender, 7 DatumAnlage and 8
// AenderungsAnwender.
data::Ergebnis positionen(const test::TestDatenbank& db, int plan)
{
    return db.verbindung().Abfragen(
        QStringLiteral("SELECT Pos, MitgliederID, InfoschreibenJN, InfoschreibenFileName, Budget, Beschreibung, "
                       "Anwender, DatumAnlage, AenderungsAnwender FROM Planungspositionen WHERE PlanungsID = :p "
                       "ORDER BY Pos"),
        {{QStringLiteral("p"), plan}});
}

} // namespace

// Qt Test slots. Each slot builds its own TestDatenbank, so no data is shared between them, and
// each _data slot feeds rows to the slot of the same name.
class TestPlanung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kopfAnlegenAendernLesen();
    void naechstePosition_data();
    void naechstePosition();
    void positionsregeln();
    void loeschenMitPositionen();
    void knotenSchluessel_data();
    void knotenSchluessel();
    void listen();
    void planAusdruck();
};

void TestPlanung::kopfAnlegenAendernLesen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    grunddaten(v);
    const auto quelle = db.quelle();
    // Two heads created one after the other get consecutive numbers.
    const int erste
        = scheduling::PlanungskopfAnlegen(quelle, kopf(QStringLiteral("Fest")), QStringLiteral("Erika"), Jetzt);
    const int zweite
        = scheduling::PlanungskopfAnlegen(quelle, kopf(QStringLiteral("Messe"), 2), QStringLiteral("Erika"), Jetzt);
    QCOMPARE(zweite, erste + 1);
    // The NummernKreise counter under the key PlanID holds the last number handed out, here the
    // second head's.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'PlanID'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        qint64(zweite));

    std::optional<scheduling::Planwerte> gelesen = scheduling::PlanungskopfLesen(quelle, erste);
    QVERIFY(gelesen);
    using scheduling::Planwert;
    // The lowercase key still finds the field Kurzbezeichnung, so Planwert looks up names without
    // regard to letter case.
    QCOMPARE(Planwert(*gelesen, QStringLiteral("kurzbezeichnung")).alsText(), QStringLiteral("Fest"));
    QCOMPARE(Planwert(*gelesen, QStringLiteral("PlanungsTypID")).alsGanzzahl(), qint64(1));
    QCOMPARE(Planwert(*gelesen, QStringLiteral("DatumStart")).alsDatum(), QDate(2026, 6, 20));
    QCOMPARE(Planwert(*gelesen, QStringLiteral("Budget")).alsZahl(), 1500.0);
    // The empty QString written for Vorstand2 reads back as empty text.
    QCOMPARE(Planwert(*gelesen, QStringLiteral("Vorstand2")).alsText(), QString());
    // DatumEnde was never given. DatumAenderung stays Null until the first change.
    QVERIFY(Planwert(*gelesen, QStringLiteral("DatumEnde")).istNull());
    QCOMPARE(Planwert(*gelesen, QStringLiteral("Anwender")).alsText(), QStringLiteral("Erika"));
    QVERIFY(Planwert(*gelesen, QStringLiteral("DatumAenderung")).istNull());

    scheduling::Planwerte neu = kopf(QStringLiteral("Fest 2026"));
    neu.emplace_back(QStringLiteral("DatumEnde"), QDate(2026, 6, 21));
    // The change comes one day later from Otto. Afterwards AenderungsAnwender is Otto while the
    // creator Anwender stays Erika.
    QVERIFY(scheduling::PlanungskopfAendern(quelle, erste, neu, QStringLiteral("Otto"), Jetzt.addDays(1)));
    gelesen = scheduling::PlanungskopfLesen(quelle, erste);
    QCOMPARE(Planwert(*gelesen, QStringLiteral("Kurzbezeichnung")).alsText(), QStringLiteral("Fest 2026"));
    QCOMPARE(Planwert(*gelesen, QStringLiteral("DatumEnde")).alsDatum(), QDate(2026, 6, 21));
    QCOMPARE(Planwert(*gelesen, QStringLiteral("AenderungsAnwender")).alsText(), QStringLiteral("Otto"));
    QCOMPARE(Planwert(*gelesen, QStringLiteral("Anwender")).alsText(), QStringLiteral("Erika"));

    // For an unknown number, changing returns false and reading returns an empty optional, rather
    // than throwing.
    QVERIFY(!scheduling::PlanungskopfAendern(quelle, 999, neu, QStringLiteral("Otto"), Jetzt));
    QVERIFY(!scheduling::PlanungskopfLesen(quelle, 999));
    // Only the columns of the window's fields are written.
    scheduling::Planwerte fremd = kopf(QStringLiteral("X"));
    // PlanungsID is not one of the window's fields, so adding it makes the change throw
    // invalid_argument, here with an empty user.
    fremd.emplace_back(QStringLiteral("PlanungsID"), 77);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, scheduling::PlanungskopfAendern(quelle, erste, fremd, {}, Jetzt));
}

// The next number is one above the highest existing Pos; gaps are not filled. For example, {1, 2,
// 5} gives 6, and an empty plan gives 1.
void TestPlanung::naechstePosition_data()
{
    QTest::addColumn<QList<int>>("vorhanden");
    QTest::addColumn<int>("naechste");
    QTest::newRow("erste Position") << QList<int>{} << 1;
    QTest::newRow("lückenlos") << QList<int>{1, 2} << 3;
    QTest::newRow("nach einer Lücke") << QList<int>{1, 2, 5} << 6;
}

void TestPlanung::naechstePosition()
{
    QFETCH(QList<int>, vorhanden);
    QFETCH(int, naechste);
    test::TestDatenbank db;
    auto v = db.verbindung();
    grunddaten(v);
    const int plan = scheduling::PlanungskopfAnlegen(db.quelle(), kopf(QStringLiteral("Fest")), {}, Jetzt);
    const int anderer = scheduling::PlanungskopfAnlegen(db.quelle(), kopf(QStringLiteral("Messe")), {}, Jetzt);
    // Positions are inserted directly, with only PlanungsID and Pos, bypassing the create
    // function.
    for (int pos : vorhanden)
        v.Ausfuehren(QStringLiteral("INSERT INTO Planungspositionen (PlanungsID, Pos) VALUES (:p, :n)"),
            {{QStringLiteral("p"), plan}, {QStringLiteral("n"), pos}});
    // Positions of another plan do not count.
    v.Ausfuehren(QStringLiteral("INSERT INTO Planungspositionen (PlanungsID, Pos) VALUES (:p, 40)"),
        {{QStringLiteral("p"), anderer}});
    // The number NaechstePosition predicts on the connection must be the one that
    // PlanungspositionAnlegen actually assigns. Pos 40 of the other plan would otherwise make it
    // 41.
    QCOMPARE(scheduling::NaechstePosition(v, plan), naechste);
    QCOMPARE(scheduling::PlanungspositionAnlegen(
                 db.quelle(), plan, position(501, false, {}, QStringLiteral("Stand")), QStringLiteral("Erika"), Jetzt),
        naechste);
    // Rows are ordered by Pos, so the last row is the new position. Its creator and creation date
    // must be filled in.
    const data::Ergebnis e = positionen(db, plan);
    QCOMPARE(e.zeilen.back()[0].alsGanzzahl(), qint64(naechste));
    QCOMPARE(e.zeilen.back()[6].alsText(), QStringLiteral("Erika"));
    QVERIFY(!e.zeilen.back()[7].istNull());
}

void TestPlanung::positionsregeln()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    grunddaten(v);
    const auto quelle = db.quelle();
    const int plan = scheduling::PlanungskopfAnlegen(quelle, kopf(QStringLiteral("Fest")), {}, Jetzt);
    // A path without the letter is not kept; empty texts are Null.
    QCOMPARE(scheduling::PlanungspositionAnlegen(
                 quelle, plan, position(501, false, QStringLiteral("/tmp/brief.odt"), QString(), 25.5), {}, Jetzt),
        1);
    // Second position: no member and no budget both end up as Null, and with the letter flag set
    // the file name is kept.
    QCOMPARE(scheduling::PlanungspositionAnlegen(quelle, plan,
                 position(data::Wert(), true, QStringLiteral("einladung.docx"), QStringLiteral("Zelt")), {}, Jetzt),
        2);
    data::Ergebnis e = positionen(db, plan);
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(e.zeilen[0][1].alsGanzzahl(), qint64(501));
    QCOMPARE(e.zeilen[0][2].alsBool(), false);
    QVERIFY(e.zeilen[0][3].istNull());
    QCOMPARE(e.zeilen[0][4].alsZahl(), 25.5);
    QVERIFY(e.zeilen[0][5].istNull());
    QVERIFY(e.zeilen[1][1].istNull());
    QCOMPARE(e.zeilen[1][2].alsBool(), true);
    QCOMPARE(e.zeilen[1][3].alsText(), QStringLiteral("einladung.docx"));
    QVERIFY(e.zeilen[1][4].istNull());

    // Changing keeps the number; taking the letter away drops its file.
    QVERIFY(scheduling::PlanungspositionAendern(quelle, plan, 2,
        position(501, false, QStringLiteral("einladung.docx"), QString()), QStringLiteral("Otto"), Jetzt));
    // Row 2 now carries member 501 and empty text stored as Null. Otto is recorded in
    // AenderungsAnwender, column 8.
    e = positionen(db, plan);
    QCOMPARE(e.zeilen[1][0].alsGanzzahl(), qint64(2));
    QCOMPARE(e.zeilen[1][1].alsGanzzahl(), qint64(501));
    QVERIFY(e.zeilen[1][3].istNull());
    QVERIFY(e.zeilen[1][5].istNull());
    QCOMPARE(e.zeilen[1][8].alsText(), QStringLiteral("Otto"));

    // Changing an unknown position returns false. Deleting position 1 succeeds once, and the
    // second attempt returns false.
    QVERIFY(!scheduling::PlanungspositionAendern(quelle, plan, 9, position(501, false, {}, {}), {}, Jetzt));
    QVERIFY(scheduling::PlanungspositionLoeschen(quelle, plan, 1));
    QVERIFY(!scheduling::PlanungspositionLoeschen(quelle, plan, 1));
    QCOMPARE(positionen(db, plan).zeilen.size(), size_t(1));
    // A position of a plan that is gone is refused by the database.
    QVERIFY_THROWS_EXCEPTION(
        data::DbFehler, scheduling::PlanungspositionAnlegen(quelle, 999, position(501, false, {}, {}), {}, Jetzt));
}

// Deleting a plan removes its three positions too. The other plan and its single position are
// untouched, and deleting the same plan again returns false.
void TestPlanung::loeschenMitPositionen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    grunddaten(v);
    const auto quelle = db.quelle();
    const int plan = scheduling::PlanungskopfAnlegen(quelle, kopf(QStringLiteral("Fest")), {}, Jetzt);
    const int bleibt = scheduling::PlanungskopfAnlegen(quelle, kopf(QStringLiteral("Messe")), {}, Jetzt);
    for (int i = 0; i < 3; ++i)
        scheduling::PlanungspositionAnlegen(quelle, plan, position(501, false, {}, {}), {}, Jetzt);
    scheduling::PlanungspositionAnlegen(quelle, bleibt, position(501, false, {}, {}), {}, Jetzt);

    QVERIFY(scheduling::PlanungLoeschen(quelle, plan));
    QVERIFY(!scheduling::PlanungskopfLesen(quelle, plan));
    QCOMPARE(positionen(db, plan).zeilen.size(), size_t(0));
    QVERIFY(scheduling::PlanungskopfLesen(quelle, bleibt));
    QCOMPARE(positionen(db, bleibt).zeilen.size(), size_t(1));
    QVERIFY(!scheduling::PlanungLoeschen(quelle, plan));
}

// A key built by PlanKnotenSchluessel(type, plan) must parse back to the plan number, even with a
// three-digit type. An empty key, a plain type name and a type name holding an underscore yield no
// plan; -1 marks that case.
void TestPlanung::knotenSchluessel_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<int>("plan");
    QTest::newRow("Plan") << scheduling::PlanKnotenSchluessel(2, 17) << 17;
    QTest::newRow("Typnummer mehrstellig") << scheduling::PlanKnotenSchluessel(120, 3) << 3;
    QTest::newRow("Typknoten") << QString() << -1;
    QTest::newRow("kein Plan") << QStringLiteral("Messe") << -1;
    QTest::newRow("Text nach dem Trenner") << QStringLiteral("Messe_Stand") << -1;
}

void TestPlanung::knotenSchluessel()
{
    QFETCH(QString, schluessel);
    QFETCH(int, plan);
    const std::optional<int> id = scheduling::PlanungAusKnoten(schluessel);
    // value_or turns the empty optional into -1, so the no-plan rows compare against -1.
    QCOMPARE(id.value_or(-1), plan);
}

void TestPlanung::listen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    grunddaten(v);
    // Member 502 is blocked with SperreJN = 1. It must be missing from the member list below.
    v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, Ort, SperreJN) "
                                "VALUES (502, 'Gesperrt', 'Gustav', 'Gotha', 1)"));
    const core::Auswahlliste typen = scheduling::PlanungstypenAnzeigen(db.quelle(), {});
    // Rows are tab-separated, with the number first and then the name.
    QCOMPARE(typen.zeilen, (QStringList{"1\tSommerfest", "2\tMesse_Stand"}));
    // Column numbers here count from 1: the number is the bound column and the name is displayed.
    QCOMPARE(typen.gebundeneSpalte, 1);
    QCOMPARE(typen.anzeigeSpalte, 2);
    QCOMPARE(typen.spalten[0].breite, 350);
    QCOMPARE(typen.spalten[1].breite, 1500);
    const core::Auswahlliste mitglieder = scheduling::PlanungsmitgliederAnzeigen(db.quelle(), {});
    // Only the unblocked member 501 appears; name and first name are joined by one space, and the
    // town follows after a tab.
    QCOMPARE(mitglieder.zeilen, QStringList{"501\tKaiser Jana\tKassel"});
    QCOMPARE(mitglieder.spalten[1].titel, QStringLiteral("Name"));
    QCOMPARE(mitglieder.spalten[1].breite, 3000);
}

void TestPlanung::planAusdruck()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    grunddaten(v);
    const auto quelle = db.quelle();
    scheduling::Planwerte werte = kopf(QStringLiteral("Sommerfest im Park"));
    // An address with a line break must come out as one text with the break kept.
    werte.emplace_back(QStringLiteral("Adresse"), QStringLiteral("Stadtpark 1\n34117 Kassel"));
    const int plan = scheduling::PlanungskopfAnlegen(quelle, werte, {}, Jetzt);
    scheduling::PlanungspositionAnlegen(
        quelle, plan, position(501, true, QStringLiteral("einladung.docx"), QStringLiteral("Grill"), 120.0), {}, Jetzt);
    scheduling::PlanungspositionAnlegen(
        quelle, plan, position(data::Wert(), false, {}, QStringLiteral("Zelt"), 80.25), {}, Jetzt);
    // A plan with no positions, used for the second printout.
    const int leer = scheduling::PlanungskopfAnlegen(quelle, kopf(QStringLiteral("Messe")), {}, Jetzt);

    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptPlanung");
    p.nummer = plan;
    // The report is chosen by the name rptPlanung and receives the plan number.
    std::optional<platform::BerichtDokument> dokument = output::BerichtErstellen(v, p);
    QVERIFY(dokument);
    QCOMPARE(dokument->seitenzahl(), 1);
    QStringList texte = dokument->texte(0);
    // German formats are expected: date dd.MM.yyyy followed by the time, a dot as thousands
    // separator, a decimal comma, and the euro sign on head sums. The letter flag prints as Ja.
    // The totals are 2 positions and 120.00 + 80.25 = 200.25.
    for (const char* erwartet :
        {"Sommerfest im Park", "Sommerfest", "Berger", "20.06.2026 14:00", "1.500,00 €", "Kaiser Jana", "Kassel", "Ja",
            "einladung.docx", "120,00", "Grill", "Zelt", "80,25", "Positionen: 2", "Budget der Positionen: 200,25 €"})
        QVERIFY2(texte.contains(QString::fromUtf8(erwartet)), erwartet);
    QVERIFY(texte.contains(QStringLiteral("Stadtpark 1\n34117 Kassel")));

    // A plan without positions prints its head alone.
    p.nummer = leer;
    dokument = output::BerichtErstellen(v, p);
    QVERIFY(dokument);
    texte = dokument->texte(0);
    QVERIFY(texte.contains(QStringLiteral("Messe")));
    QVERIFY(texte.contains(QStringLiteral("Keine Positionen erfasst")));
    // The text Mitglied is absent, so no position part is printed for an empty plan.
    QVERIFY(!texte.contains(QStringLiteral("Mitglied")));

    p.nummer = 999;
    // An unknown plan number yields no document at all.
    QVERIFY(!output::BerichtErstellen(v, p));
}

QTEST_MAIN(TestPlanung)
#include "tst_Planung.moc"
