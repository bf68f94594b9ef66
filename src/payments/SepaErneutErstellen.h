#pragma once

#include "SepaDatei.h"

namespace korvella::payments {

// Writes the file of an archived run again from qryprmSEPAErneutErstellen: one transaction per
// row in the query's order, numbered 1, 2, …, with the stored amount to collect and today as the
// collection (execution) date. Changes no data; failures are logged through `verbindung`.
SepaErgebnis SEPAErneutErstellen(data::Verbindung& verbindung, const QString& anwender, const SepaAuftrag& auftrag,
    qint64 dtaIndex, const QDateTime& jetzt);

} // namespace korvella::payments
