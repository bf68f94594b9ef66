/*
 * Tests the record navigation bar. NavigationErstellen adds buttons cmdNav(0) to cmdNav(3) to a
 * window and passes the index of a clicked button to the given callback. DatensatzNavigieren moves
 * a Recordset by such an index (0 first, 1 previous, 2 next, 3 last) and enables the buttons to
 * match the new position. NavigationAnzeigen shows or hides the buttons. initTestCase fills the
 * Kalender table with IDs 1 to 3 once, and every test reads those rows. A MeldungsProtokoll
 * captures any error message.
 */
#include "TestDatenbank.h"
#include "ui/MeldungsProtokoll.h"

#include "core/ui/Navigation.h"
#include "data/Recordset.h"

#include <QPushButton>
#include <QtTest>

using namespace korvella;

class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void knoepfeFolgenDerPosition_data();
    void knoepfeFolgenDerPosition();
    void ohneDatensatzGeschiehtNichts();
    void andereFehlerWerdenGemeldet();
    void navigationAnzeigen();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
};

namespace {

// Returns one digit per button in index order, 1 for enabled; for example "0011" means first and
// previous are disabled.
QString zustand(QWidget* leiste)
{
    QString s;
    for (int i = 0; i < 4; ++i)
        s += leiste->findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i))->isEnabled() ? u'1' : u'0';
    return s;
}

} // namespace

void TestNavigation::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    for (int id = 1; id <= 3; ++id)
        v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (:id, :name)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Kalender %1").arg(id)}});
}

void TestNavigation::knoepfeFolgenDerPosition_data()
{
    QTest::addColumn<QList<int>>("schritte");
    QTest::addColumn<int>("kalenderID");
    QTest::addColumn<QString>("freigegeben");
    // At the first record only next and last are enabled.
    QTest::newRow("erster") << QList<int>{0} << 1 << "0011";
    // Reaching ID 3 by stepping next still leaves all four enabled; only one more next, in the row
    // below, disables next and last while the record stays at 3.
    QTest::newRow("weiter bis zum letzten") << QList<int>{0, 2, 2} << 3 << "1111";
    QTest::newRow("über das Ende hinaus") << QList<int>{0, 2, 2, 2} << 3 << "1100";
    QTest::newRow("letzter") << QList<int>{3} << 3 << "1100";
    QTest::newRow("vom letzten zurück") << QList<int>{3, 1} << 2 << "1111";
    // From ID 2, the first previous reaches 1; the second one stays at 1 and disables first and
    // previous.
    QTest::newRow("vor den Anfang") << QList<int>{0, 2, 1, 1} << 1 << "0011";
}

void TestNavigation::knoepfeFolgenDerPosition()
{
    QFETCH(QList<int>, schritte);
    QFETCH(int, kalenderID);
    QFETCH(QString, freigegeben);
    test::MeldungsProtokoll protokoll;
    QWidget fenster;
    QList<int> geklickt;
    core::NavigationErstellen(&fenster, [&](int r) { geklickt << r; });
    data::Verbindung v = m_db->verbindung();
    // Ordered by KalenderID, so positions 1 to 3 match IDs 1 to 3.
    data::Recordset rs = data::Recordset::Tabelle(
        v, QStringLiteral("Kalender"), data::Recordset::Modus::Aenderbar, {}, {}, QStringLiteral("KalenderID"));
    for (int r : schritte)
        QVERIFY(core::DatensatzNavigieren(&fenster, r, rs));
    QCOMPARE(rs.Feld(QStringLiteral("KalenderID")).alsGanzzahl(), kalenderID);
    QCOMPARE(zustand(&fenster), freigegeben);
    QCOMPARE(protokoll.anzahl(), 0);

    // The button is enabled first because click() does nothing on a disabled button, and after the
    // last steps next may be disabled.
    fenster.findChild<QPushButton*>(QStringLiteral("cmdNav(2)"))->setEnabled(true);
    fenster.findChild<QPushButton*>(QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(geklickt, QList<int>{2});
}

void TestNavigation::ohneDatensatzGeschiehtNichts()
{
    test::MeldungsProtokoll protokoll;
    QWidget fenster;
    core::NavigationErstellen(&fenster, {});
    data::Verbindung v = m_db->verbindung();
    data::Recordset rs = data::Recordset::Tabelle(
        v, QStringLiteral("Kalender"), data::Recordset::Modus::Aenderbar, QStringLiteral("KalenderID > 100"));
    for (int r = 0; r < 4; ++r)
        QVERIFY(!core::DatensatzNavigieren(&fenster, r, rs));
    QCOMPARE(protokoll.anzahl(), 0);
}

void TestNavigation::andereFehlerWerdenGemeldet()
{
    test::MeldungsProtokoll protokoll;
    QWidget fenster;
    core::NavigationErstellen(&fenster, {});
    data::Verbindung v = m_db->verbindung();
    data::Recordset rs = data::Recordset::Tabelle(v, QStringLiteral("Kalender"));
    // Navigating a closed record set fails. The message text must be the 26-character prefix
    // ("Fehler ist aufgetreten: " is 24 characters, plus CR LF) followed by at least one more
    // character of detail.
    rs.Close();
    QVERIFY(!core::DatensatzNavigieren(&fenster, core::NavErster, rs));
    QCOMPARE(protokoll.anzahl(), 1);
    QVERIFY(protokoll.letzterText().startsWith(QStringLiteral("Fehler ist aufgetreten: \r\n")));
    QVERIFY(protokoll.letzterText().size() > 26);
    QCOMPARE(protokoll.meldungen().at(0).titel, QStringLiteral("FEHLER"));
    QCOMPARE(protokoll.meldungen().at(0).symbol, QMessageBox::Critical);
}

void TestNavigation::navigationAnzeigen()
{
    QWidget fenster;
    QWidget* leiste = core::NavigationErstellen(&fenster, {});
    // The window is shown first, because a widget in a window that was never shown is never
    // visible, and the check below would pass regardless.
    fenster.show();
    core::NavigationAnzeigen(&fenster, false);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!leiste->findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i))->isVisible());
    core::NavigationAnzeigen(&fenster, true);
    const auto* letzter = leiste->findChild<QPushButton*>(QStringLiteral("cmdNav(3)"));
    QVERIFY(letzter->isVisible());
    QCOMPARE(letzter->text(), QStringLiteral(">>"));
    QCOMPARE(letzter->toolTip(), QStringLiteral("letzter Datensatz"));
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
