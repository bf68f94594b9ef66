#include "ServerDatenbank.h"

#include "ServerAdresse.h"
#include "ServerUmzug.h"
#include "data/DbFehler.h"
#include "data/Schema.h"

#include <stdexcept>

namespace korvella::admin {
namespace {

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

data::Verbindung wartung(const ServerAdresse& adresse, const QString& kennwort)
{
    return data::Verbindung(data::Datenquelle::server(adresse.wartungsUrl(), kennwort), data::Verbindung::Modus::Anlegen);
}

bool gibtEs(data::Verbindung& w, const QString& name)
{
    return !w.Abfragen(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :name"), {{QStringLiteral("name"), name}})
                .zeilen.empty();
}

// Byte-order sorting as on the embedded engine; letter case (lower/upper/ILIKE) from the ICU root
// locale, so that umlauts fold whatever locale the server itself runs in. A server built
// without ICU gets the plain C locale.
void datenbankErzeugen(data::Verbindung& w, const QString& name)
{
    try {
        w.Ausfuehren(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                                    "ICU_LOCALE 'und' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
    } catch (const data::DbFehler& f) {
        if (f.nummer() != data::fehlernr::Allgemein)
            throw;
        w.Ausfuehren(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                    "LC_CTYPE 'C'").arg(name));
    }
}

void entfernen(const ServerAdresse& adresse, const QString& kennwort)
{
    // Pooled connections of this process would keep the database in use.
    data::Verbindung::PoolLeeren();
    data::Verbindung w = wartung(adresse, kennwort);
    // The name passed ServerAdresse's check, so quoting it is all it needs.
    w.Ausfuehren(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(adresse.datenbank()));
    data::Verbindung::PoolLeeren();
}

} // namespace

void ServerDatenbankAnlegen(const QString& url, const QString& kennwort, const InitOptionen& optionen)
{
    const ServerAdresse adresse = ServerAdresse::lesen(url);
    bool angelegt = false;
    try {
        {
            data::Verbindung w = wartung(adresse, kennwort);
            if (!gibtEs(w, adresse.datenbank())) {
                datenbankErzeugen(w, adresse.datenbank());
                angelegt = true;
            }
        }
        data::Verbindung v(data::Datenquelle::server(adresse.url(), kennwort), data::Verbindung::Modus::Anlegen);
        if (!v.Tabellen().isEmpty())
            abbrechen(QStringLiteral("Die Datenbank %1 ist nicht leer; ein neuer Datenbestand braucht eine leere Datenbank.")
                          .arg(adresse.anzeige()));
        data::schema::Anlegen(v);
        data::Transaktion t(v, true);
        GrunddatenSchreiben(v, optionen);
        SequenzenNachziehen(v);
        t.Commit();
    } catch (const data::DbFehler& f) {
        if (angelegt)
            try {
                entfernen(adresse, kennwort);
            } catch (const data::DbFehler&) {
                // The original failure is the one to report.
            }
        abbrechen(QStringLiteral("Die Serverdatenbank %1 konnte nicht angelegt werden: %2").arg(adresse.anzeige(), f.text()));
    } catch (...) {
        if (angelegt)
            try {
                entfernen(adresse, kennwort);
            } catch (const data::DbFehler&) {
            }
        throw;
    }
    data::Verbindung::PoolLeeren();
}

void ServerDatenbankEntfernen(const QString& url, const QString& kennwort)
{
    const ServerAdresse adresse = ServerAdresse::lesen(url);
    try {
        entfernen(adresse, kennwort);
    } catch (const data::DbFehler& f) {
        abbrechen(QStringLiteral("Die Serverdatenbank %1 konnte nicht entfernt werden: %2").arg(adresse.anzeige(), f.text()));
    }
}

} // namespace korvella::admin
