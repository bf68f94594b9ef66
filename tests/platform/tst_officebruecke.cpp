// The office-suite bridge: finding the program, starting it without a shell and with a profile of
// its own, its exit code and time limit, the print target, and one real conversion each way.

#include "platform/Dokumentvorlage.h"
#include "platform/Officebruecke.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace korvella;
using platform::Officebruecke;
using platform::OfficeFehler;

namespace {

// Writes a /bin/sh script with the given body, readable, writable and executable by the owner
// only, and returns its path for use as the program.
QString skript(const QTemporaryDir& dir, const QString& name, const QByteArray& rumpf)
{
    const QString pfad = dir.filePath(name);
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + rumpf + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pfad;
}

// The one-byte content is enough because no script parses the document. The file is closed when f
// goes out of scope.
QString leeresDokument(const QTemporaryDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return f.fileName();
}

// Runs aufruf and returns the Art of a thrown OfficeFehler, storing its message in text when it is
// given. The cast -1 means no exception, so a comparison with any real Art fails. Other exceptions
// propagate.
OfficeFehler::Art fehlerArt(const std::function<void()>& aufruf, QString* text = nullptr)
{
    try {
        aufruf();
    } catch (const OfficeFehler& f) {
        if (text)
            *text = QString::fromStdString(f.what());
        return f.art;
    }
    return static_cast<OfficeFehler::Art>(-1); // no failure at all
}

// pdftotext writes to standard output because of "-". The result is empty if the tool is missing
// or does not finish within 60 s.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestOfficebruecke : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void programmFehlt();
    void einstellungen();
    void aufrufOhneShellMitEigenemProfil();
    void exitCodeUndZeitlimit();
    void druckzielDrucker();
    void echteUmwandlungen();
};

void TestOfficebruecke::programmFehlt()
{
    QTemporaryDir dir;
    const QString doc = leeresDokument(dir, QStringLiteral("brief.docx"));
    // A name not on PATH, a path that does not exist, and an existing plain data file. None is
    // available, and AlsPdf throws NichtGestartet for each.
    for (const QString& programm :
        {QStringLiteral("korvella-kein-office"), QStringLiteral("/nicht/vorhanden/soffice"), doc}) {
        const Officebruecke b(programm);
        QVERIFY(!b.verfuegbar());
        QCOMPARE(fehlerArt([&] { b.AlsPdf(doc, dir.filePath(QStringLiteral("b.pdf"))); }),
            OfficeFehler::Art::NichtGestartet);
    }
}

void TestOfficebruecke::einstellungen()
{
    QTemporaryDir dir;
    const core::Programmordner ordner(dir.path());
    // With no value stored in the folder, the path is whatever soffice resolves to on PATH,
    // possibly empty. A stored ProgrammEinstellung takes its place.
    QCOMPARE(Officebruecke::ausEinstellungen(ordner).programmPfad(),
        QStandardPaths::findExecutable(QStringLiteral("soffice")));
    const QString fertig = skript(dir, QStringLiteral("office"), "exit 0");
    core::Installationseinstellungen(ordner).setzeWert(Officebruecke::ProgrammEinstellung, fertig);
    QCOMPARE(Officebruecke::ausEinstellungen(ordner).programmPfad(), fertig);
}

void TestOfficebruecke::aufrufOhneShellMitEigenemProfil()
{
    QTemporaryDir dir;
    const QString protokoll = dir.filePath(QStringLiteral("argumente.txt"));
    // Records its arguments, then writes the result where the suite would.
    const QString programm = skript(dir, QStringLiteral("office"),
        "printf '%s\\n' \"$@\" > '" + protokoll.toUtf8()
            + "'\nwhile [ $# -gt 0 ]; do case \"$1\" in --outdir) shift; out=\"$1\";; esac; last=\"$1\"; shift; done\n"
              "b=$(basename \"$last\"); cp \"$last\" \"$out/${b%.*}.pdf\"");
    // Were the arguments passed through a shell, this name would split or run commands. The last
    // logged argument must therefore equal the path exactly.
    const QString doc = leeresDokument(dir, QStringLiteral("Brief; rm -rf $HOME `x`.docx"));
    const QString pdf = dir.filePath(QStringLiteral("ergebnis.pdf"));
    Officebruecke(programm).AlsPdf(doc, pdf);
    QVERIFY(QFile::exists(pdf));
    QFile f(protokoll);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList argumente = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The first argument points the suite at a user profile of its own through a file URL.
    QVERIFY(argumente.first().startsWith(QLatin1String("-env:UserInstallation=file:///")));
    QVERIFY(argumente.contains(QStringLiteral("--headless")));
    QCOMPARE(argumente.last(), doc);
}

void TestOfficebruecke::exitCodeUndZeitlimit()
{
    QTemporaryDir dir;
    const QString doc = leeresDokument(dir, QStringLiteral("brief.docx"));
    const QString pdf = dir.filePath(QStringLiteral("b.pdf"));
    QString text;
    QCOMPARE(fehlerArt([&] { Officebruecke(skript(dir, QStringLiteral("a"), "echo kaputt; exit 3")).AlsPdf(doc, pdf); },
                 &text),
        OfficeFehler::Art::Fehlgeschlagen);
    // The message must carry both the exit code and the program's output.
    QVERIFY2(text.contains(QStringLiteral("Code 3")) && text.contains(QStringLiteral("kaputt")), qPrintable(text));
    // Exit code 0 without a result is a failure too.
    QCOMPARE(fehlerArt([&] { Officebruecke(skript(dir, QStringLiteral("b"), "exit 0")).AlsPdf(doc, pdf); }, &text),
        OfficeFehler::Art::Fehlgeschlagen);
    QCOMPARE(text, QStringLiteral("Das Office-Programm konnte brief.docx nicht umwandeln."));
    QElapsedTimer uhr;
    uhr.start();
    // exec replaces the shell with sleep, so ending the process after the one-second limit ends
    // sleep too. The whole call must return well under 20 s.
    QCOMPARE(
        fehlerArt([&] { Officebruecke(skript(dir, QStringLiteral("c"), "exec sleep 60"), 1).AlsPdf(doc, pdf); }, &text),
        OfficeFehler::Art::Fehlgeschlagen);
    QVERIFY(uhr.elapsed() < 20000);
    QCOMPARE(text, QStringLiteral("Das Office-Programm hat nach 1 Sekunden nicht geantwortet und wurde beendet."));
    QVERIFY(!QFile::exists(pdf));
}

void TestOfficebruecke::druckzielDrucker()
{
    QTemporaryDir dir;
    const QString protokoll = dir.filePath(QStringLiteral("gestartet"));
    const Officebruecke b(skript(dir, QStringLiteral("office"), "touch '" + protokoll.toUtf8() + "'"));
    QString text;
    QCOMPARE(fehlerArt(
                 [&] {
                     b.Drucken(leeresDokument(dir, QStringLiteral("brief.docx")),
                         platform::BerichtDruckziel::ausText(QStringLiteral("Korvella-Testdrucker-gibt-es-nicht")));
                 },
                 &text),
        OfficeFehler::Art::Fehlgeschlagen);
    QCOMPARE(text, QStringLiteral("Der Drucker Korvella-Testdrucker-gibt-es-nicht ist nicht erreichbar."));
    // The unknown printer is refused before any program starts, because the script would have
    // created protokoll.
    QVERIFY(!QFile::exists(protokoll));
}

void TestOfficebruecke::echteUmwandlungen()
{
    const Officebruecke b;
    if (!b.verfuegbar())
        QSKIP("LibreOffice (soffice) ist nicht installiert");
    QTemporaryDir dir;
    // KORVELLA_QUELLEN gives the root of the source tree that holds the templates.
    const QString vorlage
        = qEnvironmentVariable("KORVELLA_QUELLEN") + QStringLiteral("/resources/Schriftverkehr/Kündigung.docx");
    platform::Dokumentvorlage d(vorlage);
    d.TextmarkeSetzen(QStringLiteral("Tm_Austrittsdatum"), QStringLiteral("31.12.2026"));
    const QString brief = dir.filePath(QStringLiteral("Kündigung.docx"));
    d.Speichern(brief);

    // The print target "PDF:<folder>" makes a PDF named after the letter.
    const QString ordner = dir.filePath(QStringLiteral("Ausgabe"));
    const QString pdf = b.Drucken(brief, platform::BerichtDruckziel::ausText(QStringLiteral("PDF:") + ordner));
    // Drucken returns the path of the PDF it wrote: inside ordner, starting with the letter's name
    // and an underscore, and ending in .pdf.
    QVERIFY2(
        pdf.startsWith(ordner + QStringLiteral("/Kündigung_")) && pdf.endsWith(QLatin1String(".pdf")), qPrintable(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Bestätigung Ihrer Kündigung")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("31.12.2026")));

    // A legacy template is converted once, beside itself (the suite reads it by its content).
    const QString alt = dir.filePath(QStringLiteral("Alt.doc"));
    // A .docx copied under a .doc name.
    QVERIFY(QFile::copy(brief, alt));
    const QString neu = b.AlsDocx(alt);
    // AlsDocx places its result beside the input with the .docx extension.
    QCOMPARE(neu, dir.filePath(QStringLiteral("Alt.docx")));
    QCOMPARE(platform::Dokumentvorlage(neu).TextmarkeText(QStringLiteral("Tm_Austrittsdatum")),
        QStringLiteral("31.12.2026"));
    // Even with a program that does not exist, the call returns the existing Alt.docx, so an
    // earlier conversion is reused without starting anything.
    QCOMPARE(Officebruecke(QStringLiteral("korvella-kein-office")).AlsDocx(alt), neu);
}

QTEST_MAIN(TestOfficebruecke)
#include "tst_officebruecke.moc"
