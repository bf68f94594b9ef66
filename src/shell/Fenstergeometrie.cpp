#include "Fenstergeometrie.h"

#include "core/Twips.h"

#include <algorithm>

namespace korvella::shell {
namespace {

int pixel(double twips)
{
    // Settings may hold anything; keep the arithmetic within int.
    return core::TwipsZuPixel(static_cast<int>(std::clamp(twips, -1.0e8, 1.0e8)));
}

} // namespace

QRect GeometrieAusTwips(const TwipsGeometrie& twips, const QRect& sichtbar)
{
    const int breite = std::clamp(pixel(twips.breite), 1, std::max(1, sichtbar.width()));
    const int hoehe = std::clamp(pixel(twips.hoehe), 1, std::max(1, sichtbar.height()));
    const int links = std::clamp(pixel(twips.links), sichtbar.left(), sichtbar.left() + sichtbar.width() - breite);
    const int oben = std::clamp(pixel(twips.oben), sichtbar.top(), sichtbar.top() + sichtbar.height() - hoehe);
    return {links, oben, breite, hoehe};
}

TwipsGeometrie GeometrieInTwips(const QRect& r)
{
    const double f = core::TwipsProPixel;
    return {r.x() * f, r.y() * f, r.width() * f, r.height() * f};
}

} // namespace korvella::shell
