/*
 * Keeps the ribbon's key table in a hash for look-up and in a list that records the order in which
 * keys were first entered.
 */
#include "Befehlsregister.h"

namespace korvella::shell {

void Befehlsregister::eintragen(const QString& schluessel, Eintrag eintrag)
{
    // A repeated key keeps its first place in the order while its entry is replaced, so
    // schluessel() never lists a key twice.
    if (!m_eintraege.contains(schluessel))
        m_reihenfolge << schluessel;
    m_eintraege.insert(schluessel, std::move(eintrag));
}

void Befehlsregister::fenster(const QString& schluessel, const QString& fenster, core::Fensterargumente argumente)
{
    eintragen(schluessel, Eintrag{fenster, std::move(argumente), {}});
}

void Befehlsregister::aktion(const QString& schluessel, const QString& name, Befehlsausfuehrung aktion)
{
    eintragen(schluessel, Eintrag{name, {}, std::move(aktion)});
}

const Befehlsregister::Eintrag* Befehlsregister::finden(const QString& schluessel) const
{
    const auto it = m_eintraege.constFind(schluessel);
    // The pointer points into the hash, so a later entry added to the register can invalidate it.
    return it == m_eintraege.cend() ? nullptr : &it.value();
}

QString NichtVerfuegbarMeldung(const QString& beschriftung, const QString& fenster)
{
    return QStringLiteral("„%1“ (%2) ist in dieser Programmversion noch nicht enthalten.").arg(beschriftung, fenster);
}

} // namespace korvella::shell
