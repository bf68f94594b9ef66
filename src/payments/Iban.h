#pragma once

#include <QString>
#include <QStringView>

namespace korvella::payments {

// IBAN of a national account (ISO 13616, check digits ISO/IEC 7064 MOD 97-10): country code,
// two check digits and the BBAN, which is the bank code and the account number, each padded on
// the left with "0" to its length. An empty country means "DE". The inputs are used as given
// (nothing is trimmed or upper-cased); a bank code or account longer than its length, any
// character other than 0-9 and A-Z, or a check string of more than 28 digits gives "".
// Allocates nothing but the result.
QString IBANBerechnen(const QString& Land, const QString& BLZ, const QString& Konto, int LaengeBLZ, int LaengeKonto);

// Remainder of the whole decimal number `Zahl` (digits, optionally led by "-") divided by
// `Teiler`, in 0 .. Teiler - 1. Exact for any length. -1 when Teiler is not positive or Zahl is
// not a whole decimal number.
int ModuloRest(QStringView Zahl, int Teiler);

// What a typed IBAN looks like against the registry of the SEPA countries. Only advice: the
// windows warn with IbanHinweis and still keep what the user typed.
enum class IbanBefund {
    Gueltig,
    Leer,
    UngueltigeZeichen, // anything but 0-9 and A-Z, or no two letters at the start
    UnbekanntesLand, // country code outside the SEPA registry
    FalscheLaenge, // length differs from the registry's length for the country
    FalschePruefziffern,
};

// Checks an IBAN as stored: capitals and digits without blanks. The check digits are computed
// independently of IBANBerechnen (the standard's piecewise method on the rearranged IBAN).
IbanBefund IbanPruefen(QStringView iban);

// Length of an IBAN of that SEPA country, 0 for a country outside the registry.
int IbanLaenge(QStringView land);

// German warning text for a finding, "" for Gueltig.
QString IbanHinweis(IbanBefund befund);

} // namespace korvella::payments
