#include "Datenverknuepfung.h"

#include "data/DbFehler.h"
#include "data/Schema.h"
#include "data/Verbindung.h"

#include <QFileInfo>

namespace korvella::admin {
namespace {

[[noreturn]] void passtNicht(const QString& text)
{
    throw data::DbFehler(data::fehlernr::DateiBeschaedigt, text, QStringLiteral("TabellenVerknuepfen"));
}

// The tables of the installation's own database file, or none when it does not open (a broken
// local file is a reason to link, not a reason to refuse).
QStringList lokaleTabellen(const core::Programmordner& ordner)
{
    if (!QFileInfo::exists(ordner.datenbankPfad()))
        return {};
    try {
        const core::Installationseinstellungen einstellungen(ordner);
        data::Verbindung lokal(data::Datenquelle::eingebettet(ordner.datenbankPfad(), einstellungen.datenbankKennwort()));
        return lokal.Tabellen();
    } catch (const data::DbFehler&) {
        return {};
    }
}

void pruefen(const core::Programmordner& ordner, const data::Datenquelle& ziel)
{
    if (ziel.art == data::Datenquelle::Art::Eingebettet && !QFileInfo(ziel.pfad).isFile())
        throw data::DbFehler(data::fehlernr::DateiNichtGefunden, ServerdatenbankFehltMeldung,
                             QStringLiteral("TabellenVerknuepfen"));
    data::Verbindung v(ziel);
    if (data::schema::IstNeuererStand(data::schema::StandLesen(v)))
        passtNicht(QStringLiteral("Die Datenbank %1 stammt von einer neueren Programmversion; "
                                  "bitte zuerst das Programm aktualisieren.").arg(ziel.beschreibung()));
    const QStringList vorhanden = v.Tabellen();
    for (const QString& t : lokaleTabellen(ordner))
        if (!vorhanden.contains(t, Qt::CaseInsensitive))
            passtNicht(QStringLiteral("Der Datenbank %1 fehlt die Tabelle %2.").arg(ziel.beschreibung(), t));
    if (v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anwender")).zeilen.at(0).at(0).alsGanzzahl() == 0)
        passtNicht(QStringLiteral("Die Datenbank %1 enthält keine Anwender; niemand könnte sich anmelden.")
                       .arg(ziel.beschreibung()));
}

} // namespace

void TabellenVerknuepfen(const core::Programmordner& ordner, const data::Datenquelle& ziel)
{
    pruefen(ordner, ziel);
    core::Installationseinstellungen einstellungen(ordner);
    if (ziel.art == data::Datenquelle::Art::Server) {
        einstellungen.setzeWert(QStringLiteral("Server/Url"), ziel.serverUrl);
        einstellungen.setzeWert(QStringLiteral("Server/Kennwort"), ziel.kennwort);
        einstellungen.entfernen(QStringLiteral("Server/Datei"));
    } else {
        einstellungen.setzeWert(QStringLiteral("Server/Datei"), QFileInfo(ziel.pfad).absoluteFilePath());
        einstellungen.entfernen(QStringLiteral("Server/Url"));
        einstellungen.entfernen(QStringLiteral("Server/Kennwort"));
    }
}

} // namespace korvella::admin
