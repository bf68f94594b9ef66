#pragma once

#include <QDate>
#include <QString>

namespace korvella::output {

// The fourteen values every caller of BerichtVorschauDrucken passes, in the order of the call.
// Values a report does not need are 0, empty or "%".
struct BerichtParameter {
    QString bericht; // report name from the catalogue
    bool drucken = false; // true: print; false: preview
    int kopien = 1; // print jobs when printing
    qint64 nummer = 0; // invoice number or debit-run number (DTAIndex)
    int jahr = 0; // invoice, statistics or selection year
    int monat = 0; // month number; 100 or 13 and above mean all months for some reports
    QString anwender; // user name (appointments, statistics)
    bool kopie = false; // shows lblKopie on invoices
    int reserviert = 0; // passed as 0, not used
    qint64 firma = 0; // FirmenID of the association office
    qint64 personal = 0; // PersonalID; 0 or -1 mean all staff for some reports
    QDate datumVon;
    QDate datumBis;
    QString mitglied = QStringLiteral("%"); // member id, "%" for all
};

} // namespace korvella::output
