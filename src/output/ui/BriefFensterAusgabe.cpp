/*
 * Shows letter messages as error boxes over the calling window, and builds the standard letter
 * environment around that output.
 */
#include "BriefFensterAusgabe.h"

#include "core/ui/Meldung.h"

namespace korvella::output {

BriefFensterAusgabe::BriefFensterAusgabe(QWidget* fenster)
    : m_fenster(fenster)
{
}

void BriefFensterAusgabe::meldungZeigen(const BriefMeldung& meldung)
{
    // Every letter message appears as an error box with the message's own title.
    core::Meldung::fehler(m_fenster, meldung.text, meldung.titel);
}

BriefUmgebung FensterBriefUmgebung(
    QWidget* fenster, const core::Programmordner& ordner, const data::Datenquelle& quelle)
{
    return StandardBriefUmgebung(ordner, quelle, std::make_shared<BriefFensterAusgabe>(fenster));
}

} // namespace korvella::output
