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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace korvella::platform {
namespace {

// One profile per program run: the suite takes seconds to set up a new one.
const QString& profilOrdner()
{
    static const auto ordner
        = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvella-office-XXXXXX"));
    static const QString pfad = ordner->isValid() ? ordner->path() : QString();
    return pfad;
}

QString kurz(const QByteArray& ausgabe)
{
    QString s = QString::fromLocal8Bit(ausgabe).trimmed();
    if (s.size() > 500)
        s = s.left(500) + QStringLiteral(" …");
    return s;
}

} // namespace

Officebruecke::Officebruecke(const QString& programm, int zeitlimitSekunden)
    : m_programm(programm.trimmed().isEmpty() ? StandardProgramm : programm.trimmed())
    , m_zeitlimit(zeitlimitSekunden > 0 ? zeitlimitSekunden : StandardZeitlimit)
{
}

Officebruecke Officebruecke::ausEinstellungen(const core::Programmordner& ordner)
{
    const core::Installationseinstellungen e(ordner);
    return Officebruecke(e.wert(ProgrammEinstellung, StandardProgramm).toString(),
        e.wert(ZeitlimitEinstellung, StandardZeitlimit).toInt());
}

QString Officebruecke::programmPfad() const
{
    if (m_programm.contains(u'/')) {
        const QFileInfo f(m_programm);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(m_programm);
}

void Officebruecke::ausfuehren(const QStringList& argumente) const
{
    const QString programm = programmPfad();
    if (programm.isEmpty())
        throw OfficeFehler(OfficeFehler::Art::NichtGestartet,
            QStringLiteral("Das Office-Programm %1 wurde nicht gefunden.").arg(m_programm));
    // The windows keep answering while the suite runs, so a second call may start inside the
    // first; two suites must not share a profile, the inner call gets one of its own.
    static int laufend = 0;
    std::unique_ptr<QTemporaryDir> eigenesProfil;
    if (laufend > 0)
        eigenesProfil = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/korvella-office-XXXXXX"));
    const QString profil
        = eigenesProfil ? (eigenesProfil->isValid() ? eigenesProfil->path() : QString()) : profilOrdner();
    if (profil.isEmpty())
        throw OfficeFehler(OfficeFehler::Art::NichtGestartet,
            QStringLiteral("Für das Office-Programm kann kein Profilordner angelegt werden."));
    ++laufend;
    const auto fertig = qScopeGuard([] { --laufend; });

    QProcess prozess;
    prozess.setProgram(programm);
    prozess.setArguments(
        QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(QUrl::FullyEncoded),
            QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
            QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck")}
        + argumente);
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start();
    if (!prozess.waitForStarted(30000))
        throw OfficeFehler(OfficeFehler::Art::NichtGestartet,
            QStringLiteral("Das Office-Programm %1 kann nicht gestartet werden: %2")
                .arg(m_programm, prozess.errorString()));

    QEventLoop schleife;
    QTimer zeit;
    zeit.setSingleShot(true);
    QObject::connect(&prozess, &QProcess::finished, &schleife, &QEventLoop::quit);
    QObject::connect(&zeit, &QTimer::timeout, &schleife, &QEventLoop::quit);
    zeit.start(m_zeitlimit * 1000);
    if (prozess.state() != QProcess::NotRunning)
        schleife.exec();
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished(10000);
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Das Office-Programm hat nach %1 Sekunden nicht geantwortet und wurde beendet.")
                .arg(m_zeitlimit));
    }
    if (prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0)
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Das Office-Programm ist mit dem Code %1 beendet worden. %2")
                .arg(prozess.exitCode())
                .arg(kurz(prozess.readAll()))
                .trimmed());
}

QString Officebruecke::inOrdnerUmwandeln(const QString& dokument, const QString& format, const QString& endung) const
{
    if (!QFileInfo(dokument).isFile())
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Das Dokument %1 gibt es nicht.").arg(QFileInfo(dokument).fileName()));
    // The suite names its result after the document; a folder of its own keeps it apart.
    auto ausgabe = std::make_unique<QTemporaryDir>();
    if (!ausgabe->isValid())
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen, QStringLiteral("Kein temporärer Ordner verfügbar."));
    ausfuehren({QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), ausgabe->path(),
        QFileInfo(dokument).absoluteFilePath()});
    const QString ergebnis = QDir(ausgabe->path()).filePath(QFileInfo(dokument).completeBaseName() + u'.' + endung);
    if (!QFileInfo(ergebnis).isFile())
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Das Office-Programm konnte %1 nicht umwandeln.").arg(QFileInfo(dokument).fileName()));
    // The caller moves the result out and removes the folder.
    ausgabe->setAutoRemove(false);
    return ergebnis;
}

namespace {

void verschieben(const QString& von, const QString& nach)
{
    const QString ordner = QFileInfo(von).absolutePath();
    QFile::remove(nach);
    const bool ok = QFile::rename(von, nach) || QFile::copy(von, nach);
    QDir(ordner).removeRecursively();
    if (!ok)
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(nach)));
}

} // namespace

void Officebruecke::AlsPdf(const QString& dokument, const QString& pdf) const
{
    verschieben(inOrdnerUmwandeln(dokument, QStringLiteral("pdf:writer_pdf_Export"), QStringLiteral("pdf")), pdf);
}

QString Officebruecke::AlsDocx(const QString& dokument) const
{
    const QFileInfo info(dokument);
    const QString docx = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".docx"));
    if (QFileInfo(docx).isFile())
        return docx;
    verschieben(inOrdnerUmwandeln(dokument, QStringLiteral("docx:MS Word 2007 XML"), QStringLiteral("docx")), docx);
    return docx;
}

QString Officebruecke::Drucken(const QString& dokument, const BerichtDruckziel& ziel) const
{
    if (ziel.art == BerichtDruckziel::Art::PdfOrdner) {
        if (ziel.ordner.isEmpty() || !QDir().mkpath(ziel.ordner))
            throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
                QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ziel.ordner));
        QString basis = QFileInfo(dokument).completeBaseName();
        basis.replace(QRegularExpression(QStringLiteral("[^\\w-]"), QRegularExpression::UseUnicodePropertiesOption),
            QStringLiteral("_"));
        const QString stempel = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString pfad;
        for (int versuch = 0;; ++versuch) {
            pfad = QDir(ziel.ordner)
                       .filePath(QStringLiteral("%1_%2%3.pdf")
                                     .arg(basis, stempel, versuch ? QStringLiteral("-%1").arg(versuch) : QString()));
            if (!QFileInfo::exists(pfad))
                break;
        }
        AlsPdf(dokument, pfad);
        return pfad;
    }
    const QPrinterInfo info
        = ziel.drucker.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(ziel.drucker);
    if (info.isNull())
        throw OfficeFehler(OfficeFehler::Art::Fehlgeschlagen,
            ziel.drucker.isEmpty() ? QStringLiteral("Es ist kein Standarddrucker eingerichtet.")
                                   : QStringLiteral("Der Drucker %1 ist nicht erreichbar.").arg(ziel.drucker));
    ausfuehren({QStringLiteral("--pt"), info.printerName(), QFileInfo(dokument).absoluteFilePath()});
    return QStringLiteral("%1: %2").arg(info.printerName(), QFileInfo(dokument).fileName());
}

} // namespace korvella::platform
