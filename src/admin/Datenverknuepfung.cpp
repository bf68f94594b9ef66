/*
 * Points an installation at another database only after checking that the target can serve it.
 * TabellenVerknuepfen first takes the folder lock. Then pruefen opens the target and rejects it
 * when it is newer, lacks a table of the local database file, or has no user. Only then are the
 * [Server] keys written, in one call to Installationseinstellungen::aendern. Lock and settings
 * failures are rethrown as DbFehler with their own error number and the operation name
 * TabellenVerknuepfen.
 */
#include "Datenverknuepfung.h"

#include "core/Ordnersperre.h"
#include "data/DbFehler.h"
#include "data/Schema.h"
#include "data/Verbindung.h"

#include <QFileInfo>

#include <memory>

namespace korvella::admin {
namespace {

// Every mismatch of the target is reported with the number fehlernr::DateiBeschaedigt.
[[noreturn]] void passtNicht(const QString& text)
{
    throw data::DbFehler(data::fehlernr::DateiBeschaedigt, text, QStringLiteral("TabellenVerknuepfen"));
}

// The tables of the installation's own database file, or none when it does not open (a broken
// local file is a reason to link, not a reason to refuse).
QStringList lokaleTabellen(const core::Programmordner& ordner)
{
    // Without a local file there is no table list to compare, so any target passes that part of
    // the check.
    if (!QFileInfo::exists(ordner.datenbankPfad()))
        return {};
    try {
        const core::Installationseinstellungen einstellungen(ordner);
        data::Verbindung lokal(
            data::Datenquelle::eingebettet(ordner.datenbankPfad(), einstellungen.datenbankKennwort()));
        return lokal.Tabellen();
    } catch (const data::DbFehler&) {
        return {};
    }
}

void pruefen(const core::Programmordner& ordner, const data::Datenquelle& ziel)
{
    // An embedded target must already exist as a file. A server target is checked only by
    // connecting on the next line.
    if (ziel.art == data::Datenquelle::Art::Eingebettet && !QFileInfo(ziel.pfad).isFile())
        throw data::DbFehler(
            data::fehlernr::DateiNichtGefunden, ServerdatenbankFehltMeldung, QStringLiteral("TabellenVerknuepfen"));
    data::Verbindung v(ziel);
    if (data::schema::IstNeuererStand(data::schema::StandLesen(v)))
        passtNicht(QStringLiteral("Die Datenbank %1 stammt von einer neueren Programmversion; "
                                  "bitte zuerst das Programm aktualisieren.")
                       .arg(ziel.beschreibung()));
    const QStringList vorhanden = v.Tabellen();
    // Names compare case-insensitively, so a local table abc matches a target table ABC. Extra
    // tables in the target are accepted.
    for (const QString& t : lokaleTabellen(ordner))
        if (!vorhanden.contains(t, Qt::CaseInsensitive))
            passtNicht(QStringLiteral("Der Datenbank %1 fehlt die Tabelle %2.").arg(ziel.beschreibung(), t));
    // COUNT(*) returns one row with one column, which is read as the number of users; zero rejects
    // the target.
    if (v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anwender")).zeilen.at(0).at(0).alsGanzzahl() == 0)
        passtNicht(QStringLiteral("Die Datenbank %1 enthält keine Anwender; niemand könnte sich anmelden.")
                       .arg(ziel.beschreibung()));
}

} // namespace

void TabellenVerknuepfen(const core::Programmordner& ordner, const data::Datenquelle& ziel)
{
    // Held until the function returns, so the root stays locked through the check and the settings
    // write.
    std::unique_ptr<core::Ordnersperre> sperre;
    try {
        // Any failure to lock becomes DbFehler Gesperrt, keeping the lock's own message text.
        sperre = std::make_unique<core::Ordnersperre>(ordner);
    } catch (const std::runtime_error& f) {
        throw data::DbFehler(
            data::fehlernr::Gesperrt, QString::fromUtf8(f.what()), QStringLiteral("TabellenVerknuepfen"));
    }
    pruefen(ordner, ziel);
    core::Installationseinstellungen einstellungen(ordner);
    // One write for all keys: a half-changed link would point one workstation at two databases.
    try {
        // A server link sets Url and Kennwort and removes Datei. A file link sets the absolute
        // Datei path and Kennwort and removes Url. Either way only one kind of target stays
        // configured.
        if (ziel.art == data::Datenquelle::Art::Server)
            einstellungen.aendern(
                {{QStringLiteral("Server/Url"), ziel.serverUrl}, {QStringLiteral("Server/Kennwort"), ziel.kennwort}},
                {QStringLiteral("Server/Datei")});
        else
            einstellungen.aendern({{QStringLiteral("Server/Datei"), QFileInfo(ziel.pfad).absoluteFilePath()},
                                      {QStringLiteral("Server/Kennwort"), ziel.kennwort}},
                {QStringLiteral("Server/Url")});
    } catch (const core::EinstellungsFehler& f) {
        throw data::DbFehler(
            data::fehlernr::KeinZugriff, QString::fromUtf8(f.what()), QStringLiteral("TabellenVerknuepfen"));
    }
}

} // namespace korvella::admin
