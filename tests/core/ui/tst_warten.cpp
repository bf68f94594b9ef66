/*
 * Tests core::Warten: waiting one second must take between 990 and 3000 ms while a 50 ms timer
 * still fires at least 10 times, so events keep being processed; Warten(0) must return within 100
 * ms.
 */
#include "core/ui/Warten.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using namespace korvella;

class TestWarten : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wartetUndBleibtAnsprechbar();
};

void TestWarten::wartetUndBleibtAnsprechbar()
{
    int ticks = 0;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, [&ticks] { ++ticks; });
    uhr.start(50);
    QElapsedTimer gemessen;
    gemessen.start();
    core::Warten(1);
    QVERIFY(gemessen.elapsed() >= 990);
    QVERIFY(gemessen.elapsed() < 3000);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));

    gemessen.restart();
    core::Warten(0);
    QVERIFY(gemessen.elapsed() < 100);
}

QTEST_MAIN(TestWarten)
#include "tst_warten.moc"
