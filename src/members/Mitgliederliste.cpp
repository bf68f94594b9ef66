#include "Mitgliederliste.h"

#include "core/Nachschlagen.h"

namespace korvella::members {

Statusbereich StatusbereichVon(Statusauswahl auswahl)
{
    switch (auswahl) {
    case Statusauswahl::Aktive:
        return {10, 30};
    case Statusauswahl::Stornierte:
        return {150, 150};
    case Statusauswahl::Gekuendigte:
        return {200, 200};
    case Statusauswahl::Alle:
        break;
    }
    return {10, 200};
}

Listenfilter AnzeigeFilter(const data::Datenquelle& quelle, qint32 mitgliederID, qint32 firmenID)
{
    Listenfilter f;
    f.mitgliederID = mitgliederID;
    f.status = Statusauswahl::Alle;
    f.firmenID = firmenID;
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT P.FirmenID FROM Mitgliederstamm M "
                                                       "JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID "
                                                       "WHERE M.MitgliederID = :id ORDER BY P.FirmenID"),
        {{QStringLiteral("id"), mitgliederID}});
    if (!e.zeilen.empty() && !e.zeilen.front().front().istNull()) {
        const qint32 eigene = static_cast<qint32>(e.zeilen.front().front().alsGanzzahl());
        // A caller that names the member's own association keeps it; any other is corrected.
        bool passt = false;
        for (const auto& z : e.zeilen)
            passt = passt || z.front().alsGanzzahl() == firmenID;
        if (!passt)
            f.firmenID = eigene;
    }
    return f;
}

Mitgliederliste::Mitgliederliste(data::Datenquelle quelle)
    : m_quelle(std::move(quelle))
{
}

void Mitgliederliste::Oeffnen(const Listenfilter& filter)
{
    Schliessen();
    m_filter = filter;
    m_verbindung = std::make_unique<data::Verbindung>(m_quelle);
    const Statusbereich b = StatusbereichVon(filter.status);
    // The caller's member number goes into the query itself, so the display mode's list can hold
    // no other member, whatever the order the window does its steps in.
    const data::Wert mitglied = filter.mitgliederID > 0 ? data::Wert(filter.mitgliederID) : data::Wert("*");
    const data::Wert personal = filter.personalID.isEmpty() ? data::Wert("*") : data::Wert(filter.personalID);
    m_satz.emplace(data::Recordset::Abfrage(*m_verbindung, QStringLiteral("qryprmMitgliederstammAnzeigen"),
        {{QStringLiteral("prmFirmenID"), filter.firmenID}, {QStringLiteral("prmPersonalID"), personal},
            {QStringLiteral("prmMitgliederID"), mitglied}, {QStringLiteral("prmRG"), QStringLiteral("*")},
            {QStringLiteral("prmVAVon"), b.von}, {QStringLiteral("prmVABis"), b.bis}}));
}

void Mitgliederliste::Erneuern()
{
    Oeffnen(m_filter);
}

void Mitgliederliste::Schliessen()
{
    m_satz.reset();
    m_verbindung.reset();
}

QString Mitgliederliste::Beschriftung() const
{
    if (!HatZeilen())
        return ListeOhneDaten;
    return QStringLiteral("Mitgliederstamm [Anzahl der gelieferten Datensätze = %1]").arg(Anzahl());
}

bool Mitgliederliste::Positionieren(qint32 mitgliederID)
{
    if (!HatZeilen())
        return false;
    return m_satz->FindFirst(QStringLiteral("MitgliederID = :id"), {{QStringLiteral("id"), mitgliederID}});
}

qint32 Mitgliederliste::AktuelleNummer() const
{
    if (!HatZeilen() || m_satz->Eof() || m_satz->Bof())
        return 0;
    return static_cast<qint32>(m_satz->Feld(QStringLiteral("MitgliederID")).alsGanzzahl());
}

std::optional<Mitgliedsfelder> Mitgliederliste::Aktuell(const QString& anwender) const
{
    if (!HatZeilen() || m_satz->Eof() || m_satz->Bof())
        return std::nullopt;
    Mitgliedsfelder f;
    f.firmenID = m_filter.firmenID;
    ZeileAnzeigen(
        *m_satz, f, [this, &anwender](const QString& plz) { return core::FindeOrt(m_quelle, anwender, plz); });
    return f;
}

bool AnzeigenOeffnen(Mitgliederliste& liste, const data::Datenquelle& quelle, qint32 mitgliederID, qint32 firmenID)
{
    liste.Oeffnen(AnzeigeFilter(quelle, mitgliederID, firmenID));
    return liste.Positionieren(mitgliederID) && liste.AktuelleNummer() == mitgliederID;
}

} // namespace korvella::members
