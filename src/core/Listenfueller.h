#pragma once

#include "Auswahlliste.h"

#include "data/Datenquelle.h"

#include <QString>

namespace korvella::core {

// The selection-list fillers: each returns the columns and items of one drop-down. Fillers with
// a signed-in user `anwender` follow the failure pattern (one Logbuch row, the list as far as it
// was filled); the others pass failures to the caller as DbFehler.

Auswahlliste AnredenAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
Auswahlliste BerufeAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
Auswahlliste BranchenAnzeigen(const data::Datenquelle& quelle);
// Items: EinzugsID, Einzugsbezeichnung and the interval in months as a third, unshown part.
Auswahlliste EinzugsErmächtigungAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
Auswahlliste BeitraegeAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
Auswahlliste KalenderAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
Auswahlliste ErloeskontenAnzeigen(const data::Datenquelle& quelle);
Auswahlliste MwStAnzeigen(const data::Datenquelle& quelle);
Auswahlliste ZahlungsbedingungenAnzeigen(const data::Datenquelle& quelle);
// Kind 1 FirmenstammIntern, 2 FirmenstammExtern; appended to the list's items.
Auswahlliste FirmenAnzeigen(const data::Datenquelle& quelle, const QString& anwender, int art);
// "*" / "Alle Anzeigen", then the staff of that association.
Auswahlliste PersonalNamenAnzeigen(const data::Datenquelle& quelle, const QString& anwender, qint32 firmenID);
// Members that are not blocked and may receive invoices.
Auswahlliste MitgliederFuerRechnungAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
Auswahlliste BLZAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
// The bank accounts of a company (kind 1 internal, 2 external).
Auswahlliste FindeFirmenstammBLZundKonto(
    const data::Datenquelle& quelle, const QString& anwender, int art, qint32 firmenID);

struct PLZOrtListen {
    Auswahlliste plz; // every postcode, repeats included
    Auswahlliste orte; // the distinct towns, ordered
};
PLZOrtListen PLZOrtAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
// The distinct postcodes, ordered; appended to the list's items.
Auswahlliste PLZAnzeigen(const data::Datenquelle& quelle, const QString& anwender);

// Fixed lists of the SEPA run; the first item selected.
Auswahlliste LastschriftArtenAnzeigen();
Auswahlliste SequenzTypenAnzeigen();

} // namespace korvella::core
