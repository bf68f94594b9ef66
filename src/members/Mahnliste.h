#pragma once

#include "data/Datenquelle.h"
#include "data/Wert.h"
#include "output/Briefe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvella::members {

// One returned debit of the dunning list (qryMahnungUebersicht).
struct MahnZeile {
    qint64 mitgliederID = 0;
    qint64 firmenID = 0; // the run's association
    QString anrede;
    QString name; // "Name, Vorname"
    QString ort;
    QString telefon;
    QString mobil;
    data::Wert betrag; // RueckbuchungsBetrag
    QString stufe; // "" when the row has none
    qint64 dtaIndex = 0; // the run number
    data::Wert auftragsDatum;
};

// The returned debits in the query's order. Failures reach the caller.
std::vector<MahnZeile> MahnungenLesen(const data::Datenquelle& quelle);

// The texts of a row: member number, association, salutation, name, town, telephone, mobile,
// amount ("#,#0.00" and " €"), level, run number, date of the run. Null values show empty.
QStringList MahnTexte(const MahnZeile& zeile);

// The dunning letters of these rows, in their order; a row whose level names no letter
// ("Stufe 1" … "Stufe 3") gets none and is listed in `ohneStufe` by its member number.
QList<output::Briefauftrag> Mahnauftraege(const QList<MahnZeile>& zeilen, QList<qint64>* ohneStufe = nullptr);

// The key of the window that edits a row of the run: "frmSEPAEinzelsatz" for a SEPA run,
// "frmDTAEinzelsatz" for a run of the older format. Failures reach the caller.
QString EinzelsatzFenster(const data::Datenquelle& quelle, qint64 dtaIndex);

} // namespace korvella::members
