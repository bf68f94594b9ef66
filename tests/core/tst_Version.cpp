// One version text for the program, korvella-admin and the package.

#include "core/Version.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace korvella;

class TestVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void form();
    void korvellaAdminNenntSie();
};

void TestVersion::form()
{
    // The project version, with the commit when built from a checkout; a Debian package version
    // as it stands (starts with a digit, no hyphen).
    const QString v = core::Programmversion();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+(\\+g[0-9a-f]{7,40})?$")).match(v).hasMatch(),
        qPrintable(v));
}

void TestVersion::korvellaAdminNenntSie()
{
    QProcess p;
    p.start(qEnvironmentVariable("KORVELLA_ADMIN"), {QStringLiteral("--version")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
        QStringLiteral("korvella-admin %1\n").arg(core::Programmversion()));
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_Version.moc"
