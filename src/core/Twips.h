#pragma once

#include <QtMath>

namespace korvella::core {

// Sizes kept in twips: 15 twips per pixel at 96 dpi. Qt's logical pixels already follow the
// screen's device pixel ratio, so the conversion itself stays fixed.
constexpr int TwipsProPixel = 15;

inline int TwipsZuPixel(int twips)
{
    return qRound(twips / static_cast<double>(TwipsProPixel));
}

} // namespace korvella::core
