#pragma once

#include <QString>

namespace korvella::payments {

// IBAN of a national account (ISO 13616, check digits ISO/IEC 7064 MOD 97-10): country code,
// two check digits and the BBAN, which is the bank code and the account number, each padded on
// the left with "0" to its length. An empty country means "DE". The inputs are used as given
// (nothing is trimmed or upper-cased); a bank code or account longer than its length, any
// character other than 0-9 and A-Z, or a check string of more than 28 digits gives "".
QString IBANBerechnen(const QString& Land, const QString& BLZ, const QString& Konto, int LaengeBLZ, int LaengeKonto);

// Remainder of the whole decimal number `Zahl` (digits, optionally led by "-") divided by
// `Teiler`, in 0 .. Teiler - 1. Exact for any length. -1 when Teiler is not positive or Zahl is
// not a whole decimal number.
int ModuloRest(const QString& Zahl, int Teiler);

} // namespace korvella::payments
