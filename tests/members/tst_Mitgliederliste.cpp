// The member window's list: filters, caption, the current row as the window shows it, the
// display mode on one member, and the search mode's bound searches.

#include "MitgliederTestdaten.h"

#include "members/Mitgliederliste.h"
#include "members/Suchmodus.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;
using namespace korvella::members;

namespace {

// User name passed to Aktuell when the current row is read.
const QString Anwender = QStringLiteral("Administrator");

// Association 1 (staff 1 and 2) and association 2 (staff 3), members of every status.
void mitgliederAnlegen(data::Verbindung& v)
{
    test::verbaendeAnlegen(v);
    test::mitgliedAnlegen(v, 101, 1, QStringLiteral("Becker"), QStringLiteral("Jan"), 10, QStringLiteral("Am Markt 1"));
    test::mitgliedAnlegen(v, 102, 2, QStringLiteral("Schmidt"), QStringLiteral("Maria"), 20);
    test::mitgliedAnlegen(v, 103, 1, QStringLiteral("Schmitz"), QStringLiteral("Jan"), 30);
    test::mitgliedAnlegen(v, 104, 1, QStringLiteral("Storno"), QStringLiteral("Stefan"), 150);
    test::mitgliedAnlegen(v, 105, 2, QStringLiteral("Gesperrt"), QStringLiteral("Gert"), 190);
    test::mitgliedAnlegen(v, 106, 1, QStringLiteral("Ende"), QStringLiteral("Erika"), 200);
    test::mitgliedAnlegen(v, 201, 3, QStringLiteral("Süd"), QStringLiteral("Sven"), 30);
    // Names with the characters of LIKE patterns and SQL; each pattern read as a pattern would
    // find a member with a lower number first.
    test::mitgliedAnlegen(v, 110, 1, QStringLiteral("O'Brien"), QStringLiteral("Liam"), 20);
    test::mitgliedAnlegen(v, 111, 1, QStringLiteral("100% Sport GmbH"), QString(), 20);
    test::mitgliedAnlegen(v, 112, 1, QStringLiteral("Sport_Verein"), QString(), 20);
    test::mitgliedAnlegen(v, 113, 1, QStringLiteral("Stern*Bau"), QString(), 20);
    // Inserted out of order, so the ascending lists in filter show the list sorts by number and
    // not by insertion.
    test::mitgliedAnlegen(v, 108, 1, QStringLiteral("10 Sportfreunde"), QString(), 20);
    test::mitgliedAnlegen(v, 109, 1, QStringLiteral("SportXVerein"), QString(), 20);
    test::mitgliedAnlegen(v, 107, 1, QStringLiteral("Sternbau"), QString(), 20);
    test::mitgliedAnlegen(v, 117, 1, QStringLiteral("Öhler"), QStringLiteral("Änne"), 20);
}

// Walks the whole record set and collects each number; an empty list is left untouched, since
// MoveFirst is only called when rows exist.
QList<qint32> nummern(Mitgliederliste& l)
{
    QList<qint32> n;
    if (!l.HatZeilen())
        return n;
    for (l.Datensatz().MoveFirst(); !l.Datensatz().Eof(); l.Datensatz().MoveNext())
        n << l.AktuelleNummer();
    // Moves back to the first row, so a later Aktuell reads that row.
    l.Datensatz().MoveFirst();
    return n;
}

} // namespace

class TestMitgliederliste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void filter_data();
    void filter();
    void aktuelleZeile();
    void anzeigeModus_data();
    void anzeigeModus();
    void suchen_data();
    void suchen();

private:
    // One database for all slots, filled once; the change aktuelleZeile makes to member 117 stays
    // for the slots after it.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestMitgliederliste::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    mitgliederAnlegen(v);
}

void TestMitgliederliste::cleanupTestCase()
{
    m_db.reset();
}

void TestMitgliederliste::filter_data()
{
    QTest::addColumn<int>("firma");
    QTest::addColumn<QString>("personal");
    // Statusauswahl as int: 0 active, 1 cancelled, 2 terminated, 3 all; staff "*" means every
    // staff member.
    QTest::addColumn<int>("auswahl");
    QTest::addColumn<QList<qint32>>("erwartet");
    QTest::addColumn<QString>("beschriftung");
    const QList<qint32> aktive{101, 102, 103, 107, 108, 109, 110, 111, 112, 113, 117};
    // Eleven active members in association 1 give the count in the caption.
    QTest::newRow("Aktive") << 1 << "*" << 0 << aktive << "Mitgliederstamm [Anzahl der gelieferten Datensätze = 11]";
    QTest::newRow("Aktive von Personal 2")
        << 1 << "2" << 0 << QList<qint32>{102} << "Mitgliederstamm [Anzahl der gelieferten Datensätze = 1]";
    QTest::newRow("Stornierte") << 1 << "*" << 1 << QList<qint32>{104}
                                << "Mitgliederstamm [Anzahl der gelieferten Datensätze = 1]";
    QTest::newRow("Gekündigte") << 1 << "*" << 2 << QList<qint32>{106}
                                << "Mitgliederstamm [Anzahl der gelieferten Datensätze = 1]";
    QTest::newRow("Alle") << 1 << "*" << 3
                          << QList<qint32>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 117}
                          << "Mitgliederstamm [Anzahl der gelieferten Datensätze = 14]";
    QTest::newRow("anderer Verband") << 2 << "*" << 0 << QList<qint32>{201}
                                     << "Mitgliederstamm [Anzahl der gelieferten Datensätze = 1]";
    // Association 2 has no cancelled member, so the caption says no data instead of a count of 0.
    QTest::newRow("keine Daten") << 2 << "*" << 1 << QList<qint32>{} << "Mitgliederstamm [keine Daten vorhanden ...]";
}

void TestMitgliederliste::filter()
{
    QFETCH(int, firma);
    QFETCH(QString, personal);
    QFETCH(int, auswahl);
    QFETCH(QList<qint32>, erwartet);
    Mitgliederliste liste(m_db->quelle());
    liste.Oeffnen({firma, personal, 0, static_cast<Statusauswahl>(auswahl)});
    QVERIFY(liste.Offen());
    QCOMPARE(liste.HatZeilen(), !erwartet.isEmpty());
    QCOMPARE(liste.Anzahl(), erwartet.size());
    QTEST(liste.Beschriftung(), "beschriftung");
    QCOMPARE(nummern(liste), erwartet);
    // A current row exists exactly when the list has rows.
    QCOMPARE(liste.Aktuell(Anwender).has_value(), !erwartet.isEmpty());
}

void TestMitgliederliste::aktuelleZeile()
{
    auto v = m_db->verbindung();
    // Raw edits to member 117 test how a row is turned into the window's fields: empty town, Null
    // mandate and fee, a large amount and a birth date.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Ort = '', MandatsID = NULL, SepaType = '00FF', "
                                "Mitgliedsbetrag = 1234.5, Bearbeitungsbetrag = NULL, Geburtsdatum = :g "
                                "WHERE MitgliederID = 117"),
        {{QStringLiteral("g"), QDate(1961, 7, 3)}});
    Mitgliederliste liste(m_db->quelle());
    liste.Oeffnen({1, QStringLiteral("*"), 0, Statusauswahl::Aktive});
    QVERIFY(liste.Positionieren(117));
    const std::optional<Mitgliedsfelder> f = liste.Aktuell(Anwender);
    QVERIFY(f);
    QCOMPARE(f->mitgliederID, QStringLiteral("117"));
    QCOMPARE(f->name, QStringLiteral("Öhler"));
    QCOMPARE(f->personalID, QStringLiteral("1"));
    // An empty town shows the town of the postcode; an empty Mandats-ID "00002".
    QCOMPARE(f->ort, QStringLiteral("Testhausen"));
    QCOMPARE(f->mandatsID, QStringLiteral("00002"));
    QCOMPARE(f->sepaType, QStringLiteral("00FF"));
    QCOMPARE(SepaTypText(f->sepaType), QStringLiteral("Einmal-Lastschrift"));
    // 1234.5 is shown with a dot for thousands, a comma and three decimals; the Null fee as "0,00"
    // with two.
    QCOMPARE(f->mitgliedsbetrag, QStringLiteral("1.234,500"));
    QCOMPARE(f->bearbeitungsbetrag, QStringLiteral("0,00"));
    QCOMPARE(f->geburtsdatum, QStringLiteral("03.07.1961"));
    // The due date fills both the shown and the loaded field, which the save compares to decide
    // whether the user changed it.
    QCOMPARE(f->naechsteFaelligkeit, QStringLiteral("01.01.2024"));
    QCOMPARE(f->geladeneFaelligkeit, QStringLiteral("01.01.2024"));
    QCOMPARE(f->verarbeitungsstatus, 20);
    QCOMPARE(f->statusText, QStringLiteral("Anschreiben zugestellt"));
    QCOMPARE(f->austrittsdatum, QString());
    // A member number the list does not hold keeps the current row.
    QVERIFY(!liste.Positionieren(201));
    QCOMPARE(liste.AktuelleNummer(), 117);
}

void TestMitgliederliste::anzeigeModus_data()
{
    QTest::addColumn<int>("mitglied");
    // 0 as the caller's association means none; rows 201 show the member is found whatever
    // association the caller has.
    QTest::addColumn<int>("firmaDesAufrufers");
    QTest::addColumn<bool>("gefunden");
    // Not the first row of its association's list, and of every status.
    QTest::newRow("aktiv, nicht die erste Zeile") << 103 << 1 << true;
    QTest::newRow("storniert") << 104 << 1 << true;
    QTest::newRow("gesperrt") << 105 << 0 << true;
    QTest::newRow("gekündigt") << 106 << 1 << true;
    QTest::newRow("ohne Verband des Aufrufers") << 201 << 0 << true;
    QTest::newRow("falscher Verband des Aufrufers") << 201 << 1 << true;
    QTest::newRow("unbekannt") << 999 << 1 << false;
}

void TestMitgliederliste::anzeigeModus()
{
    QFETCH(int, mitglied);
    QFETCH(int, firmaDesAufrufers);
    QFETCH(bool, gefunden);
    Mitgliederliste liste(m_db->quelle());
    // Opens the list on the single member by number, whatever its status; an unknown number
    // returns false.
    QCOMPARE(AnzeigenOeffnen(liste, m_db->quelle(), mitglied, firmaDesAufrufers), gefunden);
    if (!gefunden) {
        // Nothing else is shown instead.
        QVERIFY(!liste.HatZeilen());
        QVERIFY(!liste.Aktuell(Anwender));
        // An unknown member leaves the list empty with the no-data caption.
        QCOMPARE(liste.Beschriftung(), ListeOhneDaten);
        return;
    }
    QCOMPARE(liste.Anzahl(), 1);
    QCOMPARE(liste.AktuelleNummer(), mitglied);
    QCOMPARE(liste.Aktuell(Anwender)->mitgliederID, QString::number(mitglied));
    // Re-running the list after a save keeps it on the member.
    liste.Erneuern();
    QCOMPARE(liste.AktuelleNummer(), mitglied);
}

void TestMitgliederliste::suchen_data()
{
    QTest::addColumn<int>("feld");
    // The four search texts are passed together; feld says which text the search starts from.
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<QString>("strasse");
    QTest::addColumn<bool>("gesucht");
    QTest::addColumn<int>("treffer");
    const int nummer = static_cast<int>(Suchfeld::Nummer);
    const int name = static_cast<int>(Suchfeld::Name);
    const int vorname = static_cast<int>(Suchfeld::Vorname);
    const int strasse = static_cast<int>(Suchfeld::Strasse);
    QTest::newRow("Nummer") << nummer << "102"
                            << ""
                            << ""
                            << "" << true << 102;
    // "000103" is read as the number 103.
    QTest::newRow("Nummer mit führenden Nullen") << nummer << "000103"
                                                 << ""
                                                 << ""
                                                 << "" << true << 103;
    // 104 is cancelled and 201 in another association, so the active filter finds neither:
    // searched, 0 hits.
    QTest::newRow("Nummer nicht aktiv") << nummer << "104"
                                        << ""
                                        << ""
                                        << "" << true << 0;
    QTest::newRow("Nummer eines anderen Verbands") << nummer << "201"
                                                   << ""
                                                   << ""
                                                   << "" << true << 0;
    // "1O2" holds a letter O, not a zero, so it is no number and finds nothing.
    QTest::newRow("Nummer kein Zahl") << nummer << "1O2"
                                      << ""
                                      << ""
                                      << "" << true << 0;
    // An empty search field means no search at all, with no message.
    QTest::newRow("Nummer leer") << nummer << ""
                                 << ""
                                 << ""
                                 << "" << false << 0;
    // "schmi" matches Schmidt (102) and Schmitz (103), case-insensitive; the lower number is
    // returned.
    QTest::newRow("Name enthält") << name << ""
                                  << "schmi"
                                  << ""
                                  << "" << true << 102;
    QTest::newRow("Name Umlaut, Groß/klein") << name << ""
                                             << "öHLER"
                                             << ""
                                             << "" << true << 117;
    QTest::newRow("Name mit Apostroph") << name << ""
                                        << "O'Bri"
                                        << ""
                                        << "" << true << 110;
    QTest::newRow("Prozent ist Text") << name << ""
                                      << "0%"
                                      << ""
                                      << "" << true << 111;
    QTest::newRow("Unterstrich ist Text") << name << ""
                                          << "t_V"
                                          << ""
                                          << "" << true << 112;
    QTest::newRow("Stern ist Text") << name << ""
                                    << "n*B"
                                    << ""
                                    << "" << true << 113;
    // "!" and the quoted SQL text are matched as plain text and find no name.
    QTest::newRow("Ausrufezeichen ist Text") << name << ""
                                             << "!"
                                             << ""
                                             << "" << true << 0;
    QTest::newRow("SQL ist Text") << name << ""
                                  << "x' OR '1'='1"
                                  << ""
                                  << "" << true << 0;
    // An empty name is not searched even though a first name is filled.
    QTest::newRow("Name leer") << name << ""
                               << ""
                               << "Jan"
                               << "" << false << 0;
    // Both filled: the name decides, whatever the first name.
    QTest::newRow("beide, Name entscheidet") << name << ""
                                             << "Schmitz"
                                             << "Maria"
                                             << "" << true << 103;
    // Starting from the first name with a name filled still searches by name: Schmitz, 103, not
    // Maria's 102.
    QTest::newRow("beide aus dem Vornamen") << vorname << ""
                                            << "Schmitz"
                                            << "Maria"
                                            << "" << true << 103;
    QTest::newRow("Vorname allein") << vorname << ""
                                    << ""
                                    << "jan"
                                    << "" << true << 101;
    QTest::newRow("Vorname Umlaut") << vorname << ""
                                    << ""
                                    << "änne"
                                    << "" << true << 117;
    // Street search is case-insensitive and matches inside the text: "markt" finds "Am Markt 1".
    QTest::newRow("Strasse") << strasse << ""
                             << ""
                             << ""
                             << "markt" << true << 101;
    QTest::newRow("Strasse ohne Treffer") << strasse << ""
                                          << ""
                                          << ""
                                          << "Bahnhof" << true << 0;
}

void TestMitgliederliste::suchen()
{
    QFETCH(int, feld);
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    QFETCH(QString, vorname);
    QFETCH(QString, strasse);
    QFETCH(bool, gesucht);
    QFETCH(int, treffer);
    // Association 1, every staff member, active only; this is why 104 and 201 give no hit.
    const Listenfilter filter{1, QStringLiteral("*"), 0, Statusauswahl::Aktive};
    const Suchergebnis r
        = ImSuchfeldSuchen(m_db->quelle(), filter, static_cast<Suchfeld>(feld), {nummer, name, vorname, strasse});
    QCOMPARE(r.gesucht, gesucht);
    QCOMPARE(r.mitgliederID, treffer);
    // The not-found message appears only when a search ran and found nothing.
    if (gesucht && treffer == 0)
        QCOMPARE(r.meldung,
            Information(QStringLiteral(
                "Datensatz wurde nicht gefunden!\r\nGrund: Die ausgesuchte Filtereinstellung verbietet das!")));
    else
        QVERIFY(r.meldung.leer());
    // A hit is always in the filtered list, so the window can position on it.
    if (treffer != 0) {
        // The window positions its list on the member found.
        Mitgliederliste liste(m_db->quelle());
        liste.Oeffnen(filter);
        QVERIFY(liste.Positionieren(treffer));
    }
}

QTEST_GUILESS_MAIN(TestMitgliederliste)
#include "tst_Mitgliederliste.moc"
