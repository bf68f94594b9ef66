#pragma once

#include <QString>
#include <QStringView>

namespace korvella::payments {

// What a typed SEPA creditor identifier looks like: country code, two check digits, a three-
// character business code and the national identifier. The check digits follow ISO 7064
// MOD 97-10 over the national identifier, the country code and the check digits; the business
// code is left out of the check. Only advice: the windows warn and keep what the user typed.
enum class GlaeubigerIdBefund {
    Gueltig,
    Leer,
    UngueltigeZeichen, // anything but letters and digits, or no country code and check digits at the start
    FalscheLaenge, // shorter than 8 or longer than 35 characters; a German one has 18
    FalschePruefziffern,
};

// Checks the identifier as typed; blanks are ignored and letters compared as capitals.
GlaeubigerIdBefund GlaeubigerIdPruefen(QStringView id);

// German warning text for a finding, "" for Gueltig and Leer.
QString GlaeubigerIdHinweis(GlaeubigerIdBefund befund);

} // namespace korvella::payments
