// A full result keeps its rows in compact storage and builds each value when it is read; it must
// still read like the rows it replaced: the same values as the row stream gives for every type,
// the same answers to size / [i][j] / at / iteration, and copies that stand on their own.

#include "TestDatenbank.h"

#include "data/Ergebnis.h"
#include "data/Verbindung.h"

#include <QTest>

#include <stdexcept>
#include <type_traits>
#include <utility>

using namespace korvella;
using namespace korvella::data;

namespace {

// The rows as the engine streams them, value by value, without the full result's storage.
class Sammler : public ZeilenStrom {
public:
    void spalten(const QStringList& namen) override { m_spalten = namen; }
    void zeile(const std::vector<Wert>& werte) override { m_zeilen.push_back(werte); }

    QStringList m_spalten;
    std::vector<std::vector<Wert>> m_zeilen;
};

// What a row accessor gives: a view of a result that lives on, the values themselves of a result
// that ends with the statement; iterators only of a living result.
template <typename E> using ZeileAus = decltype(std::declval<E>().zeilen.at(0));
static_assert(std::is_same_v<ZeileAus<const Ergebnis&>, Ergebniszeile>);
static_assert(std::is_same_v<ZeileAus<Ergebnis&>, Ergebniszeile>);
static_assert(std::is_same_v<ZeileAus<Ergebnis>, std::vector<Wert>>);
static_assert(std::is_same_v<ZeileAus<const Ergebnis>, std::vector<Wert>>);
static_assert(std::is_same_v<decltype(std::declval<Ergebnis>().zeilen[0]), std::vector<Wert>>);
static_assert(std::is_same_v<decltype(std::declval<Ergebnis>().zeilen.front()), std::vector<Wert>>);
static_assert(std::is_same_v<decltype(std::declval<Ergebnis>().zeilen.back()), std::vector<Wert>>);
static_assert(std::is_same_v<decltype(std::declval<Ergebnis&>().zeilen[0]), Ergebniszeile>);
template <typename E>
concept HatIteratoren = requires(E&& e)
{
    std::forward<E>(e).zeilen.begin();
    std::forward<E>(e).zeilen.end();
};
static_assert(HatIteratoren<const Ergebnis&>);
static_assert(!HatIteratoren<Ergebnis>);

} // namespace

class TestErgebnis : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gleichDemZeilenstrom();
    void liestSichWieZeilen();
    void kopieStehtFuerSich();
    void zeileUeberlebtIhrErgebnis();
};

// Every value type, empty and missing texts, a text longer than a storage block and a date-time
// with a fraction of a second (the server keeps it) read the same through the full result as
// through the row stream.
void TestErgebnis::gleichDemZeilenstrom()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestErgebnis (ID INTEGER PRIMARY KEY, Betrag DOUBLE PRECISION, "
                                "Name VARCHAR(50), Notiz TEXT, Tag DATE, Zeitpunkt TIMESTAMP, Daten %1)")
                     .arg(db.istServer() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    const QString lang(300000, u'ß');
    constexpr int Zeilen = 2500;
    {
        Transaktion tx(v);
        for (int i = 1; i <= Zeilen; ++i)
            v.Ausfuehren(QStringLiteral("INSERT INTO TestErgebnis VALUES (:id, :betrag, :name, :notiz, :tag, :zeit, "
                                        ":daten)"),
                {{QStringLiteral("id"), i}, {QStringLiteral("betrag"), i % 7 == 0 ? Wert() : Wert(i * 0.25)},
                    {QStringLiteral("name"),
                        i % 5 == 0 ? Wert(QStringLiteral("")) : Wert(QStringLiteral("Mitglied ö %1").arg(i))},
                    {QStringLiteral("notiz"), i == 1200 ? Wert(lang) : Wert()},
                    {QStringLiteral("tag"), Wert(QDate(2026, 1, 1).addDays(i))},
                    {QStringLiteral("zeit"),
                        Wert(QDateTime(QDate(2025, 1, 1).addDays(i % 400), QTime(13, 45, i % 60)))},
                    {QStringLiteral("daten"), Wert(QByteArray::number(i) + QByteArray(1, '\0') + "x")}});
        if (db.istServer())
            v.Ausfuehren(
                QStringLiteral("UPDATE TestErgebnis SET Zeitpunkt = TIMESTAMP '2026-03-05 08:15:30.25' WHERE ID = 3"));
        tx.Commit();
    }
    const QString sql = QStringLiteral("SELECT * FROM TestErgebnis ORDER BY ID");

    const Ergebnis e = v.Abfragen(sql);
    Sammler strom;
    v.backend().abfragenZeilenweise(sql, {}, strom);
    QCOMPARE(e.spalten, strom.m_spalten);
    QCOMPARE(e.zeilen.size(), size_t(Zeilen));
    QCOMPARE(strom.m_zeilen.size(), size_t(Zeilen));
    for (size_t i = 0; i < e.zeilen.size(); ++i) {
        QCOMPARE(e.zeilen[i].size(), strom.m_zeilen[i].size());
        for (size_t k = 0; k < e.zeilen[i].size(); ++k) {
            const Wert w = e.zeilen[i][k];
            if (w != strom.m_zeilen[i][k] || w.typ() != strom.m_zeilen[i][k].typ())
                QFAIL(qPrintable(QStringLiteral("Zeile %1, Feld %2: %3 statt %4")
                                     .arg(i)
                                     .arg(e.spalten.at(static_cast<qsizetype>(k)), w.alsText().left(40),
                                         strom.m_zeilen[i][k].alsText().left(40))));
        }
    }
    QCOMPARE(e.zeilen[1199][3].alsText(), lang);
    QCOMPARE(e.zeilen[4][2].typ(), Wert::Typ::Text); // empty, not missing
    QVERIFY(e.zeilen[6][1].istNull());
    QCOMPARE(e.zeilen[0][5].typ(), Wert::Typ::DatumZeit);
    QCOMPARE(e.zeilen[0][6].alsBytes(), QByteArray("1\0x", 3));
    if (db.istServer())
        QCOMPARE(e.zeilen[2][5].alsDatumZeit(), QDateTime(QDate(2026, 3, 5), QTime(8, 15, 30, 250)));
}

// The calls the program makes on a result's rows, on rows put together by hand (of differing
// widths, as a caller may build them).
void TestErgebnis::liestSichWieZeilen()
{
    Ergebnis e;
    e.spalten = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    QVERIFY(e.zeilen.empty());
    e.zeilen.push_back({Wert(1), Wert(QStringLiteral("eins"))});
    e.zeilen.push_back({Wert(2)});
    e.zeilen.push_back({Wert(3), Wert(), Wert(QDate(2026, 2, 28))});
    QCOMPARE(e.zeilen.size(), size_t(3));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("eins"));
    QCOMPARE(e.zeilen.front().front().alsGanzzahl(), qint64(1));
    QCOMPARE(e.zeilen.back().back().alsDatum(), QDate(2026, 2, 28));
    QCOMPARE(e.zeilen.at(1).size(), size_t(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, e.zeilen.at(1).at(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, e.zeilen.at(3));
    QVERIFY(e.zeilen[2][1].istNull());

    QList<qint64> erste;
    qsizetype werte = 0;
    for (const auto& z : e.zeilen) {
        erste << z[0].alsGanzzahl();
        for (const Wert& w : z) {
            Q_UNUSED(w);
            ++werte;
        }
    }
    QCOMPARE(erste, (QList<qint64>{1, 2, 3}));
    QCOMPARE(werte, qsizetype(6));

    const std::vector<Wert> zeile = e.zeilen[0];
    QCOMPARE(zeile, (std::vector<Wert>{Wert(1), Wert(QStringLiteral("eins"))}));
    QVERIFY(e.zeilen[0] == zeile);
    QVERIFY(!(e.zeilen[1] == zeile));

    e.zeilen.ersetzen(1, {Wert(2), Wert(QStringLiteral("zwei"))});
    QCOMPARE(e.zeilen[1][1].alsText(), QStringLiteral("zwei"));
    e.zeilen.erase(e.zeilen.begin(), e.zeilen.begin() + 1);
    const std::vector<std::vector<Wert>> rest = e.zeilen;
    QCOMPARE(rest.size(), size_t(2));
    QCOMPARE(rest[0], (std::vector<Wert>{Wert(2), Wert(QStringLiteral("zwei"))}));
    QCOMPARE(rest[1].size(), size_t(3));

    // Rows of another result put together with these, and a part of them taken over.
    Ergebnis mehr;
    mehr.zeilen.push_back({Wert(QStringLiteral("x"))});
    mehr.zeilen.insert(mehr.zeilen.begin(), e.zeilen.begin(), e.zeilen.end());
    mehr.zeilen.insert(mehr.zeilen.end(), rest.begin(), rest.begin() + 1);
    QCOMPARE(mehr.zeilen.size(), size_t(4));
    QCOMPARE(mehr.zeilen[0][1].alsText(), QStringLiteral("zwei"));
    QCOMPARE(mehr.zeilen[2][0].alsText(), QStringLiteral("x"));
    QVERIFY(mehr.zeilen[3] == rest[0]);
    mehr.zeilen.assign(mehr.zeilen.begin() + 1, mehr.zeilen.begin() + 3);
    QCOMPARE(mehr.zeilen.size(), size_t(2));
    QCOMPARE(mehr.zeilen.front().size(), size_t(3));
    QCOMPARE(mehr.zeilen.back()[0].alsText(), QStringLiteral("x"));
}

// A copy keeps its values when the original changes or goes; equal rows compare equal.
void TestErgebnis::kopieStehtFuerSich()
{
    auto original = std::make_unique<Ergebnis>();
    original->spalten = QStringList{QStringLiteral("Nr"), QStringLiteral("Text")};
    for (int i = 0; i < 5000; ++i) // several blocks of cells and texts
        original->zeilen.push_back({Wert(i), Wert(QStringLiteral("Zeile %1 äöü").arg(i)), Wert(QByteArray("ab"))});
    const Ergebnis kopie = *original;
    QVERIFY(kopie.zeilen == original->zeilen);
    original->zeilen.ersetzen(10, {Wert(-1)});
    QVERIFY(!(kopie.zeilen == original->zeilen));
    original.reset();

    QCOMPARE(kopie.zeilen.size(), size_t(5000));
    QCOMPARE(kopie.zeilen[10][1].alsText(), QStringLiteral("Zeile 10 äöü"));
    QCOMPARE(kopie.zeilen[4999][1].alsText(), QStringLiteral("Zeile 4999 äöü"));
    QCOMPARE(kopie.zeilen[4999][2].alsBytes(), QByteArray("ab"));

    Ergebnis zuweisung;
    zuweisung = kopie;
    QVERIFY(zuweisung.zeilen == kopie.zeilen);
    zuweisung.zeilen.clear();
    QVERIFY(zuweisung.zeilen.empty());
    QCOMPARE(kopie.zeilen.size(), size_t(5000));
}

// A row taken from a result that ends with the statement (a query's first row read in one
// line, a helper returning it) keeps its values after the result is gone and other results have
// taken the freed storage; a loop over such a result or one of its rows reads every value.
void TestErgebnis::zeileUeberlebtIhrErgebnis()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    v.Ausfuehren(
        QStringLiteral("CREATE TABLE TestLeben (ID INTEGER PRIMARY KEY, Name VARCHAR(80), Zeitpunkt TIMESTAMP)"));
    constexpr int Zeilen = 1000;
    const auto name = [](qint64 id) { return QStringLiteral("Mitglied %1 äöü").arg(id); };
    const auto zeit = [](qint64 id) { return QDateTime(QDate(2025, 1, 1).addDays(id % 400), QTime(9, 30)); };
    {
        Transaktion tx(v);
        for (int i = 1; i <= Zeilen; ++i)
            v.Ausfuehren(QStringLiteral("INSERT INTO TestLeben VALUES (:id, :name, :zeit)"),
                {{QStringLiteral("id"), i}, {QStringLiteral("name"), name(i)}, {QStringLiteral("zeit"), zeit(i)}});
        tx.Commit();
    }
    const QString sql = QStringLiteral("SELECT ID, Name, Zeitpunkt FROM TestLeben WHERE ID >= :ab ORDER BY ID");
    const auto ab = [](int id) { return Parameter{{QStringLiteral("ab"), id}}; };

    const auto erste = v.Abfragen(sql, ab(1)).zeilen.at(0);
    const auto vorn = v.Abfragen(sql, ab(2)).zeilen.front();
    const auto hinten = v.Abfragen(sql, ab(3)).zeilen.back();
    const auto mitte = v.Abfragen(sql, ab(4)).zeilen[10];
    const auto lesen = [&](int id) { return v.Abfragen(sql, ab(id)).zeilen.at(0); };
    const auto ausHelfer = lesen(5);
    // Results of other rows in the place of the freed ones.
    const Ergebnis danach = v.Abfragen(QStringLiteral("SELECT ID, Name, Zeitpunkt FROM TestLeben ORDER BY ID DESC"));
    QCOMPARE(danach.zeilen.size(), size_t(Zeilen));
    const Ergebnis nochmal = v.Abfragen(sql, ab(Zeilen / 2));

    const std::vector<std::pair<std::vector<Wert>, qint64>> faelle
        = {{erste, 1}, {vorn, 2}, {hinten, Zeilen}, {mitte, 14}, {ausHelfer, 5}};
    for (const auto& [zeile, id] : faelle) {
        QCOMPARE(zeile.size(), size_t(3));
        QCOMPARE(zeile[0].alsGanzzahl(), id);
        QCOMPARE(zeile[1].alsText(), name(id));
        QCOMPARE(zeile[2].alsDatumZeit(), zeit(id));
    }

    QStringList texte;
    for (const Wert& w : v.Abfragen(sql, ab(7)).zeilen.at(0))
        texte << w.alsText();
    QCOMPARE(texte.size(), 3);
    QCOMPARE(texte.at(1), name(7));
    qint64 summe = 0;
    QStringList namen;
    for (const auto& z : v.Abfragen(sql, ab(Zeilen - 1)).zeilen) {
        summe += z[0].alsGanzzahl();
        namen << z[1].alsText();
    }
    QCOMPARE(summe, qint64(2 * Zeilen - 1));
    QCOMPARE(namen, (QStringList{name(Zeilen - 1), name(Zeilen)}));
}

QTEST_GUILESS_MAIN(TestErgebnis)
#include "tst_Ergebnis.moc"
