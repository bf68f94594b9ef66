#include "Programmordner.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace korvella::core {

Programmordner::Programmordner(const QString& wurzel)
    : m_wurzel(QDir::cleanPath(QDir(wurzel).absolutePath()))
{
}

Programmordner Programmordner::ermitteln(const QString& datadirArgument)
{
    if (!datadirArgument.isEmpty())
        return Programmordner(datadirArgument);
    const QString home = qEnvironmentVariable("KORVELLA_HOME");
    if (!home.isEmpty())
        return Programmordner(home);
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return Programmordner(xdg + QStringLiteral("/korvella"));
}

QString Programmordner::pfad(const QString& relativ) const
{
    return m_wurzel + u'/' + relativ;
}

Installationseinstellungen::Installationseinstellungen(const Programmordner& ordner)
    : m_pfad(ordner.iniPfad())
    , m_ordner(ordner)
{
}

QVariant Installationseinstellungen::wert(const QString& schluessel, const QVariant& vorgabe) const
{
    const QSettings s(m_pfad, QSettings::IniFormat);
    return s.value(schluessel, vorgabe);
}

void Installationseinstellungen::setzeWert(const QString& schluessel, const QVariant& wert)
{
    if (!QFile::exists(m_pfad)) {
        QFile neu(m_pfad);
        if (neu.open(QIODevice::WriteOnly))
            neu.close();
    }
    QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSettings s(m_pfad, QSettings::IniFormat);
        s.setValue(schluessel, wert);
        s.sync();
    }
    QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::WriteOwner);
}

void Installationseinstellungen::entfernen(const QString& schluessel)
{
    {
        QSettings s(m_pfad, QSettings::IniFormat);
        s.remove(schluessel);
        s.sync();
    }
    QFile::setPermissions(m_pfad, QFile::ReadOwner | QFile::WriteOwner);
}

QString Installationseinstellungen::datenbankKennwort() const
{
    return wert(QStringLiteral("Datenbank/Kennwort"), StandardDatenbankKennwort).toString();
}

QString Installationseinstellungen::kartenHost() const
{
    const QString host = wert(QStringLiteral("Karte/Host")).toString().trimmed();
    return host.isEmpty() ? StandardKartenHost : host;
}

data::Datenquelle Installationseinstellungen::datenquelle() const
{
    const QString url = wert(QStringLiteral("Server/Url")).toString();
    if (!url.isEmpty())
        return data::Datenquelle::server(url, wert(QStringLiteral("Server/Kennwort")).toString());
    const QString datei = wert(QStringLiteral("Server/Datei")).toString();
    if (!datei.isEmpty())
        return data::Datenquelle::eingebettet(datei, datenbankKennwort());
    return data::Datenquelle::eingebettet(m_ordner.datenbankPfad(), datenbankKennwort());
}

} // namespace korvella::core
