#pragma once

#include "data/Datenquelle.h"

#include <QString>

namespace korvella::output {

struct Importergebnis {
    enum class Status { Erfolg, Vorhanden, Fehler };
    Status status = Status::Erfolg;
    int importiert = 0; // rows written
    int verworfen = 0; // rows whose key was already there
    QString meldung; // what the window tells the user; "" on success

    bool ok() const { return status == Status::Erfolg; }
};

inline const QString MeldungImportErfolg = QStringLiteral("Datei erfolgreich importiert!");
inline const QString MeldungImportFehler = QStringLiteral("Ein Fehler beim Import ist aufgetreten!");
// "Einige Daten waren bereits im System vorhanden" … with the number of rows not imported.
QString MeldungBereitsVorhanden(int anzahl);

// Appends the rows of an exchange file to the table. Line 1 names the columns (each must be a
// column of the table); every further line is one row, an empty line is skipped, values are typed
// by ImportWert. A row whose key is already there is left out and counted (status Vorhanden).
// The rows go in as one transaction: a line with another number of fields than the header, a
// text written like a date that is no date, a file with control characters or any refusal of the
// database leaves the table as it was, writes a row to the error log and gives status Fehler.
// An empty file imports nothing and succeeds.
Importergebnis TabelleImportieren(
    const data::Datenquelle& quelle, const QString& anwender, const QString& tabelle, const QString& pfad);

} // namespace korvella::output
