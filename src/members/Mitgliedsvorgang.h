#pragma once

#include "data/Datenquelle.h"

#include <QDateTime>
#include <QString>

namespace korvella::members {

// What the member services need besides the member's fields: the data, the signed-in user
// written into audit columns and log rows, and the time the operation counts as done.
struct Mitgliedskontext {
    data::Datenquelle quelle;
    QString anwender;
    QDateTime jetzt;
};

// A message the member window shows for a service's result (caption "Korvella 2015 ").
struct Mitgliedsmeldung {
    enum class Symbol { Keins, Information, Warnung, Fehler };
    QString text;
    Symbol symbol = Symbol::Keins;

    bool leer() const { return text.isEmpty(); }
    bool operator==(const Mitgliedsmeldung&) const = default;
};

inline Mitgliedsmeldung Information(const QString& text)
{
    return {text, Mitgliedsmeldung::Symbol::Information};
}
inline Mitgliedsmeldung Warnung(const QString& text)
{
    return {text, Mitgliedsmeldung::Symbol::Warnung};
}
inline Mitgliedsmeldung Fehlermeldung(const QString& text)
{
    return {text, Mitgliedsmeldung::Symbol::Fehler};
}

} // namespace korvella::members
