#pragma once

#include "data/Verbindung.h"

#include <functional>

namespace korvella::admin {

// The newest bank-code file of the Bundesbank as installed with the system's bank-code
// package, or "" when there is none.
QString BundesbankDateiFinden();

// A bank-code file is recognised by its layout:
// - the Bundesbank's fixed-width file (bank code in columns 1-8, feature 1 or 2 in column 9,
//   at least 150 characters a line): bank code, name, postcode, town, PAN and BIC;
// - the Bundesbank's CSV file (";"-separated, quoted, first header field "Bankleitzahl"): the
//   same columns, found by their header names;
// - otherwise the bank-code list of the update: ";"-separated, line 1 a header, the n-th field
//   of a line into the n-th column of table BLZ.
// Files are read as Windows-1252 (which the Bundesbank's ISO-8859-1 text is part of). Empty
// fields store no value; rows without their own creation date and user get now and `anwender`.
// An empty line is skipped; a line that fits no layout (too short, too many fields, a bank code
// that is not eight digits, a date that is none) fails the whole file.

// Fills table BLZ from a bank-code file and returns the number of rows written. Runs inside the
// caller's transaction when one is open. Throws DbFehler on failure.
int BankleitzahlenEinlesen(data::Verbindung& v, const QString& datei, const QString& anwender);

// Told after every row: the rows done so far plus one (the first data line makes 2, as the
// update window counts) and the highest value, 20000 or the number of rows plus one when the
// file has more.
using BLZFortschritt = std::function<void(int stand, int hoechstens)>;
constexpr int BLZFortschrittBis = 20000;

// Replaces the content of BLZ with the rows of the file (the update of the bank codes). The file
// is read completely before anything changes; emptying the table (stored query
// qryBLZDeleteForUpdate) and writing the new rows are one transaction, so a failure keeps the
// old rows complete. A file without rows fails. Failures are logged and give false.
bool BLZImportieren(const data::Datenquelle& quelle, const QString& datei, const QString& anwender,
    const BLZFortschritt& fortschritt = {});

} // namespace korvella::admin
