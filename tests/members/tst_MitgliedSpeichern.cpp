// Saving a member in every variant and the functions that move its status, on a small
// association, with letters recorded instead of printed.

#include "MitgliederTestdaten.h"

#include "members/MitgliedSpeichern.h"
#include "members/Mitgliedsfunktionen.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;
using namespace korvella::members;

namespace {

// Fixed clock handed to every call through the context, so DatumAnlage, DatumAenderung and the
// cancellation date can be compared exactly; Stornieren writes its date part, 13.12.2026, as
// Austrittsdatum.
const QDateTime Jetzt(QDate(2026, 12, 13), QTime(10, 30));

// Builds the context each save or member function gets: the test database's data source, the user
// name that ends up in Anwender, AenderungsAnwender and the Logbuch, and the fixed time.
Mitgliedskontext kontext(const test::TestDatenbank& db)
{
    return {db.quelle(), QStringLiteral("Sachbearbeiterin"), Jetzt};
}

// Reads one column of one member straight from the table, past the code under test, so each check
// sees what was really written and not what the save reports.
data::Wert spalte(data::Verbindung& v, int nr, const QString& name)
{
    // The column name is the test's own constant.
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT %1 FROM Mitgliederstamm WHERE MitgliederID = :nr").arg(name),
            {{QStringLiteral("nr"), nr}});
    // A number with no row gives an empty Wert instead of indexing an empty result; otherwise the
    // first column of the first row is taken.
    return e.zeilen.empty() ? data::Wert() : e.zeilen.front().front();
}

// Counts every row whatever its association or status, so a refused save can be shown to have
// added nothing; COUNT(*) always yields one row, so front() is always there.
qint64 anzahlMitglieder(data::Verbindung& v)
{
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).zeilen.front().front().alsGanzzahl();
}

// One recorded print call, with its fields in the order the Briefdrucker passes them.
struct Druckauftrag {
    QString vorlage;
    qint32 firmenID;
    qint32 mitgliederID;
    int etikett;
    QString pfad;
};

// Records the letters; `gelingt` decides the result.
struct Briefe {
    // Kept in call order, so the tests can check the first and second letter by index.
    std::vector<Druckauftrag> auftraege;
    // Every recorded call returns this value; a test sets it to false to make printing fail.
    bool gelingt = true;
    Briefdrucker drucker()
    {
        // The printer captures this Briefe by pointer, so the Briefe must outlive every call to
        // it; each test keeps its briefe on the stack until its last call.
        return [this](const QString& vorlage, qint32 firma, qint32 mitglied, int etikett, const QString& pfad) {
            auftraege.push_back({vorlage, firma, mitglied, etikett, pfad});
            return gelingt;
        };
    }
};

// The fields of stored member `nr` as the list shows them.
Mitgliedsfelder gespeichertesMitglied(int nr)
{
    // Starts from the valid new member of the test data with the given number, then fills both due
    // dates with the same value, as the list does for a loaded row, so the due date counts as
    // unchanged unless a test edits it.
    Mitgliedsfelder f = test::neuesMitglied(QString::number(nr));
    f.geladeneFaelligkeit = QStringLiteral("01.01.2024");
    f.naechsteFaelligkeit = QStringLiteral("01.01.2024");
    return f;
}

} // namespace

// Each slot builds its own TestDatenbank, so no slot sees the rows or log entries of another.
class TestMitgliedSpeichern : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void erstellen();
    void pflichtfelder_data();
    void pflichtfelder();
    void personalnameFehlt();
    void doppelteNummer();
    void falscherTyp_data();
    void falscherTyp();
    void bearbeiten();
    void naechsteFaelligkeit_data();
    void naechsteFaelligkeit();
    void andererFehlerWirdProtokolliert();
    void statusfluss_data();
    void statusfluss();
    void druckfehler_data();
    void druckfehler();
    void infoschreiben();
    void ungespeichertesMitglied();
};

void TestMitgliedSpeichern::erstellen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Mandate, SEPA type and fee are cleared here so the save must supply its defaults; the amount
    // 25,00 stays typed to show it is not stored while the fee is off.
    Mitgliedsfelder f = test::neuesMitglied(QStringLiteral("0042"));
    f.mandatsID.clear();
    f.sepaType.clear();
    f.bearbeitungsgebuehr = false;
    f.bearbeitungsbetrag = QStringLiteral("25,00");
    f.geburtsdatum = QStringLiteral("12.05.1980");

    const Speicherergebnis r = MitgliedSpeichern(kontext(db), Speichervorgang::Erstellen, f);
    QVERIFY(r.gespeichert);
    QCOMPARE(r.meldung, Information(QStringLiteral("Mitgliederstamm geändert / erfasst!")));
    // The list is positioned on the numeric value of the typed number: "0042" becomes 42.
    QCOMPARE(r.positionieren, 42);
    QVERIFY(r.fehlendePflichtfelder.isEmpty());

    QCOMPARE(spalte(v, 42, QStringLiteral("PersonalID")).alsGanzzahl(), 1);
    // A new member starts at status 10, whatever the fields carry.
    QCOMPARE(spalte(v, 42, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 10);
    // The first due date is the first payment date, not "Nächste Fälligkeit".
    QCOMPARE(spalte(v, 42, QStringLiteral("NaechsteFaelligkeit")).alsDatum(), QDate(2025, 4, 1));
    QCOMPARE(spalte(v, 42, QStringLiteral("GueltigAb")).alsDatum(), QDate(2025, 4, 1));
    QCOMPARE(spalte(v, 42, QStringLiteral("Geburtsdatum")).alsDatum(), QDate(1980, 5, 12));
    // An empty Mandats-ID is stored as "00002" and an empty SEPA type as "FRST".
    QCOMPARE(spalte(v, 42, QStringLiteral("MandatsID")).alsText(), QStringLiteral("00002"));
    QCOMPARE(spalte(v, 42, QStringLiteral("SepaType")).alsText(), QStringLiteral("FRST"));
    // 0 although 25,00 was typed: the amount only counts when bearbeitungsgebuehr is set, as the
    // second save below shows with 25.0.
    QCOMPARE(spalte(v, 42, QStringLiteral("Bearbeitungsbetrag")).alsZahl(), 0.0);
    QCOMPARE(spalte(v, 42, QStringLiteral("Mitgliedsbetrag")).alsZahl(), 12.5);
    QCOMPARE(spalte(v, 42, QStringLiteral("Name")).alsText(), QStringLiteral("Öztürk"));
    QCOMPARE(spalte(v, 42, QStringLiteral("BLZ")).alsText(), QStringLiteral("99912345"));
    // The reference text keeps the number as typed, leading zeros included, while the key column
    // holds 42.
    QCOMPARE(spalte(v, 42, QStringLiteral("Verw1")).alsText(), QStringLiteral("Mitglieds-Nr: 0042"));
    QCOMPARE(spalte(v, 42, QStringLiteral("Anwender")).alsText(), QStringLiteral("Sachbearbeiterin"));
    QCOMPARE(spalte(v, 42, QStringLiteral("DatumAnlage")).alsDatumZeit(), Jetzt);
    // Both leaving and issue date stay Null on creation; falscherTyp shows that a leaving date is
    // not even checked then.
    QVERIFY(spalte(v, 42, QStringLiteral("Austrittsdatum")).istNull());
    QVERIFY(spalte(v, 42, QStringLiteral("AusgestelltAm")).istNull());

    // "Erstellen" saves any number of members in a row, each with its own number.
    f.mitgliederID = QStringLiteral("43");
    // Same fields with a new number and the fee turned on: the typed SEPA type and mandate must
    // now be kept as they are.
    f.bearbeitungsgebuehr = true;
    f.sepaType = QStringLiteral("00FF");
    f.mandatsID = QStringLiteral("K43");
    QVERIFY(MitgliedSpeichern(kontext(db), Speichervorgang::Erstellen, f).gespeichert);
    QCOMPARE(spalte(v, 43, QStringLiteral("Bearbeitungsbetrag")).alsZahl(), 25.0);
    QCOMPARE(spalte(v, 43, QStringLiteral("SepaType")).alsText(), QStringLiteral("00FF"));
    QCOMPARE(spalte(v, 43, QStringLiteral("MandatsID")).alsText(), QStringLiteral("K43"));
}

void TestMitgliedSpeichern::pflichtfelder_data()
{
    // Each row names the fields to empty by short keys that pflichtfelder maps to members of
    // Mitgliedsfelder, and the control names the save must report, in the save's own order, not
    // the order emptied.
    QTest::addColumn<bool>("bankeinzug");
    QTest::addColumn<bool>("erstellen");
    QTest::addColumn<QStringList>("leeren"); // fields emptied before saving
    QTest::addColumn<QStringList>("fehlend");
    const QStringList bank{QStringLiteral("blz"), QStringLiteral("konto"), QStringLiteral("kontoinhaber"),
        QStringLiteral("zweck0"), QStringLiteral("zweck1")};
    const QStringList bankFehlend{QStringLiteral("txt(14)"), QStringLiteral("txt(15)"), QStringLiteral("cmbBlz"),
        QStringLiteral("txtZweck(0)"), QStringLiteral("txtZweck(1)")};
    // With Bankeinzug all five bank fields are required, both on create and on edit.
    QTest::newRow("Bankeinzug, neu, ohne Bankdaten") << true << true << bank << bankFehlend;
    QTest::newRow("Bankeinzug, Bearbeiten, ohne Bankdaten") << true << false << bank << bankFehlend;
    // Without Bankeinzug the bank fields are not required at all, so the save succeeds.
    QTest::newRow("kein Bankeinzug, neu, ohne Bankdaten") << false << true << bank << QStringList();
    // The interval is required on edit, or whenever Bankeinzug is on; a new member without
    // Bankeinzug may leave it empty.
    QTest::newRow("kein Bankeinzug, neu, ohne Intervall")
        << false << true << QStringList{QStringLiteral("einzug")} << QStringList();
    QTest::newRow("kein Bankeinzug, Bearbeiten, ohne Intervall")
        << false << false << QStringList{QStringLiteral("einzug")} << QStringList{QStringLiteral("cmbEinzug")};
    QTest::newRow("Bankeinzug, neu, ohne Intervall")
        << true << true << QStringList{QStringLiteral("einzug")} << QStringList{QStringLiteral("cmbEinzug")};
    // A name of only spaces counts as empty, and several missing fields are reported together.
    QTest::newRow("ohne Name, Geburtsdatum, Beruf")
        << false << true << QStringList{QStringLiteral("name"), QStringLiteral("geburt"), QStringLiteral("beruf")}
        << QStringList{QStringLiteral("txt(1)"), QStringLiteral("txt(10)"), QStringLiteral("cmbBerufe")};
    QTest::newRow("ohne Firma") << false << true << QStringList{QStringLiteral("firma")}
                                << QStringList{QStringLiteral("cmbFirma")};
}

void TestMitgliedSpeichern::pflichtfelder()
{
    QFETCH(bool, bankeinzug);
    QFETCH(bool, erstellen);
    QFETCH(QStringList, leeren);
    QFETCH(QStringList, fehlend);
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Member 7 exists so that edits have a row to change and a failed save can be shown to leave
    // it; creates use number 8.
    test::mitgliedAnlegen(v, 7, 1, QStringLiteral("Alt"), QStringLiteral("Name"), 10);

    Mitgliedsfelder f = test::neuesMitglied(erstellen ? QStringLiteral("8") : QStringLiteral("7"));
    f.bankeinzug = bankeinzug;
    for (const QString& feld : leeren) {
        if (feld == u"blz")
            f.blz.clear();
        else if (feld == u"konto")
            f.konto.clear();
        else if (feld == u"kontoinhaber")
            f.kontoinhaber.clear();
        else if (feld == u"zweck0")
            f.zweck[0].clear();
        else if (feld == u"zweck1")
            f.zweck[1].clear();
        else if (feld == u"einzug")
            f.einzugsID.clear();
        else if (feld == u"name")
            f.name = QStringLiteral("  ");
        else if (feld == u"geburt")
            f.geburtsdatum.clear();
        else if (feld == u"beruf")
            f.berufID.clear();
        else if (feld == u"firma")
            f.firmenID = 0;
    }
    const Speicherergebnis r
        = MitgliedSpeichern(kontext(db), erstellen ? Speichervorgang::Erstellen : Speichervorgang::Bearbeiten, f);
    QCOMPARE(r.fehlendePflichtfelder, fehlend);
    // Saved exactly when nothing is missing.
    QCOMPARE(r.gespeichert, fehlend.isEmpty());
    const int nr = erstellen ? 8 : 7;
    if (fehlend.isEmpty()) {
        QCOMPARE(spalte(v, nr, QStringLiteral("Name")).alsText(), QStringLiteral("Öztürk"));
        QCOMPARE(spalte(v, nr, QStringLiteral("BankeinzugJN")).alsBool(), bankeinzug);
    } else {
        // Missing fields are reported only by the list; the message stays empty and the table
        // keeps its single untouched row.
        QVERIFY(r.meldung.leer());
        QCOMPARE(anzahlMitglieder(v), 1);
        QCOMPARE(spalte(v, 7, QStringLiteral("Name")).alsText(), QStringLiteral("Alt"));
    }
}

void TestMitgliedSpeichern::personalnameFehlt()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    Mitgliedsfelder f = test::neuesMitglied(QStringLiteral("9"));
    // "*" is taken as no staff member chosen: the save refuses with its own message before writing
    // anything.
    f.personalID = QStringLiteral("*");
    const Speicherergebnis r = MitgliedSpeichern(kontext(db), Speichervorgang::Erstellen, f);
    QVERIFY(!r.gespeichert);
    QCOMPARE(
        r.meldung, Fehlermeldung(QStringLiteral("Sie müssen ein Personalname auswählen, bevor Sie speichern können!")));
    QCOMPARE(anzahlMitglieder(v), 0);
}

void TestMitgliedSpeichern::doppelteNummer()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Stored as 1001; the typed "01001" names the same member once read as a number.
    test::mitgliedAnlegen(v, 1001, 2, QStringLiteral("Becker"), QStringLiteral("Jan"), 30);
    const Speicherergebnis r
        = MitgliedSpeichern(kontext(db), Speichervorgang::Erstellen, test::neuesMitglied(QStringLiteral("01001")));
    QVERIFY(!r.gespeichert);
    QCOMPARE(r.meldung,
        Fehlermeldung(QStringLiteral("Ein Mitglied mit dieser Nummer befindet sich bereits in der Datenbank.\r\n"
                                     "Bitte verwenden Sie eine andere Nummer oder überprüfen Sie, ob dieses Mitglied "
                                     "bereits gespeichert wurde!!")));
    // The list goes to the typed number: the member that is there.
    QCOMPARE(r.positionieren, 1001);
    // The existing row keeps its name and staff member, so the duplicate did not overwrite it.
    QCOMPARE(anzahlMitglieder(v), 1);
    QCOMPARE(spalte(v, 1001, QStringLiteral("Name")).alsText(), QStringLiteral("Becker"));
    QCOMPARE(spalte(v, 1001, QStringLiteral("PersonalID")).alsGanzzahl(), 2);
    // Nothing was logged: the message is the whole answer.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen.front().front().alsGanzzahl(), 0);
}

void TestMitgliedSpeichern::falscherTyp_data()
{
    QTest::addColumn<bool>("erstellen");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    // Every bad value is tried in both modes, giving fourteen rows.
    for (bool erstellen : {true, false}) {
        const char* modus = erstellen ? "neu" : "Bearbeiten";
        // 31.02.2025 is no real date; "12.05.19" has only a two-digit year.
        QTest::addRow("%s: Datum", modus) << erstellen << "mitgliedSeit"
                                          << "31.02.2025";
        QTest::addRow("%s: halbes Geburtsdatum", modus) << erstellen << "geburtsdatum"
                                                        << "12.05.19";
        QTest::addRow("%s: Betrag", modus) << erstellen << "betrag"
                                           << "zwölf Euro";
        // The account number has eleven digits, the country code three letters; both exceed what
        // the save accepts.
        QTest::addRow("%s: Konto zu lang", modus) << erstellen << "konto"
                                                  << "12345678901";
        QTest::addRow("%s: Land zu lang", modus) << erstellen << "land"
                                                 << "DEU";
        QTest::addRow("%s: Nummer", modus) << erstellen << "nummer"
                                           << "12a";
        QTest::addRow("%s: Beendet am", modus) << erstellen << "austritt"
                                               << "morgen";
    }
}

void TestMitgliedSpeichern::falscherTyp()
{
    QFETCH(bool, erstellen);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Member 5 exists for the edit rows; create rows use number 6 so a bad create cannot collide
    // with it.
    test::mitgliedAnlegen(v, 5, 1, QStringLiteral("Alt"), QStringLiteral("Name"), 10);
    Mitgliedsfelder f = test::neuesMitglied(erstellen ? QStringLiteral("6") : QStringLiteral("5"));
    if (feld == u"mitgliedSeit")
        f.mitgliedSeit = wert;
    else if (feld == u"geburtsdatum")
        f.geburtsdatum = wert;
    else if (feld == u"betrag")
        f.mitgliedsbetrag = wert;
    else if (feld == u"konto")
        f.konto = wert;
    else if (feld == u"land")
        f.land = wert;
    else if (feld == u"nummer")
        f.mitgliederID = wert;
    else if (feld == u"austritt")
        f.austrittsdatum = wert;
    const Speicherergebnis r
        = MitgliedSpeichern(kontext(db), erstellen ? Speichervorgang::Erstellen : Speichervorgang::Bearbeiten, f);
    // "Beendet am" is not written when a member is created.
    if (erstellen && feld == u"austritt") {
        QVERIFY(r.gespeichert);
        return;
    }
    // Every other bad value gets the same generic message, and the table still holds only member
    // 5, unchanged.
    QVERIFY(!r.gespeichert);
    QCOMPARE(r.meldung,
        Fehlermeldung(QStringLiteral("Sie haben Daten in ein Feld eingetragen, die nicht zulässig sind.\r\n"
                                     "Wiederholen Sie Ihre Eingabe!!")));
    QCOMPARE(anzahlMitglieder(v), 1);
    QCOMPARE(spalte(v, 5, QStringLiteral("Name")).alsText(), QStringLiteral("Alt"));
}

void TestMitgliedSpeichern::bearbeiten()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    test::mitgliedAnlegen(v, 77, 2, QStringLiteral("Alt"), QStringLiteral("Name"), 20);
    // A stored leaving date lets the test show that clearing the field writes Null.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Austrittsdatum = :d WHERE MitgliederID = 77"),
        {{QStringLiteral("d"), QDate(2026, 6, 30)}});
    Mitgliedsfelder f = gespeichertesMitglied(77);
    // Staff member 1 differs from the stored 2, to show that an edit does not replace the
    // recruiting staff member.
    f.personalID = QStringLiteral("1");
    f.austrittsdatum.clear();
    f.bankeinzug = false;
    f.blz.clear();
    f.sepaType = QStringLiteral("RCUR");
    // An empty mandate is again stored as "00002", as on creation; the cleared BLZ becomes Null.
    f.mandatsID.clear();

    const Speicherergebnis r = MitgliedSpeichern(kontext(db), Speichervorgang::Bearbeiten, f);
    QVERIFY(r.gespeichert);
    QCOMPARE(r.meldung, Information(QStringLiteral("Mitgliederstamm geändert / erfasst!")));
    QCOMPARE(r.positionieren, 77);
    QCOMPARE(spalte(v, 77, QStringLiteral("Name")).alsText(), QStringLiteral("Öztürk"));
    // The recruiting staff member and the status stay; an empty leaving date becomes Null.
    QCOMPARE(spalte(v, 77, QStringLiteral("PersonalID")).alsGanzzahl(), 2);
    QCOMPARE(spalte(v, 77, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 20);
    QVERIFY(spalte(v, 77, QStringLiteral("Austrittsdatum")).istNull());
    QVERIFY(spalte(v, 77, QStringLiteral("BLZ")).istNull());
    QCOMPARE(spalte(v, 77, QStringLiteral("MandatsID")).alsText(), QStringLiteral("00002"));
    QCOMPARE(spalte(v, 77, QStringLiteral("AenderungsAnwender")).alsText(), QStringLiteral("Sachbearbeiterin"));
    QCOMPARE(spalte(v, 77, QStringLiteral("DatumAenderung")).alsDatumZeit(), Jetzt);
}

void TestMitgliedSpeichern::naechsteFaelligkeit_data()
{
    // The columns are the date stored before the save, the date the list loaded and the date the
    // user typed; taken together, the rows show the typed date is written when it differs from the
    // loaded one or nothing is stored, and otherwise the stored date stays.
    QTest::addColumn<QString>("gespeichert"); // "" : Null
    QTest::addColumn<QString>("geladen");
    QTest::addColumn<QString>("eingetragen");
    QTest::addColumn<QDate>("erwartet");
    QTest::newRow("geändert") << "01.01.2024"
                              << "01.01.2024"
                              << "01.02.2024" << QDate(2024, 2, 1);
    QTest::newRow("unverändert") << "01.01.2024"
                                 << "01.01.2024"
                                 << "01.01.2024" << QDate(2024, 1, 1);
    // Nothing stored and nothing loaded: the typed 01.03.2024 is written.
    QTest::newRow("nichts gespeichert") << ""
                                        << ""
                                        << "01.03.2024" << QDate(2024, 3, 1);
    QTest::newRow("nichts gespeichert, unverändert") << ""
                                                     << "01.03.2024"
                                                     << "01.03.2024" << QDate(2024, 3, 1);
    // A collection run moved the date on after the row was shown: the stale date is not written back.
    QTest::newRow("Lauf inzwischen gebucht") << "01.02.2024"
                                             << "01.01.2024"
                                             << "01.01.2024" << QDate(2024, 2, 1);
    QTest::newRow("Lauf gebucht, Anwender ändert") << "01.02.2024"
                                                   << "01.01.2024"
                                                   << "15.03.2024" << QDate(2024, 3, 15);
}

void TestMitgliedSpeichern::naechsteFaelligkeit()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, geladen);
    QFETCH(QString, eingetragen);
    QFETCH(QDate, erwartet);
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    test::mitgliedAnlegen(v, 12, 1, QStringLiteral("Alt"), QString(), 30);
    // Sets the stored due date directly, or Null for an empty entry, as a collection run or an old
    // row would leave it.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET NaechsteFaelligkeit = :d WHERE MitgliederID = 12"),
        {{QStringLiteral("d"),
            gespeichert.isEmpty() ? data::Wert()
                                  : data::Wert(QDate::fromString(gespeichert, QStringLiteral("dd.MM.yyyy")))}});
    Mitgliedsfelder f = gespeichertesMitglied(12);
    f.geladeneFaelligkeit = geladen;
    f.naechsteFaelligkeit = eingetragen;
    QVERIFY(MitgliedSpeichern(kontext(db), Speichervorgang::Bearbeiten, f).gespeichert);
    QCOMPARE(spalte(v, 12, QStringLiteral("NaechsteFaelligkeit")).alsDatum(), erwartet);
}

void TestMitgliedSpeichern::andererFehlerWirdProtokolliert()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    Mitgliedsfelder f = test::neuesMitglied(QStringLiteral("31"));
    // The save passes its own checks, so the database refusal takes the path for other errors.
    f.berufID = QStringLiteral("99"); // no such profession: the relation refuses the row
    const Speicherergebnis r = MitgliedSpeichern(kontext(db), Speichervorgang::Erstellen, f);
    QVERIFY(!r.gespeichert);
    // That path shows no message and positions nowhere; the error is only logged, once, under the
    // function name "Speichern" and the context's user, with the description text as it stands.
    QVERIFY(r.meldung.leer());
    QCOMPARE(r.positionieren, 0);
    QCOMPARE(anzahlMitglieder(v), 0);
    const data::Ergebnis log = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    QCOMPARE(log.zeilen.size(), size_t(1));
    QCOMPARE(log.zeilen[0][0].alsText(), QStringLiteral("Fehler beim Speicher der Mitglieder."));
    QCOMPARE(log.zeilen[0][1].alsText(), QStringLiteral("Speichern"));
    QCOMPARE(log.zeilen[0][2].alsText(), QStringLiteral("Sachbearbeiterin"));
}

void TestMitgliedSpeichern::statusfluss_data()
{
    // Status before, the function to run, status after, the template printed and the message of
    // the result.
    QTest::addColumn<int>("vorher");
    QTest::addColumn<QString>("funktion");
    QTest::addColumn<int>("nachher");
    QTest::addColumn<QString>("vorlage"); // "" : nothing printed
    QTest::addColumn<QString>("meldung");
    // Anschreiben moves 10 to 20 but never moves a member back; 30 stays 30.
    QTest::newRow("Anschreiben auf 10") << 10 << "Anschreiben" << 20 << "Anschreiben.doc"
                                        << "";
    QTest::newRow("Anschreiben auf 20") << 20 << "Anschreiben" << 20 << "Anschreiben.doc"
                                        << "";
    QTest::newRow("Anschreiben auf 30 bleibt 30") << 30 << "Anschreiben" << 30 << "Anschreiben.doc"
                                                  << "";
    // Einzug moves 10 directly to 30 and leaves 30 and 150 as they are.
    QTest::newRow("Einzug auf 10") << 10 << "Einzug" << 30 << "Einzugsermächtigung.doc"
                                   << "";
    QTest::newRow("Einzug auf 30") << 30 << "Einzug" << 30 << "Einzugsermächtigung.doc"
                                   << "";
    QTest::newRow("Einzug auf 150 bleibt 150") << 150 << "Einzug" << 150 << "Einzugsermächtigung.doc"
                                               << "";
    // Kündigung ends at 200 from 30 or 150.
    QTest::newRow("Kündigung auf 30") << 30 << "Kuendigen" << 200 << "Kündigung.doc"
                                      << "";
    QTest::newRow("Kündigung auf 150") << 150 << "Kuendigen" << 200 << "Kündigung.doc"
                                       << "";
    // Stornieren prints nothing, reports success by message and sets 150, from 20 or from 190.
    QTest::newRow("Storno auf 20") << 20 << "Stornieren" << 150 << ""
                                   << "Stornierung erfolgreich durchgeführt!";
    QTest::newRow("Storno auf 190") << 190 << "Stornieren" << 150 << ""
                                    << "Stornierung erfolgreich durchgeführt!";
}

void TestMitgliedSpeichern::statusfluss()
{
    QFETCH(int, vorher);
    QFETCH(QString, funktion);
    QFETCH(int, nachher);
    QFETCH(QString, vorlage);
    QFETCH(QString, meldung);
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Member 300 starts at the row's status; leaving date and remarks are filled because Kuendigen
    // and Stornieren require both.
    test::mitgliedAnlegen(v, 300, 1, QStringLiteral("Wagner"), QStringLiteral("Eva"), vorher);
    Mitgliedsfelder f = gespeichertesMitglied(300);
    f.austrittsdatum = QStringLiteral("31.12.2026");
    f.bemerkungen = QStringLiteral("Umzug ins Ausland");
    Briefe briefe;

    Funktionsergebnis r;
    if (funktion == u"Anschreiben")
        r = Anschreiben(kontext(db), f, briefe.drucker());
    else if (funktion == u"Einzug")
        r = Einzugsermaechtigung(kontext(db), f, briefe.drucker());
    else if (funktion == u"Kuendigen")
        r = Kuendigen(kontext(db), f, briefe.drucker());
    else
        r = Stornieren(kontext(db), f);

    QVERIFY(r.ausgefuehrt);
    QCOMPARE(r.meldung.text, meldung);
    QCOMPARE(spalte(v, 300, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), nachher);
    if (vorlage.isEmpty()) {
        QVERIFY(briefe.auftraege.empty());
    } else {
        QCOMPARE(briefe.auftraege.size(), size_t(1));
        QCOMPARE(briefe.auftraege[0].vorlage, vorlage);
        QCOMPARE(briefe.auftraege[0].firmenID, 1);
        QCOMPARE(briefe.auftraege[0].mitgliederID, 300);
        // Templates go out with label 1 and an empty path; only the information letter uses a
        // path.
        QCOMPARE(briefe.auftraege[0].etikett, 1);
        QVERIFY(briefe.auftraege[0].pfad.isEmpty());
    }
    if (funktion == u"Kuendigen") {
        QCOMPARE(spalte(v, 300, QStringLiteral("Austrittsdatum")).alsDatum(), QDate(2026, 12, 31));
        QCOMPARE(spalte(v, 300, QStringLiteral("Bemerkungen")).alsText(), QStringLiteral("Umzug ins Ausland"));
    } else if (funktion == u"Stornieren") {
        // Stornieren writes the context's date, not the 31.12.2026 in the fields, while Kündigung
        // writes the typed date; both write the remarks.
        QCOMPARE(spalte(v, 300, QStringLiteral("Austrittsdatum")).alsDatum(), Jetzt.date());
        QCOMPARE(spalte(v, 300, QStringLiteral("Bemerkungen")).alsText(), QStringLiteral("Umzug ins Ausland"));
    }
    // Only a real status change is checked for the change user and the positioning.
    if (nachher != vorher) {
        QCOMPARE(spalte(v, 300, QStringLiteral("AenderungsAnwender")).alsText(), QStringLiteral("Sachbearbeiterin"));
        QCOMPARE(r.positionieren, 300);
    }
    // The status steps never touch the other columns.
    QCOMPARE(spalte(v, 300, QStringLiteral("Name")).alsText(), QStringLiteral("Wagner"));
}

void TestMitgliedSpeichern::druckfehler_data()
{
    QTest::addColumn<QString>("funktion");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("status");
    // Anschreiben and Kündigung have already set their status when printing fails, 10 to 20 and 10
    // to 200.
    QTest::newRow("Anschreiben") << "Anschreiben"
                                 << "Fehler beim Drucken des Anschreiben" << 20;
    QTest::newRow("Kündigung") << "Kuendigen"
                               << "Fehler beim Drucken des Kündigungsschreiben" << 200;
    // The mandate letter comes first: without it the status stays.
    QTest::newRow("Einzug") << "Einzug"
                            << "Fehler beim Drucken der Einzugsermächtigung" << 10;
}

void TestMitgliedSpeichern::druckfehler()
{
    QFETCH(QString, funktion);
    QFETCH(QString, meldung);
    QFETCH(int, status);
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Member 301 starts at 10, the status Einzug needs to move.
    test::mitgliedAnlegen(v, 301, 1, QStringLiteral("Wagner"), QStringLiteral("Eva"), 10);
    Mitgliedsfelder f = gespeichertesMitglied(301);
    f.austrittsdatum = QStringLiteral("31.12.2026");
    f.bemerkungen = QStringLiteral("Kündigung per Brief");
    Briefe briefe;
    briefe.gelingt = false;
    Funktionsergebnis r;
    if (funktion == u"Anschreiben")
        r = Anschreiben(kontext(db), f, briefe.drucker());
    else if (funktion == u"Kuendigen")
        r = Kuendigen(kontext(db), f, briefe.drucker());
    else
        r = Einzugsermaechtigung(kontext(db), f, briefe.drucker());
    QVERIFY(!r.ausgefuehrt);
    QCOMPARE(r.meldung, Fehlermeldung(meldung));
    QCOMPARE(spalte(v, 301, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), status);
}

void TestMitgliedSpeichern::infoschreiben()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    test::mitgliedAnlegen(v, 400, 1, QStringLiteral("Wagner"), QStringLiteral("Eva"), 20);
    Mitgliedsfelder f = gespeichertesMitglied(400);
    Briefe briefe;

    // A member who wants no information letter gets an Information message and no print call.
    f.infoSchreiben = false;
    Funktionsergebnis r = Infoschreiben(f, briefe.drucker());
    QVERIFY(!r.ausgefuehrt);
    QCOMPARE(r.meldung, Information(QStringLiteral("Dieses Mitglied wünscht kein Infoschreiben!")));
    QVERIFY(briefe.auftraege.empty());

    f.infoSchreiben = true;
    // Without a file the letter goes out from its template; the result carries no message.
    r = Infoschreiben(f, briefe.drucker());
    QVERIFY(r.ausgefuehrt);
    QVERIFY(r.meldung.leer());
    f.infoDatei = QStringLiteral("/home/verein/Info 2026.docx");
    // With a file the print call gets an empty template and the file's path, so two orders are
    // recorded in this order.
    r = Infoschreiben(f, briefe.drucker());
    QVERIFY(r.ausgefuehrt);
    QCOMPARE(briefe.auftraege.size(), size_t(2));
    QCOMPARE(briefe.auftraege[0].vorlage, QStringLiteral("Infoschreiben.doc"));
    QVERIFY(briefe.auftraege[0].pfad.isEmpty());
    QCOMPARE(briefe.auftraege[1].vorlage, QString());
    QCOMPARE(briefe.auftraege[1].pfad, QStringLiteral("/home/verein/Info 2026.docx"));

    // A failed print gives the error message; no context is passed, so no status can change.
    briefe.gelingt = false;
    r = Infoschreiben(f, briefe.drucker());
    QCOMPARE(r.meldung, Fehlermeldung(QStringLiteral("Fehler beim Drucken des Infoschreiben")));
    // The information letter changes no status.
    QCOMPARE(spalte(v, 400, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 20);
}

void TestMitgliedSpeichern::ungespeichertesMitglied()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // Member 555 is never stored, so every function must refuse it by number.
    Mitgliedsfelder f = gespeichertesMitglied(555);
    f.bemerkungen = QStringLiteral("Storno");
    f.austrittsdatum = QStringLiteral("31.12.2026");
    Briefe briefe;
    const Mitgliedsmeldung nichtGespeichert
        = Fehlermeldung(QStringLiteral("Das Mitglied mit der Nummer 555 ist nicht gespeichert!"));
    // Neither a success message nor a letter for a member that is not there.
    QCOMPARE(Stornieren(kontext(db), f).meldung, nichtGespeichert);
    QCOMPARE(Kuendigen(kontext(db), f, briefe.drucker()).meldung, nichtGespeichert);
    QCOMPARE(Anschreiben(kontext(db), f, briefe.drucker()).meldung, nichtGespeichert);
    QVERIFY(briefe.auftraege.empty());
    // An edit of an unknown number gives the same message and creates no row.
    QCOMPARE(MitgliedSpeichern(kontext(db), Speichervorgang::Bearbeiten, f).meldung, nichtGespeichert);
    QCOMPARE(anzahlMitglieder(v), 0);

    // "Kündigung" and "Stornieren" need their fields.
    f.bemerkungen.clear();
    f.austrittsdatum.clear();
    // The missing-field list comes back even though the member does not exist; Kündigung needs the
    // leaving date and remarks, Stornieren only the remarks.
    QCOMPARE(Kuendigen(kontext(db), f, briefe.drucker()).fehlendePflichtfelder,
        QStringList({QStringLiteral("txt(18)"), QStringLiteral("txtBemerkung")}));
    QCOMPARE(Stornieren(kontext(db), f).fehlendePflichtfelder, QStringList({QStringLiteral("txtBemerkung")}));
}

// Runs the tests without a GUI application; the moc include is needed because the class with
// Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestMitgliedSpeichern)
#include "tst_MitgliedSpeichern.moc"
