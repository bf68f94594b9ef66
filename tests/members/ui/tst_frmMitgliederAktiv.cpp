// The commission window: the default range (also in December), the staff list of those who earn
// commission, the computation with its totals and the first row's rate, the date checks, the
// report only for one staff member, the double-click to the member, and the window opened by its
// ribbon key inside the main window.

#include "members/Provision.h"
#include "members/ProvisionTestdaten.h"
#include "members/ui/frmMitglieder.h"
#include "members/ui/frmMitgliederAktiv.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Finden.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"
#include "support/ui/Oeffnerprotokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Pflichtfelder.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

namespace {

// User name passed as the logged-in user both to the window and to every report environment;
// fehlerInsLogbuch expects it back in the Anwender column of the log entry.
const QString Anwender = QStringLiteral("Administrator");

// Finds a line edit among the window's children by its object name.
QLineEdit* feld(QWidget* w, const QString& name)
{
    return test::finden<QLineEdit>(w, name);
}

core::Auswahlfeld* liste(QWidget* w, const QString& name)
{
    return test::finden<core::Auswahlfeld>(w, name);
}

// Chooses the item whose shown text is `text`.
void waehlen(core::Auswahlfeld* l, const QString& text)
{
    // Compares the text of the shown column, not the whole row, so callers pass plain names such
    // as "Verband Nord".
    for (int i = 0; i < l->count(); ++i)
        if (l->spalte(i, l->anzeigeSpalte()) == text) {
            l->setCurrentIndex(i);
            // setCurrentIndex alone does not emit activated, which Qt reserves for user
            // interaction, so it is emitted by hand to act like a user's choice.
            Q_EMIT l->activated(i);
            return;
        }
    // qFatal aborts the whole test run rather than failing one test, so a missing entry cannot
    // pass unnoticed.
    qFatal("Eintrag %s fehlt", qPrintable(text));
}

// Collects zeile for every row; the tests compare these with texts of the form key, tab, shown
// name, such as "1\tVerband Nord".
QStringList eintraege(core::Auswahlfeld* l)
{
    QStringList texte;
    for (int i = 0; i < l->count(); ++i)
        texte << l->zeile(i);
    return texte;
}

// Reads column s of every top-level row in the order the tree shows now, so after a header click
// it reflects the new sort order.
QStringList spalte(QTreeWidget* l, int s)
{
    QStringList texte;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        texte << l->topLevelItem(i)->text(s);
    return texte;
}

// Runs the computation by clicking the refresh button, as a user would.
void aktualisieren(QWidget* f)
{
    test::finden<QPushButton>(f, QStringLiteral("cmdAktualisieren"))->click();
}

} // namespace

// init gives each test a fresh database, MDI area and report log, while the settings from
// initTestCase last for the whole run.
class TestFrmMitgliederAktiv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void oeffnen_data();
    void oeffnen();
    void personalliste();
    void berechnen_data();
    void berechnen();
    void sortierenUndDoppelklick();
    void datumPruefen();
    void fehlerInsLogbuch();
    void bericht();
    void imHauptfenster();

private:
    // The date handed to the window as today; it fixes the default range, so 14 March 2026 gives
    // 01.03.2026 to 01.04.2026.
    members::frmMitgliederAktiv* fenster(const QDate& heute = QDate(2026, 3, 14));

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
    // Records what the window asks to open instead of opening it; it is a plain member, so init
    // empties it between tests.
    test::Oeffnerprotokoll m_oeffner;
    // Shared so the report lambda in fenster can keep it alive and fill it while the test reads
    // the previews.
    std::shared_ptr<test::Berichtsprotokoll> m_vorschauen;
};

void TestFrmMitgliederAktiv::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmMitgliederAktiv::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    // Fills the new database with the commission test data that every expected member, rate and
    // total below comes from.
    test::provisionAnlegen(v);
    m_bereich = std::make_unique<test::MdiBereich>();
    // The opener log outlives each test, so it is emptied here; otherwise counts in
    // sortierenUndDoppelklick would include earlier tests.
    m_oeffner.leeren();
    m_vorschauen = std::make_shared<test::Berichtsprotokoll>();
}

void TestFrmMitgliederAktiv::cleanup()
{
    // Releases the area before the database, the reverse of their creation in init.
    m_bereich.reset();
    m_db.reset();
}

members::frmMitgliederAktiv* TestFrmMitgliederAktiv::fenster(const QDate& heute)
{
    const data::Datenquelle quelle = m_db->quelle();
    // Copied into a local so the lambda captures the shared pointer by value and does not depend
    // on this.
    auto vorschauen = m_vorschauen;
    // Builds a fresh report environment on each call, pointing output at m_vorschauen so bericht()
    // can count previews without showing them.
    const auto berichte = [quelle, vorschauen](QWidget*) {
        output::BerichtUmgebung u;
        u.quelle = quelle;
        u.angemeldet = Anwender;
        u.ausgabe = vorschauen;
        return u;
    };
    auto* f = new members::frmMitgliederAktiv({quelle, Anwender, &m_oeffner, berichte, heute});
    m_bereich->zeigen(f);
    // Aufruf runs only after the window is placed in the area.
    f->Aufruf();
    return f;
}

void TestFrmMitgliederAktiv::oeffnen_data()
{
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    // The range runs from the first of today's month to the first of the next month.
    QTest::newRow("März") << QDate(2026, 3, 14) << "01.03.2026"
                          << "01.04.2026";
    // December checks the year rollover: 5 December 2026 gives 01.12.2026 to 01.01.2027.
    QTest::newRow("Dezember") << QDate(2026, 12, 5) << "01.12.2026"
                              << "01.01.2027";
}

void TestFrmMitgliederAktiv::oeffnen()
{
    QFETCH(QDate, heute);
    QFETCH(QString, von);
    QFETCH(QString, bis);
    // Created before the window so that any message raised while opening is counted and the zero
    // check is meaningful.
    test::MeldungsProtokoll meldungen;
    members::frmMitgliederAktiv* f = fenster(heute);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(f->windowTitle(), QStringLiteral("Provisionsberechnung"));
    QCOMPARE(feld(f, QStringLiteral("txtDatumVon"))->text(), von);
    QCOMPARE(feld(f, QStringLiteral("txtDatumBis"))->text(), bis);
    // The associations in the order of their names; the function box waits for a choice.
    QCOMPARE(eintraege(liste(f, QStringLiteral("cmbFirma"))),
        QStringList({QStringLiteral("1\tVerband Nord"), QStringLiteral("2\tVerband Süd")}));
    auto* box = test::finden<QComboBox>(f, QStringLiteral("cmbFunktion"));
    // Index 0 is the placeholder, which keeps the run button disabled until a real function is
    // chosen.
    QCOMPARE(box->currentText(), QStringLiteral("Bitte wählen ..."));
    QVERIFY(!test::finden<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->isEnabled());
    box->setCurrentIndex(1);
    QCOMPARE(box->currentText(), QStringLiteral("Mitglieder ..."));
    QVERIFY(test::finden<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->isEnabled());
    // Going back to the placeholder must disable the button again, not just leave it in its last
    // state.
    box->setCurrentIndex(0);
    QVERIFY(!test::finden<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->isEnabled());
}

void TestFrmMitgliederAktiv::personalliste()
{
    members::frmMitgliederAktiv* f = fenster();
    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Nord"));
    // Not blocked and with a rate: Köhler (blocked) and Groß (no rate) are missing.
    QCOMPARE(eintraege(liste(f, QStringLiteral("cmbPersonal"))),
        QStringList(
            {QStringLiteral("*\tAlle Anzeigen"), QStringLiteral("1\tSchäfer Anna"), QStringLiteral("2\tWeiß Jürgen")}));
    // The "all" entry is chosen by default after the list is filled.
    QCOMPARE(liste(f, QStringLiteral("cmbPersonal"))->currentText(), QStringLiteral("Alle Anzeigen"));
    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Süd"));
    // Switching the association rebuilds the staff list rather than appending to it; Süd has no
    // eligible staff, so only the "all" entry is left.
    QCOMPARE(eintraege(liste(f, QStringLiteral("cmbPersonal"))), QStringList{QStringLiteral("*\tAlle Anzeigen")});
}

// The commission is the total times the first row's rate, as the label shows: 245,88 × 10% =
// 24,588 → 24,59; 95,88 × 8,5% = 8,1498 → 8,15; 525,84 × 8,5% = 44,6964 → 44,70 with 106 as the
// first row.
void TestFrmMitgliederAktiv::berechnen_data()
{
    QTest::addColumn<QString>("personal");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QStringList>("mitglieder");
    QTest::addColumn<QString>("gesamt");
    QTest::addColumn<QString>("provision");
    QTest::addColumn<QString>("beschriftung");
    QTest::newRow("Alle Anzeigen") << "Alle Anzeigen"
                                   << "01.03.2026"
                                   << "01.04.2026" << QStringList{"101", "102"} << "245,88 €"
                                   << "24,59 €"
                                   << "Provision-Gesamt ( 10% ):";
    QTest::newRow("Weiß") << "Weiß Jürgen"
                          << "01.03.2026"
                          << "01.04.2026" << QStringList{"102"} << "95,88 €"
                          << "8,15 €"
                          << "Provision-Gesamt ( 8,5% ):";
    // Empty dates set no range, so all four members of Verband Nord appear: 39,96 + 95,88 + 150,00
    // + 240,00 = 525,84.
    QTest::newRow("leere Daten") << "Alle Anzeigen" << QString() << QString() << QStringList{"106", "101", "102", "103"}
                                 << "525,84 €"
                                 << "44,70 €"
                                 << "Provision-Gesamt ( 8,5% ):";
    // A range without members yields zero totals and a label showing 0%.
    QTest::newRow("keine Mitglieder") << "Schäfer Anna"
                                      << "01.01.2025"
                                      << "01.01.2026" << QStringList{} << "0,00 €"
                                      << "0,00 €"
                                      << "Provision-Gesamt ( 0% ):";
}

void TestFrmMitgliederAktiv::berechnen()
{
    QFETCH(QString, personal);
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QStringList, mitglieder);
    QFETCH(QString, gesamt);
    QFETCH(QString, provision);
    QFETCH(QString, beschriftung);
    test::MeldungsProtokoll meldungen;
    members::frmMitgliederAktiv* f = fenster();
    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Nord"));
    waehlen(liste(f, QStringLiteral("cmbPersonal")), personal);
    // setText without editingFinished skips the date check, so an empty QString() reaches the
    // computation as an empty range.
    feld(f, QStringLiteral("txtDatumVon"))->setText(von);
    feld(f, QStringLiteral("txtDatumBis"))->setText(bis);
    aktualisieren(f);
    QCOMPARE(meldungen.anzahl(), 0);
    auto* l = test::finden<QTreeWidget>(f, QStringLiteral("lvTable"));
    QCOMPARE(spalte(l, 0), mitglieder);
    QCOMPARE(feld(f, QStringLiteral("txtGesamt"))->text(), gesamt);
    QCOMPARE(feld(f, QStringLiteral("txtProv"))->text(), provision);
    QCOMPARE(test::finden<QLabel>(f, QStringLiteral("lblProv"))->text(), beschriftung);
    // Member 101 sits at different positions in different rows (first in "Alle Anzeigen", second
    // in "leere Daten"), so its row is found through indexOf.
    if (mitglieder.contains(QStringLiteral("101"))) {
        QTreeWidgetItem* z = l->topLevelItem(int(mitglieder.indexOf(QStringLiteral("101"))));
        QCOMPARE(z->text(1), QStringLiteral("05.03.2026"));
        QCOMPARE(z->text(3), QStringLiteral("Krause"));
        QCOMPARE(z->text(5), QStringLiteral("99991"));
        QCOMPARE(z->text(7), QStringLiteral("150,00 €"));
    }
}

void TestFrmMitgliederAktiv::sortierenUndDoppelklick()
{
    members::frmMitgliederAktiv* f = fenster();
    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Nord"));
    // Clearing both dates lists all four members, which the sort checks need.
    feld(f, QStringLiteral("txtDatumVon"))->clear();
    feld(f, QStringLiteral("txtDatumBis"))->clear();
    aktualisieren(f);
    auto* l = test::finden<QTreeWidget>(f, QStringLiteral("lvTable"));
    // By yearly amount: 39,96 < 95,88 < 150,00 < 240,00, as numbers rather than as texts.
    Q_EMIT l->header()->sectionClicked(7);
    QCOMPARE(spalte(l, 0),
        QStringList({QStringLiteral("106"), QStringLiteral("102"), QStringLiteral("101"), QStringLiteral("103")}));
    // A second click on the same header reverses the order, bringing 103 with 240,00 to the top.
    Q_EMIT l->header()->sectionClicked(7);
    QCOMPARE(spalte(l, 0).front(), QStringLiteral("103"));

    // The member opens read-only with the association and the staff text.
    QTreeWidgetItem* zeile = l->topLevelItem(0);
    Q_EMIT l->itemDoubleClicked(zeile, 0);
    QCOMPARE(m_oeffner.anzahl(), 1);
    QCOMPARE(m_oeffner.schluessel[0], QStringLiteral("frmMitglieder"));
    QCOMPARE(m_oeffner.argumente[0].modus, QStringLiteral("Anzeigen"));
    QCOMPARE(m_oeffner.argumente[0].nummern, (QList<qint64>{103, 1}));
    QCOMPARE(m_oeffner.argumente[0].werte, QStringList{QStringLiteral("Alle Anzeigen")});
}

void TestFrmMitgliederAktiv::datumPruefen()
{
    test::MeldungsProtokoll meldungen;
    members::frmMitgliederAktiv* f = fenster();
    QLineEdit* von = feld(f, QStringLiteral("txtDatumVon"));
    // 31 February does not exist, so the check must reject it although the format is right.
    von->setText(QStringLiteral("31.02.2026"));
    Q_EMIT von->editingFinished();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Kein gültiges Datum eingegeben!")});
    QCOMPARE(meldungen.meldungen().front().symbol, QMessageBox::Critical);
    // The rejected text is cleared, not kept for correction.
    QCOMPARE(von->text(), QString());
    // An empty field and a valid date pass without a message.
    Q_EMIT von->editingFinished();
    QLineEdit* bis = feld(f, QStringLiteral("txtDatumBis"));
    bis->setText(QStringLiteral("15.06.2026"));
    Q_EMIT bis->editingFinished();
    // Still one message: neither the empty von field nor the valid bis date added any.
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(bis->text(), QStringLiteral("15.06.2026"));
}

void TestFrmMitgliederAktiv::fehlerInsLogbuch()
{
    test::MeldungsProtokoll meldungen;
    members::frmMitgliederAktiv* f = fenster();
    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Nord"));
    aktualisieren(f);
    // With the default March range the computation lists two members, so the later reset to zero
    // is visible.
    QCOMPARE(test::finden<QTreeWidget>(f, QStringLiteral("lvTable"))->topLevelItemCount(), 2);
    // Without its stored query the computation fails: the list and totals are reset, the error
    // log has the reason, and no message interrupts the user.
    m_db->verbindung().Ausfuehren(
        QStringLiteral("DELETE FROM Abfragen WHERE Name = 'qryprmMitgliederStatistikAktive'"));
    aktualisieren(f);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(test::finden<QTreeWidget>(f, QStringLiteral("lvTable"))->topLevelItemCount(), 0);
    QCOMPARE(feld(f, QStringLiteral("txtGesamt"))->text(), QStringLiteral("0,00 €"));
    QCOMPARE(feld(f, QStringLiteral("txtProv"))->text(), QStringLiteral("0,00 €"));
    // Sorted by LogbuchID descending, so row 0 is the newest entry, the one just written by the
    // failed refresh.
    const data::Ergebnis e = m_db->verbindung().Abfragen(
        QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID DESC"));
    QVERIFY(!e.zeilen.empty());
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Fehler beim Anzeigen der Statistik-Daten"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("DatenAnzeigen"));
    QCOMPARE(e.zeilen[0][2].alsText(), Anwender);
}

void TestFrmMitgliederAktiv::bericht()
{
    test::MeldungsProtokoll meldungen;
    members::frmMitgliederAktiv* f = fenster();
    auto* box = test::finden<QComboBox>(f, QStringLiteral("cmbFunktion"));
    // Looked up by text rather than by index so the test does not depend on the box's order.
    box->setCurrentIndex(box->findText(QStringLiteral("Mitglieder ...")));
    auto* ausfuehren = test::finden<QPushButton>(f, QStringLiteral("cmdAusfuehren"));

    // No association chosen: the required-field check stops it.
    ausfuehren->click();
    // The expected text comes from core::PflichtfelderMeldung with the argument 2.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(2)});
    meldungen.leeren();

    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Nord"));
    ausfuehren->click();
    // With "Alle Anzeigen" still chosen the report is refused, since it needs a single staff
    // member.
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Um die geworbenden Mitglieder eines Mitarbeiters zu Listen, müssen Sie den "
                                   "Mitarbeiter auswählen.")});
    QVERIFY(m_vorschauen->vorschauen.isEmpty());

    waehlen(liste(f, QStringLiteral("cmbPersonal")), QStringLiteral("Schäfer Anna"));
    ausfuehren->click();
    // Still one message from the step before, as the log was not emptied after it; the successful
    // run added none.
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(m_vorschauen->meldungen.isEmpty());
    QCOMPARE(m_vorschauen->vorschauen.size(), 1);
}

void TestFrmMitgliederAktiv::imHauptfenster()
{
    // Drops the standalone area so only the main window's area holds windows in this test.
    m_bereich.reset();
    shell::Programmumgebung umgebung(m_db->ordner());
    umgebung.anmeldung.Anwender = Anwender;
    shell::frmMDI mdi(umgebung);
    // The main window loads on the test database's folder, so the same commission data is seen as
    // in the other tests.
    mdi.laden(false);
    mdi.show();
    test::MeldungsProtokoll meldungen;
    // Runs the ribbon key by name; the new window is expected as the active sub-window.
    mdi.BefehlAusfuehren(QStringLiteral("Provision"));
    QCOMPARE(meldungen.anzahl(), 0);
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<members::frmMitgliederAktiv*>(unter->widget());
    QVERIFY(f);
    waehlen(liste(f, QStringLiteral("cmbFirma")), QStringLiteral("Verband Nord"));
    feld(f, QStringLiteral("txtDatumVon"))->clear();
    feld(f, QStringLiteral("txtDatumBis"))->clear();
    aktualisieren(f);
    auto* l = test::finden<QTreeWidget>(f, QStringLiteral("lvTable"));
    QCOMPARE(l->topLevelItemCount(), 4);
    // Same result as the "leere Daten" row: 525,84 × 8,5% gives 44,70.
    QCOMPARE(feld(f, QStringLiteral("txtProv"))->text(), QStringLiteral("44,70 €"));

    // The double-click opens the member in the main window, read-only on that member.
    Q_EMIT l->itemDoubleClicked(l->topLevelItem(1), 0);
    QMdiSubWindow* mitglied = mdi.bereich()->activeSubWindow();
    QVERIFY(mitglied);
    auto* m = qobject_cast<members::frmMitglieder*>(mitglied->widget());
    QVERIFY(m);
    QCOMPARE(m->modus(), QStringLiteral("Anzeigen"));
    QCOMPARE(m->findChild<QLineEdit*>(QStringLiteral("txt(1)"))->text(), QStringLiteral("Krause"));
    // The commission window stays open beside the member window, so the area holds two
    // sub-windows.
    QCOMPARE(mdi.bereich()->subWindowList().size(), 2);
}

QTEST_MAIN(TestFrmMitgliederAktiv)
#include "tst_frmMitgliederAktiv.moc"
