#include "Datenbankschluessel.h"

#include "core/Ordnersperre.h"
#include "data/DbFehler.h"
#include "data/Umschluesseln.h"

#include <QFileInfo>

#include <stdexcept>

namespace korvella::admin {
namespace {

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

Umschluesselung DatenbankKennwortAendern(const core::Programmordner& ordner, const QString& neuesKennwort)
{
    const core::Ordnersperre sperre(ordner);
    core::Installationseinstellungen einstellungen(ordner);
    const data::Datenquelle quelle = einstellungen.datenquelle();
    if (quelle.art == data::Datenquelle::Art::Server)
        abbrechen(QStringLiteral("Diese Installation arbeitet mit dem Datenbankserver; dessen Kennwort wird auf dem "
                                 "Server geändert."));
    Umschluesselung ergebnis;
    ergebnis.datei = quelle.pfad;
    ergebnis.verknuepft = !einstellungen.wert(QStringLiteral("Server/Datei")).toString().isEmpty();
    const QString schluessel = ergebnis.verknuepft ? QStringLiteral("Server/Kennwort") : QStringLiteral("Datenbank/Kennwort");
    if (neuesKennwort == quelle.kennwort)
        abbrechen(QStringLiteral("Das neue Kennwort ist das bisherige."));

    try {
        data::DatenbankUmschluesseln(quelle.pfad, quelle.kennwort, neuesKennwort);
    } catch (const data::DbFehler& f) {
        abbrechen(QStringLiteral("Das Kennwort der Datenbank %1 wurde nicht geändert: %2").arg(quelle.pfad, f.text()));
    }
    try {
        einstellungen.setzeWert(schluessel, neuesKennwort);
    } catch (const core::EinstellungsFehler& f) {
        try {
            data::DatenbankUmschluesseln(quelle.pfad, neuesKennwort, quelle.kennwort);
        } catch (const data::DbFehler& zurueck) {
            // The file keeps the new password and the settings cannot name it: the owner running
            // this command is the only one who can still open the data, so it is told the password.
            abbrechen(QStringLiteral("%1 Die Datenbank %2 hat bereits das neue Kennwort und konnte nicht zurückgestellt "
                                     "werden (%3). Bitte das neue Kennwort sicher aufbewahren und in korvella.ini unter "
                                     "[%4] eintragen: %5")
                          .arg(QString::fromUtf8(f.what()), quelle.pfad, zurueck.text(), schluessel.section(u'/', 0, 0),
                               neuesKennwort));
        }
        abbrechen(QStringLiteral("%1 Die Datenbank behält ihr bisheriges Kennwort.").arg(QString::fromUtf8(f.what())));
    }
    return ergebnis;
}

} // namespace korvella::admin
