/*
 * Maps a theme's name or number to its value and gives each theme its six ribbon colours.
 */
#include "Themen.h"

namespace korvella::shell {

std::optional<int> ThemaAusText(const QString& text)
{
    // Each row pairs a theme's name and its number as text with its enum value.
    static const struct {
        const char16_t* name;
        const char16_t* nummer;
        int thema;
    } themen[] = {{u"Blau", u"1", ThemaBlau}, {u"Schwarz", u"0", ThemaSchwarz}, {u"Silber", u"2", ThemaSilber},
        {u"Grün", u"3", ThemaGruen}};
    for (const auto& t : themen) {
        // The comparison is exact, letter case and spaces included, so "blau" or " 1" gives
        // nothing.
        if (text == QStringView(t.name) || text == QStringView(t.nummer))
            return t.thema;
    }
    return std::nullopt;
}

Themenfarben FarbenFuerThema(int thema)
{
    switch (thema) {
    case ThemaBlau:
        return {QColor(0xc5, 0xd9, 0xf1), QColor(0xe4, 0xee, 0xfa), QColor(0x15, 0x28, 0x44), QColor(0x3b, 0x55, 0x7a),
            QColor(0x8d, 0xae, 0xd8), QColor(0xfd, 0xe6, 0x9a)};
    case ThemaSilber:
        return {QColor(0xd6, 0xd9, 0xde), QColor(0xf0, 0xf1, 0xf3), QColor(0x1e, 0x20, 0x24), QColor(0x4d, 0x52, 0x5a),
            QColor(0xa4, 0xa9, 0xb1), QColor(0xfd, 0xe6, 0x9a)};
    case ThemaGruen:
        return {QColor(0xc4, 0xe2, 0xbb), QColor(0xe6, 0xf3, 0xe1), QColor(0x16, 0x33, 0x12), QColor(0x3a, 0x5e, 0x33),
            QColor(0x8c, 0xbf, 0x80), QColor(0xfd, 0xe6, 0x9a)};
    case ThemaSchwarz:
    // Any number outside the four themes, such as 7, gets the Schwarz colours; this is the only
    // set with light text on a dark ground.
    default:
        return {QColor(0x2b, 0x2d, 0x31), QColor(0x3e, 0x41, 0x47), QColor(0xf2, 0xf2, 0xf2), QColor(0xc8, 0xcc, 0xd2),
            QColor(0x5c, 0x61, 0x69), QColor(0x5a, 0x6d, 0x8c)};
    }
}

} // namespace korvella::shell
