// Date-time columns are kept as their text in a record set's storage and converted when a field
// is read: the value read must be the one a direct conversion gives, for a record set and for a
// full result alike, a text that is no date-time included.

#include "TestDatenbank.h"

#include "data/ErgebnisZiel.h"
#include "data/Recordset.h"
#include "data/Zeilenspeicher.h"

#include <QTest>

using namespace korvella;
using namespace korvella::data;

Q_DECLARE_METATYPE(korvella::data::Wert)

class TestZeilenspeicher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void datumZeitBeimLesen_data();
    void datumZeitBeimLesen();
    void datumZeitAusDerDatenbank();
};

void TestZeilenspeicher::datumZeitBeimLesen_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Wert>("erwartet");
    QTest::newRow("mit Sekunden") << QByteArray("2026-03-05 08:15:30")
                                  << Wert(QDateTime(QDate(2026, 3, 5), QTime(8, 15, 30)));
    QTest::newRow("ohne Sekunden, mit T")
        << QByteArray("2026-03-05T08:15") << Wert(QDateTime(QDate(2026, 3, 5), QTime(8, 15)));
    QTest::newRow("nur Datum") << QByteArray("2025-12-31") << Wert(QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    QTest::newRow("deutsche Schreibweise")
        << QByteArray("01.02.2026 23:59:59") << Wert(QDateTime(QDate(2026, 2, 1), QTime(23, 59, 59)));
    QTest::newRow("kein Datum") << QByteArray("morgen früh") << Wert(QStringLiteral("morgen früh"));
    QTest::newRow("Monat 13") << QByteArray("2026-13-01 10:00") << Wert(QStringLiteral("2026-13-01 10:00"));
    QTest::newRow("leer") << QByteArray("") << Wert(QString(QLatin1String("")));
}

// The storage, the full result and the row stream give the same value for the same text.
void TestZeilenspeicher::datumZeitBeimLesen()
{
    QFETCH(QByteArray, text);
    QFETCH(Wert, erwartet);

    Zeilenspeicher speicher;
    speicher.spaltenSetzen({QStringLiteral("Vorher"), QStringLiteral("Zeitpunkt"), QStringLiteral("Nachher")});
    for (int i = 0; i < 200; ++i) { // several blocks of cells and texts
        speicher.zeileBeginnen();
        speicher.text("vorher");
        speicher.datumZeitText(text);
        speicher.ganzzahl(i);
    }
    QCOMPARE(speicher.anzahl(), size_t(200));
    for (size_t i : {size_t(0), size_t(117), size_t(199)}) {
        QCOMPARE(speicher.feld(i, 1), erwartet);
        QCOMPARE(speicher.feld(i, 1).typ(), erwartet.typ());
        QCOMPARE(speicher.feld(i, 0), Wert(QStringLiteral("vorher")));
        QCOMPARE(speicher.feld(i, 2), Wert(static_cast<qint64>(i)));
    }
    QCOMPARE(speicher.werte(5, 1).front(), erwartet);

    Ergebnis e;
    ErgebnisZiel ziel{e};
    ziel.spaltenSetzen({QStringLiteral("Zeitpunkt")});
    ziel.zeileBeginnen();
    ziel.datumZeitText(text);
    QCOMPARE(e.zeilen.at(0).at(0), erwartet);
}

// Through the engine: a TIMESTAMP column read as a record set and as a full result.
void TestZeilenspeicher::datumZeitAusDerDatenbank()
{
    test::TestDatenbank db;
    Verbindung v = db.verbindung();
    v.Ausfuehren(QStringLiteral("CREATE TABLE TestZeiten (ID INTEGER PRIMARY KEY, Zeitpunkt TIMESTAMP)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO TestZeiten (ID, Zeitpunkt) VALUES (1, :z)"),
        {{QStringLiteral("z"), QDateTime(QDate(2026, 3, 5), QTime(8, 15, 30))}});
    v.Ausfuehren(QStringLiteral("INSERT INTO TestZeiten (ID, Zeitpunkt) VALUES (2, NULL)"));
    std::vector<Wert> erwartet{Wert(QDateTime(QDate(2026, 3, 5), QTime(8, 15, 30))), Wert()};
    if (!db.istServer()) {
        // The embedded engine keeps whatever text was written; it reads back as that text.
        v.Ausfuehren(QStringLiteral("INSERT INTO TestZeiten (ID, Zeitpunkt) VALUES (3, 'unbekannt')"));
        erwartet.emplace_back(QStringLiteral("unbekannt"));
    }
    const QString sql = QStringLiteral("SELECT ID, Zeitpunkt FROM TestZeiten ORDER BY ID");

    const Ergebnis e = v.Abfragen(sql);
    QCOMPARE(e.zeilen.size(), erwartet.size());
    Recordset rs = Recordset::Sql(v, sql);
    QCOMPARE(static_cast<size_t>(rs.RecordCount()), erwartet.size());
    for (size_t i = 0; i < erwartet.size(); ++i) {
        rs.SetzePosition(static_cast<int>(i));
        QCOMPARE(rs.Feld(QStringLiteral("Zeitpunkt")), erwartet[i]);
        QCOMPARE(e.zeilen[i][1], erwartet[i]);
    }
    rs.MoveFirst();
    QCOMPARE(rs.Feld(1).alsDatumZeit().time(), QTime(8, 15, 30));
}

QTEST_GUILESS_MAIN(TestZeilenspeicher)
#include "tst_Zeilenspeicher.moc"
