// The version korvella-admin names: the one text package and about window show as well.

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void korvellaAdminNenntSie();
};

void TestVersion::korvellaAdminNenntSie()
{
    QProcess p;
    p.start(qEnvironmentVariable("KORVELLA_ADMIN"), {QStringLiteral("--version")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The project version, with the commit when built from a checkout; as it stands a valid
    // Debian package version (starts with a digit, no hyphen).
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(QRegularExpression(QStringLiteral("^korvella-admin \\d+\\.\\d+\\.\\d+(\\+g[0-9a-f]{7,40})?\\n$"))
                 .match(ausgabe)
                 .hasMatch(),
        qPrintable(ausgabe));
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_Version.moc"
