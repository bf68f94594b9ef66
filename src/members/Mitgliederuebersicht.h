#pragma once

#include "Statistik.h"

#include "data/Datenquelle.h"

#include <vector>

namespace korvella::members {

// Every member of the association, whatever its status, in member-number order
// (qryprmMitgliederUebersicht). Failures reach the caller.
std::vector<StatistikZeile> MitgliederUebersichtLesen(const data::Datenquelle& quelle, qint32 firmenID);

} // namespace korvella::members
