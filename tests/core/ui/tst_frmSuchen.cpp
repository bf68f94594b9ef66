/*
 * These tests drive the frmSuchen search dialog against a test database seeded once in
 * initTestCase, which all tests then share. laden takes a company, a staff filter ("*" for all), a
 * status range and a final filter. It fills lvRecord and puts the row count into the title. Typing
 * in txtSearch(0) moves to the first number that starts with the typed text. A double-click
 * accepts the dialog, and Suchergebnis gives "number;staff name". Aufruf runs the dialog modally
 * and returns that result, or empty text when nothing was chosen or reading failed.
 */
#include "TestDatenbank.h"
#include "ui/MeldungsProtokoll.h"

#include "core/ui/frmSuchen.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace korvella;

namespace {

// Collects the text of every column of an item. It serves for the header item as well as for rows.
QStringList zeile(QTreeWidgetItem* z)
{
    QStringList texte;
    for (int i = 0; i < z->columnCount(); ++i)
        texte << z->text(i);
    return texte;
}

// As the mouse does it: a click, then the second press that makes it a double-click.
void doppelklick(QTreeWidget* liste, QTreeWidgetItem* z)
{
    // Waits until the window is exposed so that visualItemRect is valid and the clicks reach the
    // viewport.
    QVERIFY(QTest::qWaitForWindowExposed(liste->window()));
    const QRect r = liste->visualItemRect(z);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestFrmSuchen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listetDieMitgliederDesVerbands();
    void personalAuswahl();
    void nummerWirdBeimTippenGefunden();
    void doppelklickGibtNummerUndPersonal();
    void aufrufOhneWahlGibtNichts();
    void lesefehlerWirdGemeldet();

private:
    // Created in initTestCase and kept for all tests. The unique_ptr releases it with the test
    // object.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestFrmSuchen::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    const auto ausfuehren = [&](const QString& sql, const data::Parameter& p) { v.Ausfuehren(sql, p); };
    for (const auto& [id, name] : {std::pair{1, "Verband Nord"}, std::pair{2, "Verband Süd"}})
        ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (:id, :name)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
    for (const auto& [firma, id, name] :
        {std::tuple{1, 10, "Schulz"}, std::tuple{1, 11, "Krause"}, std::tuple{2, 20, "Huber"}})
        ausfuehren(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name) VALUES (:f, :id, :n)"),
            {{QStringLiteral("f"), firma}, {QStringLiteral("id"), id}, {QStringLiteral("n"), name}});
    struct Mitglied {
        int id, personal, status;
        const char *name, *vorname, *plz, *ort;
    };
    // Company 1 with status 10 to 30 matches 100, 105 and 1003. Member 1010 has status 150, and
    // member 200 belongs to company 2.
    for (const Mitglied& m : {Mitglied{1003, 10, 30, "Zander", "Paul", "24103", "Kiel"},
             Mitglied{100, 10, 10, "Meier", "Anna", "20095", "Hamburg"},
             Mitglied{105, 11, 20, "Albers", "Jörg", "28195", "Bremen"},
             Mitglied{1010, 10, 150, "Storno", "Sven", "20095", "Hamburg"},
             Mitglied{200, 20, 10, "Huber", "Max", "80331", "München"}})
        ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, Name, Vorname, plz, Ort, "
                                  "Verarbeitungsstatus) VALUES (:id, :p, :n, :v, :plz, :ort, :s)"),
            {{QStringLiteral("id"), m.id}, {QStringLiteral("p"), m.personal}, {QStringLiteral("n"), m.name},
                {QStringLiteral("v"), m.vorname}, {QStringLiteral("plz"), m.plz}, {QStringLiteral("ort"), m.ort},
                {QStringLiteral("s"), m.status}});
}

void TestFrmSuchen::listetDieMitgliederDesVerbands()
{
    core::frmSuchen fenster(m_db->quelle());
    QCOMPARE(fenster.windowTitle(), QStringLiteral("Suchen"));
    // Three rows listed in numeric order: 100, 105, 1003. Text order would have put 1003 before
    // 105.
    QVERIFY(fenster.laden(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")));
    QCOMPARE(fenster.windowTitle(), QStringLiteral("Suchergebnis: [Amount Data-Record: 3]"));

    auto* liste = fenster.findChild<QTreeWidget*>(QStringLiteral("lvRecord"));
    QVERIFY(liste);
    QCOMPARE(zeile(liste->headerItem()), (QStringList{"Nummer", "Name", "Vorname", "PLZ", "Ort", "PersonalName"}));
    QCOMPARE(liste->topLevelItemCount(), 3);
    QCOMPARE(zeile(liste->topLevelItem(0)), (QStringList{"100", "Meier", "Anna", "20095", "Hamburg", "Schulz"}));
    QCOMPARE(zeile(liste->topLevelItem(1)), (QStringList{"105", "Albers", "Jörg", "28195", "Bremen", "Krause"}));
    QCOMPARE(liste->topLevelItem(2)->text(0), QStringLiteral("1003"));

    // A click on a column header sorts by it.
    Q_EMIT liste->header()->sectionClicked(1);
    QCOMPARE(liste->topLevelItem(0)->text(1), QStringLiteral("Albers"));
}

void TestFrmSuchen::personalAuswahl()
{
    core::frmSuchen fenster(m_db->quelle());
    // Staff filter "11" leaves only Albers. The range 150 to 150 below leaves only Storno.
    QVERIFY(fenster.laden(1, QStringLiteral("11"), 10, 30, QStringLiteral("*")));
    QCOMPARE(fenster.windowTitle(), QStringLiteral("Suchergebnis: [Amount Data-Record: 1]"));
    QVERIFY(fenster.laden(1, QStringLiteral("*"), 150, 150, QStringLiteral("*")));
    auto* liste = fenster.findChild<QTreeWidget*>(QStringLiteral("lvRecord"));
    QCOMPARE(liste->topLevelItemCount(), 1);
    QCOMPARE(liste->topLevelItem(0)->text(1), QStringLiteral("Storno"));
}

void TestFrmSuchen::nummerWirdBeimTippenGefunden()
{
    core::frmSuchen fenster(m_db->quelle());
    QVERIFY(fenster.laden(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")));
    fenster.show();
    auto* suche = fenster.findChild<QLineEdit*>(QStringLiteral("txtSearch(0)"));
    auto* liste = fenster.findChild<QTreeWidget*>(QStringLiteral("lvRecord"));
    QCOMPARE(suche->maxLength(), 50);

    // "10" and "100" both stop on 100, the first row starting that way. "1003" moves to 1003.
    QTest::keyClicks(suche, QStringLiteral("10"));
    QCOMPARE(liste->currentItem()->text(0), QStringLiteral("100"));
    QTest::keyClicks(suche, QStringLiteral("0"));
    QCOMPARE(liste->currentItem()->text(0), QStringLiteral("100"));
    QTest::keyClicks(suche, QStringLiteral("3"));
    QCOMPARE(liste->currentItem()->text(0), QStringLiteral("1003"));
    QVERIFY(liste->currentItem()->isSelected());
    // No number starts like that: the row stays where it was.
    QTest::keyClicks(suche, QStringLiteral("9"));
    QCOMPARE(liste->currentItem()->text(0), QStringLiteral("1003"));
}

void TestFrmSuchen::doppelklickGibtNummerUndPersonal()
{
    core::frmSuchen fenster(m_db->quelle());
    QVERIFY(fenster.laden(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")));
    fenster.show();
    auto* liste = fenster.findChild<QTreeWidget*>(QStringLiteral("lvRecord"));
    // Row 1 is member 105, whose staff member is Krause. The dialog is accepted and hidden.
    doppelklick(liste, liste->topLevelItem(1));
    QCOMPARE(fenster.Suchergebnis(), QStringLiteral("105;Krause"));
    QCOMPARE(fenster.result(), int(QDialog::Accepted));
    QVERIFY(!fenster.isVisible());

    // Loading again starts without a result.
    QVERIFY(fenster.laden(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")));
    QCOMPARE(fenster.Suchergebnis(), QString());
}

void TestFrmSuchen::aufrufOhneWahlGibtNichts()
{
    core::frmSuchen fenster(m_db->quelle());
    // A zero-delay timer runs inside the modal loop that Aufruf starts. Rejecting there makes
    // Aufruf return empty text.
    QTimer::singleShot(0, &fenster, [&fenster] {
        QVERIFY(fenster.isModal() && fenster.isVisible());
        fenster.reject();
    });
    QCOMPARE(fenster.Aufruf(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")), QString());

    QTimer::singleShot(0, &fenster, [&fenster] {
        auto* liste = fenster.findChild<QTreeWidget*>(QStringLiteral("lvRecord"));
        doppelklick(liste, liste->topLevelItem(2));
        if (fenster.isVisible()) // keeps a failing double-click from blocking the test
            fenster.reject();
    });
    // Row 2 is member 1003 with staff member Schulz.
    QCOMPARE(fenster.Aufruf(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")), QStringLiteral("1003;Schulz"));
}

void TestFrmSuchen::lesefehlerWirdGemeldet()
{
    test::MeldungsProtokoll protokoll;
    data::Datenquelle falsch = m_db->quelle();
    // Points the embedded source at a database file that does not exist. Aufruf then returns empty
    // text after one message titled FEHLER.
    falsch.pfad = m_db->ordner().pfad(QStringLiteral("DB/Fehlt.db"));
    falsch.serverUrl.clear();
    falsch.art = data::Datenquelle::Art::Eingebettet;
    core::frmSuchen fenster(falsch);
    QCOMPARE(fenster.Aufruf(1, QStringLiteral("*"), 10, 30, QStringLiteral("*")), QString());
    QCOMPARE(protokoll.anzahl(), 1);
    QVERIFY(protokoll.letzterText().startsWith(QStringLiteral("Fehler ist aufgetreten: \r\n")));
    QCOMPARE(protokoll.meldungen().at(0).titel, QStringLiteral("FEHLER"));
}

QTEST_MAIN(TestFrmSuchen)
#include "tst_frmSuchen.moc"
