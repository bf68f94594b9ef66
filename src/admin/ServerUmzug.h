#pragma once

#include "data/Verbindung.h"

#include <QList>
#include <utility>

namespace korvella::admin {

struct UmzugsBericht {
    QList<std::pair<QString, qint64>> tabellen; // table and rows copied, in the order written
    qint64 zeilen = 0;
    qint64 millisekunden = 0;
    QString hinweis; // for the user, e.g. that a database left by an interrupted move was replaced
};

// Copies every table of `quelle` (the local database) into a new database `url` on the server:
// layout first, then all rows in one transaction, parents before the tables that refer to them,
// generated-key sequences past the highest key. Checks afterwards that every table holds as many
// rows as its source. Throws std::runtime_error with a German message; the new database is
// dropped again when any step fails. An existing database holding data is never touched; one
// that an interrupted move left behind (no tables, or the layout without a single user: nobody
// could sign in to it) is dropped and made anew, and the report says so.
UmzugsBericht DatenbestandAufServer(data::Verbindung& quelle, const QString& url, const QString& kennwort);

} // namespace korvella::admin
