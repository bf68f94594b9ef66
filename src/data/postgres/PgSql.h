#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace korvella::data::pg {

// An SQL text of the program prepared for the server: named parameters ":name" (and SQLite-style
// "?") become $n, LIKE becomes ILIKE (the embedded engine's LIKE ignores ASCII letter case), and the
// spelling of every word is remembered so that result column names can be given back as written.
struct ServerSql {
    QByteArray text; // UTF-8, ready for PQexecParams
    QStringList parameter; // name of $1, $2, ... ("" for a positional "?")
    QHash<QString, QString> aliase; // lower-case -> spelling of names after AS
    QHash<QString, QString> woerter; // lower-case -> first spelling of any other word
};

ServerSql umschreiben(const QString& sql);

// The server folds unquoted names to lower case (ASCII letters only); this does the same so that
// a name given in any spelling can be quoted safely.
QString gefaltet(const QString& name);
QString bezeichner(const QString& name);

} // namespace korvella::data::pg
