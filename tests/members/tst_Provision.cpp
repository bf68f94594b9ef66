// Commission: the default range, the staff who earn commission, and the computation in cents on
// a small fixture and on the example data against a computation done here by hand.

#include "members/Provision.h"
#include "members/ProvisionTestdaten.h"
#include "support/TestDatenbank.h"

#include "core/Logbuch.h"
#include "data/Verbindung.h"

#include <QTest>

#include <algorithm>

using namespace korvella;

// QtTest fixture for the commission functions. Each private slot is one test function, and a slot
// ending in _data supplies the rows that QFETCH reads for the slot of the same name without the
// suffix.
class TestProvision : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zeitraum_data();
    void zeitraum();
    void personalMitProvision();
    void berechnen_data();
    void berechnen();
    void beschriftung_data();
    void beschriftung();
    void beispieldatenVonHand_data();
    void beispieldatenVonHand();
};

// Each row gives a "today" and the range expected for it. The range runs from the first of that
// month to the first of the next month, and the end is exclusive. December rolls over into January
// of the next year, as the last two rows show.
void TestProvision::zeitraum_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    QTest::newRow("Monatsmitte") << QDate(2026, 3, 14) << QDate(2026, 3, 1) << QDate(2026, 4, 1);
    QTest::newRow("Monatsende Januar") << QDate(2026, 1, 31) << QDate(2026, 1, 1) << QDate(2026, 2, 1);
    QTest::newRow("Dezember") << QDate(2026, 12, 5) << QDate(2026, 12, 1) << QDate(2027, 1, 1);
    QTest::newRow("Silvester") << QDate(2026, 12, 31) << QDate(2026, 12, 1) << QDate(2027, 1, 1);
}

void TestProvision::zeitraum()
{
    QFETCH(QDate, heute);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    // Only von and bis of the returned range are compared, once for each row of zeitraum_data.
    const members::Zeitraum z = members::ProvisionsZeitraum(heute);
    QCOMPARE(z.von, von);
    QCOMPARE(z.bis, bis);
}

void TestProvision::personalMitProvision()
{
    // Each test builds its own database with the commission fixture, so no test sees rows written
    // by another.
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    test::provisionAnlegen(v);
    // Without rate (5), blocked with a rate (4) and staff of the other association (3) are left out.
    const core::Auswahlliste l = members::ProvisionsPersonalAnzeigen(db.quelle(), QStringLiteral("Tester"), 1);
    // The first row is always the "*" entry for all staff. After it come ID and name, separated by
    // a tab, with the surname first.
    QCOMPARE(l.zeilen,
        QStringList(
            {QStringLiteral("*\tAlle Anzeigen"), QStringLiteral("1\tSchäfer Anna"), QStringLiteral("2\tWeiß Jürgen")}));
    // Two columns are expected, and their titles and widths are fixed.
    QCOMPARE(l.spalten.size(), 2);
    QCOMPARE(l.spalten[0].titel, QStringLiteral("ID"));
    QCOMPARE(l.spalten[0].breite, 550);
    QCOMPARE(l.spalten[1].titel, QStringLiteral("Name"));
    QCOMPARE(l.spalten[1].breite, 1500);
    // The list for association 2 holds only the "*" entry.
    QCOMPARE(members::ProvisionsPersonalAnzeigen(db.quelle(), QStringLiteral("Tester"), 2).zeilen,
        QStringList{QStringLiteral("*\tAlle Anzeigen")});
}

// Columns: association, staff ("*" for all or an ID as text), range, expected member IDs in the
// order returned, total in cents, rate in percent and commission in cents.
void TestProvision::berechnen_data()
{
    QTest::addColumn<int>("firma");
    QTest::addColumn<QString>("personal");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    QTest::addColumn<QList<qint64>>("mitglieder");
    QTest::addColumn<qint64>("gesamt");
    QTest::addColumn<double>("satz");
    QTest::addColumn<qint64>("provision");

    const QDate maerz(2026, 3, 1);
    const QDate april(2026, 4, 1);
    // 150,00 + 95,88 at the first row's 10 %: 24,588 -> 24,59. The cancelled member (104) and the
    // one entered on the last day (103, the end is exclusive) are not counted.
    QTest::newRow("alle, erste Zeile bestimmt den Satz")
        << 1 << "*" << maerz << april << QList<qint64>{101, 102} << qint64(24588) << 10.0 << qint64(2459);
    // Staff member 2 alone counts only member 102: 9588 cents at 8.5 % gives 814.98, which rounds
    // to 815.
    QTest::newRow("ein Mitarbeiter") << 1 << "2" << maerz << april << QList<qint64>{102} << qint64(9588) << 8.5
                                     << qint64(815);
    // Open ends 01.01.1980 to 01.01.2999: the 2019 member comes first and brings 8,5 % for all
    // of 39,96 + 150,00 + 95,88 + 240,00 = 525,84 -> 44,6964 -> 44,70.
    QTest::newRow("leere Daten") << 1 << "*" << QDate() << QDate() << QList<qint64>{106, 101, 102, 103} << qint64(52584)
                                 << 8.5 << qint64(4470);
    // A 2025 range contains no members, so the rows are empty and the total, rate and commission
    // are all zero.
    QTest::newRow("keine Zeilen") << 1 << "1" << QDate(2025, 1, 1) << QDate(2025, 12, 31) << QList<qint64>{}
                                  << qint64(0) << 0.0 << qint64(0);
    // In association 2, member 105 counts with 120,00, but the rate is 0, so the commission is 0
    // while the total still holds the amount.
    QTest::newRow("Mitarbeiter ohne Provision")
        << 2 << "*" << QDate() << QDate() << QList<qint64>{105} << qint64(12000) << 0.0 << qint64(0);
}

void TestProvision::berechnen()
{
    QFETCH(int, firma);
    QFETCH(QString, personal);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    QFETCH(QList<qint64>, mitglieder);
    QFETCH(qint64, gesamt);
    QFETCH(double, satz);
    QFETCH(qint64, provision);

    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    test::provisionAnlegen(v);
    // The personal argument is passed as text, "*" or an ID, just as the staff list delivers it.
    const members::Provisionsergebnis r = members::ProvisionBerechnen(db.quelle(), firma, personal, von, bis);
    // The IDs are collected in the order of r.zeilen, so the comparison below checks the order as
    // well as which members are counted.
    QList<qint64> ids;
    for (const members::Provisionszeile& z : r.zeilen)
        ids << z.mitgliederID;
    QCOMPARE(ids, mitglieder);
    QCOMPARE(r.gesamt.cent(), gesamt);
    QCOMPARE(r.satz, satz);
    QCOMPARE(r.provision.cent(), provision);
    // The detail fields are checked only where member 101 comes first, which is the first row of
    // berechnen_data. In "leere Daten", member 106 leads instead.
    if (!r.zeilen.isEmpty() && r.zeilen.front().mitgliederID == 101) {
        const members::Provisionszeile& z = r.zeilen.front();
        QCOMPARE(z.auftragsDatum, QDate(2026, 3, 5));
        QCOMPARE(z.name, QStringLiteral("Krause"));
        QCOMPARE(z.vorname, QStringLiteral("Eva"));
        QCOMPARE(z.plz, QStringLiteral("99991"));
        QCOMPARE(z.ort, QStringLiteral("Testhausen"));
        // 15000 cents is the 150,00 that member 101 adds to the first row's total.
        QCOMPARE(z.betrag.cent(), qint64(15000));
    }
}

void TestProvision::beschriftung_data()
{
    // Whole rates appear without decimals, other rates with a decimal comma, and zero appears as
    // "0".
    QTest::addColumn<double>("satz");
    QTest::addColumn<QString>("text");
    QTest::newRow("ganz") << 10.0 << "Provision-Gesamt ( 10% ):";
    QTest::newRow("Dezimale") << 8.5 << "Provision-Gesamt ( 8,5% ):";
    QTest::newRow("null") << 0.0 << "Provision-Gesamt ( 0% ):";
}

void TestProvision::beschriftung()
{
    QFETCH(double, satz);
    QFETCH(QString, text);
    QCOMPARE(members::ProvisionsBeschriftung(satz), text);
}

void TestProvision::beispieldatenVonHand_data()
{
    // Each row compares the demo data with the hand computation below, for one association and one
    // staff choice.
    QTest::addColumn<int>("firma");
    QTest::addColumn<QString>("personal");
    QTest::addColumn<bool>("nurLetztesJahr");
    QTest::newRow("Verband 1, alle, offen") << 1 << "*" << false;
    QTest::newRow("Verband 1, Weiß, letztes Jahr") << 1 << "2" << true;
    QTest::newRow("Verband 2, alle, letztes Jahr") << 2 << "*" << true;
}

void TestProvision::beispieldatenVonHand()
{
    QFETCH(int, firma);
    QFETCH(QString, personal);
    QFETCH(bool, nurLetztesJahr);

    admin::InitOptionen o;
    // The demo option fills the database with the example data instead of an empty set of tables.
    o.demo = true;
    test::TestDatenbank db(o);
    // Tomorrow is the exclusive end, so members entered today are still counted.
    const QDate bis = QDate::currentDate().addDays(1);
    // An invalid QDate is an open start, as in the "leere Daten" row of berechnen. With
    // nurLetztesJahr, the start is one year before tomorrow.
    const QDate von = nurLetztesJahr ? bis.addYears(-1) : QDate();

    // The hand computation: every member row with its staff member's association and rate, filtered,
    // ordered and summed here in whole cents.
    struct Zeile {
        // The creation timestamp. It decides both whether a row is in the range and the order of
        // the rows.
        QDateTime erfasst;
        qint64 id;
        // Yearly amount in whole cents.
        qint64 cent;
        // Rate in tenths of a percent, so 8.5 % is stored as 85 and the sums stay in integers.
        qint64 satzZehntel;
    };
    std::vector<Zeile> zeilen;
    // All members are read with their staff member's association, commission flag and rate. All
    // filtering happens in the loop below.
    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT M.MitgliederID, M.DatumAnlage, M.Mitgliedsbetrag, M.Verarbeitungsstatus, "
                       "M.PersonalID, P.FirmenID, P.ProvJN, P.ProvSatz FROM Mitgliederstamm M "
                       "JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID"));
    for (const auto& z : e.zeilen) {
        const int status = int(z[3].alsGanzzahl());
        const QDateTime erfasst = z[1].alsDatumZeit();
        // Only the association asked for and statuses 10 to 30 count. Cancelled (150) and
        // terminated (200) members are therefore left out.
        if (z[5].alsGanzzahl() != firma || status < 10 || status > 30)
            continue;
        // A single staff member is matched by comparing his ID as text with the personal argument.
        if (personal != u"*" && QString::number(z[4].alsGanzzahl()) != personal)
            continue;
        // The start is inclusive from midnight of von. The end below is exclusive at midnight of
        // bis.
        if (von.isValid() && erfasst < QDateTime(von, QTime(0, 0)))
            continue;
        if (erfasst >= QDateTime(bis, QTime(0, 0)))
            continue;
        // Twelve monthly amounts of at most three decimals, rounded half up to the cent.
        const qint64 tausendstel = qRound64(z[2].alsZahl() * 1000) * 12;
        const qint64 cent = (tausendstel + 5) / 10;
        // A zero ProvJN means the rate is 0 whatever ProvSatz holds. Otherwise the rate is scaled
        // to tenths and rounded, so 8.5 becomes 85.
        const qint64 satz = z[6].alsGanzzahl() != 0 ? qRound64(z[7].alsZahl() * 10) : 0;
        zeilen.push_back({erfasst, z[0].alsGanzzahl(), cent, satz});
    }
    // QVERIFY2 leaves the test function on failure, so front() below is never reached on an empty
    // list.
    QVERIFY2(!zeilen.empty(), "the example data has members in the range");
    // Rows are sorted by creation time, with the member ID breaking ties. The result is expected
    // in the same order, and the rate of the first row applies to every row.
    std::sort(zeilen.begin(), zeilen.end(),
        [](const Zeile& a, const Zeile& b) { return a.erfasst != b.erfasst ? a.erfasst < b.erfasst : a.id < b.id; });
    qint64 gesamt = 0;
    for (const Zeile& z : zeilen)
        gesamt += z.cent;
    const qint64 satz = zeilen.front().satzZehntel;
    // The rate is in tenths of a percent, so the product is divided by 1000, and the added 500
    // rounds half up. Example from "leere Daten": 52584 × 85 = 4469640, plus 500 is 4470140,
    // divided by 1000 is 4470.
    const qint64 provision = (gesamt * satz + 500) / 1000;

    const members::Provisionsergebnis r = members::ProvisionBerechnen(db.quelle(), firma, personal, von, bis);
    QCOMPARE(r.zeilen.size(), qsizetype(zeilen.size()));
    for (size_t i = 0; i < zeilen.size(); ++i)
        QCOMPARE(r.zeilen[qsizetype(i)].mitgliederID, zeilen[i].id);
    QCOMPARE(r.gesamt.cent(), gesamt);
    // The double rate is compared in tenths, as a rounded integer, rather than as a floating
    // value.
    QCOMPARE(qRound64(r.satz * 10), satz);
    QCOMPARE(r.provision.cent(), provision);
}

// Runs the tests with a QCoreApplication, since no widget is involved.
QTEST_GUILESS_MAIN(TestProvision)
#include "tst_Provision.moc"
