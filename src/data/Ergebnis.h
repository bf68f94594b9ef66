#pragma once

#include "Wert.h"
#include "Zeilenspeicher.h"

#include <QStringList>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace korvella::data {

// One row of a full result, read where it is stored: each value is built when it is read and
// handed out by value. A row is a view; it is valid as long as its Ergebnis lives and is
// unchanged. A row of a result that ends with the statement comes as std::vector<Wert> instead
// (see Ergebniszeilen).
class Ergebniszeile {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Wert;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Wert;

        Iterator() = default;
        Iterator(const Zeilenspeicher* s, size_t zeile, size_t spalte)
            : m_s(s)
            , m_zeile(zeile)
            , m_spalte(spalte)
        {
        }
        const Wert operator*() const { return m_s->feld(m_zeile, static_cast<int>(m_spalte)); }
        const Wert operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++()
        {
            ++m_spalte;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator alt = *this;
            ++m_spalte;
            return alt;
        }
        Iterator& operator--()
        {
            --m_spalte;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator alt = *this;
            --m_spalte;
            return alt;
        }
        Iterator& operator+=(difference_type n)
        {
            m_spalte = static_cast<size_t>(static_cast<difference_type>(m_spalte) + n);
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
        friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
        friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.m_spalte) - static_cast<difference_type>(b.m_spalte);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_spalte == b.m_spalte; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_spalte <=> b.m_spalte; }

    private:
        const Zeilenspeicher* m_s = nullptr;
        size_t m_zeile = 0;
        size_t m_spalte = 0;
    };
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
    Iterator begin() const { return {m_s, m_zeile, 0}; }
    Iterator end() const { return {m_s, m_zeile, size()}; }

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
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Ergebniszeile;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Ergebniszeile;

        Iterator() = default;
        Iterator(const Zeilenspeicher* s, size_t zeile)
            : m_s(s)
            , m_zeile(zeile)
        {
        }
        Ergebniszeile operator*() const { return {*m_s, m_zeile}; }
        Ergebniszeile operator[](difference_type n) const { return *(*this + n); }
        Iterator& operator++()
        {
            ++m_zeile;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator alt = *this;
            ++m_zeile;
            return alt;
        }
        Iterator& operator--()
        {
            --m_zeile;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator alt = *this;
            --m_zeile;
            return alt;
        }
        Iterator& operator+=(difference_type n)
        {
            m_zeile = static_cast<size_t>(static_cast<difference_type>(m_zeile) + n);
            return *this;
        }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
        friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
        friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.m_zeile) - static_cast<difference_type>(b.m_zeile);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_zeile == b.m_zeile; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_zeile <=> b.m_zeile; }
        size_t position() const { return m_zeile; }

    private:
        const Zeilenspeicher* m_s = nullptr;
        size_t m_zeile = 0;
    };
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
    Iterator begin() const& { return {&m_speicher, 0}; }
    Iterator end() const& { return {&m_speicher, size()}; }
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
