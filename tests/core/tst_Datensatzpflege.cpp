// Record updates: booking a collection run, booking and marking invoices, header and footer texts.

#include "core/Datensatzpflege.h"
#include "data/DbFehler.h"
#include "support/TestDatenbank.h"

#include <QTest>

#include <memory>

using namespace korvella;

namespace {

// User name passed into every call; the tests compare the Anwender column of booked run rows and
// of Logbuch entries against it.
const QString Anwender = QStringLiteral("Erika");
// Fixed current time handed to the booking; the EDatum of every booked run row is compared against
// its date, 05.02.2015.
const QDateTime Jetzt(QDate(2015, 2, 5), QTime(9, 30));

// Counts all Logbuch rows. init stores this count before each test, so a test can assert how many
// entries its calls added: none on success, one per logged failure.
qint64 logZeilen(data::Verbindung& v)
{
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen.at(0).at(0).alsGanzzahl();
}

// One member together with its run row: the first fields go into Mitgliederstamm, while art and
// aktiv go into the Art and Aktiv columns of tblDaten. A null sepaTyp is written as SQL NULL
// rather than an empty text.
struct Mitglied {
    int id;
    QDate faellig;
    int einzugsID; // 1 monthly, 2 quarterly
    QString sepaTyp;
    QDate austritt;
    // Written to Verarbeitungsstatus; these tests treat 200 as a terminated member, both as input
    // (skipped) and as the booking's result.
    int status;
    const char* art;
    bool aktiv;
};

// Inserts the postcode, company 1 and person 7 that every member row points to through PersonalID
// 7. It must run once per database before lauf.
void verband(data::Verbindung& v)
{
    v.Ausfuehren(QStringLiteral("INSERT INTO PLZ (plz, Ort, landerid) VALUES ('99991', 'Testhausen', 3)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, 'Verband Nord')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz) "
                                "VALUES (1, 7, 'Schulz', '99991')"));
}

// One run with the run rows of these members.
void lauf(data::Verbindung& v, int dtaIndex, const QList<Mitglied>& mitglieder)
{
    // Numbers the rows of this call from 1 and pads them to four digits, so the third member gets
    // TransaktionsID "0003". The counter restarts on every call.
    int position = 0;
    for (const Mitglied& m : mitglieder) {
        // Each member starts with ErstAbbuchungJN 0 and Bemerkungen 'alt', so the tests can tell
        // which members the booking changed.
        v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, Name, NaechsteFaelligkeit, "
                                    "EinzugsID, SepaType, Austrittsdatum, Verarbeitungsstatus, ErstAbbuchungJN, "
                                    "Bemerkungen) VALUES (:id, 7, 'Mitglied', :f, :e, :s, :a, :st, 0, 'alt')"),
            {{QStringLiteral("id"), m.id}, {QStringLiteral("f"), m.faellig}, {QStringLiteral("e"), m.einzugsID},
                {QStringLiteral("s"), m.sepaTyp.isNull() ? data::Wert() : data::Wert(m.sepaTyp)},
                {QStringLiteral("a"), m.austritt}, {QStringLiteral("st"), m.status}});
        // Each run row gets Betrag 10.0 and Anwender 'Lauf'; the booking's own user name must
        // replace the latter.
        v.Ausfuehren(QStringLiteral("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Betrag, Aktiv, TransaktionsID, "
                                    "Anwender) VALUES (:lauf, :art, :id, 10.0, :aktiv, :tid, 'Lauf')"),
            {{QStringLiteral("lauf"), dtaIndex}, {QStringLiteral("art"), QString::fromLatin1(m.art)},
                {QStringLiteral("id"), m.id}, {QStringLiteral("aktiv"), m.aktiv},
                {QStringLiteral("tid"), QString::number(++position).rightJustified(4, u'0')}});
    }
}

// Member columns read back after a booking, in the order mitgliedLesen selects them.
struct MitgliedDanach {
    QDate faellig;
    QString sepaTyp;
    int status;
    QString bemerkungen;
    bool erstAbbuchung;
};

// Reads the first result row for the member, so the member must exist.
MitgliedDanach mitgliedLesen(data::Verbindung& v, int id)
{
    const auto z = v.Abfragen(QStringLiteral("SELECT NaechsteFaelligkeit, SepaType, Verarbeitungsstatus, Bemerkungen, "
                                             "ErstAbbuchungJN FROM Mitgliederstamm WHERE MitgliederID = :id"),
                        {{QStringLiteral("id"), id}})
                       .zeilen.at(0);
    return {z[0].alsDatum(), z[1].alsText(), static_cast<int>(z[2].alsGanzzahl()), z[3].alsText(), z[4].alsBool()};
}

} // namespace

// Tests the record-maintenance functions. QtTest runs initTestCase once, init before every slot,
// then the slots in their declared order.
class TestDatensatzpflege : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void faelligkeitVorruecken();
    void faelligkeitImSchaltjahr();
    void faelligkeitInDerTransaktionDesLaufs();
    void faelligkeitFehlerWirdProtokolliert();
    void rechnungBuchen();
    void verarbeitungsstatusSetzen();
    void kopfFusstext();

private:
    // One database for the tests that leave the layout alone; each works on its own keys.
    std::unique_ptr<test::TestDatenbank> m_db;
    // Logbuch row count before the current test; the baseline for every logZeilen comparison on
    // the shared database.
    qint64 m_logVorher = 0;
};

void TestDatensatzpflege::initTestCase()
{
    // The shared database is created once and verband runs only here. Tests on it therefore use
    // distinct member IDs, run numbers (DTAIndex 1, 2, 3) and invoice numbers (17 and 1, 3, 5).
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    verband(v);
}

void TestDatensatzpflege::cleanupTestCase()
{
    m_db.reset();
}

void TestDatensatzpflege::init()
{
    auto v = m_db->verbindung();
    // The baseline is taken per test because earlier tests may already have added log rows.
    m_logVorher = logZeilen(v);
}

void TestDatensatzpflege::faelligkeitVorruecken()
{
    auto v = m_db->verbindung();
    // Members 100 to 103 match the booking: kind L, active, due in January 2015. Each of 104 to
    // 107 differs in one way: an inactive run row, a February due date, kind G, or status 200.
    lauf(v, 1,
        {
            {100, QDate(2015, 1, 31), 1, QStringLiteral("FRST"), QDate(2015, 2, 28), 10, "L", true},
            {101, QDate(2015, 1, 15), 2, QStringLiteral("RCUR"), QDate(), 30, "L", true},
            {102, QDate(2015, 1, 31), 1, QString(), QDate(2015, 3, 31), 20, "L", true},
            {103, QDate(2015, 1, 10), 1, QStringLiteral("00FF"), QDate(2015, 1, 1), 150, "L", true},
            {104, QDate(2015, 1, 10), 1, QStringLiteral("FRST"), QDate(), 10, "L", false}, // already booked
            {105, QDate(2015, 2, 10), 1, QStringLiteral("FRST"), QDate(), 10, "L", true}, // other month
            {106, QDate(2015, 1, 10), 1, QStringLiteral("FRST"), QDate(), 10, "G", true}, // other kind
            {107, QDate(2015, 1, 10), 1, QStringLiteral("FRST"), QDate(), 200, "L", true}, // terminated
        });

    // Books kind "L" with the collection date passed as text, year "2015" and month "1" as text;
    // true means success.
    QVERIFY(core::NaechsteFaelligkeitSchreiben(m_db->quelle(), QStringLiteral("L"), QStringLiteral("10.02.2015"),
        QStringLiteral("2015"), QStringLiteral("1"), Anwender, Jetzt));

    // 31.01. plus one month is the end of February; leaving on 28.02. terminates the member.
    MitgliedDanach m = mitgliedLesen(v, 100);
    QCOMPARE(m.faellig, QDate(2015, 2, 28));
    QCOMPARE(m.sepaTyp, QStringLiteral("RCUR"));
    QCOMPARE(m.status, 200);
    QCOMPARE(m.bemerkungen, core::KuendigungDurchSystem);
    // The first-collection flag is set for a booked member even though lauf inserted it as 0.
    QVERIFY(m.erstAbbuchung);

    m = mitgliedLesen(v, 101);
    // Quarterly member: 15.01. plus three months gives 15.04. It has no exit date, so status 30
    // and the remark stay.
    QCOMPARE(m.faellig, QDate(2015, 4, 15));
    QCOMPARE(m.sepaTyp, QStringLiteral("RCUR"));
    QCOMPARE(m.status, 30);
    QCOMPARE(m.bemerkungen, QStringLiteral("alt"));

    m = mitgliedLesen(v, 102); // leaves later than the new due date
    QCOMPARE(m.faellig, QDate(2015, 2, 28));
    // A NULL SepaType also becomes RCUR once booked.
    QCOMPARE(m.sepaTyp, QStringLiteral("RCUR"));
    // Status 20 stays because the exit on 31.03. lies after the new due date 28.02.
    QCOMPARE(m.status, 20);

    m = mitgliedLesen(v, 103); // a one-off stays one-off; status 150 is still booked
    // 10.01. plus one month gives 10.02. The exit on 01.01.2015 lies before it, so the status
    // becomes 200 even from 150.
    QCOMPARE(m.faellig, QDate(2015, 2, 10));
    QCOMPARE(m.sepaTyp, QStringLiteral("00FF"));
    QCOMPARE(m.status, 200);

    // Skipped members keep ErstAbbuchungJN 0 and FRST. This covers the inactive row, the other
    // month, the other kind and the status of 200.
    for (int unberuehrt : {104, 105, 106, 107}) {
        m = mitgliedLesen(v, unberuehrt);
        QVERIFY2(!m.erstAbbuchung, qPrintable(QString::number(unberuehrt)));
        QCOMPARE(m.sepaTyp, QStringLiteral("FRST"));
    }

    const auto z = v.Abfragen(QStringLiteral("SELECT Einzugsdatum, erledigt, ADatum, EDatum, Aktiv, Anwender "
                                             "FROM tblDaten WHERE DTAIndex = 1 AND MitgliederID = 100"))
                       .zeilen.at(0);
    // The booked run row takes the new due date as Einzugsdatum, the date text verbatim as ADatum
    // and the date of Jetzt as EDatum. Its Aktiv flag is cleared and its Anwender is replaced.
    QCOMPARE(z[0].alsDatum(), QDate(2015, 2, 28));
    QVERIFY(z[1].alsBool());
    QCOMPARE(z[2].alsText(), QStringLiteral("10.02.2015"));
    QCOMPARE(z[3].alsDatum(), Jetzt.date());
    QVERIFY(!z[4].alsBool());
    QCOMPARE(z[5].alsText(), Anwender);
    // Of eight rows, the four booked ones are deactivated and 104 was inactive from the start.
    // This leaves 105, 106 and 107 active, which makes 3.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM tblDaten WHERE DTAIndex = 1 AND Aktiv <> 0"))
                 .zeilen.at(0)
                 .at(0)
                 .alsGanzzahl(),
        3);
    // A successful booking writes no log entry.
    QCOMPARE(logZeilen(v), m_logVorher);
}

void TestDatensatzpflege::faelligkeitImSchaltjahr()
{
    auto v = m_db->verbindung();
    // In the leap year 2016, 31.01. plus one month gives 29.02. The exit on 28.02. lies before it,
    // so status 200 is expected.
    lauf(v, 2, {{200, QDate(2016, 1, 31), 1, QStringLiteral("FRST"), QDate(2016, 2, 28), 10, "L", true}});
    QVERIFY(core::NaechsteFaelligkeitSchreiben(m_db->quelle(), QStringLiteral("L"), QStringLiteral("05.02.2016"),
        QStringLiteral("2016"), QStringLiteral("1"), Anwender, Jetzt));
    const MitgliedDanach m = mitgliedLesen(v, 200);
    QCOMPARE(m.faellig, QDate(2016, 2, 29));
    QCOMPARE(m.status, 200);
}

void TestDatensatzpflege::faelligkeitInDerTransaktionDesLaufs()
{
    auto v = m_db->verbindung();
    lauf(v, 3, {{300, QDate(2017, 1, 31), 1, QStringLiteral("FRST"), QDate(), 10, "L", true}});
    {
        // A test run books inside the run's transaction and rolls it all back.
        data::Transaktion t(v, true);
        // This overload takes the caller's connection v instead of the database's source, so its
        // writes join transaction t.
        QVERIFY(core::NaechsteFaelligkeitSchreiben(v, QStringLiteral("L"), QStringLiteral("10.02.2017"),
            QStringLiteral("2017"), QStringLiteral("1"), Anwender, Jetzt));
        // Inside the open transaction, the change is already visible on the same connection.
        QCOMPARE(mitgliedLesen(v, 300).faellig, QDate(2017, 2, 28));
        t.Rollback();
    }
    // After Rollback, the due date is back to the inserted 31.01.
    QCOMPARE(mitgliedLesen(v, 300).faellig, QDate(2017, 1, 31));
    {
        data::Transaktion t(v, true);
        QVERIFY(core::NaechsteFaelligkeitSchreiben(v, QStringLiteral("L"), QStringLiteral("10.02.2017"),
            QStringLiteral("2017"), QStringLiteral("1"), Anwender, Jetzt));
        // Commit keeps both the advanced date and the RCUR type, as the checks below show.
        t.Commit();
    }
    QCOMPARE(mitgliedLesen(v, 300).faellig, QDate(2017, 2, 28));
    QCOMPARE(mitgliedLesen(v, 300).sepaTyp, QStringLiteral("RCUR"));
}

void TestDatensatzpflege::faelligkeitFehlerWirdProtokolliert()
{
    // A separate database is used because renaming tblDaten would break every later test on the
    // shared one.
    test::TestDatenbank db; // its layout gets broken
    auto v = db.verbindung();
    verband(v);
    lauf(v, 1, {{100, QDate(2015, 1, 31), 1, QStringLiteral("FRST"), QDate(), 10, "L", true}});
    // After the rename, every statement on tblDaten fails, which makes the booking fail.
    v.Ausfuehren(QStringLiteral("ALTER TABLE tblDaten RENAME TO tblDatenAlt"));
    QVERIFY(!core::NaechsteFaelligkeitSchreiben(db.quelle(), QStringLiteral("L"), QStringLiteral("10.02.2015"),
        QStringLiteral("2015"), QStringLiteral("1"), Anwender, Jetzt));
    const auto e = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    // This database's Logbuch starts empty, so exactly one row means one entry per failed booking.
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen.front()[0].alsText(), QStringLiteral("Fehler bei Schreiben der nächten Fälligkeit"));
    QCOMPARE(e.zeilen.front()[1].alsText(), QStringLiteral("NaechsteFaelligkeitSchreiben"));
    QCOMPARE(e.zeilen.front()[2].alsText(), Anwender);
    // The member keeps its old due date, so no partial update remains after the failure.
    QCOMPARE(mitgliedLesen(v, 100).faellig, QDate(2015, 1, 31));
}

void TestDatensatzpflege::rechnungBuchen()
{
    auto v = m_db->verbindung();
    // Invoices that share either the number (17/2015) or the year (1/2014) with the target, all at
    // status 10.
    for (const auto& [nr, jahr] : {std::pair{17, 2014}, std::pair{17, 2015}, std::pair{1, 2014}})
        v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Verarbeitungsstatus) "
                                    "VALUES (:nr, :jahr, 10)"),
            {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}});
    const QDate gebucht(2015, 3, 2);

    // The key text is read as year, dash, number: "2014-17" books invoice 17 of 2014 only.
    QVERIFY(core::RechnungBuchen(m_db->quelle(), Anwender, QStringLiteral("2014-17"), gebucht));
    const auto kopf = [&](int nr, int jahr) {
        return v
            .Abfragen(QStringLiteral("SELECT GebuchtJN, Buchungsdatum, Verarbeitungsstatus FROM RechnungsKopf "
                                     "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
                {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}})
            .zeilen.at(0);
    };
    auto z = kopf(17, 2014);
    QVERIFY(z[0].alsBool());
    QCOMPARE(z[1].alsDatum(), gebucht);
    // A booked invoice gets GebuchtJN, the given Buchungsdatum and status 60.
    QCOMPARE(z[2].alsGanzzahl(), 60);
    for (const auto& [nr, jahr] : {std::pair{17, 2015}, std::pair{1, 2014}}) {
        z = kopf(nr, jahr);
        QVERIFY(!z[0].alsBool());
        QVERIFY(z[1].istNull());
        QCOMPARE(z[2].alsGanzzahl(), 10);
    }

    // A well-formed key with no such invoice returns false without a log entry, as the next check
    // shows.
    QVERIFY(!core::RechnungBuchen(m_db->quelle(), Anwender, QStringLiteral("2014-99"), gebucht));
    QCOMPARE(logZeilen(v), m_logVorher);
    // Keys that do not follow the year-dash-number form fail and are logged, one entry each, so
    // the log grows by 2.
    QVERIFY(!core::RechnungBuchen(m_db->quelle(), Anwender, QStringLiteral("17/2014"), gebucht));
    QVERIFY(!core::RechnungBuchen(m_db->quelle(), Anwender, QStringLiteral("2014"), gebucht));
    QCOMPARE(logZeilen(v), m_logVorher + 2);
    // The newest log entry, by highest LogbuchID, carries the invoice booking's error text.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Beschreibung FROM Logbuch ORDER BY LogbuchID DESC"))
                 .zeilen.at(0)
                 .at(0)
                 .alsText(),
        QStringLiteral("Fehler beim Rechnung buchen."));
}

void TestDatensatzpflege::verarbeitungsstatusSetzen()
{
    auto v = m_db->verbindung();
    // Invoice 3 exists in two years with remark 'Notiz', so the second key column must narrow the
    // update to one row.
    for (int jahr : {2014, 2015})
        v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Verarbeitungsstatus, "
                                    "Bemerkung) VALUES (3, :jahr, 10, 'Notiz')"),
            {{QStringLiteral("jahr"), jahr}});
    const auto kopf = [&](int jahr) {
        return v
            .Abfragen(QStringLiteral("SELECT Verarbeitungsstatus, GedrucktJN, Bemerkung, ImKalenderEingetragenJN "
                                     "FROM RechnungsKopf WHERE RechnungsNr = 3 AND RechnungsJahr = :jahr"),
                {{QStringLiteral("jahr"), jahr}})
            .zeilen.at(0);
    };

    // As the checks below show, status 20 is written to Verarbeitungsstatus, true to GedrucktJN
    // and the null text to Bemerkung. The row is chosen by RechnungsNr 3 and RechnungsJahr 2015.
    // The table name here is written with a lowercase k.
    QVERIFY(core::VerarbeitungsstatusSetzen(m_db->quelle(), Anwender, QStringLiteral("Rechnungskopf"),
        QStringLiteral("RechnungsNr"), 3, 20, true, QString(), QStringLiteral("RechnungsJahr"), 2015, false));
    auto z = kopf(2015);
    QCOMPARE(z[0].alsGanzzahl(), 20);
    QVERIFY(z[1].alsBool());
    // The null remark overwrites 'Notiz' with an empty value.
    QCOMPARE(z[2].alsText(), QString());
    QVERIFY(!z[3].alsBool());
    // The 2014 row with the same number stays untouched.
    z = kopf(2014);
    QCOMPARE(z[0].alsGanzzahl(), 10);
    QCOMPARE(z[2].alsText(), QStringLiteral("Notiz"));

    // The calendar flag touches nothing else.
    QVERIFY(core::VerarbeitungsstatusSetzen(m_db->quelle(), Anwender, QStringLiteral("Rechnungskopf"),
        QStringLiteral("RechnungsNr"), 3, 200, false, QStringLiteral("x"), QStringLiteral("RechnungsJahr"), 2014,
        true));
    // With the calendar flag set, status 200, the printed flag false and remark "x" were not
    // written; only ImKalenderEingetragenJN changed.
    z = kopf(2014);
    QVERIFY(z[3].alsBool());
    QCOMPARE(z[0].alsGanzzahl(), 10);
    QCOMPARE(z[2].alsText(), QStringLiteral("Notiz"));
    // Successful calls write no log entry.
    QCOMPARE(logZeilen(v), m_logVorher);

    // No such invoice, and a name outside the catalogue: logged, false, nothing changed.
    QVERIFY(!core::VerarbeitungsstatusSetzen(m_db->quelle(), Anwender, QStringLiteral("RechnungsKopf"),
        QStringLiteral("RechnungsNr"), 4, 60, true, QString(), QStringLiteral("RechnungsJahr"), 2015, false));
    // A key column name carrying SQL text is rejected, and invoice 3 of 2015 keeps status 20, as
    // checked at the end.
    QVERIFY(!core::VerarbeitungsstatusSetzen(m_db->quelle(), Anwender, QStringLiteral("RechnungsKopf"),
        QStringLiteral("RechnungsNr = RechnungsNr OR 1"), 3, 60, true, QString(), QStringLiteral("RechnungsJahr"), 2015,
        false));
    // Each of the two failures logs exactly one entry.
    QCOMPARE(logZeilen(v), m_logVorher + 2);
    const auto e
        = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname FROM Logbuch ORDER BY LogbuchID DESC"));
    // The newest entry's text and function name identify this function.
    QCOMPARE(e.zeilen.front()[0].alsText(), QStringLiteral("Fehler beim setzten des Verarbeitsungstatus"));
    QCOMPARE(e.zeilen.front()[1].alsText(), QStringLiteral("Verarbeitungsstatus"));
    QCOMPARE(kopf(2015)[0].alsGanzzahl(), 20);
}

void TestDatensatzpflege::kopfFusstext()
{
    auto v = m_db->verbindung();
    // Invoice 5 exists in both years with old texts, so the year key must select the row.
    for (int jahr : {2014, 2015})
        v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Kopftext, Fusstext) "
                                    "VALUES (5, :jahr, 'Kopf alt', 'Fuss alt')"),
            {{QStringLiteral("jahr"), jahr}});
    // Returns 1 here, where only invoice 5 of 2015 matches the keys.
    QCOMPARE(
        core::KopfFusstextSpeichern(m_db->quelle(), QStringLiteral("RechnungsKopf"), 5, QStringLiteral("Sehr geehrte"),
            QString(), QStringLiteral("RechnungsNr"), QStringLiteral("RechnungsJahr"), 2015),
        1);
    const auto texte = [&](int jahr) {
        return v
            .Abfragen(QStringLiteral("SELECT Kopftext, Fusstext FROM RechnungsKopf "
                                     "WHERE RechnungsNr = 5 AND RechnungsJahr = :jahr"),
                {{QStringLiteral("jahr"), jahr}})
            .zeilen.at(0);
    };
    QCOMPARE(texte(2015)[0].alsText(), QStringLiteral("Sehr geehrte"));
    // A null footer is saved as a single space, not as NULL or an empty text.
    QCOMPARE(texte(2015)[1].alsText(), QStringLiteral(" "));
    QCOMPARE(texte(2014)[0].alsText(), QStringLiteral("Kopf alt"));

    // An unknown key column name throws DbFehler instead of returning false, and it writes no log
    // entry.
    QVERIFY_THROWS_EXCEPTION(data::DbFehler,
        core::KopfFusstextSpeichern(m_db->quelle(), QStringLiteral("RechnungsKopf"), 5, {}, {},
            QStringLiteral("Unbekannt"), QStringLiteral("RechnungsJahr"), 2015));
    QCOMPARE(logZeilen(v), m_logVorher);
}

// Generates main with a QCoreApplication and runs every slot of the class.
QTEST_GUILESS_MAIN(TestDatensatzpflege)
#include "tst_Datensatzpflege.moc"
