#pragma once

#include "Mitgliederliste.h"
#include "Mitgliedsvorgang.h"

#include "data/Datenquelle.h"

#include <QString>

#include <optional>

namespace korvella::members {

inline const QString DatensatzNichtGefunden
    = QStringLiteral("Datensatz wurde nicht gefunden!\r\nGrund: Die ausgesuchte Filtereinstellung verbietet das!");

// The fields of the search mode in which Enter searches.
enum class Suchfeld { Nummer, Name, Vorname, Strasse };

// What the search mode found in the list of `filter`.
struct Suchergebnis {
    bool gesucht = false; // false: the field was empty, nothing happens
    qint32 mitgliederID = 0; // the row to show; 0 when none matched
    Mitgliedsmeldung meldung; // DatensatzNichtGefunden when nothing matched
};

// The texts of the search fields txt(0) … txt(3).
struct Suchwerte {
    QString nummer;
    QString name;
    QString vorname;
    QString strasse;
};

// Enter in a search field: the first member of the list (in its order) whose number equals the
// typed number (leading zeros allowed), or whose name, first name or street contains the text,
// letter case ignored. The text is a value, never a pattern: '%', '_', '*' and quotes match
// themselves. With name and first name both filled, the name decides (the first member whose
// name contains it, whatever its first name). Failures reach the caller as DbFehler.
Suchergebnis ImSuchfeldSuchen(
    const data::Datenquelle& quelle, const Listenfilter& filter, Suchfeld feld, const Suchwerte& werte);

// The LIKE pattern "contains `text`" with '!' as escape character ("ESCAPE '!'").
QString EnthaeltMuster(const QString& text);

} // namespace korvella::members
