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

// Unlike std::clamp also defined when the range is empty: then the lower end wins.
int begrenzt(int wert, int von, int bis)
{
    return std::max(von, std::min(wert, bis));
}

} // namespace

QRect GeometrieAusTwips(const TwipsGeometrie& twips, const QRect& sichtbar, const QMargins& rahmen)
{
    const int zusatzBreite = std::max(0, rahmen.left()) + std::max(0, rahmen.right());
    const int zusatzHoehe = std::max(0, rahmen.top()) + std::max(0, rahmen.bottom());
    const int breite = begrenzt(pixel(twips.breite), 1, std::max(1, sichtbar.width() - zusatzBreite));
    const int hoehe = begrenzt(pixel(twips.hoehe), 1, std::max(1, sichtbar.height() - zusatzHoehe));
    const int links
        = begrenzt(pixel(twips.links), sichtbar.left(), sichtbar.left() + sichtbar.width() - breite - zusatzBreite);
    const int oben
        = begrenzt(pixel(twips.oben), sichtbar.top(), sichtbar.top() + sichtbar.height() - hoehe - zusatzHoehe);
    return {links, oben, breite, hoehe};
}

TwipsGeometrie GeometrieInTwips(const QRect& r)
{
    const double f = core::TwipsProPixel;
    return {r.x() * f, r.y() * f, r.width() * f, r.height() * f};
}

} // namespace korvella::shell
