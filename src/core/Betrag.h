#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

namespace korvella::data {
class Wert;
}

namespace korvella::core {

// An amount of money in whole cents. Tables store euros as doubles; an amount becomes a Betrag
// when it is read and a double again only when it is written back, so that sums and comparisons
// are exact. Every rounding is half away from zero on the shortest decimal form of the value:
// 0.285 € is 29 cents and 1.005 € is 101 cents, as a person reading the number would round it,
// not as its binary approximation would. Results beyond the range of int64 cents throw
// std::overflow_error instead of wrapping around.
class Betrag {
public:
    constexpr Betrag() = default;

    static constexpr Betrag ausCent(qint64 cent) { return Betrag(cent); }
    // Throws std::range_error for a value that is not finite, std::overflow_error for one too big.
    static Betrag ausEuro(double euro);
    // A stored value: Null counts as 0.
    static Betrag ausWert(const data::Wert& wert);

    constexpr qint64 cent() const { return m_cent; }
    // The value for a double column of a table.
    double euro() const;

    // German form as the windows and reports show money ("##,##0.00"): "1.234,50", "-0,05".
    QString text() const;
    // The same followed by " €".
    QString textMitEuro() const;
    // The SEPA file's form: point, two decimals, no grouping ("1234.50").
    QString punktText() const;

    Betrag operator+(Betrag b) const;
    Betrag operator-(Betrag b) const;
    Betrag operator-() const;
    Betrag& operator+=(Betrag b) { return *this = *this + b; }
    Betrag& operator-=(Betrag b) { return *this = *this - b; }
    // A quantity of this amount (hours, trips, months), rounded to the cent.
    Betrag mal(double menge) const;
    // `prozent` percent of this amount (VAT, commission, discount), rounded to the cent.
    Betrag anteil(double prozent) const;

    constexpr auto operator<=>(const Betrag&) const = default;

private:
    constexpr explicit Betrag(qint64 cent)
        : m_cent(cent)
    {
    }
    qint64 m_cent = 0;
};

} // namespace korvella::core
