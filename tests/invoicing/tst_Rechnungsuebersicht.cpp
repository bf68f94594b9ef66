// The invoice overview's services: the rows and totals of an office's invoices for a year and
// month (cancelled invoices in neither paid nor open), the last day of a month, the calendar
// entries of due dates, payments and month totals as the calendar file holds them, and the
// status changes of a reprint and a cancellation. Runs on either engine.

#include "TestDatenbank.h"

#include "core/Logbuch.h"
#include "invoicing/Rechnungsuebersicht.h"
#include "scheduling/Kalenderoperationen.h"

#include <libical/ical.h>

#include <QFile>
#include <QTest>

using namespace korvella;
using namespace korvella::invoicing;

namespace {

// Tests the invoice overview services against a fresh database that init seeds before each test
// and cleanup drops after it. Office 1 has invoices 1 to 4 in 2016, office 2 has invoice 5, and
// office 1 also has invoice 6 in 2015. Most tests read rows through RechnungsUebersichtLesen and
// sum them with UebersichtSummieren. The calendar tests write appointments through the scheduling
// environment from kalender() and then parse the written file back with libical into Ereignis
// values. The reprint and cancellation tests check the stored status with direct SQL through
// zahl().
const QString Anwender = QStringLiteral("Administrator");
// init links this calendar name to office 1 only. The calendar tests turn it into the file path
// with KalenderPfad, and zeilenUndSummen expects each row of office 1 to carry it.
const QString Kalendername = QStringLiteral("Verbandskalender");

// One event of a calendar file as read back by the parser.
struct Ereignis {
    // Each field holds the text of the first property of its kind, or stays empty when the event
    // lacks it. For example, kategorien reads OFFEN or BEZAHLT in the tests.
    QString betreff, text, ort, kategorien;
    QDateTime beginn, ende;
    // erinnerung is set when the event has any VALARM. erinnerungMinuten then holds how many
    // minutes before the start it fires, as a positive number.
    bool erinnerung = false;
    int erinnerungMinuten = 0;
};

// Returns an empty string when the property is missing. Only categories, location and description
// get their own getter; every other kind, which here is only the summary, goes through the summary
// getter.
QString textVon(icalcomponent* e, icalproperty_kind art)
{
    icalproperty* p = icalcomponent_get_first_property(e, art);
    if (!p)
        return {};
    if (art == ICAL_CATEGORIES_PROPERTY)
        return QString::fromUtf8(icalproperty_get_categories(p));
    if (art == ICAL_LOCATION_PROPERTY)
        return QString::fromUtf8(icalproperty_get_location(p));
    if (art == ICAL_DESCRIPTION_PROPERTY)
        return QString::fromUtf8(icalproperty_get_description(p));
    return QString::fromUtf8(icalproperty_get_summary(p));
}

// Converts through seconds since the epoch with the UTC zone, so the result is a point in time
// that QCOMPARE can match against the QDateTime values built in the tests.
QDateTime zeitVon(icaltimetype t)
{
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()));
}

// Yields an empty list when the file cannot be opened or the parse fails, so a test then fails on
// its size check instead of crashing. Events keep the order in which the parser returns them.
QList<Ereignis> ereignisse(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    const QByteArray inhalt = datei.readAll();
    // QByteArray::constData is null-terminated, which the string parser needs.
    icalcomponent* kalender = icalparser_parse_string(inhalt.constData());
    if (!kalender)
        return {};
    QList<Ereignis> liste;
    for (icalcomponent* e = icalcomponent_get_first_component(kalender, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(kalender, ICAL_VEVENT_COMPONENT)) {
        Ereignis r;
        r.betreff = textVon(e, ICAL_SUMMARY_PROPERTY);
        r.text = textVon(e, ICAL_DESCRIPTION_PROPERTY);
        r.ort = textVon(e, ICAL_LOCATION_PROPERTY);
        r.kategorien = textVon(e, ICAL_CATEGORIES_PROPERTY);
        r.beginn = zeitVon(icalcomponent_get_dtstart(e));
        r.ende = zeitVon(icalcomponent_get_dtend(e));
        if (icalcomponent* alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
            r.erinnerung = true;
            const icaltriggertype t
                = icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
            // A trigger before the start has a negative duration. For example, -PT15M is -900
            // seconds, which negated and divided by 60 gives 15.
            r.erinnerungMinuten = -icaldurationtype_as_int(t.duration) / 60;
        }
        liste << r;
    }
    // Every field has already been copied into a QString, so the parsed tree can be freed before
    // the list is returned.
    icalcomponent_free(kalender);
    return liste;
}

} // namespace

// Each slot runs against its own database, because init builds a new one and cleanup destroys it.
class TestRechnungsuebersicht : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void zeilenUndSummen();
    void monatsauswahl_data();
    void monatsauswahl();
    void letzterTag_data();
    void letzterTag();
    void faelligkeitUndBezahlt();
    void gesamtumsatz();
    void nachdruck_data();
    void nachdruck();
    void stornieren();

private:
    // Inserts a header and one position of 1 hour at the given net wage with 19 % VAT and payment
    // terms 2. The member is 1000+nr, the name is "Kunde nr", and the creation date is the 5th of
    // the month. Status 60 or higher marks the invoice printed, and a valid booking date sets both
    // GebuchtJN and Buchungsdatum.
    void rechnung(
        int nr, int monat, double netto, int status = 10, const QDate& gebucht = {}, int firma = 1, int jahr = 2016);
    // The query must bind :nr and :jahr. The first column of the first row is returned as an
    // integer.
    qint64 zahl(const QString& sql, int nr, int jahr = 2016);
    // Looks the invoice up among all 2016 rows of office 1. qFatal aborts the whole run if it is
    // not there.
    UebersichtZeile zeile(int nr);
    // The calendar folder lies inside the test database folder, so each test writes a fresh
    // calendar file.
    scheduling::KalenderUmgebung kalender() const;

    std::unique_ptr<test::TestDatenbank> m_db;
};

// Invoice 4 lies in March, 5 belongs to office 2 (which has no calendar) and 6 lies in 2015. This
// lets the month, office and year filters each exclude rows.
void TestRechnungsuebersicht::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, :k)"),
        {{QStringLiteral("k"), Kalendername}});
    v.Ausfuehren(
        QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, KalenderID) VALUES (1, 'Testverband', 1)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweitverband')"));
    // February 2016: net 100 open, 200 paid, 300 cancelled; VAT 19 %; 14 days to pay.
    rechnung(1, 2, 100);
    rechnung(2, 2, 200, 60, QDate(2016, 3, 1));
    rechnung(3, 2, 300, 200);
    rechnung(4, 3, 50);
    rechnung(5, 2, 70, 10, {}, 2);
    rechnung(6, 2, 80, 10, {}, 1, 2015);
}

void TestRechnungsuebersicht::cleanup()
{
    m_db.reset();
}

void TestRechnungsuebersicht::rechnung(
    int nr, int monat, double netto, int status, const QDate& gebucht, int firma, int jahr)
{
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, MitgliederID, Name, "
                                "FirmenID, ZahlungsbedingungID, MwStJN, Verarbeitungsstatus, DatumAnlage, Anwender, "
                                "GedrucktJN, GebuchtJN, Buchungsdatum) VALUES (:nr, :jahr, :monat, :mitglied, :name, "
                                ":firma, 2, 1, :status, :datum, :anwender, :gedruckt, :gebucht, :buchung)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}, {QStringLiteral("monat"), monat},
            {QStringLiteral("mitglied"), 1000 + nr}, {QStringLiteral("name"), QStringLiteral("Kunde %1").arg(nr)},
            {QStringLiteral("firma"), firma}, {QStringLiteral("status"), status},
            {QStringLiteral("datum"), QDate(jahr, monat, 5)}, {QStringLiteral("anwender"), Anwender},
            {QStringLiteral("gedruckt"), status >= 60}, {QStringLiteral("gebucht"), gebucht.isValid()},
            {QStringLiteral("buchung"), gebucht.isValid() ? data::Wert(gebucht) : data::Wert()}});
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                                "AnzahlStunden, Lohn, MwSt) VALUES (:nr, :jahr, 1, 1, :lohn, 19)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}, {QStringLiteral("lohn"), netto}});
}

qint64 TestRechnungsuebersicht::zahl(const QString& sql, int nr, int jahr)
{
    data::Verbindung v = m_db->verbindung();
    return v.Abfragen(sql, {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}})
        .zeilen.at(0)
        .at(0)
        .alsGanzzahl();
}

UebersichtZeile TestRechnungsuebersicht::zeile(int nr)
{
    // GanzesJahr asks for all months, so every 2016 invoice of office 1 can be found here.
    for (const UebersichtZeile& z : RechnungsUebersichtLesen(m_db->quelle(), 2016, GanzesJahr, 1))
        if (z.nummer == nr)
            return z;
    qFatal("Rechnung %d fehlt", nr);
}

scheduling::KalenderUmgebung TestRechnungsuebersicht::kalender() const
{
    return {scheduling::KalenderOrdner(m_db->ordner()), m_db->quelle(), Anwender};
}

void TestRechnungsuebersicht::zeilenUndSummen()
{
    // February of office 1 leaves out invoice 5 (other office) and invoice 6 (other year), leaving
    // invoices 1, 2 and 3 in number order. Index 1 is therefore invoice 2.
    const auto zeilen = RechnungsUebersichtLesen(m_db->quelle(), 2016, QStringLiteral("2"), 1);
    QCOMPARE(zeilen.size(), 3);
    const UebersichtZeile& z = zeilen.at(1);
    QCOMPARE(z.nummer, 2);
    QCOMPARE(z.mitgliederID, 1002);
    QCOMPARE(z.name, QStringLiteral("Kunde 2"));
    QCOMPARE(z.datum, QDate(2016, 2, 5));
    // 5 February plus 14 days is a Friday.
    QCOMPARE(z.faelligkeit, QDate(2016, 2, 19));
    QCOMPARE(z.netto.cent(), 20000);
    // Gross is net plus 19 %: 200,00 × 1,19 = 238,00, which is 23800 cents.
    QCOMPARE(z.brutto.cent(), 23800);
    QVERIFY(z.gedruckt && z.gebucht);
    QCOMPARE(z.buchungsdatum, QDate(2016, 3, 1));
    QCOMPARE(z.status, 60);
    QCOMPARE(z.kalender, Kalendername);
    QVERIFY(!z.imKalender && !z.gutschrift);

    // The net and gross totals include the cancelled invoice 3: 100+200+300 = 600 net and 600 ×
    // 1,19 = 714 gross. VAT is 714 − 600 = 114.
    const UebersichtSummen s = UebersichtSummieren(zeilen);
    QCOMPARE(s.bezahlt.textMitEuro(), QStringLiteral("200,00 €"));
    QCOMPARE(s.offen.textMitEuro(), QStringLiteral("100,00 €"));
    QCOMPARE(s.netto.textMitEuro(), QStringLiteral("600,00 €"));
    QCOMPARE(s.brutto.textMitEuro(), QStringLiteral("714,00 €"));
    QCOMPARE(s.mwst.textMitEuro(), QStringLiteral("114,00 €"));

    // Exact in cents where doubles would drift: ten invoices of 0,10 €.
    QList<UebersichtZeile> zehn(10);
    for (UebersichtZeile& r : zehn) {
        r.netto = core::Betrag::ausEuro(0.1);
        r.brutto = r.netto;
    }
    // Summed as doubles the ten amounts give 0.9999999999999999. Summed in cents they give exactly
    // 100. The default-constructed rows count as open.
    QCOMPARE(UebersichtSummieren(zehn).offen.cent(), 100);
}

void TestRechnungsuebersicht::monatsauswahl_data()
{
    QTest::addColumn<int>("jahr");
    QTest::addColumn<QString>("monat");
    QTest::addColumn<int>("firma");
    QTest::addColumn<QList<int>>("nummern");
    // GanzesJahr and "100" both select every month. The expected lists also fix the order by
    // invoice number.
    QTest::newRow("kein Monat: das ganze Jahr") << 2016 << GanzesJahr << 1 << QList<int>{1, 2, 3, 4};
    QTest::newRow("Alle Anzeigen") << 2016 << QStringLiteral("100") << 1 << QList<int>{1, 2, 3, 4};
    QTest::newRow("März") << 2016 << QStringLiteral("3") << 1 << QList<int>{4};
    QTest::newRow("anderer Verband") << 2016 << GanzesJahr << 2 << QList<int>{5};
    QTest::newRow("anderes Jahr") << 2015 << QStringLiteral("2") << 1 << QList<int>{6};
    QTest::newRow("Monat ohne Rechnung") << 2016 << QStringLiteral("7") << 1 << QList<int>{};
}

void TestRechnungsuebersicht::monatsauswahl()
{
    QFETCH(int, jahr);
    QFETCH(QString, monat);
    QFETCH(int, firma);
    QFETCH(QList<int>, nummern);
    QList<int> gelesen;
    for (const UebersichtZeile& z : RechnungsUebersichtLesen(m_db->quelle(), jahr, monat, firma))
        gelesen << z.nummer;
    QCOMPARE(gelesen, nummern);
}

void TestRechnungsuebersicht::letzterTag_data()
{
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("monat");
    QTest::addColumn<QDate>("tag");
    QTest::newRow("Februar 2016") << 2016 << 2 << QDate(2016, 2, 29);
    QTest::newRow("Februar 2015") << 2015 << 2 << QDate(2015, 2, 28);
    // 2000 is divisible by 400 and so is a leap year, while 2100 is divisible by 100 but not by
    // 400 and so is not. Month values outside 1 to 12, such as 100 and 0, give an invalid date.
    QTest::newRow("Februar 2000") << 2000 << 2 << QDate(2000, 2, 29);
    QTest::newRow("Februar 2100") << 2100 << 2 << QDate(2100, 2, 28);
    QTest::newRow("April") << 2016 << 4 << QDate(2016, 4, 30);
    QTest::newRow("Dezember") << 2016 << 12 << QDate(2016, 12, 31);
    QTest::newRow("alle Monate") << 2016 << 100 << QDate();
    QTest::newRow("kein Monat") << 2016 << 0 << QDate();
}

void TestRechnungsuebersicht::letzterTag()
{
    QFETCH(int, jahr);
    QFETCH(int, monat);
    QFETCH(QDate, tag);
    QCOMPARE(LetzterTagDesMonats(jahr, monat), tag);
}

void TestRechnungsuebersicht::faelligkeitUndBezahlt()
{
    const QString pfad = scheduling::KalenderPfad(kalender().ordner, Kalendername);
    UebersichtZeile z = zeile(1);
    // Invoice 1 is due on 19.02., so the appointment runs 16:15 to 16:30 that day with a 15-minute
    // reminder. It also marks the invoice as entered in the calendar.
    QVERIFY(FaelligkeitEintragen(kalender(), z, 2016, QStringLiteral("Musterstadt")));
    QCOMPARE(zahl(QStringLiteral("SELECT ImKalenderEingetragenJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND "
                                 "RechnungsJahr = :jahr"),
                 1),
        1);
    QList<Ereignis> liste = ereignisse(pfad);
    QCOMPARE(liste.size(), 1);
    const Ereignis offen = liste.at(0);
    QCOMPARE(offen.betreff, QStringLiteral("Rechnung: 2016-1"));
    QCOMPARE(offen.beginn, QDateTime(QDate(2016, 2, 19), QTime(16, 15)));
    QCOMPARE(offen.ende, QDateTime(QDate(2016, 2, 19), QTime(16, 30)));
    QVERIFY(offen.erinnerung);
    QCOMPARE(offen.erinnerungMinuten, 15);
    QCOMPARE(offen.text,
        QStringLiteral("Rechnung vom Kunden: Kunde 1\nVom: 05.02.2016 ist Fällig:\n"
                       "Der Rechnungsbetrag (Brutto) beträgt: 119,00 €"));
    QCOMPARE(offen.ort, QStringLiteral("Musterstadt"));
    QCOMPARE(offen.kategorien, QStringLiteral("OFFEN"));

    // Entered twice, then paid: one appointment of the invoice remains, the paid one.
    QVERIFY(FaelligkeitEintragen(kalender(), z, 2016, QStringLiteral("Musterstadt")));
    QVERIFY(FaelligkeitEintragen(kalender(), zeile(4), 2016, QStringLiteral("Musterstadt")));
    // Only the local row gets the payment date; BezahltEintragen takes it from the row it is
    // given.
    z.buchungsdatum = QDate(2016, 2, 20);
    QVERIFY(BezahltEintragen(kalender(), z, 2016, QStringLiteral("Musterstadt")));
    liste = ereignisse(pfad);
    // The double entry of invoice 1 leaves a single appointment. Its paid version is read back
    // after that of invoice 4, which is due 5 March plus 14 days.
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0).betreff, QStringLiteral("Rechnung: 2016-4"));
    const Ereignis bezahlt = liste.at(1);
    QCOMPARE(bezahlt.betreff, QStringLiteral("Rechnung: 2016-1"));
    QCOMPARE(bezahlt.beginn, QDateTime(QDate(2016, 2, 19), QTime(16, 15)));
    QVERIFY(!bezahlt.erinnerung);
    QCOMPARE(bezahlt.text,
        QStringLiteral("Rechnung vom Kunden: Kunde 1\nVom: 05.02.2016\nBezahlt am: 20.02.2016\n"
                       "Der Rechnungsbetrag (Brutto) betrug: 119,00 €"));
    QCOMPARE(bezahlt.kategorien, QStringLiteral("BEZAHLT"));
    QCOMPARE(bezahlt.ort, QStringLiteral("Musterstadt"));
}

void TestRechnungsuebersicht::gesamtumsatz()
{
    const QString pfad = scheduling::KalenderPfad(kalender().ordner, Kalendername);
    const UebersichtSummen s
        = UebersichtSummieren(RechnungsUebersichtLesen(m_db->quelle(), 2016, QStringLiteral("2"), 1));
    // The month number only chooses the abbreviation in brackets; the amount stays the one passed
    // in.
    QCOMPARE(GesamtBetreff(s.brutto, 2), QStringLiteral("Gesamt: 714,00 € (Feb)"));
    QCOMPARE(GesamtBetreff(s.brutto, 3), QStringLiteral("Gesamt: 714,00 € (Mär)"));
    QVERIFY(GesamtumsatzEintragen(kalender(), s, 2016, 2, Kalendername));
    // The same totals again replace the appointment.
    QVERIFY(GesamtumsatzEintragen(kalender(), s, 2016, 2, Kalendername));
    const QList<Ereignis> liste = ereignisse(pfad);
    QCOMPARE(liste.size(), 1);
    const Ereignis e = liste.at(0);
    QCOMPARE(e.betreff, QStringLiteral("Gesamt: 714,00 € (Feb)"));
    // The total goes on the last day of the month, which in 2016 is 29 February.
    QCOMPARE(e.beginn, QDateTime(QDate(2016, 2, 29), QTime(16, 15)));
    QCOMPARE(e.ende, QDateTime(QDate(2016, 2, 29), QTime(16, 30)));
    QVERIFY(!e.erinnerung);
    QCOMPARE(e.text, QStringLiteral("Bezahlt: 200,00 €\nOffen: 100,00 €\nMwSt: 114,00 €"));
    QCOMPARE(e.ort, QString());
    QCOMPARE(e.kategorien, QString());
    // Month 100 has no last day, so no appointment is written and the call returns false.
    QVERIFY(!GesamtumsatzEintragen(kalender(), s, 2016, 100, Kalendername));
}

void TestRechnungsuebersicht::nachdruck_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("status");
    // Open invoice 1 moves from 10 to 20, and invoice 4, set to 60 below, also drops to 20. Paid
    // invoice 2 keeps 60, and cancelled invoice 3 keeps 200.
    QTest::newRow("offen") << 1 << 20;
    QTest::newRow("gedruckt, nicht bezahlt") << 4 << 20;
    QTest::newRow("bezahlt bleibt gesperrt") << 2 << 60;
    QTest::newRow("storniert bleibt storniert") << 3 << 200;
}

void TestRechnungsuebersicht::nachdruck()
{
    QFETCH(int, nr);
    QFETCH(int, status);
    {
        // Printed from the editor.
        data::Verbindung v = m_db->verbindung();
        // This runs for every data row. Only for row "gedruckt, nicht bezahlt" is it the invoice
        // under test.
        v.Ausfuehren(QStringLiteral("UPDATE RechnungsKopf SET Verarbeitungsstatus = 60, GedrucktJN = 1 "
                                    "WHERE RechnungsNr = 4 AND RechnungsJahr = 2016"));
    }
    QVERIFY(NachdruckVermerken(m_db->quelle(), Anwender, nr, 2016));
    QCOMPARE(zahl(QStringLiteral("SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND "
                                 "RechnungsJahr = :jahr"),
                 nr),
        status);
    if (status == 20)
        QCOMPARE(zahl(QStringLiteral(
                          "SELECT GedrucktJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
                     nr),
            1);
    // An invoice number that does not exist makes the call return false.
    QVERIFY(!NachdruckVermerken(m_db->quelle(), Anwender, 99, 2016));
}

void TestRechnungsuebersicht::stornieren()
{
    // Cancelling sets status 200 and the printed flag on invoice 1.
    QVERIFY(RechnungStornieren(m_db->quelle(), Anwender, 1, 2016));
    QCOMPARE(zahl(QStringLiteral("SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND "
                                 "RechnungsJahr = :jahr"),
                 1),
        200);
    QCOMPARE(
        zahl(QStringLiteral("SELECT GedrucktJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
            1),
        1);
    const UebersichtSummen s
        = UebersichtSummieren(RechnungsUebersichtLesen(m_db->quelle(), 2016, QStringLiteral("2"), 1));
    // The cancelled invoice leaves the open total, so it drops from 100,00 to 0. The net total
    // still counts both cancelled invoices.
    QCOMPARE(s.offen.cent(), 0);
    QCOMPARE(s.bezahlt.cent(), 20000);
    QCOMPARE(s.netto.cent(), 60000);
}

QTEST_GUILESS_MAIN(TestRechnungsuebersicht)
#include "tst_Rechnungsuebersicht.moc"
