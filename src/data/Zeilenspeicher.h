#pragma once

#include "Wert.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvella::data {

// The rows a record set or a full result (Ergebnis) holds, kept compactly: each value in a 16-byte cell, texts as the
// engine's UTF-8 bytes in shared blocks. A set of many thousand rows then costs a handful of
// block allocations instead of several allocations per row; a field becomes a Wert only when it
// is read. Rows are filled by an engine one value at a time (zeileBeginnen, then one call per
// column). A row may also be known by its first column only (a row just written, to be read
// back on its next use).
class Zeilenspeicher {
public:
    Zeilenspeicher() = default;
    // A moved-from store is empty and safe to fill again: it keeps no pointer into the blocks.
    Zeilenspeicher(Zeilenspeicher&& andere) noexcept { *this = std::move(andere); }
    Zeilenspeicher& operator=(Zeilenspeicher&& andere) noexcept;
    // A copy holds its own blocks, packed: only the cells and texts still in use are copied.
    Zeilenspeicher(const Zeilenspeicher& andere);
    Zeilenspeicher& operator=(const Zeilenspeicher& andere);

    // Starts over with these columns; existing rows are dropped.
    void spaltenSetzen(const QStringList& spalten);
    const QStringList& spalten() const { return m_spalten; }
    size_t anzahl() const { return m_zeilen.size(); }
    // The number of values of a row: the columns, or what zeileAnhaengen was given.
    size_t breite(size_t zeile) const { return m_zeilen[zeile].breite; }
    void reservieren(size_t zeilen) { m_zeilen.reserve(zeilen); }

    // Filling: a new row at the end, then exactly one of these per column, left to right.
    void zeileBeginnen();
    void null() { naechste().art = Art::Null; }
    void ganzzahl(qint64 v);
    void zahl(double v);
    void wahrheitswert(bool v);
    void text(QByteArrayView utf8);
    void bytes(QByteArrayView daten);
    void datum(QDate d);
    // The text of a date-time column, kept as it came and converted when the field is read:
    // building a local date-time asks the C library for the time zone (a file check per value),
    // a cost only the fields actually read should pay. A text that is no valid date-time reads
    // as text, as it would have when converted at once.
    void datumZeitText(QByteArrayView utf8);
    void wert(const Wert& w);

    // A row whose values are not known yet, only its first column.
    void kopfzeileAnhaengen(const Wert& erste);
    void kopfzeileSetzen(size_t zeile, const Wert& erste);
    // Replaces a row by complete values (one per column).
    void zeileSetzen(size_t zeile, const std::vector<Wert>& werte);
    // Appends a complete row of exactly these values, however many columns are set; or puts
    // such a row in the place of another.
    void zeileAnhaengen(const std::vector<Wert>& werte);
    void zeileErsetzen(size_t zeile, const std::vector<Wert>& werte);
    bool vollstaendig(size_t zeile) const { return m_zeilen[zeile].vollstaendig; }
    void entfernen(size_t zeile);
    // Removes the rows from `von` up to before `bis`.
    void entfernen(size_t von, size_t bis);

    Wert feld(size_t zeile, int spalte) const;
    std::vector<Wert> werte(size_t zeile, int abSpalte = 0) const;

private:
    enum class Art : std::uint8_t {
        Null,
        Ganzzahl,
        Zahl,
        Bool,
        Text,
        Bytes,
        Datum,
        DatumZeit,
        DatumZeitText,
        Sonstige
    };
    struct Zelle {
        union {
            qint64 ganz;
            double zahl;
            const char* text;
        };
        std::uint32_t laenge;
        Art art;
    };
    struct Zeile {
        Zelle* zellen;
        std::uint32_t breite;
        bool vollstaendig;
    };

    Zelle* zellenHolen(size_t anzahl);
    const char* textAblegen(QByteArrayView daten);
    Zelle& naechste() { return *m_schreiben++; }
    void zeileSchreiben(Zelle* ziel, size_t breite, const std::vector<Wert>& werte);
    std::uint32_t spaltenzahl() const { return static_cast<std::uint32_t>(m_spalten.size()); }

    QStringList m_spalten;
    std::vector<Zeile> m_zeilen;
    Zelle* m_schreiben = nullptr; // the next cell of the row being filled

    std::vector<std::unique_ptr<Zelle[]>> m_zellBloecke;
    size_t m_zellenFrei = 0;
    Zelle* m_zellenPos = nullptr;
    size_t m_zellBlockGroesse = 0;

    std::vector<std::unique_ptr<char[]>> m_textBloecke;
    size_t m_textFrei = 0;
    char* m_textPos = nullptr;
    size_t m_textBlockGroesse = 0;

    std::vector<Wert> m_sonstige; // values without a compact form (date-times not in local time)
};

} // namespace korvella::data
