#pragma once

#include "Verbindung.h"

#include <QHash>

#include <array>

namespace korvella::data {

// A set of rows read from a table, an SQL text or a stored query, with a current row.
// Rows are read when the set is opened (and by Requery). A set over a table may be updatable;
// changes go to the database row by row at Update/Delete. The Verbindung must outlive the set.
class Recordset {
public:
    enum class Modus { NurLesen, Aenderbar };

    // Over a table, optionally filtered and ordered (condition and order are program text with
    // named parameters, never user input).
    static Recordset Tabelle(Verbindung& v, const QString& tabelle, Modus modus = Modus::Aenderbar,
        const QString& bedingung = {}, const Parameter& werte = {}, const QString& sortierung = {});
    // Over an SQL text or a stored query: read-only.
    static Recordset Sql(Verbindung& v, const QString& sql, const Parameter& werte = {});
    static Recordset Abfrage(Verbindung& v, const QString& name, const Parameter& werte = {});

    Recordset(Recordset&&) noexcept = default;
    Recordset& operator=(Recordset&&) noexcept = default;

    // Navigation; moving past either end raises 3021.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const { return static_cast<int>(m_zeilen.anzahl()); }
    // Zero-based position of the current row, -1 when there is none.
    int AbsolutePosition() const;
    void SetzePosition(int index);

    // Makes the first row matching the condition current. The condition is a small expression:
    // comparisons (=, <>, <, >, <=, >=, LIKE with * or %, IS [NOT] NULL) of columns, :parameters and
    // literals, joined by AND, OR, NOT and parentheses; text compares without regard to case.
    // Returns false (and keeps the current row) when no row matches.
    bool FindFirst(const QString& bedingung, const Parameter& werte = {});
    bool NoMatch() const { return m_keinTreffer; }

    const QStringList& Spalten() const { return m_spalten; }
    bool HatSpalte(const QString& name) const;
    Wert Feld(const QString& name) const;
    Wert Feld(int index) const;
    void SetzeFeld(const QString& name, const Wert& wert);

    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void Requery();
    void Close();
    bool Aenderbar() const { return m_modus == Modus::Aenderbar; }
    bool Offen() const { return m_offen; }

private:
    enum class Bearbeitung { Keine, Neu, Aendern };

    Recordset() = default;
    void laden();
    int spaltenIndex(const QString& name) const;
    int spaltenIndexSuchen(const QString& name) const;
    // The current row's index in m_zeilen, read back first when it was written by this set.
    size_t aktuelleZeile() const;
    void zeileNachladen(size_t zeile) const;
    int anzahl() const { return static_cast<int>(m_zeilen.anzahl()); }
    void pruefeOffen() const;
    void pruefeAenderbar() const;

    Verbindung* m_verbindung = nullptr;
    Modus m_modus = Modus::NurLesen;
    QString m_tabelle;
    QString m_sql;
    QString m_bedingung;
    QString m_sortierung;
    Parameter m_werte;
    QStringList m_spalten;
    QHash<QString, int> m_exakt; // name as spelt by the engine -> column (the usual hit)
    QHash<QString, int> m_index; // lower-case name -> column
    struct Zuletzt {
        QString name; // a copy of its own: a caller's buffer may be reused for another name
        int spalte = 0;
    };
    mutable std::array<Zuletzt, 8> m_zuletzt{}; // recently used names -> column
    mutable size_t m_naechsterPlatz = 0;
    // Rows of a set over a table carry the engine's row id as their first column.
    mutable Zeilenspeicher m_zeilen;
    int m_erste = 0; // the storage column of field 0
    int m_pos = 0;
    bool m_geloescht = false;
    bool m_keinTreffer = false;
    bool m_offen = false;
    Bearbeitung m_bearbeitung = Bearbeitung::Keine;
    std::vector<Wert> m_puffer;
    std::vector<bool> m_geaendert;
    std::vector<bool> m_letzteMaske; // the changed fields of the last Update ...
    QStringList m_letzteSpalten; // ... and their names
    std::vector<Wert> m_aenderWerte;
};

} // namespace korvella::data
