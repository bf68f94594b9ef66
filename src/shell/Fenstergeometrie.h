#pragma once

#include <QRect>

namespace korvella::shell {

// A window's position and size in twips, as the settings keep them.
struct TwipsGeometrie {
    double links = 0;
    double oben = 0;
    double breite = 0;
    double hoehe = 0;
};

// The window rectangle in pixels, kept within the visible screen area `sichtbar`: never larger
// than it, moved back onto it when it would lie partly outside.
QRect GeometrieAusTwips(const TwipsGeometrie& twips, const QRect& sichtbar);

TwipsGeometrie GeometrieInTwips(const QRect& pixel);

} // namespace korvella::shell
