/*
 * Applies the journal's debit/credit rules to amounts: the mark forces the sign, a mark can be
 * swapped for its counterpart, and typed amount text is read, signed and formatted again.
 */
#include "Buchungsregeln.h"

#include "core/Stammdaten.h"

namespace korvella::invoicing {

core::Betrag VorzeichenAnwenden(core::Betrag betrag, const QString& sollHaben)
{
    const bool negativ = betrag.cent() < 0;
    // Example: -12.50 with "S" stays -12.50, 12.50 with "S" becomes -12.50, and an empty mark
    // passes neither test.
    if ((sollHaben == Soll && !negativ) || (sollHaben == Haben && negativ))
        return -betrag;
    return betrag;
}

QString Gegenkennzeichen(const QString& sollHaben)
{
    if (sollHaben == Soll)
        return Haben;
    if (sollHaben == Haben)
        return Soll;
    return sollHaben;
}

std::optional<QString> Betragstext(const QString& text, const QString& sollHaben)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> wert = core::BetragLesen(text);
    if (!wert)
        return std::nullopt;
    try {
        return VorzeichenAnwenden(core::Betrag::ausEuro(*wert), sollHaben).text();
    } catch (const std::exception&) {
        // Too large to be money: the field keeps the text and the save refuses it.
        return std::nullopt;
    }
}

} // namespace korvella::invoicing
