#pragma once

#include <QIcon>

namespace korvella::shell {

// The main window's image list: picture index of a ribbon button -> icon of the desktop's icon
// theme (Adwaita when the desktop names none). A null icon for 0 and unknown indices.
QIcon RibbonBild(int index);

// The pictures the frame paints itself: the product logo (square) and the splash picture.
QPixmap ProduktLogo(int kante);
QPixmap SplashBild(const QSize& groesse);

} // namespace korvella::shell
