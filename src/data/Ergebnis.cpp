/*
 * Presents rows held in a Zeilenspeicher as containers that behave like vectors, with checked
 * at(), element-wise equality and conversion to plain vectors. clear, erase and column setup pass
 * through to the storage.
 */
#include "Ergebnis.h"

#include <stdexcept>

namespace korvella::data {

// Out-of-range indexes throw std::out_of_range rather than reading past the row.
const Wert Ergebniszeile::at(size_t spalte) const
{
    if (spalte >= size())
        throw std::out_of_range("Ergebniszeile::at");
    return (*this)[spalte];
}

bool Ergebniszeile::operator==(const Ergebniszeile& andere) const
{
    if (size() != andere.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] != andere[i])
            return false;
    return true;
}

bool Ergebniszeile::operator==(const std::vector<Wert>& werte) const
{
    if (size() != werte.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] != werte[i])
            return false;
    return true;
}

Ergebniszeilen::Ergebniszeilen(std::initializer_list<std::vector<Wert>> zeilen)
{
    reserve(zeilen.size());
    for (const auto& z : zeilen)
        push_back(z);
}

// Called on an lvalue, at returns a row view into this object's storage.
Ergebniszeile Ergebniszeilen::at(size_t zeile) const&
{
    if (zeile >= size())
        throw std::out_of_range("Ergebniszeilen::at");
    return (*this)[zeile];
}

// Called on a temporary, at copies the values out, so the caller does not keep a row tied to
// storage that ends with the temporary.
std::vector<Wert> Ergebniszeilen::at(size_t zeile) const&&
{
    if (zeile >= size())
        throw std::out_of_range("Ergebniszeilen::at");
    return m_speicher.werte(zeile);
}

// Clearing also drops the pending reservation, so a later spaltenSetzen reserves nothing.
void Ergebniszeilen::clear()
{
    m_speicher = Zeilenspeicher();
    m_reserviert = 0;
}

// erase removes the half-open range [von, bis). It returns an iterator at von's position, which
// now holds the first row after the removed ones.
Ergebniszeilen::Iterator Ergebniszeilen::erase(Iterator von, Iterator bis)
{
    m_speicher.entfernen(von.position(), bis.position());
    return {Zeile{&m_speicher}, von.position()};
}

Ergebniszeilen::operator std::vector<std::vector<Wert>>() const
{
    std::vector<std::vector<Wert>> r;
    r.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        r.push_back(m_speicher.werte(i));
    return r;
}

bool Ergebniszeilen::operator==(const Ergebniszeilen& andere) const
{
    if (size() != andere.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if (!((*this)[i] == andere[i]))
            return false;
    return true;
}

// A reservation waits until the columns are known; any pending count is applied here.
void Ergebniszeilen::spaltenSetzen(const QStringList& spalten)
{
    m_speicher.spaltenSetzen(spalten);
    if (m_reserviert > 0)
        m_speicher.reservieren(m_reserviert);
}

} // namespace korvella::data
