#pragma once

#include "data/Datenquelle.h"

#include <QString>

namespace korvella::core {

class Auswahlfeld;

// The postcode and town boxes of an address, filled from the postcode table of the data.

// Fills both boxes with the postcodes and towns (PLZOrtAnzeigen); what the boxes show stays.
void PLZOrtLaden(Auswahlfeld* plz, Auswahlfeld* ort, const data::Datenquelle& quelle, const QString& anwender);

// Lets the boxes complete each other as the user chooses or types: a postcode puts its town into
// the town box, a town its postcode into the postcode box while that is still empty. A look-up
// that finds nothing changes neither box.
void PLZOrtVerbinden(Auswahlfeld* plz, Auswahlfeld* ort, const data::Datenquelle& quelle, const QString& anwender);

} // namespace korvella::core
