/*
 * Parses and rewrites postgresql addresses. lesen accepts only a valid URL with scheme postgresql
 * or postgres and a restricted database name. The other methods reparse the stored URL and change
 * only its path or its password.
 */
#include "ServerAdresse.h"

#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace korvella::admin {
namespace {

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

ServerAdresse ServerAdresse::lesen(const QString& url)
{
    // In StrictMode a malformed address becomes invalid instead of being corrected.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != u"postgresql" && u.scheme() != u"postgres"))
        abbrechen(QStringLiteral(
            "Die Serveradresse ist ungültig; erwartet wird postgresql://benutzer@rechner:port/datenbank."));
    ServerAdresse a;
    a.m_url = url;
    // The path /korvella gives korvella. An address without a path gives an empty name, which the
    // pattern rejects.
    a.m_datenbank = u.path(QUrl::FullyDecoded).mid(1);
    // One leading character plus up to 62 more: at most 63 characters.
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!name.match(a.m_datenbank).hasMatch())
        abbrechen(QStringLiteral("Der Datenbankname „%1“ ist ungültig: erlaubt sind Kleinbuchstaben, Ziffern und _ "
                                 "(höchstens 63 Zeichen, keine Ziffer am Anfang).")
                      .arg(a.m_datenbank));
    return a;
}

QString ServerAdresse::mitDatenbank(const QString& name) const
{
    QUrl u(m_url, QUrl::StrictMode);
    // Only the path changes; user, password, host and port stay as they were.
    u.setPath(u'/' + name);
    return u.toString(QUrl::FullyEncoded);
}

QString ServerAdresse::wartungsUrl() const
{
    return mitDatenbank(QStringLiteral("postgres"));
}

QString ServerAdresse::anzeige() const
{
    QUrl u(m_url, QUrl::StrictMode);
    // An empty password drops it from the printed address.
    u.setPassword(QString());
    return u.toString(QUrl::FullyEncoded);
}

} // namespace korvella::admin
