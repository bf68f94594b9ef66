#pragma once

#include <QString>

namespace korvella::admin {

// The address of a server database, postgresql://user@host:port/dbname. The database name is
// limited to lower-case letters, digits and "_", so that it can become part of CREATE/DROP
// DATABASE and means the same quoted or not.
class ServerAdresse {
public:
    // Throws std::runtime_error with a German message when the address is not usable.
    static ServerAdresse lesen(const QString& url);

    const QString& url() const { return m_url; }
    const QString& datenbank() const { return m_datenbank; }
    // The same server's maintenance database "postgres" (to create and drop databases).
    QString wartungsUrl() const;
    // The same server with another database.
    QString mitDatenbank(const QString& name) const;
    // For messages: never contains a password.
    QString anzeige() const;

private:
    QString m_url;
    QString m_datenbank;
};

} // namespace korvella::admin
