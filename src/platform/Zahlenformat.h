#pragma once

#include "data/Wert.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace korvella::platform {

// Classic Basic number patterns with German separators: "##,##0.00", "#,#0.00", "0.00",
// "##,##.000", optionally with literal text before or after ("#,##0.00 €"). A ',' in the integer
// part switches on thousands grouping, '0' is a digit that is always shown, '#' one that is shown
// when needed. Rounding is half away from zero on the shortest decimal form of the value, so
// 1.005 shows as "1,01" as a user would expect. 1234.5 with "##,##0.00" gives "1.234,50".
QString ZahlFormatieren(double wert, const QString& muster);

// Basic date patterns, letters in any case: d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh,
// n, nn, s, ss ("mm" right after an hour means minutes). "Long Date" gives the German long date
// ("Freitag, 13. Dezember 2024"), "Short Date" "13.12.2024". Names are German on every system.
QString DatumFormatieren(const QDateTime& wert, const QString& muster);
QString DatumFormatieren(const QDate& wert, const QString& muster);

// Character placeholders: each '@' takes the next character of the text, everything else is
// literal ("16032015" with "@@.@@.@@@@" gives "16.03.2015"); missing characters become blanks.
QString TextFormatieren(const QString& text, const QString& muster);

// A database value as a report or list shows it. An empty pattern gives the natural German form
// (dates "DD.MM.YYYY", numbers with a decimal comma, booleans "Ja"/"Nein"); a number pattern
// formats numbers, a '@' pattern texts, a date pattern dates (ISO date texts included). Null gives an empty text.
QString WertFormatieren(const data::Wert& wert, const QString& muster = {});

// True when the pattern is one of the number patterns above (it has a '0' or '#').
bool IstZahlenmuster(const QString& muster);

} // namespace korvella::platform
