// Due dates: moved off the weekend, advanced by a member's interval, and the booking of a run
// that writes the advanced dates on the engine under test.

#include "core/Datensatzpflege.h"
#include "core/Faelligkeit.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;

namespace {

// User name passed into every booking; AenderungsAnwender and the run rows' Anwender are compared
// against it.
const QString Anwender = QStringLiteral("Erika");
// Fixed current time; the EDatum of the booked run rows must equal its date, 08.01.2027.
const QDateTime Jetzt(QDate(2027, 1, 8), QTime(10, 0));

// A member due on `faellig` every `einzugsId` months (EinzugsID n collects every n months in
// the reference table), with its run row of run `lauf`. `gestaffelt` is the run row's
// NaechsteFaelligkeit: what a run stages, or something else for rows written elsewhere.
struct Zeile {
    int id;
    QDate faellig;
    int einzugsId;
    QDate gestaffelt;
    QString sepaTyp;
    QDate austritt;
};

// Inserts the company and person 7 that every member row points to; this database needs no
// postcode row.
void verband(data::Verbindung& v)
{
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, 'Verband Nord')"));
    v.Ausfuehren(
        QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name) VALUES (1, 7, 'Schulz')"));
}

// Prepares both inserts once and runs them for every row. Members start with status 10,
// ErstAbbuchungJN 0 and remark 'alt'; run rows are active, of kind L, with TransaktionsID numbered
// from "0001" per call.
void anlegen(data::Verbindung& v, int lauf, const QList<Zeile>& zeilen)
{
    const auto mitglied = v.Vorbereiten(QStringLiteral(
        "INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, Name, NaechsteFaelligkeit, EinzugsID, SepaType, "
        "Austrittsdatum, Verarbeitungsstatus, ErstAbbuchungJN, Bemerkungen) VALUES (:id, 7, 'Mitglied', :f, :e, :s, "
        ":a, 10, 0, 'alt')"));
    const auto laufzeile = v.Vorbereiten(
        QStringLiteral("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Betrag, Aktiv, TransaktionsID, "
                       "NaechsteFaelligkeit, Anwender) VALUES (:lauf, 'L', :id, 10.0, 1, :tid, :g, 'Lauf')"));
    int position = 0;
    for (const Zeile& z : zeilen) {
        mitglied->ausfuehren(
            {{QStringLiteral("id"), z.id}, {QStringLiteral("f"), z.faellig}, {QStringLiteral("e"), z.einzugsId},
                {QStringLiteral("s"), z.sepaTyp.isNull() ? data::Wert() : data::Wert(z.sepaTyp)},
                {QStringLiteral("a"), z.austritt}});
        laufzeile->ausfuehren({{QStringLiteral("lauf"), lauf}, {QStringLiteral("id"), z.id},
            {QStringLiteral("tid"), QString::number(++position).rightJustified(4, u'0')},
            {QStringLiteral("g"), z.gestaffelt}});
    }
}

} // namespace

class TestFaelligkeit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faelligkeit_data();
    void faelligkeit();
    void vorruecken_data();
    void vorruecken();
    void buchungSchreibtDieRegel();
    void buchungVielerMitglieder();
};

void TestFaelligkeit::faelligkeit_data()
{
    // Each row gives a start date and a day count, then the expected due date and the day count
    // afterwards.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("tage");
    QTest::addColumn<QDate>("faellig");
    QTest::addColumn<int>("tageDanach");
    const QDate mittwoch(2015, 1, 7);
    // Wednesday 07.01.2015 plus 3 is Saturday 10.01., which moves to Monday 12.01. The passed
    // count grows from 3 to 5.
    QTest::newRow("Samstag wird Montag") << mittwoch << 3 << QDate(2015, 1, 12) << 5;
    QTest::newRow("Sonntag wird Montag") << mittwoch << 4 << QDate(2015, 1, 12) << 5;
    QTest::newRow("Freitag bleibt") << mittwoch << 2 << QDate(2015, 1, 9) << 2;
    QTest::newRow("Montag bleibt") << mittwoch << 5 << QDate(2015, 1, 12) << 5;
    // With zero days on a Saturday, the date still moves to Monday and the count becomes 2.
    QTest::newRow("null Tage am Samstag") << QDate(2015, 1, 10) << 0 << QDate(2015, 1, 12) << 2;
    // 30.12.2015 plus 3 is Saturday 02.01.2016, which moves to Monday 04.01. across the year
    // change.
    QTest::newRow("ueber den Jahreswechsel") << QDate(2015, 12, 30) << 3 << QDate(2016, 1, 4) << 5;
}

void TestFaelligkeit::faelligkeit()
{
    QFETCH(QDate, start);
    QFETCH(int, tage);
    QFETCH(QDate, faellig);
    QFETCH(int, tageDanach);
    QCOMPARE(core::FaelligkeitBerechnen(start, tage), faellig);
    // tage is passed by reference and must hold the days actually added after the weekend shift.
    QCOMPARE(tage, tageDanach);
}

void TestFaelligkeit::vorruecken_data()
{
    QTest::addColumn<QDate>("bisher");
    QTest::addColumn<int>("monate");
    QTest::addColumn<QDate>("neu");
    // The day is capped at the end of a shorter month and not carried back: 28.02. plus 1 stays on
    // the 28th, not the month's end.
    QTest::newRow("31.01. + 1 = Ende Februar") << QDate(2027, 1, 31) << 1 << QDate(2027, 2, 28);
    QTest::newRow("31.01. + 1 im Schaltjahr") << QDate(2028, 1, 31) << 1 << QDate(2028, 2, 29);
    QTest::newRow("28.02. + 1 bleibt der 28.") << QDate(2027, 2, 28) << 1 << QDate(2027, 3, 28);
    QTest::newRow("29.02. + 12 = 28.02.") << QDate(2028, 2, 29) << 12 << QDate(2029, 2, 28);
    QTest::newRow("31.03. + 1 = 30.04.") << QDate(2027, 3, 31) << 1 << QDate(2027, 4, 30);
    QTest::newRow("30.04. + 2 = 30.06.") << QDate(2027, 4, 30) << 2 << QDate(2027, 6, 30);
    QTest::newRow("31.05. + 3 = 31.08.") << QDate(2027, 5, 31) << 3 << QDate(2027, 8, 31);
    QTest::newRow("31.08. + 6 = Ende Februar") << QDate(2027, 8, 31) << 6 << QDate(2028, 2, 29);
    QTest::newRow("30.11. + 3 über den Jahreswechsel") << QDate(2027, 11, 30) << 3 << QDate(2028, 2, 29);
    QTest::newRow("31.12. + 12") << QDate(2027, 12, 31) << 12 << QDate(2028, 12, 31);
    QTest::newRow("15.01. + 24") << QDate(2027, 1, 15) << 24 << QDate(2029, 1, 15);
    // Zero months leave the date as it is, and an invalid date stays invalid.
    QTest::newRow("ohne Intervall bleibt") << QDate(2027, 1, 31) << 0 << QDate(2027, 1, 31);
    QTest::newRow("ohne Datum kein Datum") << QDate() << 3 << QDate();
}

void TestFaelligkeit::vorruecken()
{
    QFETCH(QDate, bisher);
    QFETCH(int, monate);
    QFETCH(QDate, neu);
    QCOMPARE(core::FaelligkeitVorruecken(bisher, monate), neu);
}

// Every member gets the date of the rule, whether its run row carries that date (the rows of a
// run of this program, booked by sets) or another one (booked one by one).
void TestFaelligkeit::buchungSchreibtDieRegel()
{
    // A fresh database, so its log, reference data and run 5 are not shared with other tests.
    test::TestDatenbank db;
    auto v = db.verbindung();
    verband(v);
    // EinzugsID: 1 monthly, 2 quarterly, 3 half-yearly, 4 yearly (reference data).
    const QMap<int, int> monate{{1, 1}, {2, 3}, {3, 6}, {4, 12}};
    // The expected dates below rest on these reference intervals, so each EinzugsID must have
    // exactly one row with the listed month count.
    for (auto it = monate.cbegin(); it != monate.cend(); ++it) {
        const auto z = v.Abfragen(QStringLiteral("SELECT Intervall FROM Einzugsermaechtigung WHERE EinzugsID = :e"),
                            {{QStringLiteral("e"), it.key()}})
                           .zeilen;
        QCOMPARE(z.size(), size_t(1));
        QCOMPARE(int(z.front().front().alsGanzzahl()), it.value());
    }

    struct Erwartet {
        QDate neu;
        QString sepaTyp;
        int status;
    };
    QList<Zeile> zeilen;
    QMap<int, Erwartet> erwartet;
    // For a row that is not staged, the run row carries 01.01.2000 instead of the date, so the
    // result can only come from the member's interval.
    const auto neu = [&](int id, QDate faellig, int einzugsId, QDate datum, bool gestaffelt, const QString& sepa,
                         QDate austritt, Erwartet e) {
        zeilen.append({id, faellig, einzugsId, gestaffelt ? datum : QDate(2000, 1, 1), sepa, austritt});
        erwartet.insert(id, e);
    };
    const QString rcur = QStringLiteral("RCUR");
    // Every case appears twice: IDs 1 to 5 with staged dates, and 101 to 105 without.
    for (const bool gestaffelt : {true, false}) {
        const int b = gestaffelt ? 0 : 100;
        neu(b + 1, QDate(2027, 1, 31), 1, QDate(2027, 2, 28), gestaffelt, QStringLiteral("FRST"), QDate(),
            {QDate(2027, 2, 28), rcur, 10});
        // Quarterly from 31.01. gives 30.04.; a NULL SepaType becomes RCUR.
        neu(b + 2, QDate(2027, 1, 31), 2, QDate(2027, 4, 30), gestaffelt, QString(), QDate(),
            {QDate(2027, 4, 30), rcur, 10});
        // Half-yearly from 30.01. gives 30.07. An exit on that same day terminates the member with
        // status 200.
        neu(b + 3, QDate(2027, 1, 30), 3, QDate(2027, 7, 30), gestaffelt, rcur, QDate(2027, 7, 30),
            {QDate(2027, 7, 30), rcur, 200});
        // Yearly from 29.01.2027 gives 29.01.2028. The exit a day later keeps status 10, and 00FF
        // stays unchanged.
        neu(b + 4, QDate(2027, 1, 29), 4, QDate(2028, 1, 29), gestaffelt, QStringLiteral("00FF"), QDate(2028, 1, 30),
            {QDate(2028, 1, 29), QStringLiteral("00FF"), 10});
        // The exit on 31.12.2026 lies before the new due date 01.02.2027, so the member is
        // terminated.
        neu(b + 5, QDate(2027, 1, 1), 1, QDate(2027, 2, 1), gestaffelt, QStringLiteral("FRST"), QDate(2026, 12, 31),
            {QDate(2027, 2, 1), rcur, 200});
    }
    // All ten rows go into run 5, numbered 0001 to 0010.
    anlegen(v, 5, zeilen);

    QVERIFY(core::NaechsteFaelligkeitSchreiben(db.quelle(), QStringLiteral("L"), QStringLiteral("14.01.2027"),
        QStringLiteral("2027"), QStringLiteral("1"), Anwender, Jetzt));

    for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it) {
        const QString wer = QStringLiteral("Mitglied %1").arg(it.key());
        const auto m = v.Abfragen(QStringLiteral("SELECT NaechsteFaelligkeit, SepaType, Verarbeitungsstatus, "
                                                 "Bemerkungen, ErstAbbuchungJN, AenderungsAnwender FROM "
                                                 "Mitgliederstamm WHERE MitgliederID = :id"),
                            {{QStringLiteral("id"), it.key()}})
                           .zeilen.at(0);
        QVERIFY2(m[0].alsDatum() == it->neu, qPrintable(wer + QStringLiteral(": ") + m[0].alsText()));
        QCOMPARE(m[1].alsText(), it->sepaTyp);
        QCOMPARE(int(m[2].alsGanzzahl()), it->status);
        // Only terminated members get the system termination remark; all the others keep 'alt'.
        QCOMPARE(m[3].alsText(), it->status == 200 ? core::KuendigungDurchSystem : QStringLiteral("alt"));
        // Every booked member, staged or not, has its first-collection flag set.
        QVERIFY(m[4].alsBool());
        QCOMPARE(m[5].alsText(), Anwender);
        const auto d = v.Abfragen(QStringLiteral("SELECT Einzugsdatum, erledigt, ADatum, EDatum, Aktiv, Anwender "
                                                 "FROM tblDaten WHERE DTAIndex = 5 AND MitgliederID = :id"),
                            {{QStringLiteral("id"), it.key()}})
                           .zeilen.at(0);
        QVERIFY2(d[0].alsDatum() == it->neu, qPrintable(wer));
        QVERIFY(d[1].alsBool());
        QCOMPARE(d[2].alsText(), QStringLiteral("14.01.2027"));
        QCOMPARE(d[3].alsDatum(), Jetzt.date());
        QVERIFY(!d[4].alsBool());
        QCOMPARE(d[5].alsText(), Anwender);
    }
}

// A run larger than one statement's key list: every member once, every row booked, nothing
// else touched.
void TestFaelligkeit::buchungVielerMitglieder()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    verband(v);
    QList<Zeile> zeilen;
    // 2600 members, more than one statement's key list holds, so the booking must cover them in
    // several parts.
    for (int i = 1; i <= 2600; ++i) {
        // The day 1 + i % 31 stays within 1 to 31, which is always valid in January. For example,
        // i = 30 gives 31.01.2027.
        const QDate faellig(2027, 1, 1 + i % 31);
        // Every 500th row carries another date than the rule's: both ways in one booking.
        const QDate gestaffelt = i % 500 == 0 ? QDate() : core::FaelligkeitVorruecken(faellig, 3);
        zeilen.append({i, faellig, 2, gestaffelt, QStringLiteral("FRST"), QDate()});
    }
    {
        // The rows are inserted and committed in one transaction before the booking opens its own
        // work through db.quelle().
        data::Transaktion t(v, true);
        anlegen(v, 9, zeilen);
        // Due in February: not part of this booking.
        anlegen(v, 9, {{5000, QDate(2027, 2, 3), 2, QDate(2027, 5, 3), QStringLiteral("FRST"), QDate()}});
        t.Commit();
    }
    QVERIFY(core::NaechsteFaelligkeitSchreiben(db.quelle(), QStringLiteral("L"), QStringLiteral("14.01.2027"),
        QStringLiteral("2027"), QStringLiteral("1"), Anwender, Jetzt));

    const auto m = v.Abfragen(QStringLiteral("SELECT MitgliederID, NaechsteFaelligkeit, SepaType FROM "
                                             "Mitgliederstamm WHERE MitgliederID <= 2600 ORDER BY MitgliederID"))
                       .zeilen;
    QCOMPARE(m.size(), size_t(2600));
    for (const auto& z : m) {
        const int i = static_cast<int>(z[0].alsGanzzahl());
        // The expected date equals QDate::addMonths(3) on the original due date. For example, i =
        // 30 gives 31.01. to 30.04.2027.
        QCOMPARE(z[1].alsDatum(), QDate(2027, 1, 1 + i % 31).addMonths(3));
        QCOMPARE(z[2].alsText(), QStringLiteral("RCUR"));
    }
    // All 2600 January run rows must be deactivated and dated; SUM(erledigt) equal to the count
    // means every flag reads as 1.
    const auto d = v.Abfragen(QStringLiteral("SELECT COUNT(*), SUM(erledigt) FROM tblDaten WHERE DTAIndex = 9 AND "
                                             "Aktiv = 0 AND Einzugsdatum IS NOT NULL"))
                       .zeilen.at(0);
    QCOMPARE(d[0].alsGanzzahl(), qint64(2600));
    QCOMPARE(d[1].alsGanzzahl(), qint64(2600));
    const auto februar = v.Abfragen(QStringLiteral("SELECT M.NaechsteFaelligkeit, M.SepaType, D.Aktiv FROM "
                                                   "Mitgliederstamm M JOIN tblDaten D ON D.MitgliederID = "
                                                   "M.MitgliederID WHERE M.MitgliederID = 5000"))
                             .zeilen.at(0);
    // Member 5000 keeps its date and FRST, and its run row is still active.
    QCOMPARE(februar[0].alsDatum(), QDate(2027, 2, 3));
    QCOMPARE(februar[1].alsText(), QStringLiteral("FRST"));
    QVERIFY(februar[2].alsBool());
}

// Generates main with a QCoreApplication and runs every slot of the class.
QTEST_GUILESS_MAIN(TestFaelligkeit)
#include "tst_Faelligkeit.moc"
