// The staff window: the association's staff shown and changed, a new staff member with the next
// number, the refused postcode with its message and the focus on the postcode, the delete that
// keeps the members' PersonalID, the IBAN button, and the window opened by the ribbon keys inside
// the main window.

#include "members/Personal.h"
#include "members/ProvisionTestdaten.h"
#include "members/ui/frmPersonal.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Pflichtfelder.h"
#include "payments/Iban.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace korvella;

namespace {

// The user the window is opened with, and the value later read back from the user columns.
const QString Anwender = QStringLiteral("Administrator");

// Looks up a child by type and name; qFatal stops the whole run and names the control when it is
// missing, so callers use the pointer without null checks.
template <typename T> T* kind(QWidget* w, const QString& name)
{
    T* k = w->findChild<T*>(name);
    if (!k)
        qFatal("Steuerelement %s fehlt", qPrintable(name));
    return k;
}

QLineEdit* feld(QWidget* w, const QString& name)
{
    return kind<QLineEdit>(w, name);
}

core::Auswahlfeld* liste(QWidget* w, const QString& name)
{
    return kind<core::Auswahlfeld>(w, name);
}

// Selects the function by its text, then clicks execute; findText gives -1 for an unknown text,
// which leaves no entry selected.
void ausfuehren(QWidget* w, const QString& funktion)
{
    auto* box = kind<QComboBox>(w, QStringLiteral("cmbFunktion"));
    box->setCurrentIndex(box->findText(funktion));
    kind<QPushButton>(w, QStringLiteral("cmdAusfuehren"))->click();
}

// setCurrentIndex alone does not emit activated, which Qt emits only on user interaction, so it is
// emitted here to run the window's reaction to a user choice.
void waehlen(core::Auswahlfeld* l, int index)
{
    l->setCurrentIndex(index);
    Q_EMIT l->activated(index);
}

// Returns every entry of the function box in order, the prompt included.
QStringList funktionen(QWidget* w)
{
    auto* box = kind<QComboBox>(w, QStringLiteral("cmbFunktion"));
    QStringList texte;
    for (int i = 0; i < box->count(); ++i)
        texte << box->itemText(i);
    return texte;
}

} // namespace

// Each test function gets a new database with the commission data set and a new area.
class TestFrmPersonal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void bearbeitenZeigtUndAendert();
    void erstellenVergibtNummer();
    void postleitzahlAbgelehnt();
    void loeschen_data();
    void loeschen();
    void iban();
    void provisionUndSperre();
    void karte();
    void bandschluessel_data();
    void bandschluessel();

private:
    members::frmPersonal* fenster(const QString& modus);
    data::Ergebnis lesen(const QString& sql);

    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
    // Created once in initTestCase and kept for every test function.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmPersonal::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmPersonal::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    // Seeds the staff, associations and members the tests count on.
    test::provisionAnlegen(v);
    // Gives staff 1 the salutation, street, bank code, account and remark that the display, IBAN
    // and map tests read back.
    v.Ausfuehren(QStringLiteral("UPDATE PersonalstammExtern SET AnredeID = 2, Strasse = 'Ringstraße 7', Land = 'DE', "
                                "BLZ = '99912345', Konto = '7654321', Bemerkungen = 'Teilzeit' WHERE PersonalID = 1"));
    m_bereich = std::make_unique<test::MdiBereich>();
}

void TestFrmPersonal::cleanup()
{
    // The area with its windows goes before the database.
    m_bereich.reset();
    m_db.reset();
}

// Every window here is opened with the mode given and the number 2.
members::frmPersonal* TestFrmPersonal::fenster(const QString& modus)
{
    auto* f = new members::frmPersonal({m_db->quelle(), Anwender, nullptr});
    m_bereich->zeigen(f);
    f->Aufruf(modus, 2);
    return f;
}

// Reads through a new connection, so the results reflect what the window wrote.
data::Ergebnis TestFrmPersonal::lesen(const QString& sql)
{
    return m_db->verbindung().Abfragen(sql);
}

void TestFrmPersonal::bearbeitenZeigtUndAendert()
{
    test::MeldungsProtokoll meldungen;
    members::frmPersonal* f = fenster(QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.anzahl(), 0);
    // Association 1 ("Verband Nord") comes first and has staff 1, 2, 4 and 5.
    QCOMPARE(liste(f, QStringLiteral("cmbFirma"))->currentText(), QStringLiteral("Verband Nord"));
    // Four rows: staff 1, 2, 4 and 5 of association 1.
    QCOMPARE(f->windowTitle(), QStringLiteral("Personalstamm [Anzahl der gelieferten Datensätze = 4]"));
    // Edit mode offers edit, the required-field display and delete.
    QCOMPARE(funktionen(f),
        QStringList({QStringLiteral("Bitte wählen ..."), QStringLiteral("Bearbeiten"),
            QStringLiteral("Zeige Pflichtfelder"), QStringLiteral("Löschen")}));
    QCOMPARE(feld(f, QStringLiteral("txt(0)"))->text(), QStringLiteral("1"));
    QCOMPARE(feld(f, QStringLiteral("txt(1)"))->text(), QStringLiteral("Schäfer"));
    QCOMPARE(feld(f, QStringLiteral("txt(11)"))->text(), QStringLiteral("Anna"));
    QCOMPARE(liste(f, QStringLiteral("cmbAnrede"))->wert(), QStringLiteral("2"));
    QCOMPARE(liste(f, QStringLiteral("cmbPLZ"))->currentText(), QStringLiteral("99991"));
    QCOMPARE(liste(f, QStringLiteral("cmbORT"))->currentText(), QStringLiteral("Testhausen"));
    QCOMPARE(liste(f, QStringLiteral("cmbBlz"))->currentText(), QStringLiteral("99912345"));
    // Staff 1 has commission ticked, so the rate 10 is shown and its field is enabled.
    QCOMPARE(feld(f, QStringLiteral("txt(14)"))->text(), QStringLiteral("10"));
    QVERIFY(feld(f, QStringLiteral("txt(14)"))->isEnabled());
    QCOMPARE(kind<QPlainTextEdit>(f, QStringLiteral("txtBemerkung"))->toPlainText(), QStringLiteral("Teilzeit"));
    // Navigation buttons appear in edit mode only; the create test checks they are hidden.
    QVERIFY(kind<QPushButton>(f, QStringLiteral("cmdNav(2)"))->isVisible());

    // The next staff member, then a change saved.
    kind<QPushButton>(f, QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(feld(f, QStringLiteral("txt(0)"))->text(), QStringLiteral("2"));
    // Rates are shown with a decimal comma: 8.5 appears as "8,5".
    QCOMPARE(feld(f, QStringLiteral("txt(14)"))->text(), QStringLiteral("8,5"));
    feld(f, QStringLiteral("txt(11)"))->setText(QStringLiteral("Jürgen"));
    waehlen(liste(f, QStringLiteral("cmbAnrede")), 0);
    feld(f, QStringLiteral("txt(2)"))->setText(QStringLiteral("Gartenweg 9"));
    // Entered as "9,25" and read back from the database as 9.25.
    feld(f, QStringLiteral("txt(14)"))->setText(QStringLiteral("9,25"));
    ausfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{members::PersonalGespeichert});
    const data::Ergebnis e = lesen(QStringLiteral(
        "SELECT Strasse, ProvSatz, FirmenID, AenderungsAnwender FROM PersonalstammExtern WHERE PersonalID = 2"));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Gartenweg 9"));
    QCOMPARE(e.zeilen[0][1].alsZahl(), 9.25);
    QCOMPARE(e.zeilen[0][2].alsGanzzahl(), qint64(1));
    // The saving user is stored as the changing user.
    QCOMPARE(e.zeilen[0][3].alsText(), Anwender);
    // The list was read again and still shows the saved staff member.
    QCOMPARE(feld(f, QStringLiteral("txt(0)"))->text(), QStringLiteral("2"));

    // The second association brings its own staff.
    waehlen(liste(f, QStringLiteral("cmbFirma")), 1);
    // Choosing the second association reloads the staff: one row, Müller, and firmenID 2.
    QCOMPARE(f->windowTitle(), QStringLiteral("Personalstamm [Anzahl der gelieferten Datensätze = 1]"));
    QCOMPARE(feld(f, QStringLiteral("txt(1)"))->text(), QStringLiteral("Müller"));
    QCOMPARE(f->firmenID(), 2);
}

void TestFrmPersonal::erstellenVergibtNummer()
{
    test::MeldungsProtokoll meldungen;
    members::frmPersonal* f = fenster(QStringLiteral("Erstellen"));
    QCOMPARE(funktionen(f),
        QStringList(
            {QStringLiteral("Bitte wählen ..."), QStringLiteral("Erstellen"), QStringLiteral("Zeige Pflichtfelder")}));
    QVERIFY(!kind<QPushButton>(f, QStringLiteral("cmdNav(2)"))->isVisible());
    QCOMPARE(feld(f, QStringLiteral("txt(0)"))->text(), QString());
    QCOMPARE(feld(f, QStringLiteral("txt(4)"))->text(), QStringLiteral("DE"));
    QCOMPARE(feld(f, QStringLiteral("txt(8)"))->text(), QStringLiteral("http://"));
    QCOMPARE(feld(f, QStringLiteral("txt(14)"))->text(), QStringLiteral("0"));
    QVERIFY(!feld(f, QStringLiteral("txt(14)"))->isEnabled());

    // Nothing filled: the required-field check stops the save.
    ausfuehren(f, QStringLiteral("Erstellen"));
    // Saving the empty form gives only the required-field message built by
    // core::PflichtfelderMeldung with 6.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(6)});
    meldungen.leeren();

    waehlen(liste(f, QStringLiteral("cmbAnrede")), 1);
    feld(f, QStringLiteral("txt(1)"))->setText(QStringLiteral("Lange"));
    feld(f, QStringLiteral("txt(11)"))->setText(QStringLiteral("Petra"));
    feld(f, QStringLiteral("txt(2)"))->setText(QStringLiteral("Am Markt 4"));
    // setEditText alone does not finish the edit, so editingFinished is emitted to make the window
    // look up the town for 99992.
    liste(f, QStringLiteral("cmbPLZ"))->setEditText(QStringLiteral("99992"));
    Q_EMIT liste(f, QStringLiteral("cmbPLZ"))->lineEdit()->editingFinished();
    QCOMPARE(liste(f, QStringLiteral("cmbORT"))->currentText(), QStringLiteral("Prüfdorf"));
    ausfuehren(f, QStringLiteral("Erstellen"));
    QCOMPARE(meldungen.texte(), QStringList{members::PersonalGespeichert});
    // After saving the window shows the new number 6, and the checks below read the row by that
    // number.
    QCOMPARE(feld(f, QStringLiteral("txt(0)"))->text(), QStringLiteral("6"));
    const data::Ergebnis e = lesen(QStringLiteral(
        "SELECT FirmenID, Name, plz, Ort, Land, Internet, ProvSatz, AnredeID, Anwender FROM PersonalstammExtern "
        "WHERE PersonalID = 6"));
    // Exactly one row for the new number.
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(1));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Lange"));
    QCOMPARE(e.zeilen[0][2].alsText(), QStringLiteral("99992"));
    QCOMPARE(e.zeilen[0][3].alsText(), QStringLiteral("Prüfdorf"));
    QCOMPARE(e.zeilen[0][4].alsText(), QStringLiteral("DE"));
    QCOMPARE(e.zeilen[0][5].alsText(), QStringLiteral("http://"));
    // The rate is stored as 0, as the disabled field showed.
    QCOMPARE(e.zeilen[0][6].alsZahl(), 0.0);
    // The salutation is compared with the box's value rather than a fixed number.
    QCOMPARE(e.zeilen[0][7].alsGanzzahl(), liste(f, QStringLiteral("cmbAnrede"))->wert().toLongLong());
    QCOMPARE(e.zeilen[0][8].alsText(), Anwender);
    // The title count rises from 4 to 5.
    QCOMPARE(f->windowTitle(), QStringLiteral("Personalstamm [Anzahl der gelieferten Datensätze = 5]"));
}

void TestFrmPersonal::postleitzahlAbgelehnt()
{
    test::MeldungsProtokoll meldungen;
    members::frmPersonal* f = fenster(QStringLiteral("Bearbeiten"));
    // Focus goes only to widgets in the active window, so the window is activated before the focus
    // check.
    QApplication::setActiveWindow(f->window());
    // Starting on the second tab shows that the refusal switches back to the first.
    kind<QTabWidget>(f, QStringLiteral("tabPersonal"))->setCurrentIndex(1);
    // 12345 is not a known postcode.
    liste(f, QStringLiteral("cmbPLZ"))->setEditText(QStringLiteral("12345"));
    ausfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{members::PostleitzahlUnbekannt});
    QCOMPARE(meldungen.meldungen().front().symbol, QMessageBox::Critical);
    QCOMPARE(kind<QTabWidget>(f, QStringLiteral("tabPersonal"))->currentIndex(), 0);
    QWidget* plz = liste(f, QStringLiteral("cmbPLZ"));
    // The focus may sit on the combo box's own line edit, so focus on any child of the box counts
    // too.
    QVERIFY(plz->hasFocus() || QApplication::focusWidget() == plz || plz->isAncestorOf(QApplication::focusWidget()));
    // The refused save leaves the stored postcode at 99991.
    QCOMPARE(lesen(QStringLiteral("SELECT plz FROM PersonalstammExtern WHERE PersonalID = 1")).zeilen[0][0].alsText(),
        QStringLiteral("99991"));
}

void TestFrmPersonal::loeschen_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

void TestFrmPersonal::loeschen()
{
    // true answers the question with Yes, false with No.
    QFETCH(bool, ja);
    test::MeldungsProtokoll meldungen;
    members::frmPersonal* f = fenster(QStringLiteral("Bearbeiten"));
    meldungen.antwortenMit(ja ? QMessageBox::Yes : QMessageBox::No);
    ausfuehren(f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.meldungen().front().text, members::PersonalLoeschenFrage);
    // The question has No as its default button.
    QCOMPARE(meldungen.meldungen().front().vorgabe, QMessageBox::No);
    const qint64 rest = lesen(QStringLiteral("SELECT COUNT(*) FROM PersonalstammExtern WHERE PersonalID = 1"))
                            .zeilen[0][0]
                            .alsGanzzahl();
    QCOMPARE(rest, ja ? qint64(0) : qint64(1));
    if (ja) {
        QCOMPARE(meldungen.letzterText(), members::PersonalEntfernt);
        // After the delete the window shows staff 2 and the count falls from 4 to 3.
        QCOMPARE(feld(f, QStringLiteral("txt(0)"))->text(), QStringLiteral("2"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Personalstamm [Anzahl der gelieferten Datensätze = 3]"));
    } else {
        // With No only the question was shown.
        QCOMPARE(meldungen.anzahl(), 1);
    }
    // The members recruited by staff member 1 keep their PersonalID either way.
    QCOMPARE(
        lesen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE PersonalID = 1")).zeilen[0][0].alsGanzzahl(),
        qint64(3));
}

void TestFrmPersonal::iban()
{
    test::MeldungsProtokoll meldungen;
    members::frmPersonal* f = fenster(QStringLiteral("Bearbeiten"));
    // The IBAN button for staff 1 is labelled "Erzeuge".
    auto* knopf = kind<QPushButton>(f, QStringLiteral("cmdIBAN(4)"));
    QCOMPARE(knopf->text(), QStringLiteral("Erzeuge"));
    knopf->click();
    QCOMPARE(meldungen.anzahl(), 0);
    // Expected value from payments::IBANBerechnen with "DE" and the bank code and account set in
    // init, plus the arguments 8 and 10.
    QCOMPARE(feld(f, QStringLiteral("txt(12)"))->text(),
        payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("99912345"), QStringLiteral("7654321"), 8, 10));
    QVERIFY(feld(f, QStringLiteral("txt(12)"))->text().startsWith(QStringLiteral("DE")));

    // Without an account the required-field check names the missing field and nothing is built.
    feld(f, QStringLiteral("txt(12)"))->clear();
    feld(f, QStringLiteral("txt(10)"))->clear();
    knopf->click();
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});
    QCOMPARE(feld(f, QStringLiteral("txt(12)"))->text(), QString());
}

void TestFrmPersonal::provisionUndSperre()
{
    test::MeldungsProtokoll meldungen;
    members::frmPersonal* f = fenster(QStringLiteral("Bearbeiten"));
    auto* provision = kind<QCheckBox>(f, QStringLiteral("chkProvJN"));
    // Staff 1 has commission ticked; unticking disables the rate field and ticking enables it
    // again.
    QVERIFY(provision->isChecked());
    provision->click();
    QVERIFY(!feld(f, QStringLiteral("txt(14)"))->isEnabled());
    provision->click();
    QVERIFY(feld(f, QStringLiteral("txt(14)"))->isEnabled());

    auto* sperre = kind<QCheckBox>(f, QStringLiteral("chkSperre"));
    // Ticking the block fills in today's date as dd.MM.yyyy.
    sperre->click();
    QCOMPARE(
        feld(f, QStringLiteral("txtDatumSperre"))->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ausfuehren(f, QStringLiteral("Bearbeiten"));
    const data::Ergebnis e
        = lesen(QStringLiteral("SELECT SperreJN, DatumSperre FROM PersonalstammExtern WHERE PersonalID = 1"));
    // The block is stored as 1 with today's date.
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(1));
    QCOMPARE(e.zeilen[0][1].alsDatum(), QDate::currentDate());
    sperre->click();
    // Unticking empties the date, and saving stores NULL.
    QCOMPARE(feld(f, QStringLiteral("txtDatumSperre"))->text(), QString());
    ausfuehren(f, QStringLiteral("Bearbeiten"));
    QVERIFY(lesen(QStringLiteral("SELECT DatumSperre FROM PersonalstammExtern WHERE PersonalID = 1"))
                .zeilen[0][0]
                .istNull());
    // Two saves give two saved notices and nothing else.
    QCOMPARE(meldungen.texte(), QStringList({members::PersonalGespeichert, members::PersonalGespeichert}));
}

void TestFrmPersonal::karte()
{
    // Records the windows opened through the opener.
    class Oeffnungen : public core::Fensteroeffner {
    public:
        // Records each key with its arguments and returns null, so no window is actually opened.
        QWidget* oeffnen(
            const QString& schluessel, const core::Fensterargumente& argumente, core::Wertempfaenger) override
        {
            aufrufe << qMakePair(schluessel, argumente);
            return nullptr;
        }
        QList<QPair<QString, core::Fensterargumente>> aufrufe;
    } oeffner;
    // The window gets this opener in place of a real one.
    auto* f = new members::frmPersonal({m_db->quelle(), Anwender, &oeffner});
    m_bereich->zeigen(f);
    f->Aufruf(QStringLiteral("Bearbeiten"), 2);
    kind<QPushButton>(f, QStringLiteral("cmdMap"))->click();
    QCOMPARE(oeffner.aufrufe.size(), 1);
    QCOMPARE(oeffner.aufrufe[0].first, QStringLiteral("frmMap"));
    // The map gets postcode, town and street of staff 1 in that order.
    QCOMPARE(oeffner.aufrufe[0].second.werte,
        QStringList({QStringLiteral("99991"), QStringLiteral("Testhausen"), QStringLiteral("Ringstraße 7")}));
    // The window was given the address of the local opener; it is closed before that opener goes
    // out of scope.
    f->close();
}

void TestFrmPersonal::bandschluessel_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QString>("name");
    QTest::newRow("PersonalNeu") << "PersonalNeu"
                                 << "Erstellen" << QString();
    QTest::newRow("PersonalBearbeiten") << "PersonalBearbeiten"
                                        << "Bearbeiten"
                                        << "Schäfer";
}

void TestFrmPersonal::bandschluessel()
{
    QFETCH(QString, schluessel);
    QFETCH(QString, modus);
    QFETCH(QString, name);
    // The area from init is dropped, so only the main window opened here is in play.
    m_bereich.reset();
    // Environment and main window live on the stack and are destroyed in reverse order when the
    // function ends: main window first, environment after.
    shell::Programmumgebung umgebung(m_db->ordner());
    umgebung.anmeldung.Anwender = Anwender;
    shell::frmMDI mdi(umgebung);
    mdi.laden(false);
    mdi.show();
    test::MeldungsProtokoll meldungen;
    mdi.BefehlAusfuehren(schluessel);
    QCOMPARE(meldungen.anzahl(), 0);
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<members::frmPersonal*>(unter->widget());
    QVERIFY(f);
    QCOMPARE(f->modus(), modus);
    // The window opened by the ribbon has the same art 2 that the fenster helper passes.
    QCOMPARE(f->art(), 2);
    QCOMPARE(f->windowTitle(), QStringLiteral("Personalstamm [Anzahl der gelieferten Datensätze = 4]"));
    QCOMPARE(feld(f, QStringLiteral("txt(1)"))->text(), name);

    // The second ribbon key reaches the open window with its own mode.
    mdi.BefehlAusfuehren(modus == u"Erstellen" ? QStringLiteral("PersonalBearbeiten") : QStringLiteral("PersonalNeu"));
    // Still one subwindow: the open window takes the new mode and no second window opens.
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    QVERIFY(f->modus() != modus);
}

QTEST_MAIN(TestFrmPersonal)
#include "tst_frmPersonal.moc"
