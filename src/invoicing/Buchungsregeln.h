#pragma once

#include "core/Betrag.h"

#include <QString>

#include <optional>

namespace korvella::invoicing {

// The debit/credit marks of the journal.
inline const QString Soll = QStringLiteral("S");
inline const QString Haben = QStringLiteral("H");

// The amount with the sign its mark gives it: a debit ("S") is stored negative, a credit ("H")
// positive, an amount without a mark as it is. Applying a mark twice changes nothing, so a
// debit never turns positive by being chosen again.
core::Betrag VorzeichenAnwenden(core::Betrag betrag, const QString& sollHaben);

// The other mark ("S" for "H" and back); an empty or unknown mark stays as it is.
QString Gegenkennzeichen(const QString& sollHaben);

// The amount field's text after a mark was chosen or the field was left: an amount is shown
// "##,##0.00" with the sign of the mark. nullopt for an empty text or one that is no amount
// (the field keeps what was typed).
std::optional<QString> Betragstext(const QString& text, const QString& sollHaben);

} // namespace korvella::invoicing
