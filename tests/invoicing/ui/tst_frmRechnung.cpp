// The invoice editor as the office uses it: a fresh window, the exclusive property boxes, the key
// rules of the position fields, an invoice written position by position with its totals, a number
// drawn before the header was complete, deleting positions, travel costs and texts, the change of
// year, discarding, printing and the lock of printed invoices, and the window opened from the
// ribbon of the main window with a text module chosen through the opener. Runs on either engine.

#include "TestDatenbank.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Programmordner.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Pflichtfelder.h"
#include "invoicing/ui/frmRechnung.h"
#include "output/ui/BerichtFensterAusgabe.h"
#include "platform/BerichtDrucker.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;
using invoicing::frmRechnung;

namespace {

// User name every window in this file works as; it is also handed to the report environment built
// in fenster.
const QString Anwender = QStringLiteral("Administrator");
// Fixed "today" handed to each window, so invoice year, date and default VAT rate are predictable;
// the SQL checks below rely on its year 2015.
const QDate Heute(2015, 6, 10);

// Database options for every test: demo data with 25 members, so index 0 of the member list always
// holds a member.
admin::InitOptionen mitBeispielen()
{
    admin::InitOptionen o;
    o.demo = true;
    o.mitglieder = 25;
    return o;
}

// Finds a line edit by its object name; indexed fields carry the index in parentheses, e.g.
// "txtKunde(1)".
QLineEdit* feld(QWidget* w, const QString& name)
{
    return test::finden<QLineEdit>(w, name);
}

// Position field by index. As the tests use them: 0 holds the position number ("1" in a new
// window, "2" after the first save), 1 the count, 2 the amount, 3 the field enabled only by
// property 1, 4 the field the key test calls rabatt, and 5 the currency.
QLineEdit* pos(QWidget* w, int i)
{
    return feld(w, QStringLiteral("txtRechnungsposition(%1)").arg(i));
}

// Property checkbox by index; the object name must stay spelled as written. In these tests 0 shows
// the cost page, 1 and 2 exclude each other, and 3 governs the VAT list.
QCheckBox* eigenschaft(QWidget* w, int i)
{
    return test::finden<QCheckBox>(w, QStringLiteral("chkEingenschaften(%1)").arg(i));
}

// setCurrentIndex alone does not emit activated, which Qt sends only on user interaction; emitting
// it by hand makes the window react as if the user had picked the entry.
void waehlen(core::Auswahlfeld* liste, int index)
{
    liste->setCurrentIndex(index);
    Q_EMIT liste->activated(index);
}

// Fills count, amount, VAT rate and position text, then clicks cmdnew to save the position. On the
// first save of a window this also draws the invoice number, which rechnungSchreiben checks
// against the counter.
void positionEingeben(
    QWidget* w, const QString& anzahl, const QString& betrag, const QString& mwst, const QString& text)
{
    pos(w, 1)->setText(anzahl);
    pos(w, 2)->setText(betrag);
    test::finden<core::Auswahlfeld>(w, QStringLiteral("cmbMwSt"))->wertSetzen(mwst);
    test::finden<QPlainTextEdit>(w, QStringLiteral("txtRechnungsposition(6)"))->setPlainText(text);
    test::finden<QPushButton>(w, QStringLiteral("cmdnew"))->click();
}

// Bilder der Seiten, wenn KORVELLA_BILDER einen Ordner nennt (zum Ansehen, nicht zum Prüfen).
void bilderSpeichern(QWidget* w, const QString& name)
{
    // Nothing is saved unless the variable names a folder, so normal runs skip the page switching
    // entirely.
    const QString ordner = qEnvironmentVariable("KORVELLA_BILDER");
    if (ordner.isEmpty())
        return;
    // Opening the overview of an invoice without a number saves the position, which may ask.
    test::MeldungsProtokoll meldungen;
    // The message protocol above catches any question raised while switching pages, so the loop
    // cannot block on a modal box.
    auto* seiten = test::finden<QTabWidget>(w, QStringLiteral("tabRechnung"));
    for (int i = 0; i < seiten->count(); ++i) {
        // Disabled or hidden pages cannot be shown, so they are skipped; the file name still uses
        // the page index, e.g. "rechnung_3.png".
        if (!seiten->isTabEnabled(i) || !seiten->isTabVisible(i))
            continue;
        seiten->setCurrentIndex(i);
        w->grab().save(QDir(ordner).filePath(QStringLiteral("%1_%2.png").arg(name).arg(i)));
    }
    // Returns to the first page so the window is left as the test found it.
    seiten->setCurrentIndex(0);
}

} // namespace

// Tests the invoice window against a fresh database and MDI area per test function; the settings
// object is created once for the whole run.
class TestFrmRechnung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void neuesFenster_data();
    void neuesFenster();
    void ausschliessendeKaestchen();
    void tastenDerPositionsfelder();
    void rechnungSchreiben();
    void nummerVorVollstaendigemKopf();
    void positionLoeschen();
    void fahrtkostenUndTexte();
    void jahreswechselBehaeltPositionen();
    void verwerfen();
    void druckenSperrt();
    void imHauptfenster();

private:
    // Creates a window in the given mode with the given "today", shows it in the MDI area and
    // starts it with Aufruf.
    frmRechnung* fenster(const QString& modus = QStringLiteral("Erstellen"), const QDate& heute = Heute);
    // A window with the first member and payment term chosen.
    frmRechnung* mitKopf();
    // Runs a query and returns the first column of its first row as an integer.
    qint64 zahl(const QString& sql, const data::Parameter& p = {});

    // Created once in initTestCase and kept until the end of the run.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
};

void TestFrmRechnung::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmRechnung::init()
{
    // A new demo database for every test function, so number counters, positions and log entries
    // never carry over between tests.
    m_db = std::make_unique<test::TestDatenbank>(mitBeispielen());
    m_bereich = std::make_unique<test::MdiBereich>();
}

void TestFrmRechnung::cleanup()
{
    // The area goes first, so the windows are destroyed while the database they read from still
    // exists.
    m_bereich.reset();
    m_db.reset();
}

frmRechnung* TestFrmRechnung::fenster(const QString& modus, const QDate& heute)
{
    const core::Programmordner ordner = m_db->ordner();
    const data::Datenquelle quelle = m_db->quelle();
    // Folder and data source are captured by value, so the factory does not depend on the test
    // object; it builds a report environment for whichever window calls it.
    const auto berichte = [ordner, quelle](QWidget* fenster) {
        return output::FensterBerichtUmgebung(fenster, ordner, quelle, Anwender);
    };
    // Passes the data source, the user, the report factory and the fixed date to the window.
    auto* f = new frmRechnung({quelle, Anwender, berichte, nullptr, heute});
    m_bereich->zeigen(f);
    // The mode string decides the window title, e.g. "Rechnung  [Erstellen]", and whether the
    // navigation buttons show.
    f->Aufruf(modus);
    return f;
}

frmRechnung* TestFrmRechnung::mitKopf()
{
    frmRechnung* f = fenster();
    // Member and payment term are the two header choices the tests make;
    // nummerVorVollstaendigemKopf shows that without the payment term the header is refused.
    waehlen(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMitglied")), 0);
    waehlen(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbZahlungsbedingung")), 0);
    return f;
}

qint64 TestFrmRechnung::zahl(const QString& sql, const data::Parameter& p)
{
    data::Verbindung v = m_db->verbindung();
    // Assumes the query yields at least one row; at() on an empty result would fail the test
    // instead of returning a value.
    return v.Abfragen(sql, p).zeilen.at(0).at(0).alsGanzzahl();
}

void TestFrmRechnung::neuesFenster_data()
{
    // Each row gives a date and the VAT rate the window must preselect for it.
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QString>("mwst");
    // A date in 2015 preselects 19 %, a date in 2006 preselects 16 %.
    QTest::newRow("2015") << QDate(2015, 3, 1) << QStringLiteral("19");
    QTest::newRow("2006") << QDate(2006, 3, 1) << QStringLiteral("16");
}

void TestFrmRechnung::neuesFenster()
{
    QFETCH(QDate, heute);
    QFETCH(QString, mwst);
    frmRechnung* f = fenster(QStringLiteral("Erstellen"), heute);
    // The title holds two spaces before the bracketed mode.
    QCOMPARE(f->windowTitle(), QStringLiteral("Rechnung  [Erstellen]"));
    QCOMPARE(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMwSt"))->currentText(), mwst);
    // Property 3 starts checked, which leaves the VAT list usable.
    QVERIFY(eigenschaft(f, 3)->isChecked());
    QCOMPARE(feld(f, QStringLiteral("txtRechnungsNr"))->text(), QString());
    QCOMPARE(feld(f, QStringLiteral("txtRechnungsJahr"))->text(), QString::number(heute.year()));
    QCOMPARE(feld(f, QStringLiteral("txtRechnungsDatum"))->text(), heute.toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(pos(f, 0)->text(), QStringLiteral("1"));
    QCOMPARE(pos(f, 4)->text(), QStringLiteral("0"));
    QCOMPARE(pos(f, 5)->text(), QStringLiteral("€"));
    QCOMPARE(test::finden<QComboBox>(f, QStringLiteral("cmbFunktion"))->currentText(), QStringLiteral("Vorschau"));
    QCOMPARE(test::finden<QComboBox>(f, QStringLiteral("cmbFunktion"))->itemText(0), QStringLiteral("Bitte wählen"));
    QVERIFY(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbFirma"))->currentIndex() == 0);
    // The navigation buttons stay hidden in "Erstellen" mode; druckenSperrt shows them in
    // "Bearbeiten" mode.
    QVERIFY(test::finden<QPushButton>(f, QStringLiteral("cmdNav(0)"))->isHidden());

    auto* seiten = test::finden<QTabWidget>(f, QStringLiteral("tabRechnung"));
    QCOMPARE(seiten->currentIndex(), 0);
    // Pages 1 to 4 stay disabled until a member is chosen; the cost page is also hidden until
    // property 0 is checked.
    for (int s = 1; s <= 4; ++s)
        QVERIFY(!seiten->isTabEnabled(s));
    QVERIFY(!seiten->isTabVisible(frmRechnung::SeiteKosten));
    waehlen(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMitglied")), 0);
    for (int s = 1; s <= 4; ++s)
        QVERIFY(seiten->isTabEnabled(s));
    QVERIFY(!feld(f, QStringLiteral("txtKunde(1)"))->text().isEmpty());
    // The customer label starts with the name from txtKunde(1) followed by a semicolon.
    QVERIFY(test::finden<QLabel>(f, QStringLiteral("lblKunde"))
                ->text()
                .startsWith(feld(f, QStringLiteral("txtKunde(1)"))->text() + u';'));
    eigenschaft(f, 0)->setChecked(true);
    QVERIFY(seiten->isTabVisible(frmRechnung::SeiteKosten));

    // Payment term: the due date is the invoice date plus the discount days, also after a new date.
    auto* zahlung = test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbZahlungsbedingung"));
    waehlen(zahlung, 0);
    // Discount days come from field 0 and the due date is shown in field 3; with 14 days, for
    // example, 01.03.2015 gives 15.03.2015.
    const int tage = feld(f, QStringLiteral("txtZahlungsbedingungen(0)"))->text().toInt();
    QCOMPARE(feld(f, QStringLiteral("txtZahlungsbedingungen(3)"))->text(),
        heute.addDays(tage).toString(QStringLiteral("dd.MM.yyyy")));
    // Editing the date alone recalculates the due date: with 14 days, 28.02.2015 gives 14.03.2015.
    feld(f, QStringLiteral("txtRechnungsDatum"))->setText(QStringLiteral("28.02.2015"));
    QCOMPARE(feld(f, QStringLiteral("txtZahlungsbedingungen(3)"))->text(),
        QDate(2015, 2, 28).addDays(tage).toString(QStringLiteral("dd.MM.yyyy")));

    // "MwSt" cleared: the list is locked on its first rate.
    eigenschaft(f, 3)->setChecked(false);
    // Clearing property 3 disables the list and resets it to its first entry.
    QVERIFY(!test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMwSt"))->isEnabled());
    QCOMPARE(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMwSt"))->currentIndex(), 0);
    bilderSpeichern(f, QStringLiteral("neu_") + QString::number(heute.year()));
}

void TestFrmRechnung::ausschliessendeKaestchen()
{
    frmRechnung* f = mitKopf();
    // By default the amount field is open and field 3 is locked; checking property 1 swaps the
    // two.
    QVERIFY(pos(f, 2)->isEnabled());
    QVERIFY(!pos(f, 3)->isEnabled());
    eigenschaft(f, 1)->setChecked(true);
    QVERIFY(!pos(f, 2)->isEnabled());
    QVERIFY(pos(f, 3)->isEnabled());
    // Checking property 2 clears property 1 and restores the default fields; checking 1 again
    // clears 2, so at most one of them is ever set.
    eigenschaft(f, 2)->setChecked(true);
    QVERIFY(!eigenschaft(f, 1)->isChecked());
    QVERIFY(pos(f, 2)->isEnabled());
    QVERIFY(!pos(f, 3)->isEnabled());
    eigenschaft(f, 1)->setChecked(true);
    QVERIFY(!eigenschaft(f, 2)->isChecked());
}

void TestFrmRechnung::tastenDerPositionsfelder()
{
    frmRechnung* f = mitKopf();
    // Key clicks only reach a focused widget, so the position page is shown and the window is
    // activated before typing.
    test::finden<QTabWidget>(f, QStringLiteral("tabRechnung"))->setCurrentIndex(frmRechnung::SeitePosition);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f->window()));

    QLineEdit* anzahl = pos(f, 1);
    anzahl->setFocus();
    // Letters are rejected as they are typed, while the comma is accepted as the decimal
    // separator.
    QTest::keyClicks(anzahl, QStringLiteral("12x"));
    QCOMPARE(anzahl->text(), QStringLiteral("12"));
    QTest::keyClicks(anzahl, QStringLiteral(",5"));
    QCOMPARE(anzahl->text(), QStringLiteral("12,5"));
    // Enter moves on to the amount field and formats the count with two decimals: "12,5" becomes
    // "12,50".
    QTest::keyClick(anzahl, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), pos(f, 2));
    QCOMPARE(anzahl->text(), QStringLiteral("12,50"));

    // "Betrag" skips "Tagespauschale"; Enter in an empty field stays.
    QLineEdit* betrag = pos(f, 2);
    // Enter in an empty amount field keeps the focus there.
    QTest::keyClick(betrag, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), betrag);
    QTest::keyClicks(betrag, QStringLiteral("1234,5"));
    QTest::keyClick(betrag, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), pos(f, 4));
    // After Enter, focus skips field 3 and lands on field 4, and the amount gains a thousands
    // separator: "1234,5" becomes "1.234,50".
    QCOMPARE(betrag->text(), QStringLiteral("1.234,50"));

    // Escape empties; "Währung" is no number and stays as typed.
    QLineEdit* rabatt = pos(f, 4);
    // Escape clears the field instead of restoring a value.
    QTest::keyClick(rabatt, Qt::Key_Escape);
    QCOMPARE(rabatt->text(), QString());
    // Entering and leaving the currency field leaves "€" as it is, since that field is not
    // formatted as a number.
    pos(f, 5)->setFocus();
    QCOMPARE(pos(f, 5)->text(), QStringLiteral("€"));
    pos(f, 1)->setFocus();
    QCOMPARE(pos(f, 5)->text(), QStringLiteral("€"));
}

void TestFrmRechnung::rechnungSchreiben()
{
    test::MeldungsProtokoll meldungen;
    // The counter is read before the first save; the saved invoice must take the next value, e.g.
    // 41 becomes 42.
    const qint64 vorher = zahl(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'ReAus'"));
    frmRechnung* f = mitKopf();
    test::finden<QPlainTextEdit>(f, QStringLiteral("txtKopftext"))
        ->setPlainText(QStringLiteral("Sehr geehrte Damen und Herren,"));
    positionEingeben(f, QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Beratung"));
    // Saving a position with a complete header raises no message.
    QCOMPARE(meldungen.anzahl(), 0);
    const int nummer = int(vorher + 1);
    QCOMPARE(feld(f, QStringLiteral("txtRechnungsNr"))->text(), QString::number(nummer));
    QCOMPARE(zahl(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'ReAus'")), nummer);
    // After a save the position number advances to 2, the count is cleared and fields 3 and 4
    // return to "0,00".
    QCOMPARE(pos(f, 0)->text(), QStringLiteral("2"));
    QCOMPARE(pos(f, 1)->text(), QString());
    QCOMPARE(pos(f, 3)->text(), QStringLiteral("0,00"));
    QCOMPARE(pos(f, 4)->text(), QStringLiteral("0,00"));
    QCOMPARE(pos(f, 5)->text(), QStringLiteral("€"));
    // A second position at 7 % VAT, so the totals below mix two rates.
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("Material"));

    // The invoice is keyed by number and year; 2015 is the year of Heute.
    const data::Parameter schluessel{{QStringLiteral("nr"), nummer}, {QStringLiteral("j"), 2015}};
    QCOMPARE(
        zahl(QStringLiteral("SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = :nr AND RechnungsJahr = :j"),
            schluessel),
        2);
    // A freshly written invoice has status 10; druckenSperrt shows 60 after printing.
    QCOMPARE(zahl(QStringLiteral(
                      "SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :j"),
                 schluessel),
        10);
    data::Verbindung v = m_db->verbindung();
    const data::Ergebnis k = v.Abfragen(QStringLiteral("SELECT Kopftext, Fusstext, MwStJN, Name FROM RechnungsKopf "
                                                       "WHERE RechnungsNr = :nr AND RechnungsJahr = :j"),
        schluessel);
    QCOMPARE(k.zeilen[0][0].alsText(), QStringLiteral("Sehr geehrte Damen und Herren,"));
    // The unused footer is stored as a single blank, not as an empty string.
    QCOMPARE(k.zeilen[0][1].alsText(), QStringLiteral(" "));
    QVERIFY(k.zeilen[0][2].alsBool());
    QCOMPARE(k.zeilen[0][3].alsText(), feld(f, QStringLiteral("txtKunde(1)"))->text());

    test::finden<QTabWidget>(f, QStringLiteral("tabRechnung"))->setCurrentIndex(frmRechnung::SeiteUebersicht);
    auto* liste = test::finden<QTreeWidget>(f, QStringLiteral("lvTable"));
    QCOMPARE(liste->topLevelItemCount(), 2);
    // First row: amount 10,00, discount 0,00 % and total 20,00, which is 2 × 10,00.
    QCOMPARE(liste->topLevelItem(0)->text(2), QStringLiteral("10,00"));
    QCOMPARE(liste->topLevelItem(0)->text(4), QStringLiteral("0,00 %"));
    QCOMPARE(liste->topLevelItem(0)->text(5), QStringLiteral("20,00"));
    // The total count adds the counts of both positions: 2 + 1 = 3.
    QCOMPARE(test::finden<QLabel>(f, QStringLiteral("lblStunden"))->text(), QStringLiteral("Gesamtanzahl: 3"));
    // Net 2 × 10 + 1 × 5 = 25,00; VAT 20 × 19 % = 3,80 plus 5 × 7 % = 0,35, giving 4,15; gross
    // 25,00 + 4,15 = 29,15.
    QCOMPARE(test::finden<QLabel>(f, QStringLiteral("lblSumme"))->text(),
        QStringLiteral("EUR: 25,00 €\nMwSt:   4,15 €\nBetrag: 29,15 €"));
    // Selecting a row shows that position's text in the help text field.
    liste->setCurrentItem(liste->topLevelItem(1));
    QCOMPARE(
        test::finden<QPlainTextEdit>(f, QStringLiteral("txtHilfstext"))->toPlainText(), QStringLiteral("Material"));
    bilderSpeichern(f, QStringLiteral("rechnung"));
}

void TestFrmRechnung::nummerVorVollstaendigemKopf()
{
    test::MeldungsProtokoll meldungen;
    frmRechnung* f = fenster();
    // Only the member is chosen and the payment term is left open, so the header lacks one
    // required field.
    waehlen(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMitglied")), 0);
    test::finden<QTabWidget>(f, QStringLiteral("tabRechnung"))->setCurrentIndex(frmRechnung::SeitePosition);
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Beratung"));

    // Number drawn, header refused: the number stays, the user is sent to the header.
    const QString nummer = feld(f, QStringLiteral("txtRechnungsNr"))->text();
    QVERIFY(!nummer.isEmpty());
    // Exactly one message, the required-field text for one field, and the window switches to the
    // header page.
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(meldungen.letzterText(), core::PflichtfelderMeldung(1));
    QCOMPARE(test::finden<QTabWidget>(f, QStringLiteral("tabRechnung"))->currentIndex(), frmRechnung::SeiteKopf);
    const QString zaehlen = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RechnungsNr = :nr AND RechnungsJahr = 2015");
    const data::Parameter nr{{QStringLiteral("nr"), nummer.toInt()}};
    // The number is shown, but no header row exists yet under it.
    QCOMPARE(zahl(zaehlen.arg(QStringLiteral("RechnungsKopf")), nr), 0);

    // Header complete: the next save stores the header instead of the position, the one after the
    // position; no second number is drawn.
    waehlen(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbZahlungsbedingung")), 0);
    // With the header complete, this click stores only the header; no position is written and the
    // count "1" stays in its field for the next click.
    test::finden<QPushButton>(f, QStringLiteral("cmdnew"))->click();
    QCOMPARE(zahl(zaehlen.arg(QStringLiteral("RechnungsKopf")), nr), 1);
    QCOMPARE(zahl(zaehlen.arg(QStringLiteral("RechnungsPositionen")), nr), 0);
    QCOMPARE(pos(f, 1)->text(), QStringLiteral("1"));
    // The second click stores the position under the same number; the counter equals that number,
    // so no second number was drawn, and no further message appeared.
    test::finden<QPushButton>(f, QStringLiteral("cmdnew"))->click();
    QCOMPARE(zahl(zaehlen.arg(QStringLiteral("RechnungsPositionen")), nr), 1);
    QCOMPARE(feld(f, QStringLiteral("txtRechnungsNr"))->text(), nummer);
    QCOMPARE(zahl(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'ReAus'")), nummer.toInt());
    QCOMPARE(meldungen.anzahl(), 1);
}

void TestFrmRechnung::positionLoeschen()
{
    test::MeldungsProtokoll meldungen;
    frmRechnung* f = mitKopf();
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Eins"));
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("19"), QStringLiteral("Zwei"));
    const int nummer = feld(f, QStringLiteral("txtRechnungsNr"))->text().toInt();
    // The position number field selects what cmddelete removes; the formatted form "1,00" is
    // accepted as position 1.
    pos(f, 0)->setText(QStringLiteral("1,00"));
    test::finden<QPushButton>(f, QStringLiteral("cmddelete"))->click();
    QCOMPARE(meldungen.anzahl(), 0);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = :nr");
    QCOMPARE(zahl(sql, {{QStringLiteral("nr"), nummer}}), 1);

    // Position 7 does not exist: the window shows a critical error, deletes nothing and writes one
    // log entry under RechnungspositionenLoeschen.
    pos(f, 0)->setText(QStringLiteral("7"));
    test::finden<QPushButton>(f, QStringLiteral("cmddelete"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Fehler beim löschen der Rechnungsposition!")});
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Critical);
    QCOMPARE(zahl(sql, {{QStringLiteral("nr"), nummer}}), 1);
    QCOMPARE(zahl(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = 'RechnungspositionenLoeschen' "
                                 "AND Beschreibung = 'Fehler beim löschen der Rechnungsposition'")),
        1);
}

void TestFrmRechnung::fahrtkostenUndTexte()
{
    test::MeldungsProtokoll meldungen;
    frmRechnung* f = mitKopf();
    // Property 0 opens the cost page. Adding travel costs before any travel data is entered raises
    // one message; its text is not checked here.
    eigenschaft(f, 0)->setChecked(true);
    test::finden<QPushButton>(f, QStringLiteral("cmdHinzufuegen"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    // The position draws the invoice number that the travel costs are stored under.
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Eins"));
    const int nummer = feld(f, QStringLiteral("txtRechnungsNr"))->text().toInt();

    feld(f, QStringLiteral("txtFahrkosten(1)"))->setText(QStringLiteral("0,30"));
    feld(f, QStringLiteral("txtFahrkosten(2)"))->setText(QStringLiteral("100"));
    feld(f, QStringLiteral("txtFahrkosten(3)"))->setText(QStringLiteral("Anfahrt"));
    // Rate 0,30, 100 kilometres and a text; adding stores one travel row and raises no further
    // message.
    test::finden<QPushButton>(f, QStringLiteral("cmdHinzufuegen"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    data::Verbindung v = m_db->verbindung();
    const data::Parameter nr{{QStringLiteral("nr"), nummer}};
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT AnzahlFahrten, Kilometerbetrag, GefahreneKilometer, "
                                                       "Positionstext, Tag FROM Fahrkosten WHERE RechnungsNr = :nr"),
        nr);
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), 1);
    QCOMPARE(e.zeilen[0][1].alsZahl(), 0.3);
    QCOMPARE(e.zeilen[0][2].alsZahl(), 100.0);
    QCOMPARE(e.zeilen[0][3].alsText(), QStringLiteral("Anfahrt"));
    // The day column is filled even though the test never enters a day.
    QVERIFY(!e.zeilen[0][4].alsText().isEmpty());
    // After storing, the kilometre field is shown formatted: "100" becomes "100,00".
    QCOMPARE(feld(f, QStringLiteral("txtFahrkosten(2)"))->text(), QStringLiteral("100,00"));

    // Leaving a text field stores both texts; an emptied one as a blank.
    auto* kopf = test::finden<QPlainTextEdit>(f, QStringLiteral("txtKopftext"));
    kopf->setPlainText(QString());
    test::finden<QPlainTextEdit>(f, QStringLiteral("txtFußtext"))
        ->setPlainText(QStringLiteral("Mit freundlichen Grüßen"));
    // A focus-out event sent directly is enough to trigger the save, with no real focus change
    // needed.
    QFocusEvent weg(QEvent::FocusOut);
    QApplication::sendEvent(kopf, &weg);
    const data::Ergebnis t
        = v.Abfragen(QStringLiteral("SELECT Kopftext, Fusstext FROM RechnungsKopf WHERE RechnungsNr = :nr"), nr);
    // The emptied header text is stored as a single blank, and the footer text is stored along
    // with it.
    QCOMPARE(t.zeilen[0][0].alsText(), QStringLiteral(" "));
    QCOMPARE(t.zeilen[0][1].alsText(), QStringLiteral("Mit freundlichen Grüßen"));
    bilderSpeichern(f, QStringLiteral("fahrt"));
}

void TestFrmRechnung::jahreswechselBehaeltPositionen()
{
    test::MeldungsProtokoll meldungen;
    frmRechnung* f = mitKopf();
    for (int i = 0; i < 3; ++i)
        positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Arbeit"));
    const int nummer = feld(f, QStringLiteral("txtRechnungsNr"))->text().toInt();
    // Moving the date into 2016 and running "Ändern" changes the invoice year.
    feld(f, QStringLiteral("txtRechnungsDatum"))->setText(QStringLiteral("05.01.2016"));
    test::funktionAusfuehren(f, QStringLiteral("Ändern"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Rechnung erfolgreich geändert!")});
    // The success message uses the warning symbol.
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Warning);
    QCOMPARE(feld(f, QStringLiteral("txtRechnungsJahr"))->text(), QStringLiteral("2016"));
    const QString sql
        = QStringLiteral("SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = :nr AND RechnungsJahr = :j");
    // All three positions move with the header to 2016, and none remain under 2015.
    QCOMPARE(zahl(sql, {{QStringLiteral("nr"), nummer}, {QStringLiteral("j"), 2016}}), 3);
    QCOMPARE(zahl(sql, {{QStringLiteral("nr"), nummer}, {QStringLiteral("j"), 2015}}), 0);

    // Positions saved afterwards belong to the invoice in its new year.
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Nachtrag"));
    QCOMPARE(zahl(sql, {{QStringLiteral("nr"), nummer}, {QStringLiteral("j"), 2016}}), 4);
    QCOMPARE(meldungen.anzahl(), 1);
}

void TestFrmRechnung::verwerfen()
{
    test::MeldungsProtokoll meldungen;
    frmRechnung* f = mitKopf();
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Eins"));
    const data::Parameter nr{{QStringLiteral("nr"), feld(f, QStringLiteral("txtRechnungsNr"))->text().toInt()}};
    const QString kopf
        = QStringLiteral("SELECT COUNT(*) FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = 2015");
    {
        // The invoice is marked as printed directly in the database; the connection object ends
        // with the block, before the window acts.
        data::Verbindung v = m_db->verbindung();
        v.Ausfuehren(
            QStringLiteral("UPDATE RechnungsKopf SET GedrucktJN = 1 WHERE RechnungsNr = :nr AND RechnungsJahr = 2015"),
            nr);
    }
    // Discarding a printed invoice does nothing and shows no message; the header remains.
    test::funktionAusfuehren(f, QStringLiteral("Verwerfen"));
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(zahl(kopf, nr), 1);
    {
        data::Verbindung v = m_db->verbindung();
        v.Ausfuehren(
            QStringLiteral("UPDATE RechnungsKopf SET GedrucktJN = 0 WHERE RechnungsNr = :nr AND RechnungsJahr = 2015"),
            nr);
    }
    // Once unmarked, discarding removes both header and positions and confirms with one message.
    test::funktionAusfuehren(f, QStringLiteral("Verwerfen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Rechnung wurde aus dem System enfernt!")});
    QCOMPARE(zahl(kopf, nr), 0);
    QCOMPARE(zahl(QStringLiteral(
                      "SELECT COUNT(*) FROM RechnungsPositionen WHERE RechnungsNr = :nr AND RechnungsJahr = 2015"),
                 nr),
        0);

    // Without a number the function box logs and says so.
    meldungen.leeren();
    // A fresh window has no invoice number, so "Vorschau" fails with a message and one log entry
    // under the click handler's name.
    frmRechnung* leer = fenster();
    test::funktionAusfuehren(leer, QStringLiteral("Vorschau"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Fehler beim Anzeigen der Rechnung")});
    QCOMPARE(zahl(QStringLiteral(
                 "SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = 'cmdAusfuehren_Click;Formular=Rechnung'")),
        1);
}

void TestFrmRechnung::druckenSperrt()
{
    test::MeldungsProtokoll meldungen;
    // The print target setting sends printed reports to a PDF in the "Druck" folder of the program
    // folder, which is checked further down.
    core::Installationseinstellungen(m_db->ordner())
        .setzeWert(platform::BerichtDruckziel::Einstellung, QStringLiteral("PDF:Druck"));
    frmRechnung* f = mitKopf();
    positionEingeben(f, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("19"), QStringLiteral("Eins"));
    const int nummer = feld(f, QStringLiteral("txtRechnungsNr"))->text().toInt();
    // Printing raises no message, sets the status to 60 and marks the invoice as printed.
    test::funktionAusfuehren(f, QStringLiteral("Drucken"));
    QCOMPARE(meldungen.anzahl(), 0);
    const data::Parameter nr{{QStringLiteral("nr"), nummer}};
    QCOMPARE(zahl(QStringLiteral(
                      "SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = 2015"),
                 nr),
        60);
    QCOMPARE(
        zahl(QStringLiteral("SELECT GedrucktJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = 2015"),
            nr),
        1);
    QVERIFY(!QDir(m_db->ordner().pfad(QStringLiteral("Druck"))).entryList({QStringLiteral("*.pdf")}).isEmpty());
    // After printing, each of these buttons and text fields is disabled; the failing name is
    // reported.
    for (const char* name :
        {"cmdnew", "cmddelete", "cmdHinzufuegen", "txtKopftext", "txtFußtext", "cmdFusstextAendern"})
        QVERIFY2(!test::finden<QWidget>(f, QString::fromUtf8(name))->isEnabled(), name);

    // Opened again for editing the printed invoice stays locked; changes are refused.
    f->close();
    // The navigation buttons are visible in "Bearbeiten" mode; the test expects cmdNav(3) to bring
    // up the invoice just printed.
    frmRechnung* b = fenster(QStringLiteral("Bearbeiten"));
    QCOMPARE(b->windowTitle(), QStringLiteral("Rechnung  [Bearbeiten]"));
    QVERIFY(!test::finden<QPushButton>(b, QStringLiteral("cmdNav(0)"))->isHidden());
    test::finden<QPushButton>(b, QStringLiteral("cmdNav(3)"))->click();
    QCOMPARE(feld(b, QStringLiteral("txtRechnungsNr"))->text(), QString::number(nummer));
    // The loaded printed invoice keeps the save button disabled, while its position text is still
    // shown.
    QVERIFY(!test::finden<QPushButton>(b, QStringLiteral("cmdnew"))->isEnabled());
    QCOMPARE(test::finden<QPlainTextEdit>(b, QStringLiteral("txtRechnungsposition(6)"))->toPlainText(),
        QStringLiteral("Eins"));
    // "Ändern" on a printed invoice is refused with one information message.
    test::funktionAusfuehren(b, QStringLiteral("Ändern"));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Sie dürfen die Rechnung nicht verändern, da sie bereits gedruckt wurde!")});
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Information);
}

void TestFrmRechnung::imHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    // A main window as the administrator, 1100 by 800 pixels.
    test::Hauptfenster hauptfenster(m_db->ordner(), Anwender, {1100, 800});
    shell::frmMDI& mdi = hauptfenster.mdi();

    // Without an invoice of this user in this year "Bearbeiten" becomes "Erstellen".
    {
        // Uses the year of the system clock rather than Heute, deleting every invoice header of
        // that year.
        data::Verbindung v = m_db->verbindung();
        v.Ausfuehren(QStringLiteral("DELETE FROM RechnungsKopf WHERE RechnungsJahr = :j"),
            {{QStringLiteral("j"), QDate::currentDate().year()}});
    }
    mdi.BefehlAusfuehren(QStringLiteral("Rechnung bearbeiten"));
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    // A QPointer becomes null once the widget is deleted, unlike a raw pointer.
    QPointer<QWidget> f = mdi.bereich()->subWindowList().at(0)->widget();
    QCOMPARE(f->objectName(), QStringLiteral("frmRechnung"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Rechnung  [Erstellen]"));
    // Closing schedules deletion; qWait(0) processes pending events and the deferred deletes are
    // flushed, so the subwindow list is empty before the check.
    mdi.bereich()->subWindowList().at(0)->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(mdi.bereich()->subWindowList().isEmpty());

    // "Rechnung erstellen" opens the window in "Erstellen" mode directly.
    mdi.BefehlAusfuehren(QStringLiteral("Rechnung erstellen"));
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    f = mdi.bereich()->subWindowList().at(0)->widget();
    QCOMPARE(f->windowTitle(), QStringLiteral("Rechnung  [Erstellen]"));
    waehlen(test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMitglied")), 0);

    // A text module chosen in its window lands in the position text.
    test::finden<QPushButton>(f, QStringLiteral("cmdBaustein"))->click();
    QCOMPARE(mdi.bereich()->subWindowList().size(), 2);
    QWidget* bausteine = mdi.bereich()->activeSubWindow()->widget();
    QCOMPARE(bausteine->objectName(), QStringLiteral("frmBausteine"));
    const QString text = test::finden<QPlainTextEdit>(bausteine, QStringLiteral("txt"))->toPlainText();
    QVERIFY(!text.isEmpty());
    test::finden<QPushButton>(bausteine, QStringLiteral("cmdVerwenden"))->click();
    QCOMPARE(test::finden<QPlainTextEdit>(f, QStringLiteral("txtRechnungsposition(6)"))->toPlainText(), text);

    // Header and footer texts chosen in theirs land in the text fields.
    test::finden<QPushButton>(f, QStringLiteral("cmdFusstextAendern"))->click();
    QWidget* texte = mdi.bereich()->activeSubWindow()->widget();
    QCOMPARE(texte->objectName(), QStringLiteral("frmKopfFusstexte"));
    test::finden<QPushButton>(texte, QStringLiteral("cmdVerwenden"))->click();
    QVERIFY(!test::finden<QPlainTextEdit>(f, QStringLiteral("txtKopftext"))->toPlainText().isEmpty());
    QCOMPARE(meldungen.anzahl(), 0);
    bilderSpeichern(f, QStringLiteral("mdi"));
}

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmRechnung)
#include "tst_frmRechnung.moc"
