/*
 * Keeps the window entries in a hash by key, plus the keys in the order they were first entered; a
 * repeated key replaces its entry but keeps its place.
 */
#include "Fensterregister.h"

namespace korvella::shell {

void Fensterregister::eintragen(const QString& schluessel, Eintrag eintrag)
{
    if (!m_eintraege.contains(schluessel))
        m_reihenfolge << schluessel;
    m_eintraege.insert(schluessel, std::move(eintrag));
}

const Fensterregister::Eintrag* Fensterregister::finden(const QString& schluessel) const
{
    const auto it = m_eintraege.constFind(schluessel);
    return it == m_eintraege.cend() ? nullptr : &it.value();
}

} // namespace korvella::shell
