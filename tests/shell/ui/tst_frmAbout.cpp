// The about window names the version the program was started with (korvella and korvella-admin
// set it from the one version text; scripts/installation-pruefen compares them).

#include "shell/ui/frmAbout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using namespace korvella;

class TestFrmAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zeigtVersion();
    void ohneVersionKeineLeereZeile();
};

void TestFrmAbout::zeigtVersion()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+g1a2b3c4"));
    shell::frmAbout fenster;
    fenster.show();
    auto* version = fenster.findChild<QLabel*>(QStringLiteral("lblVersion"));
    QVERIFY(version);
    QVERIFY(version->isVisible());
    QCOMPARE(version->text(), QStringLiteral("Version 1.0.0+g1a2b3c4"));
}

void TestFrmAbout::ohneVersionKeineLeereZeile()
{
    QCoreApplication::setApplicationVersion(QString());
    shell::frmAbout fenster;
    QVERIFY(!fenster.findChild<QLabel*>(QStringLiteral("lblVersion")));
    QVERIFY(fenster.findChild<QLabel*>(QStringLiteral("lblLink")));
}

QTEST_MAIN(TestFrmAbout)
#include "tst_frmAbout.moc"
