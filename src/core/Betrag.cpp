/*
 * Keeps money as whole cents and does all rounding through skaliert. skaliert writes a double
 * factor in its shortest decimal digits, multiplies them exactly in 128-bit integers, shifts by
 * powers of ten and rounds half away from zero. ausEuro, mal and anteil differ only in the base
 * they pass and in the power of ten they divide by. ziffern turns a cent count into the grouped
 * German text or the plain point form. Sums and differences detect int64 overflow and throw
 * instead of wrapping.
 */
#include "Betrag.h"

#include "data/Wert.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace korvella::core {
namespace {

// 128 bits hold the product of up to 17 significant digits and a 63-bit base, which stays below
// 10^36.
__extension__ typedef __int128 Gross;

// `basis` × `faktor` / 10^`teiler10`, rounded half away from zero to a whole number. The factor
// enters with its shortest decimal digits (0.285 as 285 × 10^-3), and the product is formed
// exactly, so the rounding sees the number a person would write, not its binary neighbour.
qint64 skaliert(qint64 basis, double faktor, int teiler10)
{
    if (!std::isfinite(faktor))
        throw std::range_error("Betrag: kein endlicher Wert");
    char puffer[64];
    // Without a precision, scientific to_chars gives the shortest text that reads back to the same
    // double: 0.285 becomes "2.85e-01", so the digits are 285 and the exponent is -1.
    const auto erg = std::to_chars(puffer, puffer + sizeof puffer, std::fabs(faktor), std::chars_format::scientific);
    const std::string text(puffer, erg.ptr);
    const std::size_t e = text.find('e');
    Gross ziffern = 0;
    int anzahl = 0;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ziffern = ziffern * 10 + (text[i] - '0');
            ++anzahl;
        }
    }
    // Worked example for ausEuro(0.285): 285 digits (3 of them), exponent -1 - 2 - 0 = -3; 100 ×
    // 285 = 28500; teiler 1000 gives 28 with rest 500; 2 × 500 ≥ 1000 rounds up to 29 cents.
    int exponent = std::stoi(text.substr(e + 1)) - (anzahl - 1) - teiler10;

    const bool negativ = (basis < 0) != (faktor < 0);
    Gross wert = (basis < 0 ? -static_cast<Gross>(basis) : static_cast<Gross>(basis)) * ziffern; // < 10^36
    const Gross grenze = static_cast<Gross>(std::numeric_limits<qint64>::max());
    if (wert == 0)
        return 0;
    // Each step checks before multiplying by ten, so a value already past the int64 limit stops
    // before it can overflow the 128-bit range.
    for (; exponent > 0; --exponent) {
        if (wert > grenze)
            throw std::overflow_error("Betrag: Wert zu groß");
        wert *= 10;
    }
    if (exponent < 0) {
        // Below -37 the divisor exceeds any product below 10^36, so both quotient and rounding
        // would give 0 anyway; 10^37 is still representable in 128 bits.
        if (exponent < -37)
            return 0;
        Gross teiler = 1;
        for (; exponent < 0; ++exponent)
            teiler *= 10;
        const Gross rest = wert % teiler;
        wert /= teiler;
        if (2 * rest >= teiler)
            ++wert;
    }
    if (wert > grenze)
        throw std::overflow_error("Betrag: Wert zu groß");
    return negativ ? -static_cast<qint64>(wert) : static_cast<qint64>(wert);
}

QString ziffern(qint64 betrag, QChar gruppe, QChar komma)
{
    // The magnitude as unsigned, so that the smallest int64 has one too.
    const quint64 wert = betrag < 0 ? 0 - static_cast<quint64>(betrag) : static_cast<quint64>(betrag);
    const QString ganz = QString::number(wert / 100);
    QString text;
    if (betrag < 0)
        text += u'-';
    for (qsizetype i = 0; i < ganz.size(); ++i) {
        // A separator goes before each digit whose count of remaining digits is a multiple of
        // three: 123450 cents gives the whole part "1234", which becomes "1.234", and then ",50".
        if (!gruppe.isNull() && i > 0 && (ganz.size() - i) % 3 == 0)
            text += gruppe;
        text += ganz[i];
    }
    const int rest = static_cast<int>(wert % 100);
    text += komma;
    text += QChar(u'0' + rest / 10);
    text += QChar(u'0' + rest % 10);
    return text;
}

} // namespace

Betrag Betrag::ausEuro(double euro)
{
    return Betrag(skaliert(100, euro, 0));
}

Betrag Betrag::ausWert(const data::Wert& wert)
{
    return wert.istNull() ? Betrag() : ausEuro(wert.alsZahl());
}

double Betrag::euro() const
{
    // Through the decimal text, so that 0.29 € is the double nearest to 0.29, not 29 * 0.01.
    return punktText().toDouble();
}

QString Betrag::text() const
{
    return ziffern(m_cent, u'.', u',');
}

QString Betrag::textMitEuro() const
{
    return text() + QStringLiteral(" €");
}

QString Betrag::punktText() const
{
    return ziffern(m_cent, QChar(), u'.');
}

Betrag Betrag::operator+(Betrag b) const
{
    qint64 summe = 0;
    // The compiler builtins report the overflow instead of letting the signed sum wrap.
    if (__builtin_add_overflow(m_cent, b.m_cent, &summe))
        throw std::overflow_error("Betrag: Summe zu groß");
    return Betrag(summe);
}

Betrag Betrag::operator-(Betrag b) const
{
    qint64 differenz = 0;
    if (__builtin_sub_overflow(m_cent, b.m_cent, &differenz))
        throw std::overflow_error("Betrag: Differenz zu groß");
    return Betrag(differenz);
}

Betrag Betrag::operator-() const
{
    // Negation goes through subtraction from zero, so negating the smallest value throws instead
    // of wrapping.
    return Betrag() - *this;
}

Betrag Betrag::mal(double menge) const
{
    return Betrag(skaliert(m_cent, menge, 0));
}

Betrag Betrag::anteil(double prozent) const
{
    // Divides by 10^2 for percent: 1999 cents at 19 gives 1999 × 19 = 37981, then 37981 / 100 is
    // 379 with rest 81, which rounds to 380 cents.
    return Betrag(skaliert(m_cent, prozent, 2));
}

} // namespace korvella::core
