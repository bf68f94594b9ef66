#pragma once

#include "BerichtDokument.h"

#include "data/Backend.h"

#include <QDateTime>

namespace korvella::platform {

// Sets a report into pages: report header on the first page, page header and footer on every
// page, group headers and footers where the group columns change (rows must come sorted by them),
// one detail band per row, the report footer after the last row. A band is never cut: one that
// does not fit on the rest of a page starts the next page, and a group header moves along with
// the first band of its group. "{Seite}" and "{Seiten}" in field templates become the page number
// and the page count, "{Druckdatum}" the date of `druckzeit`.
// Throws BerichtLayoutFehler when the layout names a column the data does not have.
BerichtDokument BerichtSetzen(
    BerichtLayout layout, const data::Ergebnis& daten, const QDateTime& druckzeit = QDateTime::currentDateTime());

} // namespace korvella::platform
