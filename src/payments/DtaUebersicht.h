#pragma once

#include "payments/SepaUebergabe.h"

#include "core/Betrag.h"
#include "data/Datenquelle.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvella::payments {

// One archived SEPA run as the run overview lists it.
struct DtaLauf {
    QString dateiName;
    QString ausfuehrungsdatum; // as archived: DDMMYYYY
    QString diskDatum; // as archived: DDMMYY
    QString anzahl; // transactions; "0" when the archive holds none
    std::optional<core::Betrag> summe; // none when the archive holds no sum
    qint64 dtaIndex = 0;
    QString monat;
    QString bankname;
    QString sha256; // of the file archived with the run; empty for a run archived without one
};

// The list's amount: "#,##0.00" and " €", empty for a run without sum.
QString DtaSummeText(const std::optional<core::Betrag>& summe);
// The sum row's text: "Gesamtsumme: " with the total as "#,##0.00" and " €".
QString DtaGesamtText(core::Betrag gesamt);

// Hands the SEPA runs of association `firma` (its FirmenID as text, "*" for every association)
// whose run date falls in `jahr` ("*" for every year) to `zeile`, one at a time, in the order of
// qryprmDTAUebersicht. Failures reach the caller as DbFehler; the runs handed over before stay
// handed over.
void DtaLaeufeLesen(const data::Datenquelle& quelle, const QString& firma, const QString& jahr,
    const std::function<void(const DtaLauf&)>& zeile);

// The collecting account a run was archived with, trimmed (empty where the archive has nothing).
struct DtaArchivKonto {
    QString kontoinhaber;
    QString iban;
    QString bic;
    QString sepaId;
};

// The archive row of run `lauf`; none when the run has no archive row. Failures reach the caller.
std::optional<DtaArchivKonto> DtaArchivKontoLesen(const data::Datenquelle& quelle, qint64 lauf);

// What the SEPA run window gets to write the file of run `lauf` again: association 0, no
// collection order, the year shown, the run's month and bank name from the list, the association's
// name, the archived account, interval key 1 and the run number.
SepaUebergabe DtaErneutUebergabe(const DtaArchivKonto& konto, qint64 lauf, const QString& jahr, const QString& monat,
    const QString& verband, const QString& bankname);

} // namespace korvella::payments
