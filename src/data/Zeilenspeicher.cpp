/*
 * Implements the compact row store: cells and texts come from growing blocks handed out by
 * zellenHolen and textAblegen, each row points at its run of cells, and the fill calls write
 * through m_schreiben one cell at a time after zeileBeginnen or zeileSchreiben has set it.
 * Replacing or removing a row never frees its cells; they stay in the blocks until the store is
 * reset, moved from or copied, and a copy packs only what the rows still reach. feld turns a cell
 * back into a Wert on every read. Date-times not in local time live in m_sonstige, and their cell
 * holds the index.
 */
#include "Zeilenspeicher.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvella::data {
namespace {

// Blocks grow with the set: a one-row set stays small, a large one needs few blocks.
constexpr size_t ErsteZellen = 64;
// Caps block growth so a huge set adds blocks of at most 65536 cells instead of ever larger ones.
constexpr size_t GroessteZellen = 64 * 1024;
constexpr size_t ErsterText = 1024;
constexpr size_t GroessterText = 1024 * 1024;
// Packs a local date-time into one qint64 as Julian day times MsProTag plus milliseconds since
// midnight. For example, day 2 at 00:00:01 gives 172800000 + 1000 = 172801000.
constexpr qint64 MsProTag = 86400000;

} // namespace

// The block vectors move as unique_ptrs, so the row pointers taken from them stay valid. The
// source is left with null positions and zero free counts, so its next fill allocates a fresh
// block instead of writing into blocks it no longer owns.
Zeilenspeicher& Zeilenspeicher::operator=(Zeilenspeicher&& andere) noexcept
{
    // Without this guard a self-move would end in the clears below and empty the store.
    if (this == &andere)
        return *this;
    m_spalten = std::move(andere.m_spalten);
    m_zeilen = std::move(andere.m_zeilen);
    m_schreiben = std::exchange(andere.m_schreiben, nullptr);
    m_zellBloecke = std::move(andere.m_zellBloecke);
    m_zellenFrei = std::exchange(andere.m_zellenFrei, 0);
    m_zellenPos = std::exchange(andere.m_zellenPos, nullptr);
    m_zellBlockGroesse = std::exchange(andere.m_zellBlockGroesse, 0);
    m_textBloecke = std::move(andere.m_textBloecke);
    m_textFrei = std::exchange(andere.m_textFrei, 0);
    m_textPos = std::exchange(andere.m_textPos, nullptr);
    m_textBlockGroesse = std::exchange(andere.m_textBlockGroesse, 0);
    m_sonstige = std::move(andere.m_sonstige);
    // Moved-from containers are only valid but unspecified; clearing makes the source really
    // empty.
    andere.m_spalten.clear();
    andere.m_zeilen.clear();
    andere.m_zellBloecke.clear();
    andere.m_textBloecke.clear();
    andere.m_sonstige.clear();
    return *this;
}

// The copy gets its own blocks. Each row's live cells are copied into new cells, and every text
// pointer is moved to this store's text blocks, so no pointer reaches into the source.
Zeilenspeicher::Zeilenspeicher(const Zeilenspeicher& andere)
    : m_spalten(andere.m_spalten)
    , m_sonstige(andere.m_sonstige)
{
    m_zeilen.reserve(andere.m_zeilen.size());
    for (const Zeile& z : andere.m_zeilen) {
        // A row known by its first column only has that one cell.
        const size_t n = z.vollstaendig ? z.breite : 1;
        // For n == 0 zellenHolen hands back the current position without taking a cell, and memcpy
        // is skipped.
        Zelle* ziel = zellenHolen(n);
        if (n > 0)
            std::memcpy(static_cast<void*>(ziel), z.zellen, n * sizeof(Zelle));
        for (size_t i = 0; i < n; ++i) {
            const Art a = ziel[i].art;
            if (a == Art::Text || a == Art::Bytes || a == Art::DatumZeitText)
                ziel[i].text = textAblegen(QByteArrayView(ziel[i].text, static_cast<qsizetype>(ziel[i].laenge)));
        }
        m_zeilen.push_back(Zeile{ziel, z.breite, z.vollstaendig});
    }
}

Zeilenspeicher& Zeilenspeicher::operator=(const Zeilenspeicher& andere)
{
    // Builds a packed copy and move-assigns it, so the old blocks are released only after the copy
    // succeeded.
    if (this != &andere)
        *this = Zeilenspeicher(andere);
    return *this;
}

void Zeilenspeicher::spaltenSetzen(const QStringList& spalten)
{
    *this = Zeilenspeicher();
    m_spalten = spalten;
}

// Works as a bump allocator: it hands out anzahl consecutive cells from the current block and
// starts a new block when they do not fit. The unused tail of the old block is abandoned.
Zeilenspeicher::Zelle* Zeilenspeicher::zellenHolen(size_t anzahl)
{
    if (anzahl > m_zellenFrei) {
        // Block sizes run 64, 128, 256 and so on up to 65536, because 0 * 2 is clamped up to 64. A
        // request larger than the block size gets a block of exactly that size.
        m_zellBlockGroesse = std::clamp(m_zellBlockGroesse * 2, ErsteZellen, GroessteZellen);
        const size_t groesse = std::max(m_zellBlockGroesse, anzahl);
        // The cells are left uninitialised, so each handed-out cell must be written by a setter
        // before feld reads it.
        m_zellBloecke.push_back(std::make_unique_for_overwrite<Zelle[]>(groesse));
        m_zellenPos = m_zellBloecke.back().get();
        m_zellenFrei = groesse;
    }
    Zelle* z = m_zellenPos;
    m_zellenPos += anzahl;
    m_zellenFrei -= anzahl;
    return z;
}

// The returned bytes have no terminator; the caller keeps the length in the cell.
const char* Zeilenspeicher::textAblegen(QByteArrayView daten)
{
    // A static empty literal keeps the pointer non-null without using block space, and copying it
    // again just returns Leer.
    static constexpr char Leer[] = "";
    const auto n = static_cast<size_t>(daten.size());
    if (n == 0)
        return Leer; // an empty text stays a text, not a missing one
    // The block size doubles even when the text ends up with its own block. For example, a first
    // text of 300 bytes sets the size to 1024; since 300 > 256 it gets a 300-byte block, and
    // m_textFrei stays 0. A following 10-byte text then opens a block of 2048.
    if (n > m_textFrei) {
        m_textBlockGroesse = std::clamp(m_textBlockGroesse * 2, ErsterText, GroessterText);
        // The current block's position and free count are left untouched, so later short texts
        // still fill it.
        if (n > m_textBlockGroesse / 4) {
            // A long text gets a block of its own; the current block stays in use.
            m_textBloecke.push_back(std::make_unique_for_overwrite<char[]>(n));
            std::memcpy(m_textBloecke.back().get(), daten.data(), n);
            return m_textBloecke.back().get();
        }
        m_textBloecke.push_back(std::make_unique_for_overwrite<char[]>(m_textBlockGroesse));
        m_textPos = m_textBloecke.back().get();
        m_textFrei = m_textBlockGroesse;
    }
    char* t = m_textPos;
    std::memcpy(t, daten.data(), n);
    m_textPos += n;
    m_textFrei -= n;
    return t;
}

// Reserves one cell per column; exactly spaltenzahl() setter calls must follow before the next row
// or read.
void Zeilenspeicher::zeileBeginnen()
{
    m_schreiben = zellenHolen(spaltenzahl());
    m_zeilen.push_back(Zeile{m_schreiben, spaltenzahl(), true});
}

void Zeilenspeicher::ganzzahl(qint64 v)
{
    Zelle& z = naechste();
    z.art = Art::Ganzzahl;
    z.ganz = v;
}

void Zeilenspeicher::zahl(double v)
{
    Zelle& z = naechste();
    z.art = Art::Zahl;
    z.zahl = v;
}

// Stored as 0 or 1 in the integer member; feld treats any non-zero as true.
void Zeilenspeicher::wahrheitswert(bool v)
{
    Zelle& z = naechste();
    z.art = Art::Bool;
    z.ganz = v ? 1 : 0;
}

void Zeilenspeicher::text(QByteArrayView utf8)
{
    Zelle& z = naechste();
    z.art = Art::Text;
    z.text = textAblegen(utf8);
    z.laenge = static_cast<std::uint32_t>(utf8.size());
}

void Zeilenspeicher::bytes(QByteArrayView daten)
{
    Zelle& z = naechste();
    z.art = Art::Bytes;
    z.text = textAblegen(daten);
    z.laenge = static_cast<std::uint32_t>(daten.size());
}

void Zeilenspeicher::datumZeitText(QByteArrayView utf8)
{
    Zelle& z = naechste();
    z.art = Art::DatumZeitText;
    z.text = textAblegen(utf8);
    z.laenge = static_cast<std::uint32_t>(utf8.size());
}

void Zeilenspeicher::datum(QDate d)
{
    // An invalid date becomes a Null cell, so it reads back as Null rather than as an invalid
    // QDate.
    if (!d.isValid())
        return null();
    Zelle& z = naechste();
    z.art = Art::Datum;
    z.ganz = d.toJulianDay();
}

// Each branch writes exactly one cell, keeping the one-call-per-column rule. Text is converted to
// a temporary UTF-8 array, which is safe because textAblegen copies the bytes.
void Zeilenspeicher::wert(const Wert& w)
{
    switch (w.typ()) {
    case Wert::Typ::Null:
        return null();
    case Wert::Typ::Ganzzahl:
        return ganzzahl(w.alsGanzzahl());
    case Wert::Typ::Zahl:
        return zahl(w.alsZahl());
    case Wert::Typ::Bool:
        return wahrheitswert(w.alsBool());
    case Wert::Typ::Text:
        return text(w.alsText().toUtf8());
    case Wert::Typ::Bytes:
        return bytes(w.alsBytes());
    case Wert::Typ::Datum:
        return datum(w.alsDatum());
    case Wert::Typ::DatumZeit: {
        const QDateTime dt = w.alsDatumZeit();
        Zelle& z = naechste();
        // Only local times are packed into milliseconds; feld rebuilds them as local QDateTime.
        // Any other time spec keeps the whole Wert in m_sonstige so the spec survives, and the
        // cell stores its index.
        if (dt.timeSpec() == Qt::LocalTime) {
            z.art = Art::DatumZeit;
            z.ganz = dt.date().toJulianDay() * MsProTag + dt.time().msecsSinceStartOfDay();
        } else {
            z.art = Art::Sonstige;
            z.ganz = static_cast<qint64>(m_sonstige.size());
            m_sonstige.push_back(w);
        }
        return;
    }
    }
}

// Values beyond breite are ignored, and missing ones are written as Null, so exactly breite cells
// are always filled.
void Zeilenspeicher::zeileSchreiben(Zelle* ziel, size_t breite, const std::vector<Wert>& werte)
{
    m_schreiben = ziel;
    // Never more values than the row has cells; missing ones are null.
    const size_t n = std::min(breite, werte.size());
    for (size_t i = 0; i < n; ++i)
        wert(werte[i]);
    for (size_t i = n; i < breite; ++i)
        null();
}

// Pushes a placeholder row first so kopfzeileSetzen can fill it by index like any existing row.
void Zeilenspeicher::kopfzeileAnhaengen(const Wert& erste)
{
    m_zeilen.push_back(Zeile{nullptr, 1, false});
    kopfzeileSetzen(m_zeilen.size() - 1, erste);
}

// Takes a fresh cell each time; the row's previous cells stay unused in their block.
void Zeilenspeicher::kopfzeileSetzen(size_t zeile, const Wert& erste)
{
    Zelle* z = zellenHolen(1);
    m_schreiben = z;
    wert(erste);
    m_zeilen[zeile] = Zeile{z, 1, false};
}

// The width is always the column count, whatever the number of values passed.
void Zeilenspeicher::zeileSetzen(size_t zeile, const std::vector<Wert>& werte)
{
    Zelle* z = zellenHolen(spaltenzahl());
    zeileSchreiben(z, spaltenzahl(), werte);
    m_zeilen[zeile] = Zeile{z, spaltenzahl(), true};
}

// The width is the number of values. An empty vector gives a row of width 0 whose pointer reaches
// no cell.
void Zeilenspeicher::zeileAnhaengen(const std::vector<Wert>& werte)
{
    const auto breite = static_cast<std::uint32_t>(werte.size());
    Zelle* z = zellenHolen(breite);
    zeileSchreiben(z, breite, werte);
    m_zeilen.push_back(Zeile{z, breite, true});
}

void Zeilenspeicher::zeileErsetzen(size_t zeile, const std::vector<Wert>& werte)
{
    const auto breite = static_cast<std::uint32_t>(werte.size());
    Zelle* z = zellenHolen(breite);
    zeileSchreiben(z, breite, werte);
    m_zeilen[zeile] = Zeile{z, breite, true};
}

// Only the row entry goes; its cells, texts and any m_sonstige values stay until a reset or copy.
void Zeilenspeicher::entfernen(size_t zeile)
{
    m_zeilen.erase(m_zeilen.begin() + static_cast<std::ptrdiff_t>(zeile));
}

void Zeilenspeicher::entfernen(size_t von, size_t bis)
{
    m_zeilen.erase(
        m_zeilen.begin() + static_cast<std::ptrdiff_t>(von), m_zeilen.begin() + static_cast<std::ptrdiff_t>(bis));
}

// spalte must be below the row's breite; a row known by its first column has only column 0.
Wert Zeilenspeicher::feld(size_t zeile, int spalte) const
{
    const Zelle& z = m_zeilen[zeile].zellen[spalte];
    switch (z.art) {
    case Art::Null:
        return {};
    case Art::Ganzzahl:
        return Wert(z.ganz);
    case Art::Zahl:
        return Wert(z.zahl);
    case Art::Bool:
        return Wert(z.ganz != 0);
    case Art::Text:
        return Wert(QString::fromUtf8(z.text, static_cast<qsizetype>(z.laenge)));
    case Art::Bytes:
        return Wert(QByteArray(z.text, static_cast<qsizetype>(z.laenge)));
    case Art::Datum:
        return Wert(QDate::fromJulianDay(z.ganz));
    // Splits the packed value again. For example, 172801000 gives day 172801000 / 86400000 = 2 and
    // 1000 ms into that day.
    case Art::DatumZeit:
        return Wert(QDateTime(QDate::fromJulianDay(z.ganz / MsProTag),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(z.ganz % MsProTag))));
    // Parsed on every read and not cached, so repeated reads of the same field pay the conversion
    // again.
    case Art::DatumZeitText: {
        const QByteArrayView text(z.text, static_cast<qsizetype>(z.laenge));
        if (const QDateTime d = datumZeitAusUtf8(text); d.isValid())
            return Wert(d);
        return Wert(QString::fromUtf8(text));
    }
    case Art::Sonstige:
        return m_sonstige[static_cast<size_t>(z.ganz)];
    }
    return {};
}

// abSpalte at or past the width gives an empty vector, since the reserve count is clamped to 0 and
// the loop never runs. For example, width 3 from column 1 yields fields 1 and 2.
std::vector<Wert> Zeilenspeicher::werte(size_t zeile, int abSpalte) const
{
    std::vector<Wert> r;
    const auto breite = static_cast<int>(m_zeilen[zeile].breite);
    r.reserve(static_cast<size_t>(std::max(0, breite - abSpalte)));
    for (int i = abSpalte; i < breite; ++i)
        r.push_back(feld(zeile, i));
    return r;
}

} // namespace korvella::data
