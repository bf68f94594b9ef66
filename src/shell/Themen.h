#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace korvella::shell {

// The ribbon's colour themes with their numbers.
enum Thema { ThemaSchwarz = 0, ThemaBlau = 1, ThemaSilber = 2, ThemaGruen = 3 };

// "Schwarz"/"0", "Blau"/"1", "Silber"/"2", "Grün"/"3"; nothing for any other text.
std::optional<int> ThemaAusText(const QString& text);

struct Themenfarben {
    QColor hintergrund; // the ribbon's back colour; the main and background windows take it
    QColor flaeche; // the page of the chosen tab and its groups
    QColor text;
    QColor gruppentitel;
    QColor rahmen;
    QColor hervorhebung; // a button under the mouse
};

Themenfarben FarbenFuerThema(int thema);

} // namespace korvella::shell
