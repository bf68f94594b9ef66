/*
 * Reads and writes the per-user settings in one QSettings group, opening a fresh store on each
 * call. Before each read or write, the caller's key is matched against the stored keys without
 * regard to letter case, so writing "mainleft" updates an existing "MainLeft" instead of adding a
 * second key.
 */
#include "Benutzereinstellungen.h"

#include <QSettings>

namespace korvella::shell {
namespace {

const QString Gruppe = QStringLiteral("Settings");

QSettings oeffnen()
{
    return QSettings(QStringLiteral("Korvella"), QStringLiteral("Korvella"));
}

// The key as it is spelt in the store, else the key itself.
QString gespeicherterName(const QSettings& s, const QString& schluessel)
{
    // childKeys lists only the keys of the current group, so beginGroup has to come first; the
    // first case-insensitive match wins.
    const QStringList vorhanden = s.childKeys();
    for (const QString& k : vorhanden) {
        if (k.compare(schluessel, Qt::CaseInsensitive) == 0)
            return k;
    }
    return schluessel;
}

} // namespace

QVariant Benutzereinstellungen::wert(const QString& schluessel, const QVariant& vorgabe) const
{
    QSettings s = oeffnen();
    s.beginGroup(Gruppe);
    return s.value(gespeicherterName(s, schluessel), vorgabe);
}

QString Benutzereinstellungen::text(const QString& schluessel, const QString& vorgabe) const
{
    return wert(schluessel, vorgabe).toString();
}

void Benutzereinstellungen::setzen(const QString& schluessel, const QVariant& wert)
{
    QSettings s = oeffnen();
    s.beginGroup(Gruppe);
    s.setValue(gespeicherterName(s, schluessel), wert);
    s.sync();
}

} // namespace korvella::shell
