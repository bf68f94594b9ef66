// The about window names the program's version, the one korvella-admin --version prints.

#include "shell/ui/frmAbout.h"

#include "core/Version.h"

#include <QLabel>
#include <QTest>

using namespace korvella;

class TestFrmAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zeigtVersion();
};

void TestFrmAbout::zeigtVersion()
{
    shell::frmAbout fenster;
    fenster.show();
    auto* version = fenster.findChild<QLabel*>(QStringLiteral("lblVersion"));
    QVERIFY(version);
    QVERIFY(version->isVisible());
    QCOMPARE(version->text(), QStringLiteral("Version %1").arg(core::Programmversion()));
    QVERIFY(!core::Programmversion().isEmpty());
}

QTEST_MAIN(TestFrmAbout)
#include "tst_frmAbout.moc"
