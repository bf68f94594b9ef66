#pragma once

#include <QDate>

class QLineEdit;

namespace korvella::core {

class Auswahlfeld;

// The date helpers on their fields; `heute` is the day they take as today.

// Today as "DD.MM.YYYY" into the field.
void HeuteAnzeigen(QLineEdit* feld, const QDate& heute = QDate::currentDate());

// Completes a date while it is typed: `taste` is the character code of the key about to be
// inserted (8 for Backspace). See DatumfeldEinrichten for fields that do this by themselves.
void DatumEingabeErgaenzen(int taste, QLineEdit* feld, bool jahrhundert, const QDate& heute = QDate::currentDate());

// Lets the field complete typed dates by itself (at most 10 characters). With `jahrhundert` the
// year starts with "19" (birth dates).
void DatumfeldEinrichten(QLineEdit* feld, bool jahrhundert = false);

// "Alle Anzeigen" and the years 2001 to 2099, the current year selected.
void JahreAnzeigen(Auswahlfeld* liste, const QDate& heute = QDate::currentDate());
// "*" / "Alle Anzeigen" and the twelve months, the current month selected.
void MonateAnzeigen(Auswahlfeld* liste, const QDate& heute = QDate::currentDate());
// The weekday names, today's shown.
void WochentageAnzeigen(Auswahlfeld* liste, const QDate& heute = QDate::currentDate());

} // namespace korvella::core
