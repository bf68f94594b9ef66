#pragma once

#include "data/Datenquelle.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korvella::data {
class Verbindung;
}

namespace korvella::output {

// A table (or stored query) offered for the exchange: a row of `Schnittstelle`.
struct Schnittstellentabelle {
    qint64 id = 0;
    QString tabelle;
    QString bezeichnung;
};

// The rows of `Schnittstelle` with AnzeigenJN true, in the order of their ID.
std::vector<Schnittstellentabelle> SchnittstellenTabellen(data::Verbindung& v);
std::vector<Schnittstellentabelle> SchnittstellenTabellen(const data::Datenquelle& quelle);

// The filter operators in the order the window offers them.
inline const QStringList Operanten{QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>"), QStringLiteral("="),
    QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("like")};

// One simple condition: a column of the list, an operator and the value as typed. With "like",
// "*" stands for any text and "?" for one character. The value is compared, never part of SQL.
struct Filter {
    QString spalte;
    QString operant;
    QString wert;

    // Only a filter with column, operator and value filled narrows the rows.
    bool aktiv() const { return !spalte.isEmpty() && !operant.isEmpty() && !wert.isEmpty(); }
};

// Rows as the list shows them: column names and per row the texts of its fields (see
// AnzeigeText).
struct Tabelleninhalt {
    QStringList spalten;
    std::vector<QStringList> zeilen;
};

// "Select * FROM" the table or stored query, narrowed by the filter. The name must be a table or
// stored query of the database and the filter's column one of the read columns, else DbFehler
// 3265. Numbers compare as numbers, dates as dates, text without regard to letter case.
Tabelleninhalt DatenLesen(data::Verbindung& v, const QString& tabelle, const Filter& filter = {});

// The same with the failure pattern of the window: a failure is logged ("Fehler beim Anzeigen der
// Statistik-Daten", "DatenAnzeigen") and gives no rows.
Tabelleninhalt DatenAnzeigen(
    const data::Datenquelle& quelle, const QString& anwender, const QString& tabelle, const Filter& filter);

enum class Exportergebnis { Erfolg, KeinZugriff, Fehler };

inline const QString MeldungExportErfolg = QStringLiteral("Datei erfolgreich exportiert!");
inline const QString MeldungKeinZugriff = QStringLiteral("Kein Zugriff!");
inline const QString MeldungExportFehler = QStringLiteral("Die Datei konnte nicht geschrieben werden!");

// Writes the header and the rows as an exchange file, replacing an existing file; the file is
// built in memory and written in one piece (a failure leaves an existing file as it was).
// KeinZugriff when the folder or file may not be written.
Exportergebnis ListeExportieren(
    const QStringList& spalten, const std::vector<QStringList>& zeilen, const QString& pfad);

} // namespace korvella::output
