/*
 * Runs the office suite as a windowless child process to convert documents to PDF or DOCX and to
 * print them. inOrdnerUmwandeln checks the inputs, converts into a fresh temporary folder and
 * verifies each expected result. verschieben then moves those results to their targets. ausfuehren
 * starts the process and waits in a local event loop under a timer that each reported conversion
 * restarts. Calls that do not overlap share one profile folder for the program run, while a call
 * started inside another gets its own. Failures are thrown as OfficeFehler.
 */
#include "Officebruecke.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace korvella::platform {
namespace {

// One profile per program run: the suite takes seconds to set up a new one.
const QString& profilOrdner()
{
    // Held in a static, so the folder exists until program exit, when its destructor removes it; a
    // failed creation is kept as an empty path.
    static const auto ordner
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvella-office-XXXXXX"));
    static const QString pfad = ordner->isValid() ? ordner->path() : QString();
    return pfad;
}

QString kurz(const QByteArray& ausgabe)
{
    // Trims the suite's output and caps it at 500 characters, so an error message stays readable.
    QString s = QString::fromLocal8Bit(ausgabe).trimmed();
    if (s.size() > 500)
        s = s.left(500) + QStringLiteral(" …");
    return s;
}

} // namespace

// A blank program name or a limit of zero or less falls back to the default: (" ", 0) gives
// soffice and 120 seconds.
Officebruecke::Officebruecke(const QString& programm, int zeitlimitSekunden)
    : m_programm(programm.trimmed().isEmpty() ? StandardProgramm : programm.trimmed())
    , m_zeitlimit(zeitlimitSekunden > 0 ? zeitlimitSekunden : StandardZeitlimit)
{
}

Officebruecke Officebruecke::ausEinstellungen(const core::Programmordner& ordner)
{
    // A non-numeric limit setting converts to 0, which the constructor replaces with
    // StandardZeitlimit.
    const core::Installationseinstellungen e(ordner);
    return Officebruecke(e.wert(ProgrammEinstellung, StandardProgramm).toString(),
        e.wert(ZeitlimitEinstellung, StandardZeitlimit).toInt());
}

QString Officebruecke::programmPfad() const
{
    // A slash marks a path, which must be an existing executable file; anything else is looked up
    // on PATH. Empty means not usable either way.
    if (m_programm.contains(u'/')) {
        const QFileInfo f(m_programm);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(m_programm);
}

void Officebruecke::ausfuehren(const QStringList& argumente, int dokumente, const Fortschritt& fortschritt) const
{
    const QString programm = programmPfad();
    if (programm.isEmpty())
        throw OfficeFehler(OfficeFehler::Art::NichtGestartet,
            QStringLiteral("Das Office-Programm %1 wurde nicht gefunden.").arg(m_programm));
    // The windows keep answering while the suite runs, so a second call may start inside the
    // first; two suites must not share a profile, the inner call gets one of its own.
    static int laufend = 0;
    std::unique_ptr<QTemporaryDir> eigenesProfil;
    // The counter is static and shared by all instances; a nonzero value means another call is
    // still waiting for its suite.
    if (laufend > 0)
        eigenesProfil = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvella-office-XXXXXX"));
    const QString profil
        = eigenesProfil ? (eigenesProfil->isValid() ? eigenesProfil->path() : QString()) : profilOrdner();
    if (profil.isEmpty())
        throw OfficeFehler(OfficeFehler::Art::NichtGestartet,
            QStringLiteral("Für das Office-Programm kann kein Profilordner angelegt werden."));
    // The guard undoes the increment on every exit, including the throws below.
    ++laufend;
    const auto fertig = qScopeGuard([] { --laufend; });

    QProcess prozess;
    prozess.setProgram(programm);
    // The profile is passed as a file URL; the other switches run the suite without window or
    // start screen and skip restore, default document and lock check.
    prozess.setArguments(
        QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(QUrl::FullyEncoded),
            QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
            QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck")}
        + argumente);
    // Merged channels put error output into the same log and the same readyRead signal.
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start();
    if (!prozess.waitForStarted(30000))
        throw OfficeFehler(OfficeFehler::Art::NichtGestartet,
            QStringLiteral("Das Office-Programm %1 kann nicht gestartet werden: %2")
                .arg(m_programm, prozess.errorString()));

    // The limit holds for one document: a batch gets more time, and each document the suite
    // reports as converted starts the clock again, so only a suite that stops working is stopped.
    const int limit = m_zeitlimit + StapelZuschlagSekunden * (std::max(dokumente, 1) - 1);
    QEventLoop schleife;
    QTimer zeit;
    zeit.setSingleShot(true);
    QByteArray ausgabe;
    QByteArray protokoll;
    int erledigt = 0;
    // Output arrives in arbitrary chunks, so only complete lines are handled and the rest waits in
    // ausgabe. Each line enters protokoll cut to 400 characters. A line starting with "convert "
    // counts one document, never more than dokumente, and restarts the timer with the
    // single-document limit.
    QObject::connect(&prozess, &QProcess::readyRead, &schleife, [&] {
        ausgabe += prozess.readAll();
        qsizetype zeilenende;
        while ((zeilenende = ausgabe.indexOf('\n')) >= 0) {
            const QByteArray zeile = ausgabe.left(zeilenende);
            ausgabe.remove(0, zeilenende + 1);
            protokoll += zeile.size() < 400 ? zeile + '\n' : zeile.left(400) + "…\n";
            if (zeile.startsWith("convert ") && erledigt < dokumente) {
                ++erledigt;
                zeit.start(m_zeitlimit * 1000);
                if (fortschritt)
                    fortschritt(erledigt, dokumente);
            }
        }
    });
    // The loop ends when the process exits or the timer fires; meanwhile it keeps the program's
    // windows answering.
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&zeit, &QTimer::timeout, &schleife, &QEventLoop::quit);
    zeit.start(limit * 1000);
    // A process that has already ended would leave exec waiting for the full timer, so the loop is
    // skipped.
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec();
    // Still running here means the timer fired. The message names the single-document limit once a
    // conversion had restarted the clock, otherwise the whole batch limit.
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished(10000);
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Das Office-Programm hat nach %1 Sekunden nicht geantwortet und wurde beendet.")
                .arg(erledigt > 0 ? m_zeitlimit : limit));
    }
    // Adds the unfinished last line and any unread output, so the error text shows the suite's
    // final words.
    protokoll += ausgabe + prozess.readAll();
    // A crash or a nonzero exit code counts as failure.
    if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0)
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Das Office-Programm ist mit dem Code %1 beendet worden. %2")
                .arg(prozess.exitCode())
                .arg(kurz(protokoll))
                .trimmed());
    // When the suite reported fewer conversions than documents, progress still ends at the total
    // after a successful run.
    if (fortschritt && erledigt < dokumente)
        fortschritt(dokumente, dokumente);
}

QStringList Officebruecke::inOrdnerUmwandeln(
    const QStringList& dokumente, const QString& format, const QString& endung, const Fortschritt& fortschritt) const
{
    // Base names are compared because results are named after them: "a/Brief.odt" and
    // "b/Brief.doc" would both give "Brief.pdf".
    QSet<QString> namen;
    QStringList pfade;
    for (const QString& dokument : dokumente) {
        const QFileInfo info(dokument);
        if (!info.isFile())
            throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
                QStringLiteral("Das Dokument %1 gibt es nicht.").arg(info.fileName()));
        // The suite names each result after its document, so two equal base names would collide.
        if (namen.contains(info.completeBaseName()))
            throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
                QStringLiteral("Zwei Dokumente heißen %1; sie können nicht in einem Aufruf umgewandelt werden.")
                    .arg(info.completeBaseName()));
        namen.insert(info.completeBaseName());
        pfade << info.absoluteFilePath();
    }
    // An empty list returns before the suite is started.
    if (pfade.isEmpty())
        return {};
    // A folder of its own keeps the results apart from everything else.
    auto ausgabe = std::make_unique<QTemporaryDir>();
    if (!ausgabe->isValid())
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen, QStringLiteral("Kein temporärer Ordner verfügbar."));
    ausfuehren(QStringList{QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), ausgabe->path()} + pfade,
        static_cast<int>(pfade.size()), fortschritt);
    QStringList ergebnisse;
    for (const QString& dokument : pfade) {
        // completeBaseName drops only the last suffix: "Brief.v2.odt" with endung "pdf" is
        // expected as "Brief.v2.pdf".
        const QString ergebnis = QDir(ausgabe->path()).filePath(QFileInfo(dokument).completeBaseName() + u'.' + endung);
        if (!QFileInfo(ergebnis).isFile())
            throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
                QStringLiteral("Das Office-Programm konnte %1 nicht umwandeln.").arg(QFileInfo(dokument).fileName()));
        ergebnisse << ergebnis;
    }
    // The caller moves the results out; the folder goes with the last one.
    ausgabe->setAutoRemove(false);
    return ergebnisse;
}

namespace {

// Moves each result to its place; the suite's output folder is removed in any case.
void verschieben(const QStringList& von, const QStringList& nach)
{
    if (von.isEmpty())
        return;
    // The folder is taken from the first result, as all results share the folder made by
    // inOrdnerUmwandeln; the guard removes it after success and after a throw.
    const auto aufraeumen
        = qScopeGuard([ordner = QFileInfo(von.first()).absolutePath()] { QDir(ordner).removeRecursively(); });
    for (qsizetype i = 0; i < von.size(); ++i) {
        // QFile::rename and QFile::copy do not overwrite, so an old target is removed first. Copy
        // covers a rename that fails, for example across drives.
        QFile::remove(nach[i]);
        if (!QFile::rename(von[i], nach[i]) && !QFile::copy(von[i], nach[i]))
            throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
                QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(nach[i])));
    }
}

// "<name>_<time stamp>.pdf" in the folder, numbered when that name is taken.
QString freierPdfName(const QString& ordner, const QString& dokument, const QString& stempel, QSet<QString>& vergeben)
{
    QString basis = QFileInfo(dokument).completeBaseName();
    // Characters other than word characters and '-' become '_': "Brief an Fr. Ö.odt" gives base
    // "Brief_an_Fr__Ö".
    basis.replace(QRegularExpression(QStringLiteral("[^\\w-]"), QRegularExpression::UseUnicodePropertiesOption),
        QStringLiteral("_"));
    // The first try has no number, then "-1", "-2" and so on: "Brief_<stempel>.pdf", then
    // "Brief_<stempel>-1.pdf". vergeben covers names already chosen in this batch but not yet
    // written.
    for (int versuch = 0;; ++versuch) {
        const QString pfad
            = QDir(ordner).filePath(QStringLiteral("%1_%2%3.pdf")
                                        .arg(basis, stempel, versuch ? QStringLiteral("-%1").arg(versuch) : QString()));
        if (!QFileInfo::exists(pfad) && !vergeben.contains(pfad)) {
            vergeben.insert(pfad);
            return pfad;
        }
    }
}

} // namespace

void Officebruecke::AlsPdf(const QString& dokument, const QString& pdf) const
{
    AlsPdf(QStringList{dokument}, QStringList{pdf});
}

void Officebruecke::AlsPdf(const QStringList& dokumente, const QStringList& pdfs, const Fortschritt& fortschritt) const
{
    // A count mismatch is a caller error, so it is not reported as OfficeFehler.
    if (dokumente.size() != pdfs.size())
        throw std::invalid_argument("AlsPdf: one PDF path per document");
    verschieben(
        inOrdnerUmwandeln(dokumente, QStringLiteral("pdf:writer_pdf_Export"), QStringLiteral("pdf"), fortschritt),
        pdfs);
}

QString Officebruecke::AlsDocx(const QString& dokument) const
{
    const QFileInfo info(dokument);
    const QString docx = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".docx"));
    // An existing .docx beside the document is reused and never overwritten, so each document is
    // converted once.
    if (QFileInfo(docx).isFile())
        return docx;
    verschieben(inOrdnerUmwandeln({dokument}, QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("docx")), {docx});
    return docx;
}

QString Officebruecke::Drucken(const QString& dokument, const BerichtDruckziel& ziel) const
{
    return Drucken(QStringList{dokument}, ziel).value(0);
}

QStringList Officebruecke::Drucken(
    const QStringList& dokumente, const BerichtDruckziel& ziel, const Fortschritt& fortschritt) const
{
    if (dokumente.isEmpty())
        return {};
    if (ziel.art == BerichtDruckziel::Art::PdfOrdner) {
        // mkpath also returns true for an existing folder; an empty folder setting is refused.
        if (ziel.ordner.isEmpty() || !QDir().mkpath(ziel.ordner))
            throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
                QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ziel.ordner));
        // One stamp for the whole batch; documents with equal cleaned names are told apart by the
        // numbering.
        const QString stempel = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QSet<QString> vergeben;
        QStringList pfade;
        for (const QString& dokument : dokumente)
            pfade << freierPdfName(ziel.ordner, dokument, stempel, vergeben);
        // Names are fixed before conversion, and AlsPdf writes each document to its name in the
        // same order.
        AlsPdf(dokumente, pfade, fortschritt);
        return pfade;
    }
    // An empty printer name means the system's default printer.
    const QPrinterInfo info
        = ziel.drucker.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(ziel.drucker);
    if (info.isNull())
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            ziel.drucker.isEmpty() ? QStringLiteral("Es ist kein Standarddrucker eingerichtet.")
                                   : QStringLiteral("Der Drucker %1 ist nicht erreichbar.").arg(ziel.drucker));
    QStringList pfade;
    QStringList auftraege;
    for (const QString& dokument : dokumente) {
        pfade << QFileInfo(dokument).absoluteFilePath();
        // The job descriptions are returned only after ausfuehren succeeds, so a failed batch
        // reports none of them.
        auftraege << QStringLiteral("%1: %2").arg(info.printerName(), QFileInfo(dokument).fileName());
    }
    // --pt hands the documents to the named printer in a single start of the suite.
    ausfuehren(
        QStringList{QStringLiteral("--pt"), info.printerName()} + pfade, static_cast<int>(pfade.size()), fortschritt);
    return auftraege;
}

} // namespace korvella::platform
