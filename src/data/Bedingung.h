#pragma once

#include "Wert.h"

#include <functional>
#include <memory>

namespace korvella::data {

// A find-first condition evaluated on rows already read:
//   Name = :prmName AND (Status >= 10 OR Ort LIKE 'B*') AND NOT Austritt IS NULL
// Text compares without regard to letter case; a comparison with Null is false.
class Bedingung {
public:
    using FeldLeser = std::function<Wert(const QString& spalte)>;

    // Throws DbFehler (3146) on a syntax error.
    static Bedingung parsen(const QString& text);
    bool erfuellt(const FeldLeser& feld, const Parameter& werte) const;

    struct Knoten;

private:
    std::shared_ptr<const Knoten> m_wurzel;
};

// Comparison used by conditions and list sorting: numbers as numbers, dates as dates, text
// without regard to case. Returns <0, 0, >0.
int werteVergleichen(const Wert& a, const Wert& b);

// LIKE with * / % for any run and ? / _ for one character, ignoring letter case.
bool wieMuster(const QString& text, const QString& muster);

} // namespace korvella::data
