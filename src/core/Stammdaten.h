#pragma once

#include "data/Datenquelle.h"
#include "data/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvella::core {

// What kind of value a column of a record table holds, as far as the windows must convert it.
enum class Feldart { Text, Ganzzahl, Betrag, Datum, JaNein };

struct Spalte {
    Spalte(QString n, Feldart a = Feldart::Text)
        : name(std::move(n))
        , art(a)
    {
    }
    QString name;
    Feldart art;
};

// How a new row gets its key.
enum class Schluesselvergabe {
    Nummernkreis, // NummerVergeben with the range key
    HoechsterPlusEins, // highest key + 1, 1 in an empty table
    Datenbank, // the database's own key, never written by the program
    Ohne, // the table has no key (duplicates allowed)
};

// The audit columns a table carries; an empty name means the table has no such column.
struct Protokollspalten {
    QString anlageDatum = QStringLiteral("DatumAnlage");
    QString anlageAnwender = QStringLiteral("Anwender");
    QString aenderungDatum = QStringLiteral("DatumAenderung");
    QString aenderungAnwender = QStringLiteral("AenderungsAnwender");
    bool nurDatum = false; // the dates without time of day
};

// One table as the record windows keep it.
struct Stammtabelle {
    QString tabelle;
    QString schluessel; // key column; "" for Schluesselvergabe::Ohne
    Schluesselvergabe vergabe = Schluesselvergabe::Nummernkreis;
    QString nummernkreis; // range key of Schluesselvergabe::Nummernkreis
    QList<Spalte> spalten; // the columns the window writes, in field order
    Protokollspalten protokoll;
};

inline const QString NurNummerischeWerte = QStringLiteral("Es sind nur nummerische Werte erlaubt!");
inline const QString KeinGueltigesDatum = QStringLiteral("Bitte geben Sie ein gültiges Datum (TT.MM.JJJJ) ein!");

// A whole number as a user types it: optional sign, digits, surrounding blanks.
bool IstGanzzahl(const QString& text);
// A typed amount: German ("1.234,50", "35,00 €") or with a decimal point ("0.00"); nullopt when it
// is no number.
std::optional<double> BetragLesen(const QString& text);
// The value a field's text is stored as: text as typed; numbers and dates ("DD.MM.YYYY")
// converted, an empty number or date text as Null; "1"/"0" for yes/no. nullopt when the text is no
// value of that kind.
std::optional<data::Wert> Spaltenwert(Feldart art, const QString& text);

// The highest key of the table plus one; 1 in an empty table. Table and column are checked
// against the catalogue.
int NaechsterSchluessel(data::Verbindung& verbindung, const QString& tabelle, const QString& schluessel);

// A delete the database refuses because other rows refer to the row.
bool IstInVerwendung(const std::exception& fehler);

// A record table kept open from a window's load to its close: an updatable record set with a
// current row, in key order (stored order for tables without a program key). Failures reach the
// caller as DbFehler; a failed save leaves the set as it was.
class Stammdaten {
public:
    Stammdaten(const data::Datenquelle& quelle, Stammtabelle tabelle);
    ~Stammdaten();

    const Stammtabelle& tabelle() const { return m_tabelle; }
    data::Recordset& datensatz() { return *m_datensatz; }
    int anzahl() const { return m_datensatz->RecordCount(); }
    // True when there is a current row (not before the first, after the last or a deleted one).
    bool hatDatensatz() const;
    // The current row's value of a column.
    data::Wert wert(const QString& spalte) const;
    data::Wert schluesselwert() const;

    // Inserts a row with the values of the columns (in the order of `spalten`), the issued key and
    // the audit columns, and makes it current; with `neuLesen` the table is read again first.
    // Returns the new row's key (Null for a table without key).
    data::Wert hinzufuegen(
        const QList<data::Wert>& werte, const QString& anwender, const QDateTime& jetzt, bool neuLesen = true);
    // Writes the values into the current row with the audit columns; it stays current.
    void aendern(const QList<data::Wert>& werte, const QString& anwender, const QDateTime& jetzt, bool neuLesen = true);
    // Deletes the current row. False, with nothing changed, when other rows still refer to it.
    bool loeschen();
    void neuLesen();

private:
    void werteSetzen(const QList<data::Wert>& werte);
    data::Wert zeitpunkt(const QDateTime& jetzt) const;
    void finden(const data::Wert& schluessel);

    data::Datenquelle m_quelle;
    Stammtabelle m_tabelle;
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_datensatz;
};

} // namespace korvella::core
