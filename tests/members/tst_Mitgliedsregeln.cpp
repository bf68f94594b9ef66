// The member record's field rules: numbers, salutation, due dates, typed dates, fees, sequence
// types, the bank-collection switch, required sets and the postcode/town look-ups.

#include "MitgliederTestdaten.h"

#include "members/Bankhinweise.h"
#include "members/Mitgliedsfelder.h"
#include "members/Mitgliedsregeln.h"
#include "payments/Iban.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;
using namespace korvella::members;

// Drives the member-record rule functions with fixed inputs and compares their results, mostly
// through Qt's data-driven pattern: each _data slot declares columns and rows, and the matching
// slot fetches them and checks with QFETCH/QTEST. Date handling is always given a fixed day
// instead of the clock, so the completed years in the expectations hold on any run. The
// postcode/town and BIC checks need stored rows: each such slot builds its own
// test::TestDatenbank, fills it with test::verbaendeAnlegen and passes db.quelle() to the function
// under test. No slot depends on what another slot left behind.
class TestMitgliedsregeln : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mitgliedsnummer_data();
    void mitgliedsnummer();
    void nameVerlassen_data();
    void nameVerlassen();
    void faelligkeitVerlassen();
    void zahlen_data();
    void zahlen();
    void datumTaste_data();
    void datumTaste();
    void gebuehrUndSepaTyp();
    void bankeinzugUndPflichtfelder();
    void plzUndOrt();
    void kartenAdresse();
    void ibanKnopf();
    void bankHinweise();
};

// Each row pairs the raw input with the parsed number and the two strings derived from it. When
// parsing succeeds, the strings use the parsed value, so leading zeros and blanks are dropped.
// When it fails, they carry the raw text unchanged; for example, "12a" gives 0 but still yields
// "K12a".
void TestMitgliedsregeln::mitgliedsnummer_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("wert"); // 0: not a member number
    QTest::addColumn<QString>("zweck0");
    QTest::addColumn<QString>("mandat");
    QTest::newRow("schlicht") << "1042" << 1042 << "Mitglieds-Nr: 1042"
                              << "K1042";
    QTest::newRow("führende Nullen") << "0042" << 42 << "Mitglieds-Nr: 42"
                                     << "K42";
    QTest::newRow("Leerzeichen") << " 7 " << 7 << "Mitglieds-Nr: 7"
                                 << "K7";
    // This row cannot tell a parsed zero from a failure, because the slot also maps an empty
    // optional to 0; the derived strings read "0" either way.
    QTest::newRow("null") << "0" << 0 << "Mitglieds-Nr: 0"
                          << "K0";
    QTest::newRow("Buchstaben") << "12a" << 0 << "Mitglieds-Nr: 12a"
                                << "K12a";
    QTest::newRow("negativ") << "-5" << 0 << "Mitglieds-Nr: -5"
                             << "K-5";
    // This is one above the qint32 maximum, so it must be rejected rather than wrap; the raw
    // digits then go into both strings.
    QTest::newRow("zu groß") << "2147483648" << 0 << "Mitglieds-Nr: 2147483648"
                             << "K2147483648";
    // Empty input leaves just the bare prefixes.
    QTest::newRow("leer") << "" << 0 << "Mitglieds-Nr: "
                          << "K";
}

void TestMitgliedsregeln::mitgliedsnummer()
{
    QFETCH(QString, eingabe);
    QFETCH(int, wert);
    const std::optional<qint32> n = MitgliedsnummerLesen(eingabe);
    // value_or(0) folds a failed parse into the expected 0.
    QCOMPARE(n.value_or(0), wert);
    const NummerFolgen f = MitgliedsnummerVerlassen(eingabe);
    QTEST(f.zweck0, "zweck0");
    QTEST(f.mandatsID, "mandat");
}

// Herr and Frau build a gendered greeting from the surname. "Firma", or a missing surname, keeps
// the previous salutation, which the slot passes in as "bisher". The holder becomes "surname
// first-name" only when none was set before.
void TestMitgliedsregeln::nameVerlassen_data()
{
    QTest::addColumn<QString>("anrede");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<QString>("inhaberVorher");
    QTest::addColumn<QString>("pAnrede");
    QTest::addColumn<QString>("inhaber");
    QTest::newRow("Herr") << "Herr"
                          << "Weiß"
                          << "Jürgen"
                          << ""
                          << "Sehr geehrter Herr Weiß"
                          << "Weiß Jürgen";
    QTest::newRow("Frau") << "Frau"
                          << "Groß"
                          << "Heike"
                          << ""
                          << "Sehr geehrte Frau Groß"
                          << "Groß Heike";
    QTest::newRow("Firma lässt die Anrede") << "Firma"
                                            << "Tischlerei Holz"
                                            << ""
                                            << ""
                                            << "bisher"
                                            << "";
    // A holder already present is never overwritten by the name.
    QTest::newRow("Inhaber bleibt") << "Herr"
                                    << "Weiß"
                                    << "Jürgen"
                                    << "Anna Weiß"
                                    << "Sehr geehrter Herr Weiß"
                                    << "Anna Weiß";
    // Without a surname, neither a salutation nor a holder is produced, even though a first name
    // is given.
    QTest::newRow("ohne Name") << "Herr"
                               << ""
                               << "Jürgen"
                               << ""
                               << "bisher"
                               << "";
}

void TestMitgliedsregeln::nameVerlassen()
{
    QFETCH(QString, anrede);
    QFETCH(QString, name);
    QFETCH(QString, vorname);
    QFETCH(QString, inhaberVorher);
    // The fourth argument is the current salutation; rows expecting "bisher" check that it comes
    // back untouched.
    const NameFolgen f = NameVerlassen(anrede, name, vorname, QStringLiteral("bisher"), inhaberVorher);
    QTEST(f.pAnrede, "pAnrede");
    QTEST(f.kontoinhaber, "inhaber");
}

void TestMitgliedsregeln::faelligkeitVerlassen()
{
    FaelligkeitFolgen f = FaelligkeitVerlassen(QStringLiteral("01.04.2025"), QStringLiteral("01.04.2025"));
    QVERIFY(f.erstbuchungAktiv);
    QCOMPARE(f.zweck1, QStringLiteral("Beitrag bis: 01.04.2025"));
    // The same day written without leading zeros still counts as equal, so the two values are
    // compared as dates, not as text.
    f = FaelligkeitVerlassen(QStringLiteral("01.04.2025"), QStringLiteral("1.4.2025"));
    QVERIFY(f.erstbuchungAktiv);
    f = FaelligkeitVerlassen(QStringLiteral("01.04.2025"), QStringLiteral("01.07.2025"));
    QVERIFY(!f.erstbuchungAktiv);
    QCOMPARE(f.zweck1, QStringLiteral("Beitrag bis: 01.07.2025"));
    // Two empty values do not switch the first booking on, and the purpose line keeps only its
    // prefix.
    f = FaelligkeitVerlassen(QString(), QString());
    QVERIFY(!f.erstbuchungAktiv);
    QCOMPARE(f.zweck1, QStringLiteral("Beitrag bis: "));
}

void TestMitgliedsregeln::zahlen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numerisch");
    QTest::addColumn<double>("wert");
    QTest::newRow("Komma") << "12,5" << true << 12.5;
    // Dots are thousands separators and the comma is the decimal point, so 1.234,500 reads as 1234
    // plus 500 thousandths, which is 1234.5.
    QTest::newRow("Tausender") << "1.234,500" << true << 1234.5;
    QTest::newRow("ohne Vorkomma") << ",500" << true << 0.5;
    QTest::newRow("ganz") << "35" << true << 35.0;
    // Empty text counts as numeric and reads as 0.
    QTest::newRow("leer") << "" << true << 0.0;
    QTest::newRow("Text") << "zwölf" << false << 0.0;
    // Any trailing unit, here the euro sign, makes the text non-numeric.
    QTest::newRow("Euro") << "12,50 €" << false << 0.0;
}

void TestMitgliedsregeln::zahlen()
{
    QFETCH(QString, text);
    QFETCH(bool, numerisch);
    QFETCH(double, wert);
    QCOMPARE(IstNumerisch(text), numerisch);
    // ZahlLesen is dereferenced only for numeric rows, where a value must be present.
    if (numerisch)
        QCOMPARE(*ZahlLesen(text), wert);
}

// vorher is the field text with the typed character already in it; nachher and cursor are the text
// and caret after the key, and piepen says whether a beep is requested. Two digits get a dot,
// giving "12." with caret 3.
void TestMitgliedsregeln::datumTaste_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<int>("tastencode");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("nachher");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("piepen");
    const int seit = static_cast<int>(Datumsfeld::MitgliedSeit);
    const int geburt = static_cast<int>(Datumsfeld::Geburtsdatum);
    // "Mitglied seit": 1205 becomes 12.05. and the current year.
    QTest::newRow("seit nach 2 Ziffern") << seit << taste::Ziffer0 + 0 << "12"
                                         << "12." << 3 << false;
    // Appending a dot and the four-digit year of the given day gives ten characters, so the caret
    // moves to 10, the end.
    QTest::newRow("seit nach 5 Zeichen") << seit << taste::Ziffer0 + 5 << "12.05"
                                         << "12.05.2026" << 10 << false;
    // Number-pad digits act like main-row digits, and the first-payment field completes the same
    // way as the membership date.
    QTest::newRow("Ziffernblock") << static_cast<int>(Datumsfeld::Erstzahlung) << taste::Ziffernblock0 + 1 << "12.05"
                                  << "12.05.2026" << 10 << false;
    // The birth date: "19" instead of the year, the user types the last two digits.
    QTest::newRow("Geburt nach 5 Zeichen") << geburt << taste::Ziffer0 + 5 << "12.05"
                                           << "12.05.19" << 8 << false;
    // The expected caret 0 equals the position the slot passes in, so Backspace and Escape leave
    // the caret where it was.
    QTest::newRow("Rücktaste ergänzt nichts") << seit << taste::Backspace << "12"
                                              << "12" << 0 << false;
    QTest::newRow("Escape leert") << seit << taste::Escape << "12.05.2026"
                                  << "" << 0 << false;
    // In an unfinished date, a character that is not a digit cuts the text back to the last
    // dot-ended part and beeps: "12.0" becomes "12." with caret 3.
    QTest::newRow("anderes Zeichen im halben Datum") << seit << 65 << "12.0"
                                                     << "12." << 3 << true;
    // Once the date is complete, such a character changes nothing and does not beep.
    QTest::newRow("anderes Zeichen im Datum") << seit << 65 << "12.05.2026"
                                              << "12.05.2026" << 0 << false;
}

void TestMitgliedsregeln::datumTaste()
{
    QFETCH(int, feld);
    QFETCH(int, tastencode);
    QFETCH(QString, vorher);
    // The fixed day supplies every appended year, and the caret starts at 0.
    const DatumTasteFolgen f = DatumTaste(static_cast<Datumsfeld>(feld), tastencode, vorher, 0, QDate(2026, 12, 13));
    QTEST(f.eingabe.text, "nachher");
    QTEST(f.eingabe.cursor, "cursor");
    QTEST(f.piepen, "piepen");
}

void TestMitgliedsregeln::gebuehrUndSepaTyp()
{
    // Unticked: fee 0 whatever the field holds.
    QCOMPARE(*Bearbeitungsgebuehr(false, QStringLiteral("25,00")), 0.0);
    QCOMPARE(*Bearbeitungsgebuehr(false, QStringLiteral("kein Betrag")), 0.0);
    QCOMPARE(*Bearbeitungsgebuehr(true, QStringLiteral("25,00")), 25.0);
    QCOMPARE(*Bearbeitungsgebuehr(true, QString()), 0.0);
    // When ticked, an empty field gives 0 but an unreadable amount gives no value at all, so a
    // caller can tell a bad entry from a zero fee.
    QVERIFY(!Bearbeitungsgebuehr(true, QStringLiteral("kein Betrag")));

    // An empty sequence type is stored as FRST, the first entry of the list below; a non-empty
    // code is stored unchanged.
    QCOMPARE(SepaTypSpeichern(QString()), QStringLiteral("FRST"));
    QCOMPARE(SepaTypSpeichern(QStringLiteral("00FF")), QStringLiteral("00FF"));
    QCOMPARE(SepaTypText(QStringLiteral("00FF")), QStringLiteral("Einmal-Lastschrift"));
    // The label lookup compares the code character by character, so text that differs from a
    // listed code gets no label.
    QCOMPARE(SepaTypText(QStringLiteral("OOFF")), QString());
    QCOMPARE(SepaTypText(QStringLiteral("FNAL")), QStringLiteral("letztmalige Lastschrift"));
    // Each row is code, tab, label; the list binds column 1, the code, and displays column 2, the
    // label.
    const core::Auswahlliste l = SepaTypenAnzeigen();
    QCOMPARE(l.zeilen,
        QStringList({QStringLiteral("FRST\tErst-Lastschrift"), QStringLiteral("RCUR\tFolge-Lastschrift"),
            QStringLiteral("00FF\tEinmal-Lastschrift"), QStringLiteral("FNAL\tletztmalige Lastschrift")}));
    QCOMPARE(l.gebundeneSpalte, 1);
    QCOMPARE(l.anzeigeSpalte, 2);

    // An empty mandate ID is replaced by a fixed default, while a given one is kept.
    QCOMPARE(MandatsIDSpeichern(QString()), QStringLiteral("00002"));
    QCOMPARE(MandatsIDSpeichern(QStringLiteral("K42")), QStringLiteral("K42"));
    // The block date is the given day formatted as dd.MM.yyyy when the flag is set, and empty text
    // otherwise.
    QCOMPARE(SperreDatum(true, QDate(2026, 12, 13)), QStringLiteral("13.12.2026"));
    QCOMPARE(SperreDatum(false, QDate(2026, 12, 13)), QString());
}

void TestMitgliedsregeln::bankeinzugUndPflichtfelder()
{
    // Switching bank collection off both locks the bank fields and asks for the collection entry
    // to be cleared; switching it on does neither.
    QVERIFY(!BankeinzugSchalten(true).gesperrt);
    QVERIFY(!BankeinzugSchalten(true).abbuchungLeeren);
    QVERIFY(BankeinzugSchalten(false).gesperrt);
    QVERIFY(BankeinzugSchalten(false).abbuchungLeeren);
    // The exact count pins the list, so adding or dropping a bank control means updating this
    // number.
    QCOMPARE(Bankfelder().size(), 15);
    QVERIFY(Bankfelder().contains(QStringLiteral("txtZweck(7)")));

    // With bank collection the bank code, holder, account and both purpose lines are required.
    for (const QString& bank : {QStringLiteral("cmbBlz"), QStringLiteral("txt(14)"), QStringLiteral("txt(15)"),
             QStringLiteral("txtZweck(0)"), QStringLiteral("txtZweck(1)")}) {
        QVERIFY2(Pflichtfelder(true, Speichermodus::Erstellen).contains(bank), qPrintable(bank));
        QVERIFY2(Pflichtfelder(true, Speichermodus::Bearbeiten).contains(bank), qPrintable(bank));
        QVERIFY2(!Pflichtfelder(false, Speichermodus::Erstellen).contains(bank), qPrintable(bank));
        QVERIFY2(!Pflichtfelder(false, Speichermodus::Bearbeiten).contains(bank), qPrintable(bank));
    }
    // These exact sizes pin the required sets; any required field added or removed must be
    // reflected here and in the display counts below.
    QCOMPARE(Pflichtfelder(true, Speichermodus::Erstellen).size(), 20);
    QCOMPARE(Pflichtfelder(false, Speichermodus::Erstellen).size(), 14);
    // Without bank collection "Bearbeiten" adds the interval.
    QVERIFY(!Pflichtfelder(false, Speichermodus::Erstellen).contains(QStringLiteral("cmbEinzug")));
    // The comparison is order-sensitive, so the edit set must equal the create set with cmbEinzug
    // appended at the end.
    QCOMPARE(Pflichtfelder(false, Speichermodus::Bearbeiten),
        Pflichtfelder(false, Speichermodus::Erstellen) << QStringLiteral("cmbEinzug"));
    // In each case the display set is two names shorter than the corresponding required set.
    QCOMPARE(PflichtfelderZeigen(true).size(), 18);
    QCOMPARE(PflichtfelderZeigen(false).size(), 12);
    // Cancelling a membership requires exactly these two fields, in this order.
    QCOMPARE(PflichtfelderKuendigung(), QStringList({QStringLiteral("txt(18)"), QStringLiteral("txtBemerkung")}));
}

void TestMitgliedsregeln::plzUndOrt()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    const QString anwender = QStringLiteral("Administrator");
    // value_or("-") turns a miss into a visible "-" in the comparison instead of dereferencing an
    // empty optional.
    QCOMPARE(OrtZurPlz(db.quelle(), anwender, QStringLiteral("99992")).value_or(QStringLiteral("-")),
        QStringLiteral("Prüfdorf"));
    // An empty postcode yields no town.
    QVERIFY(!OrtZurPlz(db.quelle(), anwender, QString()));
    // The town lookup ignores letter case. The empty last argument is the current postcode, so a
    // postcode is proposed.
    QCOMPARE(PlzZumOrt(db.quelle(), anwender, QStringLiteral("prüfdorf"), QString()).value_or(QStringLiteral("-")),
        QStringLiteral("99992"));
    // A postcode already there is kept.
    QVERIFY(!PlzZumOrt(db.quelle(), anwender, QStringLiteral("Prüfdorf"), QStringLiteral("99991")));
}

// Parts are joined with single spaces, and a missing street is simply left off. Without a
// postcode, no address is built at all.
void TestMitgliedsregeln::kartenAdresse()
{
    QCOMPARE(KartenAdresse(QStringLiteral("99991"), QStringLiteral("Testhausen"), QStringLiteral("Weg 1")),
        QStringLiteral("99991 Testhausen Weg 1"));
    QCOMPARE(KartenAdresse(QStringLiteral("99991"), QStringLiteral("Testhausen"), QString()),
        QStringLiteral("99991 Testhausen"));
    QCOMPARE(KartenAdresse(QString(), QStringLiteral("Testhausen"), QStringLiteral("Weg 1")), QString());
}

void TestMitgliedsregeln::ibanKnopf()
{
    // The bank box text may carry the bank name after the code; only the code part counts, so the
    // result must match IBANBerechnen given the bare code.
    IbanErzeugt r = IbanErzeugen(QStringLiteral("DE"), QStringLiteral("99912345 Testbank"), QStringLiteral("1234567"));
    QCOMPARE(r.iban,
        payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("99912345"), QStringLiteral("1234567"), 8, 10));
    QVERIFY(r.iban.startsWith(QStringLiteral("DE")));
    QVERIFY(r.meldung.leer());
    // An account containing a hyphen cannot be computed: the IBAN stays empty and the message is a
    // warning asking for manual entry.
    r = IbanErzeugen(QStringLiteral("DE"), QStringLiteral("99912345"), QStringLiteral("12-34"));
    QCOMPARE(r.iban, QString());
    QCOMPARE(r.meldung,
        Warnung(QStringLiteral("IBAN konnte nicht berechnet werden!\r\nBitte manuelle Eingabe durchführen!")));
}

void TestMitgliedsregeln::bankHinweise()
{
    // The valid IBAN is computed rather than written out, so its check digits are right by
    // construction.
    const QString gut
        = payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("99912345"), QStringLiteral("1234567"), 8, 10);
    QCOMPARE(IbanWarnung(gut), QString());
    // An empty field gets no warning.
    QCOMPARE(IbanWarnung(QString()), QString());
    // Typed with blanks and in small letters: still sound.
    QCOMPARE(IbanWarnung(gut.left(4).toLower() + u' ' + gut.mid(4)), QString());
    QString falsch = gut;
    // This alters the first check digit, at index 2 after the country code: a 9 wraps to 0 and any
    // other digit goes up by one, so the digit always changes and the checksum no longer matches.
    falsch[2] = falsch[2] == u'9' ? u'0' : QChar(falsch[2].unicode() + 1);
    QCOMPARE(IbanWarnung(falsch), QStringLiteral("Die Prüfziffern der IBAN stimmen nicht."));
    // For a truncated IBAN, the length message is returned, not the check-digit one.
    QCOMPARE(IbanWarnung(gut.left(20)), QStringLiteral("Die IBAN hat nicht die für ihr Land vorgeschriebene Länge."));

    test::TestDatenbank db;
    auto v = db.verbindung();
    test::verbaendeAnlegen(v);
    // A matching BIC passes both in full form and in lower-case short form, and a bank name after
    // the code is ignored.
    QCOMPARE(BicWarnung(db.quelle(), QStringLiteral("99912345"), QStringLiteral("TESTDEFFXXX")), QString());
    QCOMPARE(BicWarnung(db.quelle(), QStringLiteral("99912345 Testbank"), QStringLiteral("testdeff")), QString());
    // The warning names both the BIC and the bank code as typed.
    QCOMPARE(BicWarnung(db.quelle(), QStringLiteral("99912345"), QStringLiteral("OTHRDEFFXXX")),
        QStringLiteral("Die BIC OTHRDEFFXXX passt nicht zur Bankleitzahl 99912345. Bitte prüfen Sie die Eingabe."));
    // Unknown bank code or nothing typed: no advice.
    QCOMPARE(BicWarnung(db.quelle(), QStringLiteral("99900000"), QStringLiteral("OTHRDEFFXXX")), QString());
    QCOMPARE(BicWarnung(db.quelle(), QStringLiteral("99912345"), QString()), QString());
}

QTEST_GUILESS_MAIN(TestMitgliedsregeln)
#include "tst_Mitgliedsregeln.moc"
