#pragma once

#include "Auswahlliste.h"

#include <QDate>
#include <QString>

namespace korvella::core {

// Today as "DD.MM.YYYY".
QString HeuteAnzeigen(const QDate& heute);

// What a date field holds after a key was typed into it (the key not yet inserted).
struct DatumEingabe {
    QString text;
    int cursor = 0; // cursor position, at most the text's length
    bool ergaenzt = false; // false: text and cursor are the field's own
};

// Completes a typed date: for any key but Backspace (8), a field of 2 characters gets "." and
// the cursor after it; a field of 5 characters gets "." and the year (4 digits of `heute`, or
// "19" with `jahrhundert`) and the cursor at the end (position 10 at most).
DatumEingabe DatumEingabeErgaenzen(int taste, const QString& text, int cursor, bool jahrhundert, const QDate& heute);

// "Alle Anzeigen" and the years 2001 to 2099; the current year selected.
Auswahlliste JahreAnzeigen(const QDate& heute);

// Two columns "ID" 550 and "Monat" 1500: "*" / "Alle Anzeigen", then 1 / "Januar" … 12 /
// "Dezember"; the current month selected.
Auswahlliste MonateAnzeigen(const QDate& heute);

// "Januar" 1 … "Dezember" 12, "Alle Anzeigen" 100, any other text 0.
int MonatsNummer(const QString& name);

// 0 "Noch Offen", 1 "Januar" … 12 "Dezember", 100 "Alle Monate", any other number "".
QString MonatsName(int nummer);

// "Sonntag" … "Samstag"; today's weekday selected, except on a Sunday, which leaves the field's
// text as it was.
Auswahlliste WochentageAnzeigen(const QDate& heute);

} // namespace korvella::core
