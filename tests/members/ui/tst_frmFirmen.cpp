// The company window and its bank-account window as the office meets them: a new association with
// the next number in every association list, an association without accounts, a logo whose file
// has gone, two standard accounts only after the question, the IBAN button, the in-use refusal,
// the creditor identifier warning, and both windows opened inside the main window by the ribbon.

#include "members/FirmaKonten.h"
#include "members/FirmaStamm.h"
#include "members/ui/frmFirmen.h"
#include "members/ui/frmFirmenstammBanken.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Listenfueller.h"
#include "core/Programmordner.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Pflichtfelder.h"
#include "members/Bankhinweise.h"
#include "scheduling/ui/frmMap.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

namespace {

// The user name passed to every window and expected in the Anwender and AenderungsAnwender
// columns.
const QString Anwender = QStringLiteral("Tester");
// A bank code of its own, so that the bank-code file does not matter.
const QString Blz = QStringLiteral("99912345");
// Stored with the bank code in the BLZ table; the bank window takes the BIC from there once the
// code is chosen.
const QString Bic = QStringLiteral("TESTDEF1XXX");
const QString Bankname = QStringLiteral("Testbank Münsterland");

// Returns the first column of the first row, or a default Wert when the query finds no row.
data::Wert feld(const test::TestDatenbank& db, const QString& sql)
{
    const data::Ergebnis e = db.verbindung().Abfragen(sql);
    return e.zeilen.empty() ? data::Wert() : e.zeilen.front().front();
}

// The argument is appended to "SELECT COUNT(*) FROM ", so it may carry a WHERE clause, as in
// zweiStandardkontenMitFrage.
qint64 anzahl(const test::TestDatenbank& db, const QString& tabelleUndBedingung)
{
    return feld(db, QStringLiteral("SELECT COUNT(*) FROM ") + tabelleUndBedingung).alsGanzzahl();
}

// The reference rows the company window needs, and one association (number 5) with a calendar,
// a logo path and commission rates.
void stammdatenAnlegen(const test::TestDatenbank& db)
{
    data::Verbindung v = db.verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO Branchen (BranchenID, Bezeichnung) VALUES (1, 'Verbände')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, 'Rechnungen')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO PLZ (plz, Ort) VALUES ('48143', 'Münster')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO PLZ (plz, Ort) VALUES ('20095', 'Hamburg')"));
    // The only bank row, with the test's own bank code, name and BIC. kontoEintragen chooses it.
    v.Ausfuehren(QStringLiteral("INSERT INTO BLZ (BLZ, Name, plz, Ort, BIC) VALUES (:b, :n, '48143', 'Münster', :c)"),
        {{QStringLiteral("b"), Blz}, {QStringLiteral("n"), Bankname}, {QStringLiteral("c"), Bic}});
    // Association 5 has country AT, rates of 4.5 and 3.25, a logo path whose file does not exist,
    // and the creditor identifier that glaeubigerIdNurWarnung changes.
    v.Ausfuehren(QStringLiteral(
        "INSERT INTO FirmenstammExtern (FirmenID, AnredeID, BranchenID, Name, Strasse, plz, Ort, Land, Telefon, "
        "UStNr, SepaID, ProvJahr, ProvVorjahr, SperreJN, logo, KalenderID) VALUES (5, 3, 1, 'Verband Nord', "
        "'Hafenstraße 1', '20095', 'Hamburg', 'AT', '040 1234', 'DE123456789', 'DE98ZZZ09999999999', 4.5, 3.25, 0, "
        "'/nicht/mehr/da/logo.bmp', 1)"));
    // The number counter stands at 5, so the next new association gets number 6.
    v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 5 WHERE Schluessel = 'FirmenstammIntern'"));
}

// Looks up a child by object name and logs a warning when it is not found. In that case it returns
// null.
template <typename T> T* kind(QWidget* fenster, const QString& name)
{
    T* w = fenster->findChild<T*>(name);
    if (!w)
        qWarning() << "control not found:" << name;
    return w;
}

// Gives the text of a line edit or the current text of a combo box. It gives an empty string for
// any other widget or when no widget has that name.
QString text(QWidget* fenster, const QString& name)
{
    QWidget* w = fenster->findChild<QWidget*>(name);
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

// A selection field first tries to select the entry with that value, such as "3" for a salutation.
// Failing that, it takes the value as edit text. Plain line edits just get the text.
void setzen(QWidget* fenster, const QString& name, const QString& wert)
{
    QWidget* w = fenster->findChild<QWidget*>(name);
    if (auto* a = qobject_cast<core::Auswahlfeld*>(w)) {
        if (!a->wertSetzen(wert))
            a->setEditText(wert);
    } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
        t->setText(wert);
    } else {
        qWarning() << "cannot fill" << name;
    }
}

// Chooses a function of the function box (as the user does, with its activation) and runs it.
void ausfuehren(QWidget* fenster, const QString& funktion, bool nurWaehlen = false)
{
    // findText needs the exact function text. A missing text fails the QVERIFY2 below, which
    // returns only from this helper, not from the calling test.
    auto* box = kind<QComboBox>(fenster, QStringLiteral("cmbFunktion"));
    const int i = box->findText(funktion);
    QVERIFY2(i >= 0, qPrintable(funktion));
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice. The signal
    // is emitted here by hand so that the window reacts as it does to the user.
    Q_EMIT box->activated(i);
    // With nurWaehlen, the function is only chosen. "Hinzufügen", for example, empties the fields,
    // and the data is entered afterwards.
    if (!nurWaehlen)
        kind<QPushButton>(fenster, QStringLiteral("cmdAusfuehren"))->click();
}

QStringList funktionen(QWidget* fenster)
{
    auto* box = kind<QComboBox>(fenster, QStringLiteral("cmbFunktion"));
    QStringList texte;
    for (int i = 0; i < box->count(); ++i)
        texte << box->itemText(i);
    return texte;
}

// Outside the main window, the bank window opens as a top-level widget. Only a visible one counts,
// since closed windows can linger until their deferred deletion runs.
members::frmFirmenstammBanken* bankfenster()
{
    const auto fenster = QApplication::topLevelWidgets();
    for (QWidget* w : fenster)
        if (auto* b = qobject_cast<members::frmFirmenstammBanken*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

// Chooses the bank code from the list as the user does, which brings its BIC along.
void kontoEintragen(QWidget* banken, const QString& konto, bool standard)
{
    // txt(1) is the bank-code selection field. The entry searched for is the test bank code
    // followed by a blank.
    auto* blz = kind<core::Auswahlfeld>(banken, QStringLiteral("txt(1)"));
    const int zeile = blz->wertSuchen(Blz + QLatin1Char(' '));
    QVERIFY(zeile >= 0);
    blz->setCurrentIndex(zeile);
    // Emitting activated lets the window fill in the bank's BIC, as it does for a user's choice.
    Q_EMIT blz->activated(zeile);
    setzen(banken, QStringLiteral("txt(3)"), konto);
    setzen(banken, QStringLiteral("txt(4)"), QStringLiteral("Verband Nord"));
    // The IBAN is computed from the bank code and the account before the standard mark is set.
    kind<QPushButton>(banken, QStringLiteral("cmdIBAN"))->click();
    kind<QCheckBox>(banken, QStringLiteral("chkStandard"))->setChecked(standard);
}

// Processes pending events, then runs the deferred deletions that deleteLater queued, so closed
// windows are really gone.
void geloeschteAufraeumen()
{
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestFrmFirmen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void neuerVerbandNaechsteNummer();
    void verbandOhneKonten();
    void logoOhneDateiBehaeltPfad();
    void zweiStandardkontenMitFrage();
    void ibanKnopf_data();
    void ibanKnopf();
    void verwendetesKontoWirdNichtGeloescht();
    void glaeubigerIdNurWarnung();
    void imHauptfensterPerMenue();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmFirmen::initTestCase()
{
    // Created once before the first test and kept for the whole run, so every test uses the same
    // settings.
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

// Closes any bank window a test left open, for instance after a failed check. It then runs the
// deferred deletions, so bankfenster() in the next test cannot find an old window.
void TestFrmFirmen::cleanup()
{
    const auto fenster = QApplication::topLevelWidgets();
    for (QWidget* w : fenster)
        if (qobject_cast<members::frmFirmenstammBanken*>(w))
            w->close();
    geloeschteAufraeumen();
}

void TestFrmFirmen::neuerVerbandNaechsteNummer()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    test::MeldungsProtokoll meldungen;
    members::frmFirmen f({db.quelle(), Anwender});
    // Mode "Erstellen" with kind 1, which the window shows under the title "Hauptverband".
    f.Aufruf(QStringLiteral("Erstellen"), 1);

    QCOMPARE(f.windowTitle(), QStringLiteral("Hauptverband"));
    QCOMPARE(f.art(), 1);
    auto* seiten = kind<QTabWidget>(&f, QStringLiteral("tabFirmen"));
    QCOMPARE(seiten->count(), 4);
    QCOMPARE(seiten->tabText(0), QStringLiteral("Stammdaten"));
    QCOMPARE(seiten->tabText(1), QStringLiteral("Bankinformationen"));
    QCOMPARE(seiten->tabText(2), QStringLiteral("Logo"));
    QCOMPARE(seiten->tabText(3), QStringLiteral("Bemerkungen"));
    QCOMPARE(seiten->currentIndex(), 0);
    // The function box offers only "Bitte wählen", the mode itself and "Zeige Pflichtfelder".
    QCOMPARE(funktionen(&f), (QStringList{core::BitteWaehlen, QStringLiteral("Erstellen"), core::FktPflichtfelder}));
    // The navigation buttons are hidden while a new association is being created.
    QVERIFY(!kind<QWidget>(&f, QStringLiteral("cmdNav(0)"))->isVisible());
    QCOMPARE(text(&f, QStringLiteral("txtFirmenNr")), QString());
    QCOMPARE(text(&f, QStringLiteral("txt(1)")), QString());
    QCOMPARE(text(&f, QStringLiteral("txt(5)")), QStringLiteral("DE"));
    QCOMPARE(text(&f, QStringLiteral("txt(11)")), QStringLiteral("http://"));
    QCOMPARE(text(&f, QStringLiteral("txt(15)")), QStringLiteral("0.00"));
    QCOMPARE(text(&f, QStringLiteral("txt(16)")), QStringLiteral("0.00"));
    QCOMPARE(f.logo(), members::LogoPlatzhalter);
    QCOMPARE(kind<QTreeWidget>(&f, QStringLiteral("lv"))->topLevelItemCount(), 0);

    // A missing required field stops the save.
    setzen(&f, QStringLiteral("txt(1)"), QStringLiteral("Verband Süd"));
    ausfuehren(&f, QStringLiteral("Erstellen"));
    // With only the name filled, the required-field message counts 7 missing fields. Nothing is
    // saved, so association 5 remains the only row.
    QCOMPARE(meldungen.letzterText(), core::PflichtfelderMeldung(7));
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammExtern")), 1);

    meldungen.leeren();
    setzen(&f, QStringLiteral("cmbAnrede"), QStringLiteral("3"));
    setzen(&f, QStringLiteral("cmbBranche"), QStringLiteral("1"));
    setzen(&f, QStringLiteral("txt(2)"), QStringLiteral("Domplatz 2"));
    // A town brings its postcode while the postcode is empty; a postcode always brings its town.
    auto* plz = kind<QComboBox>(&f, QStringLiteral("cmbPLZ"));
    auto* ort = kind<QComboBox>(&f, QStringLiteral("cmbORT"));
    ort->setEditText(QStringLiteral("Hamburg"));
    Q_EMIT ort->lineEdit()->editingFinished();
    // The postcode was empty, so the town Hamburg brought its postcode 20095.
    QCOMPARE(plz->currentText(), QStringLiteral("20095"));
    plz->setEditText(QStringLiteral("48143"));
    Q_EMIT plz->lineEdit()->editingFinished();
    // The postcode 48143 replaces the town with Münster.
    QCOMPARE(ort->currentText(), QStringLiteral("Münster"));
    ort->setEditText(QStringLiteral("Hamburg"));
    Q_EMIT ort->lineEdit()->editingFinished();
    // Now that the postcode is filled, Hamburg does not change it; it stays 48143.
    QCOMPARE(plz->currentText(), QStringLiteral("48143"));
    // The town is set back to Münster without editingFinished, so that it matches the postcode
    // stored below.
    ort->setEditText(QStringLiteral("Münster"));
    setzen(&f, QStringLiteral("txt(8)"), QStringLiteral("0251 4711"));
    setzen(&f, QStringLiteral("txt(13)"), QStringLiteral("DE987654321"));
    setzen(&f, QStringLiteral("txt(15)"), QStringLiteral("2.5"));
    setzen(&f, QStringLiteral("cmbKalender"), QStringLiteral("1"));
    // Checking the block box enters today's date, and unchecking clears it again. The saved row is
    // therefore unblocked, with DatumSperre null.
    kind<QCheckBox>(&f, QStringLiteral("chkSperre"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtDatumSperre")), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    kind<QCheckBox>(&f, QStringLiteral("chkSperre"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtDatumSperre")), QString());
    kind<QPlainTextEdit>(&f, QStringLiteral("txtBemerkung"))->setPlainText(QStringLiteral("Gegründet 1990"));
    ausfuehren(&f, QStringLiteral("Erstellen"));

    QCOMPARE(meldungen.texte(), QStringList{members::FirmaGespeichert});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    // The new number is 6, the counter 5 plus one.
    QCOMPARE(text(&f, QStringLiteral("txtFirmenNr")), QStringLiteral("6"));
    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT Name, plz, Ort, Land, ProvJahr, ProvVorjahr, KalenderID, SteuerNr, logo, Bemerkungen, "
                       "SperreJN, DatumSperre, Anwender, Internet FROM FirmenstammExtern WHERE FirmenID = 6"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    const auto& z = e.zeilen.front();
    QCOMPARE(z[0].alsText(), QStringLiteral("Verband Süd"));
    QCOMPARE(z[1].alsText(), QStringLiteral("48143"));
    QCOMPARE(z[2].alsText(), QStringLiteral("Münster"));
    QCOMPARE(z[3].alsText(), QStringLiteral("DE"));
    QCOMPARE(z[4].alsZahl(), 2.5);
    QCOMPARE(z[5].alsZahl(), 0.0);
    QCOMPARE(z[6].alsGanzzahl(), 1);
    // The tax number and the logo were never filled, so both are stored as null. The logo
    // placeholder is not saved as a path.
    QVERIFY(z[7].istNull());
    QVERIFY(z[8].istNull());
    QCOMPARE(z[9].alsText(), QStringLiteral("Gegründet 1990"));
    QCOMPARE(z[10].alsGanzzahl(), 0);
    QVERIFY(z[11].istNull());
    QCOMPARE(z[12].alsText(), Anwender);
    QCOMPARE(z[13].alsText(), QStringLiteral("http://"));
    // The new association also appears in the association list for kind 2.
    QVERIFY(core::FirmenAnzeigen(db.quelle(), Anwender, 2).zeilen.contains(QStringLiteral("6\tVerband Süd")));

    // "Zeige Pflichtfelder" marks and saves nothing.
    meldungen.leeren();
    ausfuehren(&f, core::FktPflichtfelder);
    QCOMPARE(meldungen.anzahl(), 0);
    // Still two rows, so "Zeige Pflichtfelder" saved nothing.
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammExtern")), 2);
}

void TestFrmFirmen::verbandOhneKonten()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    test::MeldungsProtokoll meldungen;
    members::frmFirmen f({db.quelle(), Anwender});
    // Editing loads association 5, the only row, which has no accounts yet.
    f.Aufruf(QStringLiteral("Bearbeiten"), 1);
    QCOMPARE(text(&f, QStringLiteral("txtFirmenNr")), QStringLiteral("5"));
    QCOMPARE(kind<QTreeWidget>(&f, QStringLiteral("lv"))->topLevelItemCount(), 0);
    QCOMPARE(meldungen.anzahl(), 0);

    kind<QPushButton>(&f, QStringLiteral("cmdKonto"))->click();
    members::frmFirmenstammBanken* banken = bankfenster();
    QVERIFY(banken);
    QCOMPARE(banken->windowTitle(), QStringLiteral("Bankkonten"));
    QCOMPARE(banken->firmenID(), 5);
    QVERIFY(!banken->intern());
    // Opening the bank window for an association without accounts shows the StammdatenPflegen
    // message once.
    QCOMPARE(meldungen.texte(), QStringList{core::StammdatenPflegen});
    QCOMPARE(text(banken, QStringLiteral("txt(0)")), QStringLiteral("5"));
    // txt(0) holds the association number; fields 1 to 5 start empty.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(text(banken, QStringLiteral("txt(%1)").arg(i)), QString());
    // "Hinzufügen" comes first, but "Bitte wählen" is the entry preselected.
    QCOMPARE(funktionen(banken),
        (QStringList{core::FktHinzufuegen, core::BitteWaehlen, core::FktBearbeiten, core::FktLoeschen}));
    QCOMPARE(kind<QComboBox>(banken, QStringLiteral("cmbFunktion"))->currentText(), core::BitteWaehlen);

    // Editing without an account asks for the data to be kept; nothing is written.
    meldungen.leeren();
    // Running "Bearbeiten" with no stored account gives a critical StammdatenPflegen message and
    // writes nothing.
    kontoEintragen(banken, QStringLiteral("532013000"), false);
    setzen(banken, QStringLiteral("txt(2)"), Bic);
    ausfuehren(banken, core::FktBearbeiten);
    QCOMPARE(meldungen.texte(), QStringList{core::StammdatenPflegen});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken")), 0);

    // "Hinzufügen" empties the fields; the new account reaches the company window's list.
    meldungen.leeren();
    ausfuehren(banken, core::FktHinzufuegen, true);
    QCOMPARE(text(banken, QStringLiteral("txt(3)")), QString());
    kontoEintragen(banken, QStringLiteral("532013000"), true);
    // Choosing the bank code filled in its BIC.
    QCOMPARE(text(banken, QStringLiteral("txt(2)")), Bic);
    kind<QPushButton>(banken, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich angelegt!")});
    const data::Ergebnis e
        = db.verbindung().Abfragen(QStringLiteral("SELECT FirmenIDExtern, BLZ, Bankname, BIC, Konto, Kontoinhaber, "
                                                  "IBAN, StandardkontoJN FROM FirmenstammBanken"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    const auto& z = e.zeilen.front();
    QCOMPARE(z[0].alsGanzzahl(), 5);
    QCOMPARE(z[1].alsText(), Blz);
    QCOMPARE(z[2].alsText(), Bankname);
    QCOMPARE(z[3].alsText(), Bic);
    QCOMPARE(z[4].alsText(), QStringLiteral("532013000"));
    QCOMPARE(z[5].alsText(), QStringLiteral("Verband Nord"));
    // The stored IBAN equals the one FirmenkontoIban computes for the same bank code and account.
    QCOMPARE(z[6].alsText(), members::FirmenkontoIban(Blz, QStringLiteral("532013000")).value());
    QCOMPARE(z[7].alsGanzzahl(), 1);
    // Saving in the bank window refreshes the company window's list. Column 0 is the bank code, 1
    // the bank name, 3 the IBAN and 5 the account holder.
    auto* lv = kind<QTreeWidget>(&f, QStringLiteral("lv"));
    QCOMPARE(lv->topLevelItemCount(), 1);
    QCOMPARE(lv->topLevelItem(0)->text(0), Blz);
    QCOMPARE(lv->topLevelItem(0)->text(1), Bankname);
    QCOMPARE(lv->topLevelItem(0)->text(3), z[6].alsText());
    QCOMPARE(lv->topLevelItem(0)->text(5), QStringLiteral("Verband Nord"));

    // Changing the account shown.
    meldungen.leeren();
    setzen(banken, QStringLiteral("txt(4)"), QStringLiteral("Kasse Verband Nord"));
    ausfuehren(banken, core::FktBearbeiten);
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    QCOMPARE(feld(db, QStringLiteral("SELECT Kontoinhaber FROM FirmenstammBanken")).alsText(),
        QStringLiteral("Kasse Verband Nord"));
    QCOMPARE(lv->topLevelItem(0)->text(5), QStringLiteral("Kasse Verband Nord"));
    // The window is closed here and pending deferred deletions are processed while this test's
    // database still exists.
    banken->close();
    geloeschteAufraeumen();
}

void TestFrmFirmen::logoOhneDateiBehaeltPfad()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    test::MeldungsProtokoll meldungen;
    members::frmFirmen f({db.quelle(), Anwender});
    f.Aufruf(QStringLiteral("Bearbeiten"), 1);
    const QString weg = QStringLiteral("/nicht/mehr/da/logo.bmp");
    // With the file gone, the stored path is kept in logo() and shown as the label text, but no
    // picture appears.
    QCOMPARE(f.logo(), weg);
    QCOMPARE(kind<QLabel>(&f, QStringLiteral("lblLogo"))->text(), weg);
    QVERIFY(!f.logoAngezeigt());
    QVERIFY(kind<QLabel>(&f, QStringLiteral("PicLogo"))->pixmap().isNull());
    // The row brings its country and its commission rates.
    QCOMPARE(text(&f, QStringLiteral("txt(5)")), QStringLiteral("AT"));
    // The rates are shown with two decimals.
    QCOMPARE(text(&f, QStringLiteral("txt(15)")), QStringLiteral("4.50"));
    QCOMPARE(text(&f, QStringLiteral("txt(16)")), QStringLiteral("3.25"));
    QCOMPARE(text(&f, QStringLiteral("cmbKalender")), QStringLiteral("Rechnungen"));

    // "5,75" with a decimal comma is saved as 5.75. The previous-year rate and the country stay as
    // loaded.
    setzen(&f, QStringLiteral("txt(15)"), QStringLiteral("5,75"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{members::FirmaGespeichert});
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral(
        "SELECT logo, ProvJahr, ProvVorjahr, Land, AenderungsAnwender FROM FirmenstammExtern WHERE FirmenID = 5"));
    QCOMPARE(e.zeilen.front()[0].alsText(), weg);
    QCOMPARE(e.zeilen.front()[1].alsZahl(), 5.75);
    QCOMPARE(e.zeilen.front()[2].alsZahl(), 3.25);
    QCOMPARE(e.zeilen.front()[3].alsText(), QStringLiteral("AT"));
    QCOMPARE(e.zeilen.front()[4].alsText(), Anwender);

    // A file that is there shows its picture; the path is what is stored.
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("logo.bmp"));
    // A 40 × 20 picture is saved as BMP in the temporary directory. LogoSetzen shows it, and
    // saving stores its path.
    QImage bild(40, 20, QImage::Format_RGB32);
    bild.fill(Qt::darkBlue);
    QVERIFY(bild.save(pfad));
    f.LogoSetzen(pfad);
    QVERIFY(f.logoAngezeigt());
    QVERIFY(!kind<QLabel>(&f, QStringLiteral("PicLogo"))->pixmap().isNull());
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(feld(db, QStringLiteral("SELECT logo FROM FirmenstammExtern WHERE FirmenID = 5")).alsText(), pfad);
}

void TestFrmFirmen::zweiStandardkontenMitFrage()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    // The first standard account is created directly through Firmenkonten, without any window.
    members::Firmenkonten konten(db.quelle(), 5);
    members::Firmenkonto erstes;
    erstes.blz = Blz;
    erstes.konto = QStringLiteral("1000");
    erstes.standard = true;
    konten.hinzufuegen(erstes, Anwender, QDateTime::currentDateTime());

    test::MeldungsProtokoll meldungen;
    members::frmFirmenstammBanken banken({db.quelle(), Anwender});
    // Aufruf(false, 5) opens the accounts of association 5 with intern false. The existing account
    // is shown, and no message appears.
    banken.Aufruf(false, 5);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(text(&banken, QStringLiteral("txt(3)")), QStringLiteral("1000"));
    QVERIFY(kind<QCheckBox>(&banken, QStringLiteral("chkStandard"))->isChecked());
    QVERIFY(kind<QCheckBox>(&banken, QStringLiteral("chkStandard"))
                ->text()
                .endsWith(QStringLiteral("(Bitte nur eine Standardkontoangabe)")));

    // Saving the standard account itself asks nothing.
    ausfuehren(&banken, core::FktBearbeiten, true);
    setzen(&banken, QStringLiteral("txt(2)"), Bic);
    setzen(&banken, QStringLiteral("txt(4)"), QStringLiteral("Verband Nord"));
    setzen(&banken, QStringLiteral("txt(5)"), QStringLiteral("DE00999123450000001000"));
    kind<QPushButton>(&banken, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});

    // A second standard account: No keeps nothing, Yes stores both marks.
    meldungen.leeren();
    ausfuehren(&banken, core::FktHinzufuegen, true);
    kontoEintragen(&banken, QStringLiteral("2000"), true);
    kind<QPushButton>(&banken, QStringLiteral("cmdAusfuehren"))->click();
    // A second standard account brings the question, with No preselected. Since no answer was set,
    // nothing is written and one account remains.
    QCOMPARE(meldungen.texte(), QStringList{members::WeiteresStandardkontoFrage});
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken")), 1);

    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    // The fields still hold the second account, so running again after Yes stores it, and
    // association 5 has two standard accounts.
    kind<QPushButton>(&banken, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(),
        (QStringList{members::WeiteresStandardkontoFrage, QStringLiteral("Daten erfolgreich angelegt!")}));
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken WHERE StandardkontoJN = 1 AND FirmenIDExtern = 5")), 2);

    // An account that is not standard is saved without the question.
    meldungen.leeren();
    ausfuehren(&banken, core::FktHinzufuegen, true);
    kontoEintragen(&banken, QStringLiteral("3000"), false);
    kind<QPushButton>(&banken, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich angelegt!")});
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken")), 3);
}

void TestFrmFirmen::ibanKnopf_data()
{
    // Columns: bank code, account, the last message expected (empty for none), and whether an IBAN
    // is expected.
    QTest::addColumn<QString>("blz");
    QTest::addColumn<QString>("konto");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<bool>("iban");
    QTest::newRow("deutsche IBAN") << Blz << "532013000" << QString() << true;
    // A dash in the account or the bank code gives the IbanNichtBerechnet warning and empties the
    // IBAN field.
    QTest::newRow("Strich im Konto") << Blz << "5320-1300" << members::IbanNichtBerechnet << false;
    QTest::newRow("Bankleitzahl mit Strich") << "9991-234"
                                             << "532013000" << members::IbanNichtBerechnet << false;
    // Without an account, the required-field message names one field, and the IBAN entered before
    // stays.
    QTest::newRow("ohne Konto") << Blz << "" << core::PflichtfelderMeldung(1) << false;
}

void TestFrmFirmen::ibanKnopf()
{
    QFETCH(QString, blz);
    QFETCH(QString, konto);
    QFETCH(QString, meldung);
    QFETCH(bool, iban);
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    test::MeldungsProtokoll meldungen;
    members::frmFirmenstammBanken banken({db.quelle(), Anwender});
    banken.Aufruf(false, 5);
    meldungen.leeren();
    // The IBAN field is preset so the test can tell a replaced IBAN from a cleared one and from
    // one left as it was.
    setzen(&banken, QStringLiteral("txt(5)"), QStringLiteral("DE00VORHER"));
    setzen(&banken, QStringLiteral("txt(1)"), blz);
    setzen(&banken, QStringLiteral("txt(3)"), konto);
    kind<QPushButton>(&banken, QStringLiteral("cmdIBAN"))->click();
    QCOMPARE(meldungen.letzterText(), meldung);
    if (meldung == members::IbanNichtBerechnet)
        QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    const QString ergebnis = text(&banken, QStringLiteral("txt(5)"));
    if (iban)
        QCOMPARE(ergebnis, members::FirmenkontoIban(blz, konto).value());
    else if (meldung == members::IbanNichtBerechnet)
        QCOMPARE(ergebnis, QString());
    else
        QCOMPARE(ergebnis, QStringLiteral("DE00VORHER"));
}

void TestFrmFirmen::verwendetesKontoWirdNichtGeloescht()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    members::Firmenkonten konten(db.quelle(), 5);
    for (const QString& nr : {QStringLiteral("1000"), QStringLiteral("2000")}) {
        members::Firmenkonto k;
        k.blz = Blz;
        k.konto = nr;
        k.iban = members::FirmenkontoIban(Blz, nr).value();
        konten.hinzufuegen(k, Anwender, QDateTime::currentDateTime());
    }
    // An archive row with the IBAN of account 1000 marks that account as in use.
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, Art, IBAN, SEPAJN) "
                                              "VALUES (1, 5, 'L', :iban, 1)"),
        {{QStringLiteral("iban"), members::FirmenkontoIban(Blz, QStringLiteral("1000")).value()}});

    test::MeldungsProtokoll meldungen;
    members::frmFirmenstammBanken banken({db.quelle(), Anwender});
    banken.Aufruf(false, 5);
    QCOMPARE(text(&banken, QStringLiteral("txt(3)")), QStringLiteral("1000"));

    // No (preselected) deletes nothing.
    ausfuehren(&banken, core::FktLoeschen);
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datensatz wirklich aus dem System entfernen?")});
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken")), 2);

    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    kind<QPushButton>(&banken, QStringLiteral("cmdAusfuehren"))->click();
    // With Yes, the deletion is refused with the critical BankInVerwendung message, and both
    // accounts remain.
    QCOMPARE(meldungen.letzterText(), members::BankInVerwendung);
    QCOMPARE(meldungen.meldungen().back().symbol, QMessageBox::Critical);
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken")), 2);

    // The unused one goes; the remaining account is shown.
    meldungen.leeren();
    // cmdNav(2) moves to account 2000, which nothing uses. After Yes it is deleted, and the window
    // then shows the remaining account 1000.
    kind<QPushButton>(&banken, QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(text(&banken, QStringLiteral("txt(3)")), QStringLiteral("2000"));
    meldungen.antwortenMit(QMessageBox::Yes);
    kind<QPushButton>(&banken, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Datensatz wirklich aus dem System entfernen?"),
            QStringLiteral("Datensatz erfolgreich gelöscht!")}));
    QCOMPARE(anzahl(db, QStringLiteral("FirmenstammBanken")), 1);
    QCOMPARE(text(&banken, QStringLiteral("txt(3)")), QStringLiteral("1000"));
}

void TestFrmFirmen::glaeubigerIdNurWarnung()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    test::MeldungsProtokoll meldungen;
    members::frmFirmen f({db.quelle(), Anwender});
    f.Aufruf(QStringLiteral("Bearbeiten"), 1);
    // txt(18) holds the creditor identifier loaded from SepaID.
    QCOMPARE(text(&f, QStringLiteral("txt(18)")), QStringLiteral("DE98ZZZ09999999999"));
    auto* sepa = kind<QLineEdit>(&f, QStringLiteral("txt(18)"));

    // Leaving the field unchanged says nothing.
    Q_EMIT sepa->editingFinished();
    QCOMPARE(meldungen.anzahl(), 0);

    sepa->setText(QStringLiteral("DE97ZZZ09999999999"));
    // setModified marks the text as edited, so the warning appears. It is only a warning: the new
    // identifier is still saved below.
    sepa->setModified(true);
    Q_EMIT sepa->editingFinished();
    QCOMPARE(meldungen.texte(), QStringList{members::GlaeubigerIdWarnung(QStringLiteral("DE97ZZZ09999999999"))});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);

    meldungen.leeren();
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{members::FirmaGespeichert});
    QCOMPARE(feld(db, QStringLiteral("SELECT SepaID FROM FirmenstammExtern WHERE FirmenID = 5")).alsText(),
        QStringLiteral("DE97ZZZ09999999999"));
}

// The ribbon's "NEU" and "BEARBEITEN" open the one company window in the main window's area; its
// "Konten" and "Map" open their windows there too.
void TestFrmFirmen::imHauptfensterPerMenue()
{
    test::TestDatenbank db;
    stammdatenAnlegen(db);
    // The map host setting is set to a local address; the map URL checked below is built from it.
    core::Installationseinstellungen(db.ordner())
        .setzeWert(QStringLiteral("Karte/Host"), QStringLiteral("http://127.0.0.1:9"));
    test::MeldungsProtokoll meldungen;
    shell::Programmumgebung umgebung(db.ordner());
    umgebung.anmeldung.Anwender = Anwender;
    shell::frmMDI mdi(umgebung);
    mdi.laden(false);
    mdi.resize(1200, 800);
    mdi.show();

    // "AdresseNeuIntern" opens the company window in "Erstellen" mode with kind 1, without a
    // maximize button.
    mdi.BefehlAusfuehren(QStringLiteral("AdresseNeuIntern"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<members::frmFirmen*>(unter->widget());
    QVERIFY(f);
    QCOMPARE(f->modus(), QStringLiteral("Erstellen"));
    QCOMPARE(f->art(), 1);
    QCOMPARE(text(f, QStringLiteral("txtFirmenNr")), QString());
    QVERIFY(!(unter->windowFlags() & Qt::WindowMaximizeButtonHint));

    // "AdresseBearbeitenIntern" reuses the same window. There is still one subwindow with the same
    // widget, now in "Bearbeiten" mode with navigation, showing association 5.
    mdi.BefehlAusfuehren(QStringLiteral("AdresseBearbeitenIntern"));
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    QCOMPARE(mdi.bereich()->activeSubWindow()->widget(), f);
    QCOMPARE(f->modus(), QStringLiteral("Bearbeiten"));
    QVERIFY(kind<QWidget>(f, QStringLiteral("cmdNav(0)"))->isVisible());
    QCOMPARE(text(f, QStringLiteral("txtFirmenNr")), QStringLiteral("5"));
    QCOMPARE(text(f, QStringLiteral("txt(1)")), QStringLiteral("Verband Nord"));
    QCOMPARE(funktionen(f), (QStringList{core::BitteWaehlen, QStringLiteral("Bearbeiten"), core::FktPflichtfelder}));

    // Inside the main window, "Konten" opens the bank window as the active subwindow, not as a
    // top-level window.
    kind<QPushButton>(f, QStringLiteral("cmdKonto"))->click();
    auto* banken = qobject_cast<members::frmFirmenstammBanken*>(mdi.bereich()->activeSubWindow()->widget());
    QVERIFY(banken);
    QCOMPARE(banken->firmenID(), 5);
    QCOMPARE(text(banken, QStringLiteral("txt(0)")), QStringLiteral("5"));
    QCOMPARE(meldungen.texte(), QStringList{core::StammdatenPflegen});
    meldungen.leeren();
    ausfuehren(banken, core::FktHinzufuegen, true);
    kontoEintragen(banken, QStringLiteral("4711"), true);
    kind<QPushButton>(banken, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich angelegt!")});
    // The account saved there reaches the company window's list.
    QCOMPARE(kind<QTreeWidget>(f, QStringLiteral("lv"))->topLevelItemCount(), 1);

    kind<QPushButton>(f, QStringLiteral("cmdMap"))->click();
    auto* karte = qobject_cast<scheduling::frmMap*>(mdi.bereich()->activeSubWindow()->widget());
    QVERIFY(karte);
    // The URL is the host plus "/maps?f=d&source=s_d&saddr=", followed by postcode, town and
    // street. Blanks are encoded as %20 and "ß" as its UTF-8 percent form %C3%9F.
    QCOMPARE(kind<QComboBox>(karte, QStringLiteral("txtUrl"))->currentText(),
        QStringLiteral("http://127.0.0.1:9/maps?f=d&source=s_d&saddr=20095%20Hamburg%20Hafenstra%C3%9Fe%201"));
    // Three subwindows are open: company, accounts and map.
    QCOMPARE(mdi.bereich()->subWindowList().size(), 3);
}

// main is written out by hand instead of QTEST_MAIN so that the environment variables are set
// before QApplication is created.
int main(int argc, char* argv[])
{
    // The map window runs without the browser sandbox (containers and root often forbid it) and
    // without GPU; the browser program inherits this.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Chromium flags for the embedded browser: no sandbox and no GPU, matching the variable above.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    TestFrmFirmen t;
    // Runs the test object with the command-line arguments, which QtTest uses to select test
    // functions and output.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmFirmen.moc"
