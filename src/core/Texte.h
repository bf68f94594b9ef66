#pragma once

#include <QString>

namespace korvella::core {

// Text of a member's processing status (10 "Erfasst" … 200 "Kündigung vorhanden"); "" for any
// other value.
QString VerarbeitungsstatusText(int status);

// Width of a text field of the debit records.
constexpr int DtaFeldBreite = 27;

// The one conversion of names and purposes for the bank: "ä", "ö", "ü", "ß" become "AE", "OE",
// "UE", "SS", everything else upper case. An empty value gives 27 blanks. `roh` keeps the
// converted text as it is; otherwise it is cut or padded with blanks to 27 characters.
QString TextFuerDTA(const QString& wert, bool roh);

} // namespace korvella::core
