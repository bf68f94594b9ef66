/*
 * Tests the helpers that start outside programs. TaschenrechnerErmitteln picks a calculator by a
 * configured name or from a fixed search order within given folders. RechnerStarten starts it or
 * gives a notice when none is found. HandbuchAnzeigen opens Hilfe/Benutzerhandbuch.pdf below a
 * program folder through xdg-mime and xdg-open. The programs are small shell scripts written by
 * programmAnlegen. initTestCase points user settings at a temporary folder, and Suchpfad replaces
 * PATH for the lifetime of one object.
 */
#include "ui/MeldungsProtokoll.h"

#include "core/Programmordner.h"
#include "core/ui/Programmstarter.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvella;

namespace {

// Writes a /bin/sh script with the given body and makes it executable by the owner only. A failing
// QVERIFY here returns from this helper, not from the calling test.
void programmAnlegen(const QString& pfad, const QByteArray& rumpf = "exit 0\n")
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + rumpf);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The search path of the test process, replaced for one test.
class Suchpfad {
public:
    // Keeps the old PATH and restores it in the destructor, so an early return from a failing
    // check still puts it back.
    explicit Suchpfad(const QString& pfad)
        : m_alt(qgetenv("PATH"))
    {
        qputenv("PATH", pfad.toLocal8Bit());
    }
    ~Suchpfad() { qputenv("PATH", m_alt); }

private:
    QByteArray m_alt;
};

} // namespace

class TestProgrammstarter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void taschenrechnerWirdGefunden_data();
    void taschenrechnerWirdGefunden();
    void rechnerStartetDenEingestellten();
    void ohneRechnerGibtEsEinenHinweis();
    void handbuchFehlt();
    void handbuchOhnePdfProgramm();
    void handbuchWirdGeoeffnet();

private:
    QTemporaryDir m_einstellungen;
};

void TestProgrammstarter::initTestCase()
{
    QVERIFY(m_einstellungen.isValid());
    // From here on, user-scope settings in the native format are stored in the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_einstellungen.path());
}

void TestProgrammstarter::taschenrechnerWirdGefunden_data()
{
    QTest::addColumn<QStringList>("vorhanden");
    QTest::addColumn<QString>("einstellung");
    QTest::addColumn<QString>("erwartet");
    // kcalc wins over both xcalc and mate-calc, while xcalc is still found when it is the only
    // one: kcalc ranks ahead of both in the search order.
    QTest::newRow("erster der Reihe") << QStringList{"xcalc", "kcalc", "mate-calc"} << ""
                                      << "kcalc";
    QTest::newRow("nur der letzte") << QStringList{"xcalc"} << ""
                                    << "xcalc";
    QTest::newRow("keiner") << QStringList{} << ""
                            << "";
    // A configured name wins over the search order. If the configured program is missing, the
    // result is empty rather than falling back to kcalc.
    QTest::newRow("eingestellt") << QStringList{"kcalc", "qalculate"} << "qalculate"
                                 << "qalculate";
    QTest::newRow("eingestellt, fehlt") << QStringList{"kcalc"} << "qalculate"
                                        << "";
}

void TestProgrammstarter::taschenrechnerWirdGefunden()
{
    QFETCH(QStringList, vorhanden);
    QFETCH(QString, einstellung);
    QFETCH(QString, erwartet);
    QTemporaryDir ordner;
    for (const QString& name : vorhanden)
        programmAnlegen(ordner.filePath(name));
    // Only the temporary folder is searched, never the real PATH.
    const QString gefunden = core::TaschenrechnerErmitteln(einstellung, {ordner.path()});
    QCOMPARE(gefunden, erwartet.isEmpty() ? QString() : ordner.filePath(erwartet));
}

void TestProgrammstarter::rechnerStartetDenEingestellten()
{
    test::MeldungsProtokoll protokoll;
    QTemporaryDir ordner;
    const QString rechner = ordner.filePath(QStringLiteral("rechner"));
    // $0 is the script's own path, so starting it creates "rechner.gestartet" next to it.
    programmAnlegen(rechner, "touch \"$0.gestartet\"\n");
    QSettings(QStringLiteral("Korvella"), QStringLiteral("Korvella"))
        .setValue(QStringLiteral("Settings/Taschenrechner"), rechner);

    QVERIFY(core::RechnerStarten(nullptr));
    // Polled, since the started program runs as a separate process.
    QTRY_VERIFY(QFile::exists(rechner + QStringLiteral(".gestartet")));
    QCOMPARE(protokoll.anzahl(), 0);
    // Removed so that later tests find no configured calculator.
    QSettings(QStringLiteral("Korvella"), QStringLiteral("Korvella")).remove(QStringLiteral("Settings/Taschenrechner"));
}

void TestProgrammstarter::ohneRechnerGibtEsEinenHinweis()
{
    test::MeldungsProtokoll protokoll;
    QTemporaryDir leer;
    // With only an empty folder on PATH and no setting left, no calculator can be found.
    const Suchpfad pfad(leer.path());
    QVERIFY(!core::RechnerStarten(nullptr));
    QCOMPARE(protokoll.letzterText(), QStringLiteral("Es wurde kein Taschenrechner gefunden."));
    QCOMPARE(protokoll.meldungen().at(0).symbol, QMessageBox::Information);
}

void TestProgrammstarter::handbuchFehlt()
{
    test::MeldungsProtokoll protokoll;
    QTemporaryDir wurzel;
    // The fresh root has no Hilfe folder, so the PDF is missing.
    QVERIFY(!core::HandbuchAnzeigen(core::Programmordner(wurzel.path()), nullptr));
    QCOMPARE(protokoll.letzterText(),
        QStringLiteral(
            "Die Hilfedatei \"Benutzerhandbuch.pdf\" wurde im Ordner \"Hilfe\" des Programms nicht gefunden."));
    QCOMPARE(protokoll.meldungen().at(0).symbol, QMessageBox::Critical);
}

void TestProgrammstarter::handbuchOhnePdfProgramm()
{
    test::MeldungsProtokoll protokoll;
    QTemporaryDir wurzel;
    const core::Programmordner ordner(wurzel.path());
    QVERIFY(QDir().mkpath(ordner.hilfeOrdner()));
    // Creates an empty PDF file; the temporary QFile closes it at the end of the statement.
    QFile(ordner.hilfeOrdner() + QStringLiteral("/Benutzerhandbuch.pdf")).open(QIODevice::WriteOnly);

    // A desktop that names no program for PDF files.
    QTemporaryDir werkzeuge;
    // This xdg-mime exits successfully but prints nothing, so no program is named for PDF files.
    programmAnlegen(werkzeuge.filePath(QStringLiteral("xdg-mime")));
    const Suchpfad pfad(werkzeuge.path());
    QVERIFY(!core::HandbuchAnzeigen(ordner, nullptr));
    QCOMPARE(protokoll.letzterText(),
        QStringLiteral("Um das Benutzerhandbuch.pdf zu starten, konnte kein "
                       "passendendes Programm ermittelt werden."));
    QCOMPARE(protokoll.meldungen().at(0).symbol, QMessageBox::Information);
}

void TestProgrammstarter::handbuchWirdGeoeffnet()
{
    test::MeldungsProtokoll protokoll;
    QTemporaryDir wurzel;
    const core::Programmordner ordner(wurzel.path());
    QVERIFY(QDir().mkpath(ordner.hilfeOrdner()));
    const QString pdf = ordner.hilfeOrdner() + QStringLiteral("/Benutzerhandbuch.pdf");
    QFile(pdf).open(QIODevice::WriteOnly);

    QTemporaryDir werkzeuge;
    const QString geoeffnet = werkzeuge.filePath(QStringLiteral("geoeffnet"));
    // This xdg-mime prints a desktop file name, so a PDF program counts as found.
    programmAnlegen(werkzeuge.filePath(QStringLiteral("xdg-mime")), "echo org.example.Betrachter.desktop\n");
    // Written aside and renamed, so the test never reads a file the shell has created but not yet filled.
    const QByteArray ziel = geoeffnet.toLocal8Bit();
    programmAnlegen(werkzeuge.filePath(QStringLiteral("xdg-open")),
        "echo \"$1\" > '" + ziel + ".neu' && mv '" + ziel + ".neu' '" + ziel + "'\n");
    // /usr/bin and /bin follow the script folder so that mv and the other commands the scripts use
    // are still found.
    const Suchpfad pfad(werkzeuge.path() + QStringLiteral(":/usr/bin:/bin"));
    QVERIFY(core::HandbuchAnzeigen(ordner, nullptr));
    QTRY_VERIFY(QFile::exists(geoeffnet));
    QFile f(geoeffnet);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString argument = QString::fromLocal8Bit(f.readAll()).trimmed();
    // xdg-open must receive the path of the manual as its first argument.
    QVERIFY2(argument.endsWith(QStringLiteral("Hilfe/Benutzerhandbuch.pdf")), qPrintable(argument));
    QCOMPARE(protokoll.anzahl(), 0);
}

QTEST_MAIN(TestProgrammstarter)
#include "tst_programmstarter.moc"
