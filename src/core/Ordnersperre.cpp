/*
 * Holds an exclusive QLockFile in the data root's parent folder for the object's lifetime. The
 * constructor creates that folder if needed and tries the lock once without waiting; the owned
 * QLockFile releases it on destruction.
 */
#include "Ordnersperre.h"

#include <QDir>
#include <QFileInfo>

namespace korvella::core {

QString Ordnersperre::sperrdatei(const Programmordner& ordner)
{
    const QFileInfo wurzel(ordner.wurzel());
    // Example: root /daten/verein gives /daten/.verein.sperre.
    return wurzel.absolutePath() + QStringLiteral("/.") + wurzel.fileName() + QStringLiteral(".sperre");
}

Ordnersperre::Ordnersperre(const Programmordner& ordner)
{
    const QString datei = sperrdatei(ordner);
    const QString ueber = QFileInfo(datei).absolutePath();
    if (!QDir().mkpath(ueber))
        throw std::runtime_error(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ueber).toStdString());
    m_sperre = std::make_unique<QLockFile>(datei);
    // Age alone never makes a lock stale: an init with example data runs for minutes.
    m_sperre->setStaleLockTime(0);
    // tryLock(0) returns at once; a held lock is never waited for.
    if (m_sperre->tryLock(0))
        return;
    // LockFailedError means another process holds the lock; any other error is a file-system
    // problem.
    if (m_sperre->error() == QLockFile::LockFailedError)
        throw OrdnerGesperrt(QStringLiteral("Der Programmordner %1 wird gerade von einem anderen Vorgang bearbeitet "
                                            "(Anlegen, Umzug, Verknüpfen oder Datensicherung). Bitte warten, bis er "
                                            "beendet ist, und dann erneut versuchen.")
                                 .arg(ordner.wurzel()));
    throw std::runtime_error(QStringLiteral("Die Sperrdatei %1 kann nicht angelegt werden.").arg(datei).toStdString());
}

Ordnersperre::~Ordnersperre() = default;

} // namespace korvella::core
