// The member statistics: opening state, the lists of both tabs with their counters, the status
// each tab holds, the deletion of ticked members, the refusals of the functions, the member
// window on a double-click, and the three windows of the ribbon tab "Übersicht" as the user meets
// them in the main window.

#include "members/StatistikTestdaten.h"
#include "members/ui/frmMahnungUebersicht.h"
#include "members/ui/frmMitgliederStatistik.h"
#include "members/ui/frmMitgliederUebersicht.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/Listenhilfen.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"
#include "support/ui/Oeffnerprotokoll.h"

#include "core/Datumshilfen.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Fensteroeffner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

namespace {

// Reads the counter line edit "txtGesamt(i)"; index 0 counts the first tab, while indexes 1 and 2
// belong to the second tab and swap with its two radio choices, as the tests below show.
QString zaehler(QWidget* f, int i)
{
    return test::finden<QLineEdit>(f, QStringLiteral("txtGesamt(%1)").arg(i))->text();
}

// Year and month "Alle Anzeigen", then "&Aktualisieren".
void alleZeiten(QWidget* f)
{
    // Both boxes are set before the refresh is clicked, so the reload sees year and month
    // together.
    test::finden<core::Auswahlfeld>(f, "cmbJahr")->setCurrentIndex(0);
    test::finden<core::Auswahlfeld>(f, "cmbMonat")->setCurrentIndex(0);
    test::finden<QPushButton>(f, "cmdAktualisieren")->click();
}

} // namespace

// Each test gets a database holding the statistics data set, a new area, an emptied opener log and
// a new report log from init.
class TestFrmMitgliederStatistik : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void oeffnenUndListen();
    void loeschenAngekreuzter();
    void funktionen_data();
    void funktionen();
    void doppelklickOeffnetMitglied();
    void imHauptfenster_data();
    void imHauptfenster();

private:
    // Builds, shows and loads a statistics window; the window belongs to the area, which init
    // replaces for each test.
    members::frmMitgliederStatistik* fenster();

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
    // A plain member kept across tests, so init empties it instead of building a new one.
    test::Oeffnerprotokoll m_oeffner;
    // Shared because the report factory captures its own copy of the pointer; test and window then
    // write to and read from the same log.
    std::shared_ptr<test::Berichtsprotokoll> m_berichte;
};

void TestFrmMitgliederStatistik::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmMitgliederStatistik::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    // Adds the members, staff and associations that every test in this class counts on.
    test::statistikBestandAnlegen(v);
    m_bereich = std::make_unique<test::MdiBereich>();
    // Without emptying, windows opened in an earlier test would still appear in the log.
    m_oeffner.leeren();
    // A new log for each test, so the preview counts in funktionen start from zero.
    m_berichte = std::make_shared<test::Berichtsprotokoll>();
}

void TestFrmMitgliederStatistik::cleanup()
{
    // The area with its windows goes before the database they read from; the report log is simply
    // replaced by the next init.
    m_bereich.reset();
    m_db.reset();
}

members::frmMitgliederStatistik* TestFrmMitgliederStatistik::fenster()
{
    // Source and log pointer are copied into locals so the lambda captures them by value and holds
    // no reference to the test object.
    const data::Datenquelle quelle = m_db->quelle();
    auto berichte = m_berichte;
    // The window gets the data source, the user "Erika", the recording opener, and a factory that
    // builds a report environment with this source, user and shared log; the QWidget argument is
    // ignored.
    auto* f = new members::frmMitgliederStatistik(
        {quelle, QStringLiteral("Erika"), &m_oeffner, [quelle, berichte](QWidget*) {
             return output::BerichtUmgebung{quelle, QStringLiteral("Erika"), {}, berichte};
         }});
    // Every test in this file shows the window in the area first and then calls Aufruf to load it.
    m_bereich->zeigen(f);
    f->Aufruf();
    return f;
}

void TestFrmMitgliederStatistik::oeffnenUndListen()
{
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("Mitgliederübersicht"));
    // The year and month boxes start at today's date, so the expected texts are computed at run
    // time rather than fixed.
    const QDate heute = QDate::currentDate();
    QCOMPARE(test::finden<QComboBox>(f, "cmbFirma")->currentText(), QStringLiteral("Verband Nord"));
    QCOMPARE(test::finden<QComboBox>(f, "cmbPersonal")->currentText(), QStringLiteral("Alle Anzeigen"));
    QCOMPARE(test::finden<QComboBox>(f, "cmbJahr")->currentText(), QString::number(heute.year()));
    QCOMPARE(test::finden<QComboBox>(f, "cmbMonat")->currentText(), core::MonatsName(heute.month()));
    auto* box = test::finden<QComboBox>(f, "cmbFunktion");
    QCOMPARE(box->currentText(), QStringLiteral("Bitte wählen ..."));
    // Three entries: the prompt, "Mitglieder ..." and "Stornomitglieder ..." at index 2.
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(2), QStringLiteral("Stornomitglieder ..."));
    auto* seiten = test::finden<QTabWidget>(f, "tabStatistik");
    QCOMPARE(seiten->currentIndex(), 0);
    QCOMPARE(seiten->tabText(1), QStringLiteral("Übersicht (Storno / Kündigung)"));
    // Nobody was recorded this month.
    auto* liste = test::finden<QTreeWidget>(f, "lvTable");
    // Nobody was recorded in the current month, so the first tab and its counter start empty.
    QCOMPARE(liste->topLevelItemCount(), 0);
    QCOMPARE(zaehler(f, 0), QStringLiteral("0"));

    // "Alle Anzeigen" as month empties the dates; the first tab never lists 150, 190 or 200.
    test::finden<QLineEdit>(f, "txtDatumVon")->setText(QStringLiteral("01.01.2024"));
    test::finden<QLineEdit>(f, "txtDatumBis")->setText(QStringLiteral("01.01.2025"));
    alleZeiten(f);
    QCOMPARE(test::finden<QLineEdit>(f, "txtDatumVon")->text(), QString());
    QCOMPARE(test::finden<QLineEdit>(f, "txtDatumBis")->text(), QString());
    // With all years and months the first tab lists 101, 102 and 103, and its counter reads 3.
    QCOMPARE(test::nummern(liste), (QList<qint64>{101, 102, 103}));
    QCOMPARE(zaehler(f, 0), QStringLiteral("3"));
    QCOMPARE(liste->headerItem()->text(2), QStringLiteral("Einzugsdatum"));
    // Amounts show a decimal comma and a euro sign; column 3 of the first row is empty.
    QCOMPARE(liste->topLevelItem(0)->text(9), QStringLiteral("1234,50 €"));
    QCOMPARE(liste->topLevelItem(0)->text(3), QString());
    QCOMPARE(liste->topLevelItem(2)->text(10), QStringLiteral("Bankeinzugeinzug zugestellt"));

    // A staff member narrows the list at once.
    auto* personal = test::finden<core::Auswahlfeld>(f, "cmbPersonal");
    // wertSuchen("2") gives the index of the entry whose value is 2; setting it narrows the list
    // to member 102 without a refresh click.
    personal->setCurrentIndex(personal->wertSuchen(QStringLiteral("2")));
    QCOMPARE(test::nummern(liste), QList<qint64>{102});

    // The second tab lists exactly one of 150 or 200, counted in its own counter.
    personal->setCurrentIndex(0);
    // After the switch the first counter reads 0 and counter 1 holds the two rows of this tab.
    seiten->setCurrentIndex(1);
    auto* storno = test::finden<QTreeWidget>(f, "lvTableStorno");
    QCOMPARE(storno->headerItem()->text(2), QStringLiteral("Austrittsdatum"));
    QCOMPARE(test::nummern(storno), (QList<qint64>{104, 105}));
    QCOMPARE(storno->topLevelItem(0)->text(2), QStringLiteral("30.06.2024"));
    QCOMPARE(zaehler(f, 0), QStringLiteral("0"));
    QCOMPARE(zaehler(f, 1), QStringLiteral("2"));
    QCOMPARE(zaehler(f, 2), QStringLiteral("0"));
    // The second radio choice lists only 107 and moves the count from counter 1 to counter 2.
    test::finden<QRadioButton>(f, "optAuswahl(1)")->setChecked(true);
    QCOMPARE(test::nummern(storno), QList<qint64>{107});
    QCOMPARE(zaehler(f, 1), QStringLiteral("0"));
    QCOMPARE(zaehler(f, 2), QStringLiteral("1"));
    QCOMPARE(storno->topLevelItem(0)->text(10), QStringLiteral("Kündigung vorhanden"));
    // Switching tabs, filters and options raised no message.
    QCOMPARE(meldungen.anzahl(), 0);

    // The other association has only its own member.
    seiten->setCurrentIndex(0);
    // Association 2 lists only member 108, and its staff box holds two entries.
    auto* firma = test::finden<core::Auswahlfeld>(f, "cmbFirma");
    firma->setCurrentIndex(firma->wertSuchen(QStringLiteral("2")));
    QCOMPARE(test::nummern(liste), QList<qint64>{108});
    QCOMPARE(personal->count(), 2);
}

// The delete button follows the ticks in the second tab's list, and the delete itself skips
// members that are already gone.
void TestFrmMitgliederStatistik::loeschenAngekreuzter()
{
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    alleZeiten(f);
    test::finden<QTabWidget>(f, "tabStatistik")->setCurrentIndex(1);
    auto* storno = test::finden<QTreeWidget>(f, "lvTableStorno");
    auto* loeschen = test::finden<QPushButton>(f, "cmdLoeschen");
    QCOMPARE(test::nummern(storno), (QList<qint64>{104, 105}));
    // Enabled only while at least one row is ticked: both ticked enables it, one unticked keeps it
    // enabled, both unticked disables it again.
    QVERIFY(!loeschen->isEnabled());
    storno->topLevelItem(0)->setCheckState(0, Qt::Checked);
    storno->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QVERIFY(loeschen->isEnabled());
    storno->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QVERIFY(loeschen->isEnabled());
    storno->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!loeschen->isEnabled());
    storno->topLevelItem(0)->setCheckState(0, Qt::Checked);
    storno->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // angekreuzteMitglieder returns the ticked member numbers in list order.
    QCOMPARE(f->angekreuzteMitglieder(), (QList<qint64>{104, 105}));

    // No keeps everything; the question has No preselected.
    meldungen.antwortenMit(QMessageBox::No);
    loeschen->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(
        meldungen.meldungen()[0].text, QStringLiteral("Möchten Sie die ausgewählten Mitglieder wirklich löschen?"));
    // vorgabe is the question's default button.
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    auto v = m_db->verbindung();
    // Counts all member rows through the connection opened above.
    const auto anzahl = [&v] {
        return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm")).zeilen.at(0).at(0).alsGanzzahl();
    };
    QCOMPARE(anzahl(), 8);

    // Someone else removed 105 meanwhile: it is skipped, 104 goes.
    v.Ausfuehren(QStringLiteral("DELETE FROM Mitgliederstamm WHERE MitgliederID = 105"));
    meldungen.leeren();
    // The log is emptied, so the question and the information that follow are the only two
    // entries.
    meldungen.antwortenMit(QMessageBox::Yes);
    loeschen->click();
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Möchten Sie die ausgewählten Mitglieder wirklich löschen?"),
            QStringLiteral("Ausgewählten Mitglieder entfernt!")}));
    // The closing message is shown with the information icon.
    QCOMPARE(meldungen.meldungen()[1].symbol, QMessageBox::Information);
    // Eight minus two: 105 was removed by the statement above and 104 by the window.
    QCOMPARE(anzahl(), 6);
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Mitgliederstamm WHERE MitgliederID IN (104, 105)"))
                 .zeilen.at(0)
                 .at(0)
                 .alsGanzzahl(),
        0);
    // The list is read again: nothing left to tick.
    QCOMPARE(storno->topLevelItemCount(), 0);
    QCOMPARE(zaehler(f, 1), QStringLiteral("0"));
    QVERIFY(!loeschen->isEnabled());
}

// Columns: the function text, the staff value to select, whether the year is set to its first
// entry, the one message expected (empty for none) and the number of previews expected.
void TestFrmMitgliederStatistik::funktionen_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("personal");
    QTest::addColumn<bool>("alleJahre");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<int>("vorschauen");
    // "*" is the staff value selected by the rows named "ohne Mitarbeiter"; both messages are
    // compared as whole texts.
    const QString mitarbeiter = QStringLiteral(
        "Um die geworbenden Mitglieder eines Mitarbeiters zu Listen, müssen Sie den Mitarbeiter auswählen.");
    // The storno message contains a carriage return and line feed in the middle, which the
    // comparison has to match exactly.
    const QString storno = QStringLiteral(
        "Um die stornierten Mitglieder eines Mitarbeiters zu Listen, müssen Sie den Mitarbeiter auswählen, "
        "\r\nsowie das Jahr und den Monat auswählen!");
    QTest::newRow("Mitglieder ohne Mitarbeiter") << "Mitglieder ..."
                                                 << "*" << false << mitarbeiter << 0;
    // With staff 1 and all years the member list opens one preview and raises no message.
    QTest::newRow("Mitglieder") << "Mitglieder ..."
                                << "1" << true << "" << 1;
    QTest::newRow("Storno ohne Mitarbeiter") << "Stornomitglieder ..."
                                             << "*" << false << storno << 0;
    // Refused even with a staff member chosen.
    QTest::newRow("Storno alle Jahre") << "Stornomitglieder ..."
                                       << "1" << true << storno << 0;
}

void TestFrmMitgliederStatistik::funktionen()
{
    QFETCH(QString, befehl);
    QFETCH(QString, personal);
    QFETCH(bool, alleJahre);
    QFETCH(QString, meldung);
    QFETCH(int, vorschauen);
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    auto* p = test::finden<core::Auswahlfeld>(f, "cmbPersonal");
    // The index from wertSuchen is set directly, with no activated signal emitted.
    p->setCurrentIndex(p->wertSuchen(personal));
    if (alleJahre)
        test::finden<core::Auswahlfeld>(f, "cmbJahr")->setCurrentIndex(0);
    test::funktionAusfuehren(f, befehl);
    // An empty expected message means the comparison is against an empty list, so no message at
    // all may appear.
    QCOMPARE(meldungen.texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    QCOMPARE(m_berichte->vorschauen.size(), vorschauen);
    // The report environment's own message list stays empty in every row, the refused ones
    // included.
    QVERIFY(m_berichte->meldungen.isEmpty());
}

void TestFrmMitgliederStatistik::doppelklickOeffnetMitglied()
{
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    alleZeiten(f);
    auto* liste = test::finden<QTreeWidget>(f, "lvTable");
    // After the year and month are widened, the second row is member 102.
    QTreeWidgetItem* zeile = liste->topLevelItem(1);
    test::doppelklicken(liste, zeile);
    QCOMPARE(m_oeffner.schluessel, QStringList{QStringLiteral("frmMitglieder")});
    QCOMPARE(m_oeffner.argumente[0].modus, QStringLiteral("Anzeigen"));
    // The opener gets the key "frmMitglieder", mode "Anzeigen", the numbers 102 and 1, and the
    // staff box's text "Alle Anzeigen" as its only value.
    QCOMPARE(m_oeffner.argumente[0].nummern, (QList<qint64>{102, 1}));
    QCOMPARE(m_oeffner.argumente[0].werte, QStringList{QStringLiteral("Alle Anzeigen")});
    QCOMPARE(meldungen.anzahl(), 0);
}

// Columns: the ribbon key, the object name of the window that opens, its title and the text
// expected in status panel 2.
void TestFrmMitgliederStatistik::imHauptfenster_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("status");
    QTest::newRow("Aktive") << "MitgliederAktive"
                            << "frmMitgliederStatistik"
                            << "Mitgliederübersicht"
                            << "Fibu-Übergabe und Kontrolle geladen...";
    QTest::newRow("Gesamt") << "MitgliederGesamt"
                            << "frmMitgliederUebersicht"
                            << "Mitgliederübersicht"
                            << "Mitglieder-Übersicht geladen...";
    QTest::newRow("Mahnungen") << "Mahnungen"
                               << "frmMahnungUebersicht"
                               << "Mahnungsübersicht"
                               << "Tierübersicht geladen...";
}

// Opened by its ribbon key; the member lists open the member window in the main window itself.
void TestFrmMitgliederStatistik::imHauptfenster()
{
    QFETCH(QString, befehl);
    QFETCH(QString, fenster);
    QFETCH(QString, titel);
    QFETCH(QString, status);
    {
        auto v = m_db->verbindung();
        test::mahnlaeufeAnlegen(v);
    }
    test::MeldungsProtokoll meldungen;
    // A main window built on the test database's folder, logged in as "Administrator", at 1300 by
    // 900.
    test::Hauptfenster hauptfenster(m_db->ordner(), QStringLiteral("Administrator"), {1300, 900});
    shell::frmMDI& mdi = hauptfenster.mdi();
    mdi.BefehlAusfuehren(befehl);
    // The window just opened is the active subwindow.
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    QWidget* f = unter->widget();
    QCOMPARE(f->objectName(), fenster);
    QCOMPARE(f->windowTitle(), titel);
    QVERIFY(f->isVisible());
    // The status text is read from the status bar label named "Panel(2)".
    QCOMPARE(mdi.statusBar()->findChild<QLabel*>(QStringLiteral("Panel(2)"))->text(), status);

    QTreeWidget* liste = nullptr;
    // The dunning overview only has its list checked; the other two windows go on to the
    // double-click.
    if (fenster == u"frmMahnungUebersicht") {
        QCOMPARE(test::nummern(test::finden<QTreeWidget>(f, "lvMahnung")), (QList<qint64>{101, 102, 104, 999}));
    } else {
        if (fenster == u"frmMitgliederStatistik") {
            // The statistics window needs all times before it lists members; the overview starts
            // with no association chosen (index -1), so its first one is selected.
            alleZeiten(f);
        } else {
            auto* firma = test::finden<core::Auswahlfeld>(f, "cmbFirma");
            QCOMPARE(firma->currentIndex(), -1);
            firma->setCurrentIndex(0);
        }
        liste = test::finden<QTreeWidget>(f, "lvTable");
        QVERIFY(liste->topLevelItemCount() >= 3);
        QTreeWidgetItem* zeile = liste->topLevelItem(0);
        // Opened through the main window's own opener, the member window becomes the active
        // subwindow and shows "Adler", the first row.
        test::doppelklicken(liste, zeile);
        QWidget* mitglied = mdi.bereich()->activeSubWindow()->widget();
        QCOMPARE(mitglied->objectName(), QStringLiteral("frmMitglieder"));
        QCOMPARE(test::finden<QLineEdit>(mitglied, "txt(1)")->text(), QStringLiteral("Adler"));
    }
    // QVERIFY2 prints the messages joined with "|" when any message appeared.
    QVERIFY2(meldungen.anzahl() == 0, qPrintable(meldungen.texte().join(u'|')));
}

// Creates the application object and runs all private slots.
QTEST_MAIN(TestFrmMitgliederStatistik)
#include "tst_frmMitgliederStatistik.moc"
