/*
 * Backs up a server database by running the external pg_dump on it. The password goes into a
 * password file in a private temporary folder and reaches pg_dump through PGPASSFILE, after any
 * inherited PGPASSWORD is removed. pg_dump writes into a hidden temporary file beside the target.
 * Only after a normal exit with code zero does DateiErsetzen put that file in the target's place.
 * Every failure throws through scheitern with a German message, and the temporary folder and file
 * are removed when their objects leave scope.
 */
#include "DatensicherungServer.h"

#include "Datensicherung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <stdexcept>

namespace korvella::admin {
namespace {

// Every error of this file leaves as std::runtime_error carrying the message converted to UTF-8.
[[noreturn]] void scheitern(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// A password file entry matches every server; ":" and "\" in the password are escaped.
QByteArray kennwortZeile(const QString& kennwort)
{
    QString k = kennwort;
    // Backslashes are doubled before colons are escaped, so the backslash a colon gains is not
    // doubled again. Example: a:b\c becomes a\:b\\c.
    k.replace(u'\\', QStringLiteral("\\\\")).replace(u':', QStringLiteral("\\:"));
    return QByteArrayLiteral("*:*:*:*:") + k.toUtf8() + '\n';
}

// The last lines pg_dump wrote about its failure (it names no password).
QString fehlertext(QProcess& p)
{
    const QStringList zeilen = QString::fromLocal8Bit(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    // Keeps at most the last three non-empty stderr lines, joined by spaces. With fewer lines mid
    // starts at 0; with none the result is empty and the caller ends its message with a plain
    // period.
    return zeilen.mid(qMax<qsizetype>(0, zeilen.size() - 3)).join(QStringLiteral(" ")).trimmed();
}

} // namespace

void ServerdatenbankSichern(const data::Datenquelle& quelle, const QString& ziel)
{
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (programm.isEmpty())
        scheitern(QStringLiteral("Das Programm pg_dump wurde nicht gefunden (Paket postgresql-client)."));
    QTemporaryDir privat;
    if (!privat.isValid())
        scheitern(QStringLiteral("Für die Anmeldung am Server kann kein privater Ordner angelegt werden."));
    const QString kennwortDatei = privat.filePath(QStringLiteral("pgpass"));
    {
        QFile f(kennwortDatei);
        // The owner-only mode is set before the password is written. flush hands the line to the
        // file before pg_dump, a separate process, reads it.
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || f.write(kennwortZeile(quelle.kennwort)) < 0 || !f.flush())
            scheitern(QStringLiteral("Die Anmeldung am Server kann nicht vorbereitet werden."));
    }

    const QFileInfo zielInfo(ziel);
    // QTemporaryFile replaces XXXXXX with a unique suffix, so for ziel /b/db.dump the dump goes to
    // a dot-prefixed file such as /b/.db.dump.a1B2c3 in the target's own folder.
    QTemporaryFile neu(
        zielInfo.absolutePath() + QStringLiteral("/.") + zielInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!neu.open())
        scheitern(QStringLiteral("Die Datei %1 kann nicht angelegt werden: %2").arg(ziel, neu.errorString()));
    // Closed but not removed: the name stays reserved while pg_dump, not this process, writes the
    // content.
    neu.close();

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("PGPASSWORD"));
    umgebung.insert(QStringLiteral("PGPASSFILE"), kennwortDatei);
    // pg_dump gives up connecting after 20 seconds.
    umgebung.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("20"));
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.setProgram(programm);
    // The address carries no password (Datenquelle); --no-password: never ask on a terminal.
    p.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
        QStringLiteral("--file=") + neu.fileName(), QStringLiteral("--dbname=") + quelle.serverUrl});
    p.start();
    if (!p.waitForStarted())
        scheitern(QStringLiteral("Das Programm pg_dump kann nicht gestartet werden: %1").arg(p.errorString()));
    // A timeout of -1 waits without limit, however long the dump takes.
    p.waitForFinished(-1);
    // A crash counts as a failure just like a non-zero exit code.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString grund = fehlertext(p);
        scheitern(QStringLiteral("Die Serverdatenbank konnte nicht gesichert werden%1")
                      .arg(grund.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + grund));
    }
    // Replaces the former dump only as a complete, flushed file.
    DateiErsetzen(neu.fileName(), ziel);
}

} // namespace korvella::admin
