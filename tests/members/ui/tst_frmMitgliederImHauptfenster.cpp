// The member window as the user meets it: opened in the main window by the ribbon keys
// "MitgliederNeu" and "MitgliederBearbeiten", by another window in display mode on one member, and
// opening the map and the card sheet in the main window's area itself.

#include "members/MitgliedSpeichern.h"
#include "members/MitgliederTestdaten.h"
#include "members/ui/frmMitglieder.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Programmordner.h"
#include "core/ui/Auswahlfeld.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace korvella;

namespace {

// Collects the object name of each subwindow's widget in the area's list order, with an empty
// string for a subwindow that has no widget, so the list length always equals the subwindow count.
// Comparing it with a one-element list therefore checks both which window opened and that no other
// one did.
QStringList offeneFenster(shell::frmMDI& mdi)
{
    QStringList namen;
    const auto unter = mdi.bereich()->subWindowList();
    for (QMdiSubWindow* u : unter)
        namen << (u->widget() ? u->widget()->objectName() : QString());
    return namen;
}

// Yields null when no subwindow is active or when the active widget is not a member window,
// because qobject_cast returns null on a type mismatch; callers check the result with QVERIFY
// before they use it.
members::frmMitglieder* aktivesFenster(shell::frmMDI& mdi)
{
    QMdiSubWindow* u = mdi.bereich()->activeSubWindow();
    return u ? qobject_cast<members::frmMitglieder*>(u->widget()) : nullptr;
}

// Tries a combo box of that name first and then a line edit, so one call reads "txt(1)" and
// "cmbFirma" alike; callers pass only names that exist in the window as one of these two types.
QString feldText(QWidget* f, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* k = f->findChild<QComboBox*>(n))
        return k->currentText();
    return f->findChild<QLineEdit*>(n)->text();
}

} // namespace

// Each test function gets a new database, program environment and main window from init and has
// them torn down in cleanup; only the settings object lasts for the whole run.
class TestFrmMitgliederImHauptfenster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void bandschluessel_data();
    void bandschluessel();
    void anzeigenDurchAndereFenster();
    void karteUndAusweisImHauptfenster();

private:
    // Created once in initTestCase and never reset in cleanup, so every test function runs under
    // the same settings object.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<shell::Programmumgebung> m_umgebung;
    // The main window is built on a reference to the environment, so cleanup destroys the window
    // before the environment and the database.
    std::unique_ptr<shell::frmMDI> m_mdi;
};

void TestFrmMitgliederImHauptfenster::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmMitgliederImHauptfenster::init()
{
    // A new database for each test function, so a street saved by the edit row cannot reach the
    // rows and tests that follow.
    m_db = std::make_unique<test::TestDatenbank>();
    {
        data::Verbindung v = m_db->verbindung();
        test::verbaendeAnlegen(v);
        // Two members, 101 Krause and 102 Becker; the edit mode later shows Krause first, and the
        // window title counts these two rows.
        test::mitgliedAnlegen(v, 101, 1, QStringLiteral("Krause"), QStringLiteral("Lena"), 10);
        test::mitgliedAnlegen(v, 102, 2, QStringLiteral("Becker"), QStringLiteral("Jonas"), 20);
        // The update has no WHERE clause, so both members get the same birth date.
        v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Geburtsdatum = :d"),
            {{QStringLiteral("d"), QDate(1980, 5, 12)}});
    }
    // The environment points at the test database's folder and logs in as "Administrator" before
    // the main window that uses it is built.
    m_umgebung = std::make_unique<shell::Programmumgebung>(m_db->ordner());
    m_umgebung->anmeldung.Anwender = QStringLiteral("Administrator");
    m_mdi = std::make_unique<shell::frmMDI>(*m_umgebung);
    m_mdi->laden(false);
    m_mdi->resize(1200, 860);
    // A child widget is visible only while its top-level window is shown, so the isVisible checks
    // on the member window depend on this call.
    m_mdi->show();
}

void TestFrmMitgliederImHauptfenster::cleanup()
{
    // Reverse order of construction: the window goes first, then the environment it refers to,
    // then the database.
    m_mdi.reset();
    m_umgebung.reset();
    m_db.reset();
}

// Each row gives the ribbon key, the mode the window should take and the surname expected in
// txt(1); the new row expects an empty name, the edit row the first member, Krause.
void TestFrmMitgliederImHauptfenster::bandschluessel_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("modus");
    QTest::addColumn<QString>("name");
    QTest::newRow("MitgliederNeu") << "MitgliederNeu"
                                   << "Erstellen" << QString();
    QTest::newRow("MitgliederBearbeiten") << "MitgliederBearbeiten"
                                          << "Bearbeiten"
                                          << "Krause";
}

void TestFrmMitgliederImHauptfenster::bandschluessel()
{
    QFETCH(QString, schluessel);
    QFETCH(QString, modus);
    QFETCH(QString, name);
    // Lives for the whole test function, so the count compared below covers every message raised
    // by opening, editing and saving.
    test::MeldungsProtokoll meldungen;
    m_mdi->BefehlAusfuehren(schluessel);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(offeneFenster(*m_mdi), QStringList{QStringLiteral("frmMitglieder")});
    members::frmMitglieder* f = aktivesFenster(*m_mdi);
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->modus(), modus);
    // The title carries the row count 2 in both modes, the new mode included.
    QCOMPARE(f->windowTitle(), QStringLiteral("Mitgliederstamm [Anzahl der gelieferten Datensätze = 2]"));
    QCOMPARE(feldText(f, "txt(1)"), name);
    QCOMPARE(feldText(f, "cmbFirma"), QStringLiteral("Verband Nord"));

    // Edit and save from the window as it stands in the main window.
    auto* box = f->findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    // Only the edit row saves; the new row ends after checking how the window opened.
    if (modus == u"Bearbeiten") {
        f->findChild<QLineEdit*>(QStringLiteral("txt(3)"))->setText(QStringLiteral("Am Hang 2"));
        // The function box holds an entry named like the mode, so findText(modus) selects
        // "Bearbeiten" before execute is clicked.
        box->setCurrentIndex(box->findText(modus));
        f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
        // Exactly one message is expected, the saved notice, and nothing before it.
        QCOMPARE(meldungen.texte(), QStringList{members::MitgliedGespeichert});
        // Read back through a new connection, so the check sees what was actually written for
        // member 101, the member the window showed.
        const data::Ergebnis e = m_db->verbindung().Abfragen(
            QStringLiteral("SELECT Strasse FROM Mitgliederstamm WHERE MitgliederID = 101"));
        QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Am Hang 2"));
    }
}

// Opens the window directly through the main window's opener, as another window would, in mode
// "Anzeigen" with the numbers 102 and 1; txt(0) must then show 102.
void TestFrmMitgliederImHauptfenster::anzeigenDurchAndereFenster()
{
    test::MeldungsProtokoll meldungen;
    QWidget* w = m_mdi->oeffnen(QStringLiteral("frmMitglieder"), {QStringLiteral("Anzeigen"), {102, 1}});
    auto* f = qobject_cast<members::frmMitglieder*>(w);
    QVERIFY(f);
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(f->modus(), QStringLiteral("Anzeigen"));
    QCOMPARE(feldText(f, "txt(0)"), QStringLiteral("102"));
    QCOMPARE(feldText(f, "txt(1)"), QStringLiteral("Becker"));
    // In display mode the function box offers only "Nur Ansicht ..." and the execute button is
    // disabled, so nothing can be saved.
    QCOMPARE(feldText(f, "cmbFunktion"), QStringLiteral("Nur Ansicht ..."));
    QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->isEnabled());
}

void TestFrmMitgliederImHauptfenster::karteUndAusweisImHauptfenster()
{
    // A closed local port: nothing waits for a page.
    core::Installationseinstellungen(m_db->ordner())
        .setzeWert(QStringLiteral("Karte/Host"), QStringLiteral("http://127.0.0.1:9"));
    // Created after the map host is set and kept to the end, so both the map and the card sheet
    // must open without any message.
    test::MeldungsProtokoll meldungen;
    // The edit key opens the window on Krause, whose address the map URL is built from.
    m_mdi->BefehlAusfuehren(QStringLiteral("MitgliederBearbeiten"));
    members::frmMitglieder* f = aktivesFenster(*m_mdi);
    QVERIFY(f);
    // The map opens as a second subwindow in the same area, after the member window in the area's
    // list.
    f->findChild<QPushButton*>(QStringLiteral("cmdMap"))->click();
    QCOMPARE(offeneFenster(*m_mdi), (QStringList{QStringLiteral("frmMitglieder"), QStringLiteral("frmMap")}));
    // The map is now the active subwindow, so its "txtUrl" box is found through the active
    // subwindow rather than through the member window.
    auto* url = m_mdi->bereich()->activeSubWindow()->widget()->findChild<QComboBox*>(QStringLiteral("txtUrl"));
    QVERIFY(url);
    // The URL holds the postcode, town and street of the member, with each space percent-encoded
    // as "%20".
    QVERIFY(url->currentText().contains(QStringLiteral("saddr=99991%20Testhausen%20Hauptstra")));

    // The first subwindow in the list is the member window; it is made active again, as a user
    // would do, before its function box is used.
    m_mdi->bereich()->setActiveSubWindow(m_mdi->bereich()->subWindowList().at(0));
    auto* box = f->findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    box->setCurrentIndex(box->findText(QStringLiteral("Ausweis drucken")));
    f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    // The card sheet opens as a third subwindow and both earlier windows stay open.
    QCOMPARE(offeneFenster(*m_mdi),
        (QStringList{QStringLiteral("frmMitglieder"), QStringLiteral("frmMap"), QStringLiteral("frmAusweisDruck")}));
    QCOMPARE(meldungen.anzahl(), 0);
}

// A custom main function instead of QTEST_MAIN, because the environment variables must be set
// before QApplication is constructed, so they are already in place when the map window's web
// engine starts.
int main(int argc, char* argv[])
{
    // The map window runs without the browser sandbox (containers and root often forbid it) and
    // without GPU; the browser program inherits this.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    TestFrmMitgliederImHauptfenster t;
    // qExec runs the private slots in declaration order and takes the test selection and options
    // from the command line.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_frmMitgliederImHauptfenster.moc"
