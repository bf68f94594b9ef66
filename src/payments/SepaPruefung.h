#pragma once

#include <QString>

namespace korvella::payments {

// The patterns the payment schemas put on identifiers. Where the message versions differ, the
// stricter rule of the banks' SEPA version applies, so that a file is valid in either version.

// Two capital letters, two digits, 1 to 30 letters or digits.
bool SepaIbanGueltig(const QString& iban);
// ISO 7064 MOD 97-10 over the IBAN (letters as 10 … 35); false for an IBAN that is not valid.
bool SepaIbanPruefzifferStimmt(const QString& iban);
// 8 or 11 characters: bank, country, location, optional branch.
bool SepaBicGueltig(const QString& bic);
// Mandate reference: 1 to 35 of A-Z a-z 0-9 + ? / - : ( ) . , ' | (no blank).
bool SepaMandatsIdGueltig(const QString& mandatsId);
// Message, payment and end-to-end references: as the mandate reference, blanks allowed.
bool SepaReferenzGueltig(const QString& referenz);
// Creditor identifier: country, two check digits, three business-code characters, 1 to 28 more.
bool SepaGlaeubigerIdGueltig(const QString& id);

// Free text (names, remittance) in the character set the banks accept: the Latin letters,
// digits, blank and ' : ? , - ( + . ) / plus & * $ % of the German banks' set, and < > " (XML's
// reserved characters, written as entities). A letter with diacritics becomes its base letter
// (É -> E, Ł -> L, Ø -> O, Æ -> AE); anything else, line breaks and tabs too, a blank.
// Run after TextFuerDTA, which has already spelled out the German umlauts.
QString SepaZeichensatz(const QString& text);

} // namespace korvella::payments
