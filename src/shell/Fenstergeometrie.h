#pragma once

#include <QMargins>
#include <QRect>

namespace korvella::shell {

// A window's position and size in twips, as the settings keep them.
struct TwipsGeometrie {
    double links = 0;
    double oben = 0;
    double breite = 0;
    double hoehe = 0;
};

// The window's place in pixels: the top-left corner of its frame and the size of its client area,
// as the settings keep them. The whole frame, the client area plus `rahmen` (title bar and borders
// of the window manager), is kept within the visible screen area `sichtbar`: never larger than it,
// moved back onto it when it would lie partly outside.
QRect GeometrieAusTwips(const TwipsGeometrie& twips, const QRect& sichtbar, const QMargins& rahmen = {});

TwipsGeometrie GeometrieInTwips(const QRect& pixel);

} // namespace korvella::shell
