#pragma once

#include <QByteArray>
#include <QString>

namespace korvella::data::pg {

// What a failed statement was doing, as far as the error numbers depend on it.
struct Anweisungsart {
    QString verb; // first word, upper case: SELECT, INSERT, UPDATE, DELETE, ...
    QString zieltabelle; // table changed by INSERT/UPDATE/DELETE, folded to lower case

    static Anweisungsart aus(const QString& sql);
};

// Maps the server's SQLSTATE to the adapter's error number (DbFehler). `fkTabelle` is the table the
// server names for a foreign-key violation, which is always the referencing one.
int nummerAusSqlState(
    const QByteArray& sqlState, const Anweisungsart& art, const QString& fkTabelle, const QString& text);

// The SQLSTATE a failed connection attempt reported (libpq gives it only inside verbose message
// text); empty when none is there.
QByteArray sqlStateAusMeldung(const QString& meldung);

// The verbose connection message without its SQLSTATE and LOCATION parts, for the user.
QString ohneFundstelle(const QString& meldung);

// postgresql://user:secret@host/db -> postgresql://user@host/db, for messages.
QString ohneKennwort(const QString& url);

} // namespace korvella::data::pg
