#pragma once

#include "SepaDatei.h"

#include "data/Recordset.h"

#include <QList>

namespace korvella::payments {

// One row of qryprmMitgliederStatistik_AP as the payment file reads it, and whether the row at
// the same position of the contribution window's list is ticked.
struct SepaMitglied {
    qint64 mitgliederId = 0;
    QString kontoinhaber;
    QString iban;
    QString bic;
    bool erstAbbuchung = false; // ErstAbbuchungJN: the first collection (with fee) is done
    double mitgliedsbetrag = 0; // per month
    double bearbeitungsbetrag = 0; // one-time fee
    int intervall = 0; // months per collection
    QString mandatsId;
    QDate ausgestelltAm;
    QString sepaZweck;
    bool ausgewaehlt = false;
};

// The current row of a record set over qryprmMitgliederStatistik_AP (not yet selected).
SepaMitglied SepaMitgliedAusZeile(const data::Recordset& zeile);

// The amount one collection takes: Intervall x Mitgliedsbetrag, plus the fee while the first
// collection is open.
core::Betrag SepaEinzugsBetrag(const SepaMitglied& m);

// The transaction of member `m` at 1-based list position `position`.
SepaPosten SepaPostenFuer(const SepaMitglied& m, int position, bool mitTexten);

// The file of a new run: one transaction per selected row, in the rows' order, identified by
// the row's 1-based position. The amount is Intervall x Mitgliedsbetrag, plus the fee while
// the first collection is open. Failures while writing are logged through `verbindung` (the
// caller's, so that the log row belongs to the caller's transaction).
SepaErgebnis SEPADateiSchreiben(data::Verbindung& verbindung, const QString& anwender, const SepaAuftrag& auftrag,
    const QList<SepaMitglied>& zeilen, const QDateTime& jetzt);

} // namespace korvella::payments
