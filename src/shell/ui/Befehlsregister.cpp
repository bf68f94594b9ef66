#include "Befehlsregister.h"

namespace korvella::shell {

void Befehlsregister::eintragen(const QString& schluessel, const QString& fenster, Befehlsausfuehrung ausfuehren)
{
    if (!m_eintraege.contains(schluessel))
        m_reihenfolge << schluessel;
    m_eintraege.insert(schluessel, Eintrag{fenster, std::move(ausfuehren)});
}

const Befehlsregister::Eintrag* Befehlsregister::finden(const QString& schluessel) const
{
    const auto it = m_eintraege.constFind(schluessel);
    return it == m_eintraege.cend() ? nullptr : &it.value();
}

bool Befehlsregister::verfuegbar(const QString& schluessel) const
{
    const Eintrag* e = finden(schluessel);
    return e && e->ausfuehren;
}

QString NichtVerfuegbarMeldung(const QString& beschriftung, const QString& fenster)
{
    return QStringLiteral("„%1“ (%2) ist in dieser Programmversion noch nicht enthalten.").arg(beschriftung, fenster);
}

} // namespace korvella::shell
