/*
 * Starts helper programs of the desktop: a calculator and the PDF handbook. The calculator is
 * resolved from the per-user setting or from a fixed list of candidates, then started detached so
 * the program does not wait for it. The handbook must exist in the help folder. It is then opened
 * through xdg-open, or through QDesktopServices when xdg-open is missing, provided the desktop
 * does not report "no PDF viewer". Each failure ends in a message box and false.
 */
#include "Programmstarter.h"

#include "Meldung.h"

#include "core/Programmordner.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace korvella::core {
namespace {

const QString HandbuchDatei = QStringLiteral("Benutzerhandbuch.pdf");

QString programmFinden(const QString& name, const QStringList& suchpfade)
{
    // A path names the program itself; a bare name is looked up like a shell would.
    if (name.contains(u'/')) {
        const QFileInfo info(name);
        // A path that is not an executable file gives "", the same result as a name that is not
        // found.
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    // An empty suchpfade makes findExecutable search the system PATH.
    return QStandardPaths::findExecutable(name, suchpfade);
}

// True when the desktop names an application for PDF files; without xdg-mime the question stays
// open and opening the file decides.
bool pdfProgrammBekannt()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess abfrage;
    abfrage.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // A query that hangs is killed after five seconds and counts as "viewer known", so opening the
    // handbook is still tried.
    if (!abfrage.waitForFinished(5000)) {
        abfrage.kill();
        abfrage.waitForFinished(1000);
        return true;
    }
    // xdg-mime prints the default handler's desktop file name; empty output means no handler is
    // set.
    return !QString::fromLocal8Bit(abfrage.readAllStandardOutput()).trimmed().isEmpty();
}

} // namespace

QStringList Taschenrechner()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
        QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
}

QString TaschenrechnerErmitteln(const QString& einstellung, const QStringList& suchpfade)
{
    // A configured calculator is used alone: when it is not found, the candidate list is not
    // tried, and RechnerStarten names the setting in its message.
    if (!einstellung.trimmed().isEmpty())
        return programmFinden(einstellung.trimmed(), suchpfade);
    for (const QString& name : Taschenrechner()) {
        const QString pfad = programmFinden(name, suchpfade);
        if (!pfad.isEmpty())
            return pfad;
    }
    return {};
}

bool RechnerStarten(QWidget* eltern)
{
    QSettings einstellungen(QStringLiteral("Korvella"), QStringLiteral("Korvella"));
    const QString einstellung = einstellungen.value(QStringLiteral("Settings/Taschenrechner")).toString();
    const QString programm = TaschenrechnerErmitteln(einstellung);
    // startDetached gives false when the program cannot be launched; that case shows the same
    // message as a calculator that is not found.
    if (!programm.isEmpty() && QProcess::startDetached(programm, {}))
        return true;
    Meldung::information(eltern,
        einstellung.trimmed().isEmpty()
            ? QStringLiteral("Es wurde kein Taschenrechner gefunden.")
            : QStringLiteral("Der Taschenrechner \"%1\" konnte nicht gestartet werden.").arg(einstellung.trimmed()));
    return false;
}

bool HandbuchAnzeigen(const Programmordner& ordner, QWidget* eltern)
{
    const QString pfad = QDir(ordner.hilfeOrdner()).filePath(HandbuchDatei);
    if (!QFileInfo(pfad).isFile()) {
        Meldung::fehler(eltern,
            QStringLiteral("Die Hilfedatei \"%1\" wurde im Ordner \"Hilfe\" des Programms "
                           "nicht gefunden.")
                .arg(HandbuchDatei));
        return false;
    }
    if (pdfProgrammBekannt()) {
        // xdg-open asks the desktop for the associated program; without it Qt's own way is tried.
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // With xdg-open present, success only means xdg-open was launched, not that a viewer
        // opened the file.
        if (xdgOpen.isEmpty() ? QDesktopServices::openUrl(QUrl::fromLocalFile(pfad))
                              : QProcess::startDetached(xdgOpen, {pfad}))
            return true;
    }
    Meldung::information(eltern,
        QStringLiteral("Um das Benutzerhandbuch.pdf zu starten, konnte kein passendendes "
                       "Programm ermittelt werden."));
    return false;
}

} // namespace korvella::core
