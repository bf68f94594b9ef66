#pragma once

#include "Wert.h"
#include "Zeilenspeicher.h"

#include <QStringList>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace korvella::data {

// A random-access iterator over the positions 0 … n of something read by index: `Lesen` hands out
// the element at a position (by value; these containers build their elements when read).
// Iterators compare by position only, as iterators of one container do.
template <typename Lesen, typename Element> class Positionsiterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Element;

    Positionsiterator() = default;
    Positionsiterator(Lesen lesen, size_t position)
        : m_lesen(lesen)
        , m_position(position)
    {
    }
    const Element operator*() const { return m_lesen(m_position); }
    const Element operator[](difference_type n) const { return *(*this + n); }
    Positionsiterator& operator++()
    {
        ++m_position;
        return *this;
    }
    Positionsiterator operator++(int)
    {
        Positionsiterator alt = *this;
        ++m_position;
        return alt;
    }
    Positionsiterator& operator--()
    {
        --m_position;
        return *this;
    }
    Positionsiterator operator--(int)
    {
        Positionsiterator alt = *this;
        --m_position;
        return alt;
    }
    Positionsiterator& operator+=(difference_type n)
    {
        m_position = static_cast<size_t>(static_cast<difference_type>(m_position) + n);
        return *this;
    }
    Positionsiterator& operator-=(difference_type n) { return *this += -n; }
    friend Positionsiterator operator+(Positionsiterator i, difference_type n) { return i += n; }
    friend Positionsiterator operator+(difference_type n, Positionsiterator i) { return i += n; }
    friend Positionsiterator operator-(Positionsiterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const Positionsiterator& a, const Positionsiterator& b)
    {
        return static_cast<difference_type>(a.m_position) - static_cast<difference_type>(b.m_position);
    }
    friend bool operator==(const Positionsiterator& a, const Positionsiterator& b)
    {
        return a.m_position == b.m_position;
    }
    friend auto operator<=>(const Positionsiterator& a, const Positionsiterator& b)
    {
        return a.m_position <=> b.m_position;
    }
    size_t position() const { return m_position; }

private:
    Lesen m_lesen{};
    size_t m_position = 0;
};

// One row of a full result, read where it is stored: each value is built when it is read and
// handed out by value. A row is a view; it is valid as long as its Ergebnis lives and is
// unchanged. A row of a result that ends with the statement comes as std::vector<Wert> instead
// (see Ergebniszeilen).
class Ergebniszeile {
    // Reads column `spalte` of the row.
    struct Feld {
        const Zeilenspeicher* s = nullptr;
        size_t zeile = 0;
        Wert operator()(size_t spalte) const { return s->feld(zeile, static_cast<int>(spalte)); }
    };

public:
    using Iterator = Positionsiterator<Feld, Wert>;
    using value_type = Wert;
    using size_type = size_t;
    using const_iterator = Iterator;
    using iterator = Iterator;

    Ergebniszeile(const Zeilenspeicher& s, size_t zeile)
        : m_s(&s)
        , m_zeile(zeile)
    {
    }

    size_t size() const { return m_s->breite(m_zeile); }
    bool empty() const { return size() == 0; }
    const Wert operator[](size_t spalte) const { return m_s->feld(m_zeile, static_cast<int>(spalte)); }
    // Throws std::out_of_range past the row's end.
    const Wert at(size_t spalte) const;
    const Wert front() const { return (*this)[0]; }
    const Wert back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {Feld{m_s, m_zeile}, 0}; }
    Iterator end() const { return {Feld{m_s, m_zeile}, size()}; }

    std::vector<Wert> werte() const { return m_s->werte(m_zeile); }
    operator std::vector<Wert>() const { return werte(); }

    bool operator==(const Ergebniszeile& andere) const;
    bool operator==(const std::vector<Wert>& werte) const;

private:
    const Zeilenspeicher* m_s;
    size_t m_zeile;
};

// The rows of a full result, kept as compactly as a record set keeps them (Zeilenspeicher):
// a large result costs a handful of block allocations, and a value is converted only when it is
// read. Reads like a vector of rows (size, [i][j], at, front, iteration); rows can be appended
// and removed, not changed in place.
//
// A row taken from a result that lives on (a named result, a member) is a view, which costs
// nothing. A row taken from a result that ends with the statement, as in
//     const auto z = v.Abfragen(...).zeilen.at(0);
// would be a view into freed storage once the statement is over; so every accessor that hands
// out a row has an overload for such an expiring result that returns the row's values as an
// owning std::vector<Wert> instead (which reads the same: size, [j], at, front, iteration).
// Iterators of an expiring result are refused outright. A range-for over a temporary result is
// still fine: the language keeps the result alive for the whole loop.
class Ergebniszeilen {
    // Reads row `zeile` as a view.
    struct Zeile {
        const Zeilenspeicher* s = nullptr;
        Ergebniszeile operator()(size_t zeile) const { return {*s, zeile}; }
    };

public:
    using Iterator = Positionsiterator<Zeile, Ergebniszeile>;
    using value_type = Ergebniszeile;
    using size_type = size_t;
    using const_iterator = Iterator;
    using iterator = Iterator;

    Ergebniszeilen() = default;
    Ergebniszeilen(std::initializer_list<std::vector<Wert>> zeilen);

    size_t size() const { return m_speicher.anzahl(); }
    bool empty() const { return size() == 0; }
    Ergebniszeile operator[](size_t zeile) const& { return {m_speicher, zeile}; }
    std::vector<Wert> operator[](size_t zeile) const&& { return m_speicher.werte(zeile); }
    // Throws std::out_of_range past the last row.
    Ergebniszeile at(size_t zeile) const&;
    std::vector<Wert> at(size_t zeile) const&&;
    Ergebniszeile front() const& { return (*this)[0]; }
    std::vector<Wert> front() const&& { return m_speicher.werte(0); }
    Ergebniszeile back() const& { return (*this)[size() - 1]; }
    std::vector<Wert> back() const&& { return m_speicher.werte(size() - 1); }
    Iterator begin() const& { return {Zeile{&m_speicher}, 0}; }
    Iterator end() const& { return {Zeile{&m_speicher}, size()}; }
    Iterator begin() const&& = delete;
    Iterator end() const&& = delete;

    void reserve(size_t zeilen)
    {
        m_reserviert = zeilen;
        m_speicher.reservieren(zeilen);
    }
    void push_back(const std::vector<Wert>& werte) { m_speicher.zeileAnhaengen(werte); }
    // Puts these values in the place of a row (rows are not changed value by value).
    void ersetzen(size_t zeile, const std::vector<Wert>& werte) { m_speicher.zeileErsetzen(zeile, werte); }
    void clear();
    // Rows from anywhere (another result's rows, vectors of values) put in before `vor`.
    template <typename It> void insert(Iterator vor, It von, It bis)
    {
        std::vector<std::vector<Wert>> neu(von, bis);
        std::vector<std::vector<Wert>> danach;
        for (size_t i = vor.position(); i < size(); ++i)
            danach.push_back(m_speicher.werte(i));
        m_speicher.entfernen(vor.position(), size());
        for (const auto& z : neu)
            push_back(z);
        for (const auto& z : danach)
            push_back(z);
    }
    template <typename It> void assign(It von, It bis)
    {
        std::vector<std::vector<Wert>> neu(von, bis); // the rows may be this result's own
        clear();
        for (const auto& z : neu)
            push_back(z);
    }
    Iterator erase(Iterator von, Iterator bis);
    Iterator erase(Iterator zeile) { return erase(zeile, zeile + 1); }

    // Every row as values, for a caller that keeps or changes them.
    operator std::vector<std::vector<Wert>>() const;

    bool operator==(const Ergebniszeilen& andere) const;

    // The storage an engine fills: spaltenSetzen, then zeileBeginnen and one call per column.
    // Setting the columns drops earlier rows but keeps a reservation.
    Zeilenspeicher& speicher() { return m_speicher; }
    void spaltenSetzen(const QStringList& spalten);

private:
    Zeilenspeicher m_speicher;
    size_t m_reserviert = 0;
};

// A full result: column names as the engine reports them and the rows in order.
struct Ergebnis {
    QStringList spalten;
    Ergebniszeilen zeilen;
};

} // namespace korvella::data
