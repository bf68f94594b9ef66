/*
 * Creates and drops server databases, reporting failures as std::runtime_error with a German
 * message. ServerDatenbankAnlegen creates the database through ServerWartung and refuses one that
 * already has tables. It then lays out the schema and writes the seed data and sequence positions
 * inside one transaction. When any step fails, a database this call created is dropped before the
 * error is reported.
 */
#include "ServerDatenbank.h"

#include "ServerWartung.h"
#include "data/DbFehler.h"
#include "data/Schema.h"

#include <stdexcept>

namespace korvella::admin {
namespace {

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

void ServerDatenbankAnlegen(const QString& url, const QString& kennwort, const InitOptionen& optionen)
{
    const ServerAdresse adresse = ServerAdresse::lesen(url);
    // True only when ServerDatenbankErzeugen reports that it created the database, so cleanup
    // never drops a database that existed before.
    bool angelegt = false;
    const auto aufraeumen = [&] {
        if (!angelegt)
            return;
        try {
            ServerDatenbankLoeschen(adresse, kennwort);
        } catch (const data::DbFehler&) {
            // The original failure is the one to report.
        }
    };
    try {
        angelegt = ServerDatenbankErzeugen(adresse, kennwort);
        // Connects to the target database itself, not to the maintenance database.
        data::Verbindung v(data::Datenquelle::server(adresse.url(), kennwort), data::Verbindung::Modus::Anlegen);
        // A database that already existed is still accepted when it has no tables. When it has
        // tables, abbrechen's exception reaches the catch-all, and because angelegt is false
        // nothing is dropped.
        if (!v.Tabellen().isEmpty())
            abbrechen(
                QStringLiteral("Die Datenbank %1 ist nicht leer; ein neuer Datenbestand braucht eine leere Datenbank.")
                    .arg(adresse.anzeige()));
        data::schema::Anlegen(v, optionen.schemaVersion);
        data::Transaktion t(v, true);
        GrunddatenSchreiben(v, optionen);
        SequenzenNachziehen(v);
        t.Commit();
    } catch (const data::DbFehler& f) {
        // A DbFehler is rewrapped with the address and its text. Any other exception, including
        // abbrechen's own, passes through unchanged at the rethrow below.
        aufraeumen();
        abbrechen(
            QStringLiteral("Die Serverdatenbank %1 konnte nicht angelegt werden: %2").arg(adresse.anzeige(), f.text()));
    } catch (...) {
        aufraeumen();
        throw;
    }
    // Reached only on success: pooled connections are released once the new database is complete.
    data::Verbindung::PoolLeeren();
}

void ServerDatenbankEntfernen(const QString& url, const QString& kennwort)
{
    const ServerAdresse adresse = ServerAdresse::lesen(url);
    try {
        ServerDatenbankLoeschen(adresse, kennwort);
    } catch (const data::DbFehler& f) {
        abbrechen(
            QStringLiteral("Die Serverdatenbank %1 konnte nicht entfernt werden: %2").arg(adresse.anzeige(), f.text()));
    }
}

} // namespace korvella::admin
