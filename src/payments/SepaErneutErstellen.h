#pragma once

#include "SepaDatei.h"

namespace korvella::payments {

// Writes the file of an archived run again from qryprmSEPAErneutErstellen: one transaction per
// row in the query's order, numbered 1, 2, …, with the amount the run collected. The collection
// (execution) date is the order's, or when it has none the earliest the local instrument allows
// from today (SepaTerminVorschlag). The rows are streamed, never held. Changes no data; failures
// are logged through `verbindung`.
SepaErgebnis SEPAErneutErstellen(data::Verbindung& verbindung, const QString& anwender, const SepaAuftrag& auftrag,
    qint64 dtaIndex, const QDateTime& jetzt);

} // namespace korvella::payments
