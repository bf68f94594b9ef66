#pragma once

#include "data/Verbindung.h"

namespace korvella::admin {

// The newest bank-code file of the Bundesbank as installed with the system's bank-code
// package, or "" when there is none.
QString BundesbankDateiFinden();

// Fills table BLZ from a Bundesbank bank-code file (fixed-width, ISO-8859-1): bank code,
// name, postcode, town, BIC and PAN of every line. Returns the number of rows written.
// Runs inside the caller's transaction when one is open.
int BankleitzahlenEinlesen(data::Verbindung& v, const QString& datei, const QString& anwender);

} // namespace korvella::admin
