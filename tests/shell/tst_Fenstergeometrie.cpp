// The main window's restored place: the whole frame, title bar included, stays on the screen.

#include "shell/Fenstergeometrie.h"

#include <QTest>

using namespace korvella;

Q_DECLARE_METATYPE(korvella::shell::TwipsGeometrie)

class TestFenstergeometrie : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rahmenAufDemSchirm_data();
    void rahmenAufDemSchirm();
    void rundreise();
};

void TestFenstergeometrie::rahmenAufDemSchirm_data()
{
    QTest::addColumn<shell::TwipsGeometrie>("twips");
    QTest::addColumn<QRect>("sichtbar");
    QTest::addColumn<QMargins>("rahmen");
    QTest::addColumn<QRect>("erwartet"); // frame corner and client size

    const QRect schirm(0, 0, 1280, 800);
    const QMargins titelleiste(4, 30, 4, 4);
    // The stored MainTop of -300 twips: the title bar above the top edge.
    QTest::newRow("über dem oberen Rand")
        << shell::TwipsGeometrie{1500, -300, 9000, 6000} << schirm << titelleiste << QRect(100, 0, 600, 400);
    // The default size of 65000 twips: the client area as large as the frame allows.
    QTest::newRow("größer als der Schirm")
        << shell::TwipsGeometrie{0, 0, 65000, 65000} << schirm << titelleiste << QRect(0, 0, 1272, 766);
    QTest::newRow("unten und rechts hinaus")
        << shell::TwipsGeometrie{18000, 11000, 9000, 6000} << schirm << titelleiste << QRect(672, 366, 600, 400);
    QTest::newRow("passt") << shell::TwipsGeometrie{1500, 1500, 9000, 6000} << schirm << titelleiste
                           << QRect(100, 100, 600, 400);
    // A second screen to the right, below a panel.
    QTest::newRow("zweiter Schirm") << shell::TwipsGeometrie{19500, 0, 9000, 6000} << QRect(1280, 24, 1920, 1056)
                                    << titelleiste << QRect(1300, 24, 600, 400);
    QTest::newRow("ohne Rahmen") << shell::TwipsGeometrie{0, -300, 65000, 65000} << schirm << QMargins()
                                 << QRect(0, 0, 1280, 800);
    // A frame wider than the screen still gives a window, at the screen's corner.
    QTest::newRow("winziger Schirm") << shell::TwipsGeometrie{-900, -900, 9000, 6000} << QRect(0, 0, 20, 20)
                                     << titelleiste << QRect(0, 0, 12, 1);
}

void TestFenstergeometrie::rahmenAufDemSchirm()
{
    QFETCH(shell::TwipsGeometrie, twips);
    QFETCH(QRect, sichtbar);
    QFETCH(QMargins, rahmen);
    QFETCH(QRect, erwartet);
    const QRect r = shell::GeometrieAusTwips(twips, sichtbar, rahmen);
    QCOMPARE(r, erwartet);
    if (sichtbar.width() > rahmen.left() + rahmen.right() && sichtbar.height() > rahmen.top() + rahmen.bottom()) {
        const QRect ganz(r.topLeft(), r.size() + QSize(rahmen.left() + rahmen.right(), rahmen.top() + rahmen.bottom()));
        QVERIFY(sichtbar.contains(ganz));
    }
}

void TestFenstergeometrie::rundreise()
{
    const QRect r(75, 45, 700, 500);
    QCOMPARE(shell::GeometrieAusTwips(shell::GeometrieInTwips(r), QRect(0, 0, 1920, 1080), QMargins(2, 28, 2, 2)), r);
}

QTEST_GUILESS_MAIN(TestFenstergeometrie)
#include "tst_Fenstergeometrie.moc"
