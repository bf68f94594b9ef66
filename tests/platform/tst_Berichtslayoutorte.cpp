// Report layouts are looked up by name in the shipped folder, and only there.

#include "platform/BerichtLayout.h"

#include <QTest>

using namespace korvella;

class TestBerichtslayoutorte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void name_data();
    void name();
};

// The layouts are compiled into the output library, which this test calls nothing of.
void TestBerichtslayoutorte::initTestCase()
{
    Q_INIT_RESOURCE(berichte);
}

void TestBerichtslayoutorte::name_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("vorhanden");
    QTest::newRow("Layout") << "rptMitglieder" << true;
    QTest::newRow("unbekannt") << "rptGibtEsNicht" << false;
    QTest::newRow("leer") << "" << false;
    // The same layout reached through a path: refused, though the file exists.
    QTest::newRow("über den Elternordner") << "../berichte/rptMitglieder" << false;
    QTest::newRow("Unterordner") << "x/../rptMitglieder" << false;
    QTest::newRow("absoluter Pfad") << "/etc/passwd" << false;
    QTest::newRow("Rückstrich") << "..\\berichte\\rptMitglieder" << false;
}

void TestBerichtslayoutorte::name()
{
    QFETCH(QString, name);
    QFETCH(bool, vorhanden);
    QCOMPARE(platform::BerichtLayout::vorhanden(name), vorhanden);
    if (vorhanden) {
        QCOMPARE(platform::BerichtLayout::laden(name).name.isEmpty(), false);
    } else {
        QVERIFY_THROWS_EXCEPTION(platform::BerichtLayoutFehler, platform::BerichtLayout::laden(name));
    }
}

QTEST_GUILESS_MAIN(TestBerichtslayoutorte)
#include "tst_Berichtslayoutorte.moc"
