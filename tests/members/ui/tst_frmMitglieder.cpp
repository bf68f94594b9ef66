// The member window as the office uses it: the three modes, the list and its caption, required
// fields with and without bank collection, creating and editing members, the functions that move
// the status and print letters, the field rules, date typing, search mode with typed text taken
// literally, the display mode on one member, and the window opened from the ribbon.

#include "members/Bankhinweise.h"
#include "members/MitgliederTestdaten.h"
#include "members/Mitgliedsfunktionen.h"
#include "members/Suchmodus.h"
#include "members/ui/frmMitglieder.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Listenfueller.h"
#include "core/Texte.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldstil.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Pflichtfelder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace korvella;
using namespace korvella::members;

namespace {

// One call of the print callback as recorded by Fenster::oeffnen: the template name, the
// association and member ids, and the path it was given.
struct Druckauftrag {
    QString vorlage;
    qint32 firmenID;
    qint32 mitgliederID;
    QString pfad;
};

// Records the windows opened through the opener.
class Oeffnungen : public core::Fensteroeffner {
public:
    // Creates no window and returns nullptr; it only keeps the key and the arguments, in call
    // order, for karteUndAusweis to read.
    QWidget* oeffnen(const QString& schluessel, const core::Fensterargumente& argumente, core::Wertempfaenger) override
    {
        aufrufe << qMakePair(schluessel, argumente);
        return nullptr;
    }
    QList<QPair<QString, core::Fensterargumente>> aufrufe;
};

// Reads one column of one member straight from the database, so the tests check what was stored
// rather than what the window shows. The member number is bound as a parameter.
data::Wert spalte(const test::TestDatenbank& db, int nr, const QString& name)
{
    data::Verbindung v = db.verbindung();
    // The column name is the test's own constant.
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT %1 FROM Mitgliederstamm WHERE MitgliederID = :nr").arg(name),
            {{QStringLiteral("nr"), nr}});
    // A member without a row gives a default Wert instead of indexing into an empty result.
    return e.zeilen.empty() ? data::Wert() : e.zeilen.front().front();
}

// A small association (see MitgliederTestdaten.h): members 101 to 104 of staff member 1 and 201
// of staff member 3, who belongs to the second association.
struct Fenster {
    test::TestDatenbank db;
    // Every call of the print callback is appended here, including calls whose print fails.
    std::vector<Druckauftrag> briefe;
    // This is the value the print callback returns; statusfluss sets it to false so the window
    // takes the failing-letter path.
    bool druckGelingt = true;
    Oeffnungen oeffner;
    // Replaced by each oeffnen call, which destroys the previous window.
    std::unique_ptr<frmMitglieder> f;

    // Member 103's name holds an apostrophe, a percent sign, an underscore and a star, which the
    // search tests use as literal text. The UPDATE has no WHERE clause, so every member gets the
    // same birth date.
    Fenster()
    {
        data::Verbindung v = db.verbindung();
        test::verbaendeAnlegen(v);
        test::mitgliedAnlegen(v, 101, 1, QStringLiteral("Krause"), QStringLiteral("Lena"), 10);
        test::mitgliedAnlegen(v, 102, 1, QStringLiteral("Becker"), QStringLiteral("Jonas"), 20);
        test::mitgliedAnlegen(v, 103, 1, QStringLiteral("O'Neill 100%_*"), QStringLiteral("Mara"), 30);
        test::mitgliedAnlegen(
            v, 104, 1, QStringLiteral("Beckmann"), QStringLiteral("Lena"), 30, QStringLiteral("Am Markt 7"));
        test::mitgliedAnlegen(v, 201, 3, QStringLiteral("Süd"), QStringLiteral("Ute"), 10);
        v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Geburtsdatum = :d"),
            {{QStringLiteral("d"), QDate(1980, 5, 12)}});
    }

    // The window's print callback records each call and reports druckGelingt; its int parameter is
    // ignored. A number or association of 0 means none is given, which is what Erstellen and the
    // list modes use.
    void oeffnen(const QString& modus, qint32 nr = 0, qint32 firma = 0)
    {
        MitgliederUmgebung u{db.quelle(), QStringLiteral("Sachbearbeiterin"),
            [this](const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int, const QString& pfad) {
                briefe.push_back({vorlage, firmenID, mitgliederID, pfad});
                return druckGelingt;
            }};
        f = std::make_unique<frmMitglieder>(u, &oeffner);
        f->Aufruf(modus, nr, firma);
    }

    // Looks a control up by object name. A missing name is logged before the null pointer is
    // returned, so a misspelt control shows up in the output rather than only as a crash.
    template <typename T = QWidget> T* c(const QString& name) const
    {
        T* w = f->findChild<T*>(name);
        if (!w)
            qWarning("control %s missing", qPrintable(name));
        return w;
    }
    // Reads a control the way the window's fields are compared: a check box as "1" or "0", a combo
    // box by its visible text, a plain text edit by its text, and anything else as a line edit.
    QString text(const QString& name) const
    {
        if (auto* k = f->findChild<QCheckBox*>(name))
            return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (auto* k = f->findChild<QComboBox*>(name))
            return k->currentText();
        if (auto* k = f->findChild<QPlainTextEdit*>(name))
            return k->toPlainText();
        return c<QLineEdit>(name)->text();
    }
    // Writes a value like typing or clicking, but sends no activated signal; use waehlen when the
    // box's choice reactions must run. A check box is clicked only when its state differs, so its
    // toggle handlers run just as they would for a user.
    void setzen(const QString& name, const QString& wert)
    {
        if (auto* k = f->findChild<QCheckBox*>(name)) {
            if (k->isChecked() != (wert == u"1"))
                k->click();
        } else if (auto* k = f->findChild<core::Auswahlfeld*>(name)) {
            // wertSetzen picks an item by value. When the value is not in the list, the text is
            // typed into the edit field instead, as with a postcode that has no item.
            if (!k->wertSetzen(wert))
                k->setEditText(wert);
        } else if (auto* k = f->findChild<QPlainTextEdit*>(name)) {
            k->setPlainText(wert);
        } else {
            c<QLineEdit>(name)->setText(wert);
        }
    }
    // The user chooses an item (the drop-down's own reactions run).
    void waehlen(const QString& name, const QString& wert)
    {
        auto* k = c<core::Auswahlfeld>(name);
        const int i = k->wertSuchen(wert);
        // QVERIFY2 returns only from this helper on failure; the calling test still records the
        // failure.
        QVERIFY2(i >= 0, qPrintable(name + u'=' + wert));
        k->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices.
        // Emitting it here runs the window's reactions, such as filling the list or the monthly
        // amount.
        Q_EMIT k->activated(i);
    }
    void verlassen(const QString& name)
    {
        // Sending the focus-out event directly runs the field's leave handlers without moving the
        // real focus between widgets.
        QFocusEvent e(QEvent::FocusOut);
        QApplication::sendEvent(c(name), &e);
    }
    void ausfuehren(const QString& funktion)
    {
        auto* box = c<QComboBox>(QStringLiteral("cmbFunktion"));
        // An unknown text gives index -1 and leaves no current entry, so the check below names the
        // function that is missing.
        box->setCurrentIndex(box->findText(funktion));
        QVERIFY2(box->currentText() == funktion, qPrintable(funktion));
        c<QPushButton>(QStringLiteral("cmdAusfuehren"))->click();
    }
    // The fields of a new member of staff member 1 as the clerk types them.
    void neuesMitgliedEintippen(const QString& nr, bool bankeinzug)
    {
        // The staff member is chosen through waehlen and the number field is left, so the
        // reactions of both run. Leaving the name, the postcode and the due date fills the purpose
        // lines, the salutation, the holder and the town, which erstellen checks.
        waehlen(QStringLiteral("cmbPersonal"), QStringLiteral("1"));
        setzen(QStringLiteral("txt(0)"), nr);
        verlassen(QStringLiteral("txt(0)"));
        setzen(QStringLiteral("cmbAnrede"), QStringLiteral("2"));
        setzen(QStringLiteral("txt(1)"), QStringLiteral("Öztürk"));
        setzen(QStringLiteral("txt(2)"), QStringLiteral("Ayşe"));
        verlassen(QStringLiteral("txt(1)"));
        setzen(QStringLiteral("txt(3)"), QStringLiteral("Lindenweg 3"));
        setzen(QStringLiteral("cmbPLZ"), QStringLiteral("99991"));
        verlassen(QStringLiteral("cmbPLZ"));
        setzen(QStringLiteral("txt(10)"), QStringLiteral("12.05.1980"));
        setzen(QStringLiteral("txt(11)"), QStringLiteral("01.03.2025"));
        setzen(QStringLiteral("cmbBerufe"), QStringLiteral("1"));
        setzen(QStringLiteral("txt(13)"), QStringLiteral("12,500"));
        setzen(QStringLiteral("cmbEinzug"), QStringLiteral("1"));
        setzen(QStringLiteral("txt(12)"), QStringLiteral("01.04.2025"));
        setzen(QStringLiteral("txt(20)"), QStringLiteral("01.07.2025"));
        verlassen(QStringLiteral("txt(20)"));
        setzen(QStringLiteral("chkBankEinzugJN"), bankeinzug ? QStringLiteral("1") : QStringLiteral("0"));
        // The bank code and account are typed only with bank collection, so without it they stay
        // as they were.
        if (bankeinzug) {
            setzen(QStringLiteral("cmbBlz"), QStringLiteral("99912345"));
            setzen(QStringLiteral("txt(15)"), QStringLiteral("1234567"));
        }
    }
    // Returns, in the given order, the names whose background has the colour for an empty required
    // field.
    QStringList gelbeFelder(const QStringList& namen) const
    {
        QStringList gelb;
        for (const QString& n : namen)
            if (core::Hintergrund(c(n)) == core::FarbePflichtfeldLeer)
                gelb << n;
        return gelb;
    }
};

// Takes the list by value and removes every occurrence of each name from that copy.
QStringList ohne(QStringList liste, const QStringList& weg)
{
    for (const QString& w : weg)
        liste.removeAll(w);
    return liste;
}

} // namespace

class TestFrmMitglieder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aufbau();
    void funktionenJeModus_data();
    void funktionenJeModus();
    void listeUndBeschriftung();
    void pflichtfelder_data();
    void pflichtfelder();
    void personalnameFehlt();
    void erstellen_data();
    void erstellen();
    void doppelteNummerUndFalscherTyp_data();
    void doppelteNummerUndFalscherTyp();
    void bearbeitenFaelligkeit_data();
    void bearbeitenFaelligkeit();
    void zeigenUndNavigieren();
    void statusfluss_data();
    void statusfluss();
    void kuendigenUndStornieren();
    void infoschreiben();
    void feldregeln();
    void datumEingabe_data();
    void datumEingabe();
    void bankeinzugUndIban();
    void suchmodus_data();
    void suchmodus();
    void listensuche();
    void anzeigenZeigtGenauDiesesMitglied_data();
    void anzeigenZeigtGenauDiesesMitglied();
    void karteUndAusweis();
};

// Checks that every control named here exists, the tab titles and that both tab widgets start on
// their first page. It also checks the option texts with their shortcut marks, the SEPA sequence
// texts, two tooltips, and the starting state of the search label and the status field.
void TestFrmMitglieder::aufbau()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    QStringList namen{"cmbFirma", "cmbPersonal", "cmbFunktion", "cmdAusfuehren", "cmbAnrede", "cmbPLZ", "cmbORT",
        "chkSperre", "txtDatumSperre", "cmdEinlesen", "cmdMap", "cmdSearch", "cmdListensuche", "chkOMitgliederJN",
        "chkAuMitgliederJN", "chkBesitzerJN", "chkEhrenamtlichJN", "chkMitgliedJN", "cmbBerufe", "chkInfoSchreiben",
        "Pic", "lblLogoDatei", "cmdBildLaden", "cmdBildLoeschen", "cmbBlz", "cmdIBAN", "cmbBeitrag",
        "ChkBearbeitungsgebuehrJN", "cmbEinzug", "chkBankEinzugJN", "chkAbbuchungJN", "chkErstbuchung", "chkRG",
        "txtSepa", "cmbSeqType", "txtBemerkung", "lblSeachText"};
    for (int i :
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        namen << QStringLiteral("txt(%1)").arg(i);
    for (int i = 0; i < 8; ++i)
        namen << QStringLiteral("txtZweck(%1)").arg(i);
    for (int i = 0; i < 4; ++i)
        namen << QStringLiteral("optAuswahl(%1)").arg(i) << QStringLiteral("cmdNav(%1)").arg(i);
    for (const QString& n : namen)
        QVERIFY2(w.f->findChild<QWidget*>(n), qPrintable(n));

    auto* seiten = w.c<QTabWidget>(QStringLiteral("tabMitglieder"));
    QStringList titel;
    for (int i = 0; i < seiten->count(); ++i)
        titel << seiten->tabText(i);
    QCOMPARE(titel, (QStringList{"Stammdaten", "Zusätzliches", "Bank und Zahlungsarten", "Bemerkungen"}));
    auto* unter = w.c<QTabWidget>(QStringLiteral("tabZahlung"));
    titel.clear();
    for (int i = 0; i < unter->count(); ++i)
        titel << unter->tabText(i);
    QCOMPARE(titel, (QStringList{"Beträge", "Verwendungszweck (DTAUS)", "Verwendungszweck u. Type (SEPA)"}));
    QCOMPARE(seiten->currentIndex(), 0);
    QCOMPARE(unter->currentIndex(), 0);

    QStringList optionen;
    for (int i = 0; i < 4; ++i)
        optionen << w.c<QRadioButton>(QStringLiteral("optAuswahl(%1)").arg(i))->text();
    QCOMPARE(optionen, (QStringList{"&Aktive", "&Stornierte", "Gekündigte", "A&lle"}));
    QStringList typen;
    auto* seq = w.c<core::Auswahlfeld>(QStringLiteral("cmbSeqType"));
    for (int i = 0; i < seq->count(); ++i)
        typen << seq->spalte(i, 2);
    QCOMPARE(
        typen, (QStringList{"Erst-Lastschrift", "Folge-Lastschrift", "Einmal-Lastschrift", "letztmalige Lastschrift"}));
    QCOMPARE(w.c(QStringLiteral("txt(13)"))->toolTip(), QStringLiteral("Beitrag"));
    QCOMPARE(w.c(QStringLiteral("cmdIBAN"))->toolTip(), QStringLiteral("Erzeugt aus Bank und Konto den IBAN-Code"));
    QVERIFY(!w.c(QStringLiteral("lblSeachText"))->isVisible());
    QVERIFY(!w.c(QStringLiteral("txt(16)"))->isEnabled());
}

// Only Bearbeiten shows the navigation and enables both searches. Anzeigen offers the single
// placeholder entry.
void TestFrmMitglieder::funktionenJeModus_data()
{
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QStringList>("funktionen");
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<bool>("suchen");
    QTest::newRow("Erstellen") << "Erstellen"
                               << QStringList{"Bitte wählen ...", "Erstellen", "Anschreiben", "Einzugsermächtigung",
                                      "Kündigung", "Ausweis drucken", "Zeige Pflichtfelder"}
                               << false << false;
    QTest::newRow("Bearbeiten") << "Bearbeiten"
                                << QStringList{"Bitte wählen ...", "Bearbeiten", "Anschreiben", "Einzugsermächtigung",
                                       "Kündigung", "Infoschreiben", "Stornieren", "Ausweis drucken",
                                       "Zeige Pflichtfelder"}
                                << true << true;
    QTest::newRow("Anzeigen") << "Anzeigen" << QStringList{"Nur Ansicht ..."} << false << false;
}

void TestFrmMitglieder::funktionenJeModus()
{
    QFETCH(QString, modus);
    QFETCH(QStringList, funktionen);
    QFETCH(bool, navigation);
    QFETCH(bool, suchen);
    Fenster w;
    // Anzeigen needs a member, so it opens on 102 of association 1. The other modes pass no
    // member.
    w.oeffnen(modus, modus == u"Anzeigen" ? 102 : 0, 1);
    auto* box = w.c<QComboBox>(QStringLiteral("cmbFunktion"));
    QStringList eintraege;
    for (int i = 0; i < box->count(); ++i)
        eintraege << box->itemText(i);
    QCOMPARE(eintraege, funktionen);
    QCOMPARE(box->currentText(), funktionen.first());
    auto* ausfuehren = w.c<QPushButton>(QStringLiteral("cmdAusfuehren"));
    // Execute is disabled while the placeholder entry is current and follows the index both ways;
    // the check is skipped for Anzeigen, which has nothing besides the placeholder.
    QVERIFY(!ausfuehren->isEnabled());
    if (box->count() > 1) {
        box->setCurrentIndex(1);
        QVERIFY(ausfuehren->isEnabled());
        box->setCurrentIndex(0);
        QVERIFY(!ausfuehren->isEnabled());
    }
    QCOMPARE(w.c(QStringLiteral("cmdNav(0)"))->isVisible(), navigation);
    QCOMPARE(w.c(QStringLiteral("cmdSearch"))->isEnabled(), suchen);
    QCOMPARE(w.c(QStringLiteral("cmdListensuche"))->isEnabled(), suchen);
    const bool anzeigen = modus == u"Anzeigen";
    QCOMPARE(w.c(QStringLiteral("cmbFirma"))->isEnabled(), !anzeigen);
    QCOMPARE(w.c(QStringLiteral("cmbPersonal"))->isEnabled(), !anzeigen);
    QCOMPARE(box->isEnabled(), !anzeigen);
    // "Erstellen" starts empty; the other modes show a member.
    QCOMPARE(w.text(QStringLiteral("txt(1)")).isEmpty(), modus == u"Erstellen");
    // A member shown brings its recruiting staff member.
    QCOMPARE(w.text(QStringLiteral("cmbPersonal")),
        modus == u"Erstellen" ? QStringLiteral("Alle Anzeigen") : QStringLiteral("Schäfer"));
}

// The caption counts the rows the current filters deliver. optAuswahl(1) gives no rows here,
// optAuswahl(3) gives the four of association 1 again, and staff member 2 gives none. After
// association 2 is chosen, the list holds only member 201 and the staff box shows that member's
// recruiter.
void TestFrmMitglieder::listeUndBeschriftung()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    // Association 1, "Alle Anzeigen", "&Aktive": 101 … 104.
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Mitgliederstamm [Anzahl der gelieferten Datensätze = 4]"));
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("101"));
    w.c<QRadioButton>(QStringLiteral("optAuswahl(1)"))->click();
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Mitgliederstamm [keine Daten vorhanden ...]"));
    w.c<QRadioButton>(QStringLiteral("optAuswahl(3)"))->click();
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Mitgliederstamm [Anzahl der gelieferten Datensätze = 4]"));
    w.waehlen(QStringLiteral("cmbPersonal"), QStringLiteral("2"));
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Mitgliederstamm [keine Daten vorhanden ...]"));
    w.waehlen(QStringLiteral("cmbFirma"), QStringLiteral("2"));
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Mitgliederstamm [Anzahl der gelieferten Datensätze = 1]"));
    QCOMPARE(w.text(QStringLiteral("txt(1)")), QStringLiteral("Süd"));
    QCOMPARE(w.text(QStringLiteral("cmbPersonal")), QStringLiteral("Müller"));
}

void TestFrmMitglieder::pflichtfelder_data()
{
    QTest::addColumn<QString>("modus");
    QTest::addColumn<bool>("bankeinzug");
    QTest::newRow("Erstellen mit Bankeinzug") << "Erstellen" << true;
    QTest::newRow("Erstellen ohne Bankeinzug") << "Erstellen" << false;
    QTest::newRow("Bearbeiten mit Bankeinzug") << "Bearbeiten" << true;
    QTest::newRow("Bearbeiten ohne Bankeinzug") << "Bearbeiten" << false;
}

// Empties every candidate field and sets the bank box. The expected yellow set is the required
// list for this mode and bank setting, minus the association and staff boxes, which keep a value
// here. The message counts these fields, and the row count shows that nothing was saved.
void TestFrmMitglieder::pflichtfelder()
{
    QFETCH(QString, modus);
    QFETCH(bool, bankeinzug);
    Fenster w;
    w.oeffnen(modus);
    w.waehlen(QStringLiteral("cmbPersonal"), QStringLiteral("1"));
    for (const char* n :
        {"txt(1)", "txt(3)", "txt(5)", "txt(10)", "txt(11)", "txt(12)", "txt(13)", "txt(14)", "txt(15)", "txt(20)",
            "txtZweck(0)", "txtZweck(1)", "cmbAnrede", "cmbPLZ", "cmbORT", "cmbBlz", "cmbEinzug", "cmbBerufe"})
        w.setzen(QString::fromLatin1(n), {});
    w.setzen(QStringLiteral("chkBankEinzugJN"), bankeinzug ? QStringLiteral("1") : QStringLiteral("0"));
    const Speichermodus art = modus == u"Erstellen" ? Speichermodus::Erstellen : Speichermodus::Bearbeiten;
    QStringList erwartet = ohne(Pflichtfelder(bankeinzug, art), {"cmbFirma", "cmbPersonal"});
    erwartet.sort();
    const int vorher = static_cast<int>(
        w.db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).zeilen[0][0].alsGanzzahl());
    test::MeldungsProtokoll meldungen;
    w.ausfuehren(modus);
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(static_cast<int>(erwartet.size()))});
    // Checking against the widest set, with bank collection in Bearbeiten, also catches any field
    // that was marked yellow but should not be.
    QStringList gelb = w.gelbeFelder(Pflichtfelder(true, Speichermodus::Bearbeiten));
    gelb.sort();
    QCOMPARE(gelb, erwartet);
    QCOMPARE(
        w.db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).zeilen[0][0].alsGanzzahl(),
        vorher);

    // "Zeige Pflichtfelder" marks its own set.
    meldungen.leeren();
    w.ausfuehren(QStringLiteral("Zeige Pflichtfelder"));
    QCOMPARE(meldungen.anzahl(), 0);
    // Only fields that are still empty are checked for the show colour.
    for (const QString& n : PflichtfelderZeigen(bankeinzug))
        if (w.text(n).isEmpty())
            QVERIFY2(core::Hintergrund(w.c(n)) == core::FarbePflichtfeldZeigen, qPrintable(n));
}

void TestFrmMitglieder::personalnameFehlt()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Erstellen"));
    // Erstellen starts on "Alle Anzeigen", so no staff member is chosen and saving stops with a
    // critical message.
    QCOMPARE(w.text(QStringLiteral("cmbPersonal")), QStringLiteral("Alle Anzeigen"));
    test::MeldungsProtokoll meldungen;
    w.ausfuehren(QStringLiteral("Erstellen"));
    QCOMPARE(meldungen.texte(), QStringList{PersonalnameFehlt});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
}

// The number "0042" is stored as member 42, and with bank collection the mandate is K42. When the
// mandate field is emptied, the value in the last column is stored, the same one
// zeigenUndNavigieren shows for a member with no mandate.
void TestFrmMitglieder::erstellen_data()
{
    QTest::addColumn<bool>("bankeinzug");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("mandatLeeren");
    QTest::addColumn<QString>("mandat");
    QTest::newRow("Bankeinzug, Mandat aus der Nummer") << true << "0042" << false << "K42";
    QTest::newRow("ohne Bankeinzug, Mandat leer") << false << "43" << true << "00002";
}

// Typing fills the derived fields. Saving stores status 10, staff member 1, FRST as the sequence,
// the clerk as user and a bank code only with bank collection. It then refreshes the list onto the
// new member, whose status reads "Erfasst".
void TestFrmMitglieder::erstellen()
{
    QFETCH(bool, bankeinzug);
    QFETCH(QString, nummer);
    QFETCH(bool, mandatLeeren);
    QFETCH(QString, mandat);
    Fenster w;
    w.oeffnen(QStringLiteral("Erstellen"));
    w.neuesMitgliedEintippen(nummer, bankeinzug);
    // toInt drops the leading zeros, so "0042" gives "Mitglieds-Nr: 42".
    QCOMPARE(w.text(QStringLiteral("txtZweck(0)")), QStringLiteral("Mitglieds-Nr: ") + QString::number(nummer.toInt()));
    QCOMPARE(w.text(QStringLiteral("txtZweck(1)")), QStringLiteral("Beitrag bis: 01.07.2025"));
    QCOMPARE(w.text(QStringLiteral("txt(17)")), QStringLiteral("Sehr geehrte Frau Öztürk"));
    QCOMPARE(w.text(QStringLiteral("txt(14)")), QStringLiteral("Öztürk Ayşe"));
    QCOMPARE(w.text(QStringLiteral("cmbORT")), QStringLiteral("Testhausen"));
    if (mandatLeeren)
        w.setzen(QStringLiteral("txt(27)"), {});
    // The fee box is not ticked: whatever the fee field holds, 0 is stored.
    w.setzen(QStringLiteral("txt(19)"), QStringLiteral("25,00"));

    test::MeldungsProtokoll meldungen;
    w.ausfuehren(QStringLiteral("Erstellen"));
    QCOMPARE(meldungen.texte(), QStringList{MitgliedGespeichert});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    // Converted the same way, so the row is looked up under 42 and not "0042".
    const int nr = nummer.toInt();
    QCOMPARE(spalte(w.db, nr, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 10);
    QCOMPARE(spalte(w.db, nr, QStringLiteral("PersonalID")).alsGanzzahl(), 1);
    // The first due date is the first payment date, not what "Nächste Fälligkeit" showed.
    QCOMPARE(spalte(w.db, nr, QStringLiteral("NaechsteFaelligkeit")).alsDatum(), QDate(2025, 4, 1));
    QCOMPARE(spalte(w.db, nr, QStringLiteral("MandatsID")).alsText(), mandat);
    QCOMPARE(spalte(w.db, nr, QStringLiteral("SepaType")).alsText(), QStringLiteral("FRST"));
    QCOMPARE(spalte(w.db, nr, QStringLiteral("Bearbeitungsbetrag")).alsZahl(), 0.0);
    QCOMPARE(spalte(w.db, nr, QStringLiteral("BankeinzugJN")).alsBool(), bankeinzug);
    QCOMPARE(spalte(w.db, nr, QStringLiteral("Anwender")).alsText(), QStringLiteral("Sachbearbeiterin"));
    QCOMPARE(spalte(w.db, nr, QStringLiteral("BLZ")).istNull(), !bankeinzug);
    // The list runs again and stands on the new member.
    QCOMPARE(w.f->liste().AktuelleNummer(), nr);
    QCOMPARE(w.text(QStringLiteral("txt(16)")), QStringLiteral("Erfasst"));

    // Another member right after: a new number is all it takes.
    meldungen.leeren();
    // Every other field keeps what was typed for the first member, so only the new number tells
    // the two saves apart.
    w.setzen(QStringLiteral("txt(0)"), QStringLiteral("44"));
    w.ausfuehren(QStringLiteral("Erstellen"));
    QCOMPARE(meldungen.texte(), QStringList{MitgliedGespeichert});
    QCOMPARE(spalte(w.db, 44, QStringLiteral("Name")).alsText(), QStringLiteral("Öztürk"));
}

// liste 0 means the list position is not checked; only a number that is already taken moves the
// list, here onto 102.
void TestFrmMitglieder::doppelteNummerUndFalscherTyp_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("liste");
    QTest::newRow("vergebene Nummer") << "txt(0)"
                                      << "102" << MitgliedsnummerVergeben << 102;
    QTest::newRow("Datum ohne Tag") << "txt(10)"
                                    << "31.02.1980" << UnzulaessigeDaten << 0;
    QTest::newRow("Nummer aus Buchstaben") << "txt(0)"
                                           << "4x2" << UnzulaessigeDaten << 0;
}

// Five rows remain, the seeded members, so the rejected save inserted nothing. The faulty value
// stays in its field and member 102 is left unchanged.
void TestFrmMitglieder::doppelteNummerUndFalscherTyp()
{
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, meldung);
    QFETCH(int, liste);
    Fenster w;
    w.oeffnen(QStringLiteral("Erstellen"));
    w.neuesMitgliedEintippen(QStringLiteral("50"), false);
    w.setzen(feld, wert);
    test::MeldungsProtokoll meldungen;
    w.ausfuehren(QStringLiteral("Erstellen"));
    QCOMPARE(meldungen.texte(), QStringList{meldung});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QCOMPARE(
        w.db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).zeilen[0][0].alsGanzzahl(),
        5);
    if (liste)
        QCOMPARE(w.f->liste().AktuelleNummer(), liste);
    // The typed fields stay for the correction.
    QCOMPARE(w.text(feld), wert);
    QCOMPARE(spalte(w.db, 102, QStringLiteral("Name")).alsText(), QStringLiteral("Becker"));
}

void TestFrmMitglieder::bearbeitenFaelligkeit_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QDate>("gespeichert");
    // Meanwhile a collection run moved the stored date to 01.02.2024.
    QTest::newRow("unverändert: der Lauf bleibt") << QString() << QDate(2024, 2, 1);
    QTest::newRow("geändert: die Eingabe zählt") << "15.03.2024" << QDate(2024, 3, 15);
}

// Opens on 101 and steps to 102 with cmdNav(2). The database is then changed under the open
// window, and an unchanged due-date field must not overwrite the newer stored date. Emptying
// txt(18) keeps the exit date null.
void TestFrmMitglieder::bearbeitenFaelligkeit()
{
    QFETCH(QString, eingabe);
    QFETCH(QDate, gespeichert);
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    w.c<QPushButton>(QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("102"));
    QCOMPARE(w.text(QStringLiteral("txt(20)")), QStringLiteral("01.01.2024"));
    w.db.verbindung().Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET NaechsteFaelligkeit = :d WHERE MitgliederID = 102"),
        {{QStringLiteral("d"), QDate(2024, 2, 1)}});
    if (!eingabe.isEmpty())
        w.setzen(QStringLiteral("txt(20)"), eingabe);
    w.setzen(QStringLiteral("txt(3)"), QStringLiteral("Neue Straße 5"));
    w.setzen(QStringLiteral("txt(18)"), QString());
    test::MeldungsProtokoll meldungen;
    w.ausfuehren(QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{MitgliedGespeichert});
    QCOMPARE(spalte(w.db, 102, QStringLiteral("NaechsteFaelligkeit")).alsDatum(), gespeichert);
    QCOMPARE(spalte(w.db, 102, QStringLiteral("Strasse")).alsText(), QStringLiteral("Neue Straße 5"));
    QCOMPARE(spalte(w.db, 102, QStringLiteral("AenderungsAnwender")).alsText(), QStringLiteral("Sachbearbeiterin"));
    QVERIFY(spalte(w.db, 102, QStringLiteral("Austrittsdatum")).istNull());
    // The list stands on the saved member and shows what is stored.
    QCOMPARE(w.f->liste().AktuelleNummer(), 102);
    QCOMPARE(w.text(QStringLiteral("txt(20)")), gespeichert.toString(QStringLiteral("dd.MM.yyyy")));
}

// Member 104 is changed before the window opens: an unknown sequence code, no mandate, an empty
// town, bank collection on and a null fee. The checks show how the window displays each of these.
// It also steps with cmdNav(3) to the last member and cmdNav(1) back to 103, where the bank
// controls are disabled.
void TestFrmMitglieder::zeigenUndNavigieren()
{
    Fenster w;
    w.db.verbindung().Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET SepaType = '00FF', MandatsID = NULL, "
                                                "Ort = '', BankeinzugJN = 1, Mitgliedsbetrag = 12.5, "
                                                "Bearbeitungsbetrag = NULL WHERE MitgliederID = 104"));
    w.oeffnen(QStringLiteral("Bearbeiten"));
    // On the first member, stepping back is disabled; on the last one, stepping forward is.
    QVERIFY(!w.c(QStringLiteral("cmdNav(0)"))->isEnabled());
    w.c<QPushButton>(QStringLiteral("cmdNav(3)"))->click();
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("104"));
    QVERIFY(!w.c(QStringLiteral("cmdNav(3)"))->isEnabled());
    QCOMPARE(w.text(QStringLiteral("cmbSeqType")), QStringLiteral("Einmal-Lastschrift"));
    QCOMPARE(w.text(QStringLiteral("txt(27)")), QStringLiteral("00002"));
    QCOMPARE(w.text(QStringLiteral("cmbORT")), QStringLiteral("Testhausen"));
    // The amount 12.5 is shown with three decimals and a decimal comma, and the null fee as
    // "0,00".
    QCOMPARE(w.text(QStringLiteral("txt(13)")), QStringLiteral("12,500"));
    QCOMPARE(w.text(QStringLiteral("txt(19)")), QStringLiteral("0,00"));
    QCOMPARE(w.text(QStringLiteral("txt(16)")), core::VerarbeitungsstatusText(30));
    QVERIFY(w.c(QStringLiteral("chkAbbuchungJN"))->isEnabled());
    QVERIFY(w.c(QStringLiteral("cmbBlz"))->isEnabled());
    w.c<QPushButton>(QStringLiteral("cmdNav(1)"))->click();
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("103"));
    QCOMPARE(w.text(QStringLiteral("cmbSeqType")), QStringLiteral("Folge-Lastschrift"));
    QVERIFY(!w.c(QStringLiteral("chkAbbuchungJN"))->isEnabled());
    QVERIFY(!w.c(QStringLiteral("cmbBlz"))->isEnabled());
}

// Each letter raises the status by one step only from its own starting value (10 to 20, or 20 to
// 30) and leaves higher values as they are.
void TestFrmMitglieder::statusfluss_data()
{
    QTest::addColumn<QString>("funktion");
    QTest::addColumn<int>("vorher");
    QTest::addColumn<int>("nachher");
    QTest::addColumn<QString>("vorlage");
    QTest::newRow("Anschreiben auf 10") << "Anschreiben" << 10 << 20 << "Anschreiben.doc";
    QTest::newRow("Anschreiben auf 30 bleibt 30") << "Anschreiben" << 30 << 30 << "Anschreiben.doc";
    QTest::newRow("Einzugsermächtigung auf 20") << "Einzugsermächtigung" << 20 << 30 << "Einzugsermächtigung.doc";
    QTest::newRow("Einzugsermächtigung auf 200 bleibt")
        << "Einzugsermächtigung" << 200 << 200 << "Einzugsermächtigung.doc";
}

// optAuswahl(3) lists members whatever their status, so 101 is shown even at 200. Before the
// failing run the status is reset to 10, so every row starts from the same value; after the
// failure Anschreiben has still moved it to 20.
void TestFrmMitglieder::statusfluss()
{
    QFETCH(QString, funktion);
    QFETCH(int, vorher);
    QFETCH(int, nachher);
    QFETCH(QString, vorlage);
    Fenster w;
    w.db.verbindung().Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET Verarbeitungsstatus = :s WHERE MitgliederID = 101"),
        {{QStringLiteral("s"), vorher}});
    w.oeffnen(QStringLiteral("Bearbeiten"));
    w.c<QRadioButton>(QStringLiteral("optAuswahl(3)"))->click();
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("101"));
    test::MeldungsProtokoll meldungen;
    w.ausfuehren(funktion);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(w.briefe.size(), size_t(1));
    QCOMPARE(w.briefe[0].vorlage, vorlage);
    QCOMPARE(w.briefe[0].firmenID, 1);
    QCOMPARE(w.briefe[0].mitgliederID, 101);
    QCOMPARE(spalte(w.db, 101, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), nachher);

    // A failing letter says so; for the mandate letter the status then stays.
    w.druckGelingt = false;
    w.db.verbindung().Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET Verarbeitungsstatus = 10 WHERE MitgliederID = 101"));
    w.ausfuehren(funktion);
    QCOMPARE(meldungen.texte(),
        QStringList{funktion == u"Anschreiben" ? AnschreibenNichtGedruckt : EinzugsermaechtigungNichtGedruckt});
    QCOMPARE(
        spalte(w.db, 101, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), funktion == u"Anschreiben" ? 20 : 10);
}

// With both the end date and the remarks empty, Kündigung reports two required fields and asks
// nothing. Answering No leaves the status at 10 and prints nothing; Yes stores status 200, the
// exit date and the remarks, and prints Kündigung.doc. The active list then holds three members.
// Cancelling 102 asks first, confirms, stores 150 and uses today as the exit date.
void TestFrmMitglieder::kuendigenUndStornieren()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    test::MeldungsProtokoll meldungen;
    // Without "Beendet am" and remarks nothing is asked.
    w.setzen(QStringLiteral("txtBemerkung"), {});
    w.ausfuehren(QStringLiteral("Kündigung"));
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(2)});

    meldungen.leeren();
    w.setzen(QStringLiteral("txt(18)"), QStringLiteral("31.12.2026"));
    w.setzen(QStringLiteral("txtBemerkung"), QStringLiteral("Umzug ins Ausland"));
    meldungen.antwortenMit(QMessageBox::No);
    w.ausfuehren(QStringLiteral("Kündigung"));
    QCOMPARE(meldungen.texte(), QStringList{FrageKuendigung});
    // No is the default button, so a hasty Enter does not give notice.
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(spalte(w.db, 101, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 10);
    QVERIFY(w.briefe.empty());

    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    w.ausfuehren(QStringLiteral("Kündigung"));
    QCOMPARE(meldungen.texte(), QStringList{FrageKuendigung});
    QCOMPARE(spalte(w.db, 101, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 200);
    QCOMPARE(spalte(w.db, 101, QStringLiteral("Austrittsdatum")).alsDatum(), QDate(2026, 12, 31));
    QCOMPARE(spalte(w.db, 101, QStringLiteral("Bemerkungen")).alsText(), QStringLiteral("Umzug ins Ausland"));
    QCOMPARE(w.briefe.size(), size_t(1));
    QCOMPARE(w.briefe[0].vorlage, QStringLiteral("Kündigung.doc"));
    QCOMPARE(w.briefe[0].firmenID, 1);

    // The active list no longer holds the member: its first member is shown and cancelled.
    QCOMPARE(w.f->liste().Anzahl(), 3);
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("102"));
    w.setzen(QStringLiteral("txtBemerkung"), QStringLiteral("Doppelt erfasst"));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    w.ausfuehren(QStringLiteral("Stornieren"));
    QCOMPARE(meldungen.texte(), (QStringList{FrageStorno, StornoErfolgreich}));
    QCOMPARE(spalte(w.db, 102, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 150);
    QCOMPARE(spalte(w.db, 102, QStringLiteral("Austrittsdatum")).alsDatum(), QDate::currentDate());
}

// With the box unticked, the path field is disabled and nothing is printed. With it ticked, the
// typed path goes to the callback with an empty template name, and the status stays at 10.
void TestFrmMitglieder::infoschreiben()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    test::MeldungsProtokoll meldungen;
    w.setzen(QStringLiteral("chkInfoSchreiben"), QStringLiteral("0"));
    QVERIFY(!w.c(QStringLiteral("txt(23)"))->isEnabled());
    w.ausfuehren(QStringLiteral("Infoschreiben"));
    QCOMPARE(meldungen.texte(), QStringList{KeinInfoschreiben});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    QVERIFY(w.briefe.empty());

    meldungen.leeren();
    w.setzen(QStringLiteral("chkInfoSchreiben"), QStringLiteral("1"));
    QVERIFY(w.c(QStringLiteral("txt(23)"))->isEnabled());
    w.setzen(QStringLiteral("txt(23)"), QStringLiteral("/srv/vorlagen/Info 2026.docx"));
    w.ausfuehren(QStringLiteral("Infoschreiben"));
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(w.briefe.size(), size_t(1));
    QCOMPARE(w.briefe[0].vorlage, QString());
    QCOMPARE(w.briefe[0].pfad, QStringLiteral("/srv/vorlagen/Info 2026.docx"));
    QCOMPARE(spalte(w.db, 101, QStringLiteral("Verarbeitungsstatus")).alsGanzzahl(), 10);
}

void TestFrmMitglieder::feldregeln()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Erstellen"));
    test::MeldungsProtokoll meldungen;
    // Both amount fields reject text with a message and clear it, and accept a German-formatted
    // number without a message.
    for (const char* n : {"txt(13)", "txt(19)"}) {
        const QString name = QString::fromLatin1(n);
        w.setzen(QStringLiteral("ChkBearbeitungsgebuehrJN"), QStringLiteral("1"));
        w.setzen(name, QStringLiteral("zwölf"));
        w.verlassen(name);
        QCOMPARE(meldungen.letzterText(), NurNumerischeWerte);
        QCOMPARE(w.text(name), QString());
        w.setzen(name, QStringLiteral("1.234,50"));
        meldungen.leeren();
        w.verlassen(name);
        QCOMPARE(meldungen.anzahl(), 0);
    }
    // Herr and a holder already typed: the holder stays.
    w.setzen(QStringLiteral("cmbAnrede"), QStringLiteral("1"));
    w.setzen(QStringLiteral("txt(14)"), QStringLiteral("Firma Krause"));
    w.setzen(QStringLiteral("txt(1)"), QStringLiteral("Krause"));
    w.setzen(QStringLiteral("txt(2)"), QStringLiteral("Jan"));
    w.verlassen(QStringLiteral("txt(1)"));
    QCOMPARE(w.text(QStringLiteral("txt(17)")), QStringLiteral("Sehr geehrter Herr Krause"));
    QCOMPARE(w.text(QStringLiteral("txt(14)")), QStringLiteral("Firma Krause"));
    // Town to postcode only while the postcode is empty.
    w.setzen(QStringLiteral("cmbPLZ"), {});
    w.setzen(QStringLiteral("cmbORT"), QStringLiteral("Prüfdorf"));
    w.verlassen(QStringLiteral("cmbORT"));
    QCOMPARE(w.text(QStringLiteral("cmbPLZ")), QStringLiteral("99992"));
    // Same first payment and due date: the first-collection box can be ticked.
    w.setzen(QStringLiteral("txt(12)"), QStringLiteral("01.05.2026"));
    w.setzen(QStringLiteral("txt(20)"), QStringLiteral("01.05.2026"));
    w.verlassen(QStringLiteral("txt(12)"));
    QVERIFY(w.c(QStringLiteral("chkErstbuchung"))->isEnabled());
    // Blocking puts today's date, unblocking takes it away.
    w.setzen(QStringLiteral("chkSperre"), QStringLiteral("1"));
    QCOMPARE(w.text(QStringLiteral("txtDatumSperre")), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    w.setzen(QStringLiteral("chkSperre"), QStringLiteral("0"));
    QCOMPARE(w.text(QStringLiteral("txtDatumSperre")), QString());
    // A level brings its monthly amount, a bank its BIC.
    w.db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Dienstbezeichnung, "
                                                "Monatsbeitrag) VALUES (7, 'B', 'x', 8.5)"));
    // The box is reloaded after the insert, so the new level 7 can be chosen and brings its
    // monthly amount as 8,500.
    w.c<core::Auswahlfeld>(QStringLiteral("cmbBeitrag"))->anzeigen(core::BeitraegeAnzeigen(w.db.quelle(), {}));
    w.waehlen(QStringLiteral("cmbBeitrag"), QStringLiteral("7"));
    QCOMPARE(w.text(QStringLiteral("txt(13)")), QStringLiteral("8,500"));
    w.setzen(QStringLiteral("chkBankEinzugJN"), QStringLiteral("1"));
    // praefixSuchen finds the item whose text starts with the bank code, and column 1 of that item
    // is the value waehlen looks up.
    w.waehlen(QStringLiteral("cmbBlz"),
        w.c<core::Auswahlfeld>(QStringLiteral("cmbBlz"))
            ->spalte(w.c<core::Auswahlfeld>(QStringLiteral("cmbBlz"))->praefixSuchen(QStringLiteral("99912345")), 1));
    QVERIFY(w.text(QStringLiteral("txt(28)")).startsWith(QStringLiteral("TESTDEFF")));
}

// Four digits in Mitglied seit complete the date with the current year. In the birth-date field
// the century "19" is added and the field waits for the year; six digits finish it. A letter after
// three digits leaves "12.", and one after four completes the date with the current year.
void TestFrmMitglieder::datumEingabe_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("tasten");
    QTest::addColumn<QString>("erwartet");
    // Worked out when the rows are built, so the expected dates match the year of the run.
    const QString jahr = QString::number(QDate::currentDate().year());
    QTest::newRow("Mitglied seit") << "txt(11)"
                                   << "1205"
                                   << "12.05." + jahr;
    QTest::newRow("Geburtstag mit Jahrhundert") << "txt(10)"
                                                << "1205"
                                                << "12.05.19";
    QTest::newRow("Geburtstag zu Ende getippt") << "txt(10)"
                                                << "120580"
                                                << "12.05.1980";
    QTest::newRow("Buchstabe kürzt das halbe Datum") << "txt(12)"
                                                     << "120x"
                                                     << "12.";
    QTest::newRow("Buchstabe im ganzen Datum") << "txt(20)"
                                               << "1205x"
                                               << "12.05." + jahr;
}

void TestFrmMitglieder::datumEingabe()
{
    QFETCH(QString, feld);
    QFETCH(QString, tasten);
    QFETCH(QString, erwartet);
    Fenster w;
    w.oeffnen(QStringLiteral("Erstellen"));
    auto* f = w.c<QLineEdit>(feld);
    f->setFocus();
    QTest::keyClicks(f, tasten);
    QCOMPARE(f->text(), erwartet);
    // Escape empties the field whatever was typed.
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(f->text(), QString());
}

// Ticking bank collection enables every bank field; unticking disables them all and clears the
// direct-debit box.
void TestFrmMitglieder::bankeinzugUndIban()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Erstellen"));
    auto* schalter = w.c<QCheckBox>(QStringLiteral("chkBankEinzugJN"));
    w.setzen(QStringLiteral("chkBankEinzugJN"), QStringLiteral("1"));
    for (const QString& n : Bankfelder())
        QVERIFY2(w.c(n)->isEnabled(), qPrintable(n));
    w.setzen(QStringLiteral("chkAbbuchungJN"), QStringLiteral("1"));
    schalter->click();
    for (const QString& n : Bankfelder())
        QVERIFY2(!w.c(n)->isEnabled(), qPrintable(n));
    QCOMPARE(w.text(QStringLiteral("chkAbbuchungJN")), QStringLiteral("0"));
    schalter->click();

    test::MeldungsProtokoll meldungen;
    w.setzen(QStringLiteral("txt(5)"), QStringLiteral("DE"));
    w.setzen(QStringLiteral("cmbBlz"), QStringLiteral("37040044"));
    w.setzen(QStringLiteral("txt(15)"), QStringLiteral("532013000"));
    w.c<QPushButton>(QStringLiteral("cmdIBAN"))->click();
    QCOMPARE(meldungen.anzahl(), 0);
    // The IBAN is built from the country, bank code and account, with the account 532013000 padded
    // to ten digits in the result.
    QCOMPARE(w.text(QStringLiteral("txt(22)")), QStringLiteral("DE89370400440532013000"));

    // A country code the IBAN cannot be built for.
    w.setzen(QStringLiteral("txt(5)"), QStringLiteral("D"));
    w.c<QPushButton>(QStringLiteral("cmdIBAN"))->click();
    QCOMPARE(meldungen.texte(), QStringList{IbanNichtBerechnet});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QCOMPARE(w.text(QStringLiteral("txt(22)")), QString());

    // Advice only: a wrong check digit and a BIC of another bank warn on leaving; both are kept.
    meldungen.leeren();
    // A wrong check digit and a BIC of another bank each warn once on leaving the field; the typed
    // values are kept. A BIC that starts like the bank's own gives no message.
    w.setzen(QStringLiteral("txt(22)"), QStringLiteral("DE88370400440532013000"));
    w.verlassen(QStringLiteral("txt(22)"));
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QCOMPARE(w.text(QStringLiteral("txt(22)")), QStringLiteral("DE88370400440532013000"));
    meldungen.leeren();
    w.setzen(QStringLiteral("cmbBlz"), QStringLiteral("99912345"));
    w.setzen(QStringLiteral("txt(28)"), QStringLiteral("ANDRDEFF123"));
    w.verlassen(QStringLiteral("txt(28)"));
    QCOMPARE(meldungen.anzahl(), 1);
    w.setzen(QStringLiteral("txt(28)"), QStringLiteral("TESTDEFF"));
    meldungen.leeren();
    w.verlassen(QStringLiteral("txt(28)"));
    QCOMPARE(meldungen.anzahl(), 0);
}

// Matching ignores case and finds parts of words; leading zeros in the number still find 103. With
// both name and first name typed, the name decides: Lena alone would fit 101 and 104. %, _ and *
// are compared as plain characters, so only 103 contains "%", while "B_cker" and "Kr*" find
// nothing. Quotes stay text.
void TestFrmMitglieder::suchmodus_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gefunden");
    QTest::newRow("Nummer mit Nullen") << "txt(0)" << QString() << "00103" << 103;
    QTest::newRow("Name enthält") << "txt(1)" << QString() << "eckm" << 104;
    QTest::newRow("Name und Vorname: der Name zählt") << "txt(1)"
                                                      << "Lena"
                                                      << "Becker" << 102;
    QTest::newRow("Vorname") << "txt(2)" << QString() << "mara" << 103;
    QTest::newRow("Strasse") << "txt(3)" << QString() << "Markt" << 104;
    QTest::newRow("Apostroph") << "txt(1)" << QString() << "O'N" << 103;
    QTest::newRow("Prozent als Text") << "txt(1)" << QString() << "100%" << 103;
    QTest::newRow("Prozent kein Muster") << "txt(1)" << QString() << "%" << 103;
    QTest::newRow("Unterstrich kein Muster") << "txt(1)" << QString() << "B_cker" << 0;
    QTest::newRow("Stern kein Muster") << "txt(1)" << QString() << "Kr*" << 0;
    QTest::newRow("SQL bleibt Text") << "txt(1)" << QString() << "' OR '1'='1" << 0;
}

void TestFrmMitglieder::suchmodus()
{
    QFETCH(QString, feld);
    QFETCH(QString, vorname);
    QFETCH(QString, text);
    QFETCH(int, gefunden);
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    // The window stands on the last member before the search starts; entering search mode disables
    // the search button and enables the number field.
    w.c<QPushButton>(QStringLiteral("cmdNav(3)"))->click();
    w.c<QPushButton>(QStringLiteral("cmdSearch"))->click();
    QVERIFY(w.c(QStringLiteral("lblSeachText"))->isVisible());
    QVERIFY(!w.c(QStringLiteral("cmdSearch"))->isEnabled());
    QVERIFY(w.c(QStringLiteral("txt(0)"))->isEnabled());
    for (const char* n : {"txt(0)", "txt(1)", "txt(2)", "txt(3)"}) {
        QCOMPARE(w.text(QString::fromLatin1(n)), QString());
        // In search mode the four key fields are emptied and shown in the fixed search colour.
        QCOMPARE(core::Hintergrund(w.c(QString::fromLatin1(n))), QColor(225, 225, 150));
    }
    if (!vorname.isEmpty())
        w.setzen(QStringLiteral("txt(2)"), vorname);
    w.setzen(feld, text);
    test::MeldungsProtokoll meldungen;
    // Return in the field runs the search. Afterwards the window leaves search mode whether or not
    // a member was found.
    QTest::keyClick(w.c(feld), Qt::Key_Return);
    if (gefunden) {
        QCOMPARE(meldungen.anzahl(), 0);
        QCOMPARE(w.text(QStringLiteral("txt(0)")), QString::number(gefunden));
    } else {
        QCOMPARE(meldungen.texte(), QStringList{DatensatzNichtGefunden});
        QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    }
    QVERIFY(!w.c(QStringLiteral("lblSeachText"))->isVisible());
    QVERIFY(w.c(QStringLiteral("cmdSearch"))->isEnabled());
    QVERIFY(!w.c(QStringLiteral("txt(0)"))->isEnabled());
}

// The search window lists the members of the list's association and status; a double-click shows
// the member in the window, closing it changes nothing.
void TestFrmMitglieder::listensuche()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    QStringList gelistet;
    QString waehle = QStringLiteral("103");
    // Retries every 10 ms until a modal dialog is active. It then records the numbers listed and
    // double-clicks the row matching waehle, or rejects the dialog when no row matches.
    std::function<void()> imSuchfenster = [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(10, imSuchfenster);
            return;
        }
        auto* liste = d->findChild<QTreeWidget*>(QStringLiteral("lvRecord"));
        gelistet.clear();
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            gelistet << liste->topLevelItem(i)->text(0);
        QTreeWidgetItem* zeile = nullptr;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            if (liste->topLevelItem(i)->text(0) == waehle)
                zeile = liste->topLevelItem(i);
        if (zeile)
            Q_EMIT liste->itemDoubleClicked(zeile, 0);
        else
            d->reject();
    };
    test::MeldungsProtokoll meldungen;
    // Queued before the click, so the helper runs from the event loop that serves the dialog.
    QTimer::singleShot(0, imSuchfenster);
    w.c<QPushButton>(QStringLiteral("cmdListensuche"))->click();
    QCOMPARE(gelistet, (QStringList{"101", "102", "103", "104"}));
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("103"));
    QCOMPARE(w.text(QStringLiteral("txt(1)")), QStringLiteral("O'Neill 100%_*"));
    QCOMPARE(meldungen.anzahl(), 0);

    // An empty waehle matches no row, so the dialog is rejected and 103 stays shown.
    waehle.clear();
    QTimer::singleShot(0, imSuchfenster);
    w.c<QPushButton>(QStringLiteral("cmdListensuche"))->click();
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QStringLiteral("103"));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmMitglieder::anzeigenZeigtGenauDiesesMitglied_data()
{
    QTest::addColumn<int>("nummer");
    QTest::addColumn<int>("firma");
    QTest::addColumn<QString>("name");
    QTest::newRow("nicht das erste der Liste") << 103 << 1 << "O'Neill 100%_*";
    QTest::newRow("Firma des Aufrufers unbekannt") << 104 << 0 << "Beckmann";
    QTest::newRow("anderer Verband als genannt") << 201 << 1 << "Süd";
}

// The member is cancelled first and must still be shown. The list holds exactly that one member,
// even when the association is 0 or a different one. Execute is disabled and the navigation
// hidden.
void TestFrmMitglieder::anzeigenZeigtGenauDiesesMitglied()
{
    QFETCH(int, nummer);
    QFETCH(int, firma);
    QFETCH(QString, name);
    Fenster w;
    // Cancelled members are shown as well.
    w.db.verbindung().Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET Verarbeitungsstatus = 150 WHERE MitgliederID = :n"),
        {{QStringLiteral("n"), nummer}});
    test::MeldungsProtokoll meldungen;
    w.oeffnen(QStringLiteral("Anzeigen"), nummer, firma);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(w.text(QStringLiteral("txt(0)")), QString::number(nummer));
    QCOMPARE(w.text(QStringLiteral("txt(1)")), name);
    QCOMPARE(w.f->liste().Anzahl(), 1);
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Mitgliederstamm [Anzahl der gelieferten Datensätze = 1]"));
    QVERIFY(!w.c(QStringLiteral("cmdAusfuehren"))->isEnabled());
    QVERIFY(!w.c(QStringLiteral("cmdNav(0)"))->isVisible());
}

void TestFrmMitglieder::karteUndAusweis()
{
    Fenster w;
    w.oeffnen(QStringLiteral("Bearbeiten"));
    // The map window gets the postcode, town and street of member 101.
    w.c<QPushButton>(QStringLiteral("cmdMap"))->click();
    QCOMPARE(w.oeffner.aufrufe.size(), 1);
    QCOMPARE(w.oeffner.aufrufe[0].first, QStringLiteral("frmMap"));
    QCOMPARE(w.oeffner.aufrufe[0].second.werte,
        (QStringList{QStringLiteral("99991"), QStringLiteral("Testhausen"), QStringLiteral("Hauptstraße 1")}));
    // Without a town there is no address.
    w.setzen(QStringLiteral("cmbORT"), {});
    // With the town emptied, no second call is recorded.
    w.c<QPushButton>(QStringLiteral("cmdMap"))->click();
    QCOMPARE(w.oeffner.aufrufe.size(), 1);

    w.ausfuehren(QStringLiteral("Ausweis drucken"));
    QCOMPARE(w.oeffner.aufrufe.size(), 2);
    QCOMPARE(w.oeffner.aufrufe[1].first, QStringLiteral("frmAusweisDruck"));
    // The pass window gets the association id and the member number.
    QCOMPARE(w.oeffner.aufrufe[1].second.nummern, (QList<qint64>{1, 101}));
}

QTEST_MAIN(TestFrmMitglieder)
#include "tst_frmMitglieder.moc"
