/*
 * Tests that HandbuchErzeugen turns the manual source, found under the folder named by the
 * KORVELLA_QUELLEN environment variable, into a PDF of at least three pages. A second test checks
 * that a missing source throws and leaves an existing PDF unchanged. The helper lesen reads a
 * whole file and returns an empty array when the file cannot be opened, so the checks on its
 * result then simply fail.
 */
#include "platform/Handbuch.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvella;

namespace {

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestHandbuch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void erzeugtDasPdfAusDemHandbuch();
    void fehlendeVorlageLaesstAltesPdfStehen();
};

void TestHandbuch::erzeugtDasPdfAusDemHandbuch()
{
    const QString quelle
        = qEnvironmentVariable("KORVELLA_QUELLEN") + QStringLiteral("/docs/handbuch/Benutzerhandbuch.md");
    QVERIFY2(QFile::exists(quelle), qPrintable(quelle));
    QTemporaryDir ordner;
    // The fresh temporary folder has no "Hilfe" subfolder, so the test passes only if
    // HandbuchErzeugen creates it.
    const QString pdf = ordner.filePath(QStringLiteral("Hilfe/Benutzerhandbuch.pdf"));
    platform::HandbuchErzeugen(quelle, pdf);

    const QByteArray inhalt = lesen(pdf);
    QVERIFY(inhalt.startsWith("%PDF-"));
    QVERIFY(inhalt.trimmed().endsWith("%%EOF"));
    // Counts page objects: "/Type /Page" must be followed by a character other than "s", so "/Type
    // /Pages" tree nodes are not counted.
    const auto seiten = QString::fromLatin1(inhalt).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    QVERIFY2(seiten >= 3, qPrintable(QString::number(seiten)));
}

void TestHandbuch::fehlendeVorlageLaesstAltesPdfStehen()
{
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("Benutzerhandbuch.pdf"));
    QFile alt(pdf);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    try {
        platform::HandbuchErzeugen(ordner.filePath(QStringLiteral("fehlt.md")), pdf);
        QFAIL("keine Ausnahme");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("kann nicht gelesen werden")), e.what());
    }
    // The failed call must not have replaced or emptied the file that was already there.
    QCOMPARE(lesen(pdf), QByteArray("alt"));
}

QTEST_MAIN(TestHandbuch)
#include "tst_handbuch.moc"
