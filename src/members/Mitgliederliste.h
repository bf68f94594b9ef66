#pragma once

#include "Mitgliedsfelder.h"

#include "data/Datenquelle.h"
#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvella::members {

// The status selection of the list (optAuswahl(0) … optAuswahl(3)).
enum class Statusauswahl { Aktive = 0, Stornierte = 1, Gekuendigte = 2, Alle = 3 };

struct Statusbereich {
    int von = 0;
    int bis = 0;
    bool operator==(const Statusbereich&) const = default;
};

// "&Aktive" 10–30, "&Stornierte" 150–150, "Gekündigte" 200–200, "A&lle" 10–200.
Statusbereich StatusbereichVon(Statusauswahl auswahl);

// The parameters of qryprmMitgliederstammAnzeigen as the window sets them.
struct Listenfilter {
    qint32 firmenID = 0;
    QString personalID = QStringLiteral("*"); // "*" for "Alle Anzeigen"
    qint32 mitgliederID = 0; // 0: every member
    Statusauswahl status = Statusauswahl::Aktive;
};

// The filter of the display mode on one member: that member only, whatever its status, in the
// association its recruiting staff member belongs to (the caller's company id counts only when
// the member has none). Failures reach the caller as DbFehler.
Listenfilter AnzeigeFilter(const data::Datenquelle& quelle, qint32 mitgliederID, qint32 firmenID);

inline const QString ListeOhneDaten = QStringLiteral("Mitgliederstamm [keine Daten vorhanden ...]");

// The member window's list: the rows of qryprmMitgliederstammAnzeigen with a current row. It
// holds its own connection while open. Failures reach the caller as DbFehler.
class Mitgliederliste {
public:
    explicit Mitgliederliste(data::Datenquelle quelle);

    // Closes a list that is open and runs the query; the first row becomes current.
    void Oeffnen(const Listenfilter& filter);
    // Runs the query again with the last filter; the first row becomes current.
    void Erneuern();
    void Schliessen();

    bool Offen() const { return m_satz.has_value(); }
    bool HatZeilen() const { return Anzahl() > 0; }
    int Anzahl() const { return m_satz ? m_satz->RecordCount() : 0; }
    const Listenfilter& Filter() const { return m_filter; }

    // "Mitgliederstamm [Anzahl der gelieferten Datensätze = n]", or ListeOhneDaten.
    QString Beschriftung() const;

    // Makes the row of that member current; false (current row kept) when the list has none.
    bool Positionieren(qint32 mitgliederID);
    // The member number of the current row; 0 when there is none.
    qint32 AktuelleNummer() const;
    // The current row as the window shows it; nothing when there is no current row.
    std::optional<Mitgliedsfelder> Aktuell(const QString& anwender) const;

    // For navigation (DatensatzNavigieren); only valid while the list is open.
    data::Recordset& Datensatz() { return *m_satz; }

private:
    data::Datenquelle m_quelle;
    Listenfilter m_filter;
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_satz;
};

// Opens the list of the display mode and positions it on the member; false when the member is
// not in it (the list then shows nothing else either).
bool AnzeigenOeffnen(Mitgliederliste& liste, const data::Datenquelle& quelle, qint32 mitgliederID, qint32 firmenID);

} // namespace korvella::members
