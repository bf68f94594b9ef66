// Where the program finds the data it ships: beside an installed program, else compiled in.

#include "core/Ressourcenorte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

class TestRessourcenorte : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void mitgelieferterOrdner_data();
    void mitgelieferterOrdner();
    void eingebauteOrdnerGibtEs_data();
    void eingebauteOrdnerGibtEs();
};

// The compiled-in copies sit in the libraries that use them; a test that calls none of their
// functions loads them this way.
void TestRessourcenorte::initTestCase()
{
    Q_INIT_RESOURCE(schriftverkehr);
    Q_INIT_RESOURCE(berichte);
    Q_INIT_RESOURCE(handbuch);
}

// An installation tree prefix/{bin,share/korvella/...}, laid out as `anlage` says.
void TestRessourcenorte::mitgelieferterOrdner_data()
{
    QTest::addColumn<QString>("anlage");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("erwartet"); // relative to the prefix, or a resource path
    QTest::newRow("installiert") << "share/korvella/berichte/"
                                 << "berichte"
                                 << "share/korvella/berichte";
    QTest::newRow("andere Art installiert") << "share/korvella/handbuch/"
                                            << "berichte"
                                            << ":/berichte";
    QTest::newRow("nichts installiert") << ""
                                        << "schriftverkehr"
                                        << ":/schriftverkehr";
    QTest::newRow("Datei statt Ordner") << "share/korvella/handbuch"
                                        << "handbuch"
                                        << ":/handbuch";
}

void TestRessourcenorte::mitgelieferterOrdner()
{
    QFETCH(QString, anlage);
    QFETCH(QString, art);
    QFETCH(QString, erwartet);
    QTemporaryDir praefix;
    QVERIFY(praefix.isValid());
    const QDir p(praefix.path());
    QVERIFY(p.mkpath(QStringLiteral("bin")));
    if (anlage.endsWith(u'/')) {
        QVERIFY(p.mkpath(anlage));
    } else if (!anlage.isEmpty()) {
        QVERIFY(p.mkpath(QFileInfo(p.filePath(anlage)).path()));
        QFile datei(p.filePath(anlage));
        QVERIFY(datei.open(QIODevice::WriteOnly));
    }
    const QString gefunden = core::MitgelieferterOrdner(art, p.filePath(QStringLiteral("bin")));
    QCOMPARE(gefunden, erwartet.startsWith(u':') ? erwartet : QDir::cleanPath(p.filePath(erwartet)));
}

// The test program is not installed: it gets the compiled-in folders, and they hold the files.
void TestRessourcenorte::eingebauteOrdnerGibtEs_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("datei");
    QTest::newRow("Briefvorlagen") << "schriftverkehr"
                                   << "Anschreiben.docx";
    QTest::newRow("Berichtslayouts") << "berichte"
                                     << "rptMitglieder.json";
    QTest::newRow("Handbuch") << "handbuch"
                              << "Benutzerhandbuch.md";
}

void TestRessourcenorte::eingebauteOrdnerGibtEs()
{
    QFETCH(QString, art);
    QFETCH(QString, datei);
    const QString ordner = core::MitgelieferterOrdner(art);
    QCOMPARE(ordner, QStringLiteral(":/") + art);
    QVERIFY2(QFileInfo::exists(QDir(ordner).filePath(datei)), qPrintable(QDir(ordner).filePath(datei)));
}

QTEST_GUILESS_MAIN(TestRessourcenorte)
#include "tst_Ressourcenorte.moc"
