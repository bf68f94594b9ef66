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

namespace {

const QString Listenabfrage = QStringLiteral("qryprmMitgliederstammAnzeigen");

// The parameters of the list query for the filter; `mitglied` > 0 narrows it to that member.
data::Parameter listenparameter(const Listenfilter& filter, qint32 mitglied)
{
    const Statusbereich b = StatusbereichVon(filter.status);
    return {{QStringLiteral("prmFirmenID"), filter.firmenID},
        {QStringLiteral("prmPersonalID"),
            filter.personalID.isEmpty() ? data::Wert("*") : data::Wert(filter.personalID)},
        {QStringLiteral("prmMitgliederID"), mitglied > 0 ? data::Wert(mitglied) : data::Wert("*")},
        {QStringLiteral("prmRG"), QStringLiteral("*")}, {QStringLiteral("prmVAVon"), b.von},
        {QStringLiteral("prmVABis"), b.bis}};
}

} // namespace

void Mitgliederliste::Oeffnen(const Listenfilter& filter)
{
    Schliessen();
    m_filter = filter;
    m_verbindung = std::make_unique<data::Verbindung>(m_quelle);
    // The list holds the member numbers of the query in its order, and a row is read in full
    // only when it is shown: tens of thousands of members with sixty columns each would
    // otherwise all be read before the first one can be shown. The caller's member number goes
    // into the query itself, so the display mode's list can hold no other member, whatever the
    // order the window does its steps in.
    QString abfrage = m_verbindung->AbfrageText(Listenabfrage).trimmed();
    while (abfrage.endsWith(u';'))
        abfrage.chop(1);
    // The line break ends a comment on the query's last line.
    m_satz.emplace(data::Recordset::Sql(*m_verbindung,
        QStringLiteral("SELECT Q.MitgliederID FROM (") + abfrage + QStringLiteral("\n) Q ORDER BY Q.MitgliederID"),
        listenparameter(filter, filter.mitgliederID)));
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
    // The row as the list query gives it now; a member changed since the list was opened so that
    // the query no longer holds it has nothing to show until the list is run again.
    data::Recordset zeile = data::Recordset::Abfrage(*m_verbindung, Listenabfrage,
        listenparameter(m_filter, static_cast<qint32>(m_satz->Feld(QStringLiteral("MitgliederID")).alsGanzzahl())));
    if (zeile.RecordCount() == 0)
        return std::nullopt;
    zeile.MoveFirst();
    Mitgliedsfelder f;
    f.firmenID = m_filter.firmenID;
    ZeileAnzeigen(zeile, f, [this, &anwender](const QString& plz) { return core::FindeOrt(m_quelle, anwender, plz); });
    return f;
}

bool AnzeigenOeffnen(Mitgliederliste& liste, const data::Datenquelle& quelle, qint32 mitgliederID, qint32 firmenID)
{
    liste.Oeffnen(AnzeigeFilter(quelle, mitgliederID, firmenID));
    return liste.Positionieren(mitgliederID) && liste.AktuelleNummer() == mitgliederID;
}

} // namespace korvella::members
