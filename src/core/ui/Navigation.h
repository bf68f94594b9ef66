#pragma once

#include <functional>

class QWidget;

namespace korvella::data {
class Recordset;
}

namespace korvella::core {

enum Navigationsrichtung { NavErster = 0, NavVorheriger = 1, NavNaechster = 2, NavLetzter = 3 };

// The four buttons cmdNav(0) … cmdNav(3) ("<<", "<", ">", ">>" with their tool tips) in one row;
// a click passes the button's index to `beiKlick`.
QWidget* NavigationErstellen(QWidget* eltern, std::function<void(int richtung)> beiKlick);

// Moves the record set (first, previous, next, last) and enables the window's cmdNav buttons
// accordingly: moving past either end steps back onto the end row and disables the buttons that
// lead further. True when a row is current and the caller shows it. A missing current row is
// passed over (false); any other failure is shown as "Fehler ist aufgetreten: " with the error
// text (caption "FEHLER") and gives false.
bool DatensatzNavigieren(QWidget* fenster, int richtung, data::Recordset& datensatz);

// Shows or hides cmdNav(0) … cmdNav(3).
void NavigationAnzeigen(QWidget* fenster, bool sichtbar);

} // namespace korvella::core
