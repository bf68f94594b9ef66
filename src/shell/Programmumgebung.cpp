/*
 * Builds the program environment, taking the database from the installation settings of the
 * program folder. It also fills the report environment with that database, the signed-in user and
 * the installation's print target.
 */
#include "Programmumgebung.h"

namespace korvella::shell {

Programmumgebung::Programmumgebung(const core::Programmordner& programmordner)
    : ordner(programmordner)
    , quelle(core::Installationseinstellungen(programmordner).datenquelle())
{
}

void BerichtsverbindungSetzen(Programmumgebung& umgebung)
{
    umgebung.bericht.quelle = umgebung.quelle;
    umgebung.bericht.angemeldet = umgebung.anmeldung.Anwender;
    umgebung.bericht.druckziel = platform::BerichtDruckziel::ausEinstellungen(umgebung.ordner);
}

} // namespace korvella::shell
