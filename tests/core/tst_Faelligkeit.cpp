// Due dates moved off the weekend.

#include "core/Faelligkeit.h"

#include <QTest>

using namespace korvella;

class TestFaelligkeit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faelligkeit_data();
    void faelligkeit();
};

void TestFaelligkeit::faelligkeit_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("tage");
    QTest::addColumn<QDate>("faellig");
    QTest::addColumn<int>("tageDanach");
    const QDate mittwoch(2015, 1, 7);
    QTest::newRow("Samstag wird Montag") << mittwoch << 3 << QDate(2015, 1, 12) << 5;
    QTest::newRow("Sonntag wird Montag") << mittwoch << 4 << QDate(2015, 1, 12) << 5;
    QTest::newRow("Freitag bleibt") << mittwoch << 2 << QDate(2015, 1, 9) << 2;
    QTest::newRow("Montag bleibt") << mittwoch << 5 << QDate(2015, 1, 12) << 5;
    QTest::newRow("null Tage am Samstag") << QDate(2015, 1, 10) << 0 << QDate(2015, 1, 12) << 2;
    QTest::newRow("ueber den Jahreswechsel") << QDate(2015, 12, 30) << 3 << QDate(2016, 1, 4) << 5;
}

void TestFaelligkeit::faelligkeit()
{
    QFETCH(QDate, start);
    QFETCH(int, tage);
    QFETCH(QDate, faellig);
    QFETCH(int, tageDanach);
    QCOMPARE(core::FaelligkeitBerechnen(start, tage), faellig);
    QCOMPARE(tage, tageDanach);
}

QTEST_GUILESS_MAIN(TestFaelligkeit)
#include "tst_Faelligkeit.moc"
