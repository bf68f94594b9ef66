#pragma once

#include "data/Datenquelle.h"

#include <QString>

#include <vector>

namespace korvella::core {

// One row of the member search.
struct MitgliedTreffer {
    QString mitgliederID;
    QString name;
    QString vorname;
    QString plz;
    QString ort;
    QString personalName;
};

// The members of an association as the member window lists them (stored query
// qryprmMitgliederstammAnzeigen, all members of the staff selection `personalID` or "*", status
// from `vaVon` to `vaBis`), in the query's order, each with the name of the staff member who
// recruited it. Failures reach the caller as DbFehler.
std::vector<MitgliedTreffer> MitgliederSuchen(const data::Datenquelle& quelle, qint32 firmenID,
    const QString& personalID, int vaVon, int vaBis, const QString& rg);

} // namespace korvella::core
