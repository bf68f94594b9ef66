/*
 * Runs a backup of the installation's database. DatensicherungDurchfuehren takes the root's lock
 * and makes sure Backup/ exists. It then either compacts the embedded file and swaps it in, or
 * dumps the server database. After that it optionally hands the file to the send callback, copies
 * it into a chosen folder and appends the log line. Each finished step is reported through melden,
 * and each failure leaves as a Sicherungsfehler whose art picks the user's message. Files are
 * written under a temporary name and renamed, with the folder flushed afterwards.
 */
#include "Datensicherung.h"

#include "DatensicherungServer.h"

#include "core/Ordnersperre.h"
#include "data/DbFehler.h"
#include "data/Sicherung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace korvella::admin {
namespace {

constexpr int AllgemeinNr = data::fehlernr::Allgemein;

// Failures without a number of their own get the general error number.
[[noreturn]] void sonstiges(const QString& text, int nummer = AllgemeinNr)
{
    throw Sicherungsfehler(Sicherungsfehlerart::Sonstiges, text, nummer);
}

QString systemFehler()
{
    // Reads errno, so it has to be called right after the failing system call, before anything
    // else can change it.
    return QString::fromLocal8Bit(strerror(errno));
}

// A rename reaches the disk with its folder.
void ordnerSynchronisieren(const QString& ordner)
{
    // The fsync of the folder makes the rename itself durable. If the folder cannot be opened,
    // this is ignored, since the rename has already happened.
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void umbenennen(const QString& von, const QString& nach)
{
    // The plain rename(2) replaces an existing target in one step, whereas QFile::rename refuses
    // to overwrite one.
    if (::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) != 0)
        throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht nach %2 geschrieben werden: %3")
                                     .arg(von, nach, systemFehler())
                                     .toStdString());
    ordnerSynchronisieren(QFileInfo(nach).absolutePath());
}

bool gleicheDatei(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a file that does not exist, so a missing file never counts as
    // the same. Symbolic links are resolved, so a folder reached through a link is still
    // recognised.
    const QString ka = QFileInfo(a).canonicalFilePath();
    return !ka.isEmpty() && ka == QFileInfo(b).canonicalFilePath();
}

void melden(const Sicherungsbegleitung& b, Sicherungsschritt schritt, const QString& datei)
{
    // With no callback set, steps are simply not reported.
    if (b.schritt)
        b.schritt(schritt, datei);
}

// Steps 1 to 3 on the embedded engine: compact beside the live file, keep the copy as the backup,
// then put it in place of the live file. Nobody may have the file open meanwhile.
void eingebettetSichern(const Sicherungsauftrag& a, const QString& sicherung, const Sicherungsbegleitung& b)
{
    const QString live = a.quelle.pfad;
    // A fixed name in the live file's own folder, so the final rename stays within one file
    // system.
    const QString tmp = QFileInfo(live).absoluteDir().filePath(QStringLiteral("Daten.tmp"));
    // Declared outside the try block, so the exclusive use lasts until the function returns,
    // through the rename onto the live file.
    std::unique_ptr<data::Alleinnutzung> allein;
    try {
        allein = std::make_unique<data::Alleinnutzung>(live);
        data::DatenbankVerdichten(live, a.quelle.kennwort, tmp);
    } catch (const data::DbFehler& f) {
        // A locked file is the one case told to the user as InBenutzung; every other engine
        // failure becomes Sonstiges with the engine's number.
        if (f.nummer() == data::fehlernr::Gesperrt)
            throw Sicherungsfehler(Sicherungsfehlerart::InBenutzung, f.text(), f.nummer());
        sonstiges(f.text(), f.nummer());
    }
    melden(b, Sicherungsschritt::Verdichtet, tmp);
    try {
        DateiErsetzen(tmp, sicherung);
        melden(b, Sicherungsschritt::Gesichert, sicherung);
        // The checked copy takes the live file's place in one rename: a crash before it leaves the
        // old file, after it the new one; no connection is open on either.
        umbenennen(tmp, live);
    } catch (const Sicherungsfehler&) {
        // Keeps the art of a Sicherungsfehler thrown from a callback; only other exceptions are
        // wrapped as Sonstiges.
        throw;
    } catch (const std::exception& e) {
        sonstiges(QString::fromUtf8(e.what()));
    }
    melden(b, Sicherungsschritt::Ersetzt, live);
}

void serverSichern(const Sicherungsauftrag& a, const QString& sicherung, const Sicherungsbegleitung& b)
{
    try {
        // The dump goes straight to Backup/, so Verdichtet and Gesichert both report that one
        // file, and there is no Ersetzt step.
        ServerdatenbankSichern(a.quelle, sicherung);
    } catch (const std::exception& e) {
        sonstiges(QString::fromUtf8(e.what()));
    }
    melden(b, Sicherungsschritt::Verdichtet, sicherung);
    melden(b, Sicherungsschritt::Gesichert, sicherung);
}

void inZielKopieren(const QString& sicherung, const QString& zielOrdner, const Sicherungsbegleitung& b)
{
    const QFileInfo ordner(zielOrdner);
    if (!ordner.isDir())
        throw Sicherungsfehler(Sicherungsfehlerart::Pfad,
            QStringLiteral("Der Ordner %1 ist nicht vorhanden.").arg(zielOrdner), data::fehlernr::DateiNichtGefunden);
    // The backup's file name inside the chosen folder: with a folder /media/stick and Daten.db,
    // the target is /media/stick/Daten.db.
    const QString ziel = QDir(ordner.absoluteFilePath()).filePath(QFileInfo(sicherung).fileName());
    try {
        // The backup folder itself chosen: the backup is there already.
        if (!gleicheDatei(sicherung, ziel))
            DateiErsetzen(sicherung, ziel);
    } catch (const std::exception& e) {
        sonstiges(QString::fromUtf8(e.what()));
    }
    melden(b, Sicherungsschritt::Kopiert, ziel);
}

void protokollieren(const Sicherungsauftrag& a, const Sicherungsbegleitung& b)
{
    const QString pfad = QDir(a.ordner.backupOrdner()).filePath(QStringLiteral("Backup.txt"));
    QFile datei(pfad);
    const QByteArray zeile = SicherungsprotokollZeile(a.anwender, a.zeitpunkt).toUtf8();
    // Append keeps the earlier lines. A short write or a failed flush counts as a failure.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Append) || datei.write(zeile) != zeile.size() || !datei.flush())
        sonstiges(QStringLiteral("Das Sicherungsprotokoll %1 kann nicht geschrieben werden: %2")
                      .arg(pfad, datei.errorString()));
    datei.close();
    melden(b, Sicherungsschritt::Protokolliert, pfad);
}

} // namespace

QString SchrittName(Sicherungsschritt schritt)
{
    switch (schritt) {
    case Sicherungsschritt::Verdichtet:
        return QStringLiteral("verdichtet");
    case Sicherungsschritt::Gesichert:
        return QStringLiteral("gesichert");
    case Sicherungsschritt::Ersetzt:
        return QStringLiteral("ersetzt");
    case Sicherungsschritt::Gesendet:
        return QStringLiteral("gesendet");
    case Sicherungsschritt::Kopiert:
        return QStringLiteral("kopiert");
    case Sicherungsschritt::Protokolliert:
        return QStringLiteral("protokolliert");
    }
    // A value outside the enumeration yields "".
    return {};
}

Sicherungsfehler::Sicherungsfehler(Sicherungsfehlerart art_, const QString& text_, int nummer_)
    : std::runtime_error(text_.toStdString())
    , art(art_)
    , text(text_)
    , nummer(nummer_)
{
}

QString Sicherungsfehler::meldung() const
{
    // InBenutzung and Pfad show fixed texts without the details; only Sonstiges adds the failure
    // text to the general message.
    switch (art) {
    case Sicherungsfehlerart::InBenutzung:
        return SicherungExklusivMeldung;
    case Sicherungsfehlerart::Pfad:
        return SicherungPfadMeldung;
    case Sicherungsfehlerart::Sonstiges:
        break;
    }
    return SicherungFehlerMeldung + text;
}

QString SicherungsDateiname(const data::Datenquelle& quelle)
{
    return quelle.art == data::Datenquelle::Art::Server ? QStringLiteral("Daten.dump") : QStringLiteral("Daten.db");
}

QString SicherungsprotokollZeile(const QString& anwender, const QDateTime& zeitpunkt)
{
    // A fixed German locale, so the line looks the same whatever the system locale is.
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    return QStringLiteral("Letzte Sicherung erfolgte am: %1 um: %2 durch den Anwender: %3\n\n")
        .arg(deutsch.toString(zeitpunkt.date(), QStringLiteral("dd.MM.yyyy")),
            deutsch.toString(zeitpunkt.time(), QStringLiteral("HH:mm:ss")), anwender);
}

void DateiErsetzen(const QString& quelle, const QString& ziel)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(quelle, ein.errorString()).toStdString());
    const QFileInfo zielInfo(ziel);
    // A hidden temporary file beside the target, for example /x/.Daten.db.XXXXXX, so the rename
    // stays on one file system.
    QTemporaryFile aus(
        zielInfo.absolutePath() + QStringLiteral("/.") + zielInfo.fileName() + QStringLiteral(".XXXXXX"));
    const auto scheitern = [&](const QString& grund) {
        throw std::runtime_error(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(ziel, grund).toStdString());
    };
    if (!aus.open())
        scheitern(aus.errorString());
    // Copies in blocks of 1 MiB, so a large database is never read into memory at once.
    QByteArray puffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = ein.read(puffer.data(), puffer.size());
        if (n < 0)
            throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                                         .arg(quelle, ein.errorString())
                                         .toStdString());
        if (n == 0)
            break;
        if (aus.write(puffer.constData(), n) != n)
            scheitern(aus.errorString());
    }
    // flush empties Qt's buffer and fsync puts the data on the disk before the rename makes it
    // visible under the target's name.
    if (!aus.flush() || ::fsync(aus.handle()) != 0)
        scheitern(aus.errorString().isEmpty() ? systemFehler() : aus.errorString());
    umbenennen(aus.fileName(), ziel);
    // Auto-removal is switched off only after the rename succeeded. A throw before that lets
    // QTemporaryFile delete the partial file.
    aus.setAutoRemove(false);
}

QString DatensicherungDurchfuehren(const Sicherungsauftrag& a, const Sicherungsbegleitung& b)
{
    // The lock is taken inside try but held by the pointer until the function returns.
    std::unique_ptr<core::Ordnersperre> sperre;
    try {
        sperre = std::make_unique<core::Ordnersperre>(a.ordner);
    } catch (const core::OrdnerGesperrt& f) {
        // A lock held by another process is reported like an open database, so the user sees the
        // same message.
        throw Sicherungsfehler(Sicherungsfehlerart::InBenutzung, QString::fromUtf8(f.what()), data::fehlernr::Gesperrt);
    } catch (const std::exception& f) {
        sonstiges(QString::fromUtf8(f.what()));
    }
    const QString backup = a.ordner.backupOrdner();
    if (!QDir().mkpath(backup))
        sonstiges(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(backup));
    const QString sicherung = QDir(backup).filePath(SicherungsDateiname(a.quelle));
    if (a.quelle.art == data::Datenquelle::Art::Server)
        serverSichern(a, sicherung, b);
    else
        eingebettetSichern(a, sicherung, b);
    // Runs after the backup is written and before the further copy. Its own failures are not
    // turned into Sicherungsfehler here.
    if (b.senden) {
        b.senden(sicherung);
        melden(b, Sicherungsschritt::Gesendet, sicherung);
    }
    if (!a.ziel.isEmpty())
        inZielKopieren(sicherung, a.ziel, b);
    // Written last, so a backup that failed in any earlier step leaves no log line.
    protokollieren(a, b);
    return sicherung;
}

} // namespace korvella::admin
