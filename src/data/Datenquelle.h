#pragma once

#include <QString>

namespace korvella::data {

// Where the data lives: the embedded encrypted file (default) or a linked server database.
struct Datenquelle {
    enum class Art { Eingebettet, Server };
    Art art = Art::Eingebettet;
    QString pfad; // embedded: path of Daten.db
    QString kennwort; // embedded: database password; server: the login's password
    QString serverUrl; // server: postgresql://user@host:port/dbname (no password inside)

    static Datenquelle eingebettet(const QString& pfad, const QString& kennwort)
    {
        return {Art::Eingebettet, pfad, kennwort, {}};
    }
    static Datenquelle server(const QString& url, const QString& kennwort) { return {Art::Server, {}, kennwort, url}; }
    // For messages and logs: never contains the password.
    QString beschreibung() const { return art == Art::Eingebettet ? pfad : serverUrl; }
};

} // namespace korvella::data
