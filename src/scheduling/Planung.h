#pragma once

#include "core/Auswahlliste.h"
#include "data/Datenquelle.h"
#include "data/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvella::scheduling {

// The values of a plan head or position as (column, value) pairs, as the window's fields give
// them. Only the columns of the table's own fields are written; keys and audit columns are set here.
using Planwerte = data::Parameter;

struct Planungstyp {
    int id = 0;
    QString text;
};

// A plan as the overview tree lists it.
struct Planeintrag {
    int planungsID = 0;
    int typID = 0;
    QString kurzbezeichnung;
};

inline const QString PlanNummernkreis = QStringLiteral("PlanID");

// The plan types in PlanungsTypID order.
QList<Planungstyp> PlanungstypenLesen(const data::Datenquelle& quelle);
// Every plan in PlanungsID order.
QList<Planeintrag> PlanungenLesen(const data::Datenquelle& quelle);

// The drop-down of the plan types ("ID", "Bezeichnung"; bound column 1, shown column 2) and of the
// members not blocked ("ID", "Name", "Ort"; the name as "Name Vorname"). Failures are logged and
// give the list as far as it was filled.
core::Auswahlliste PlanungstypenAnzeigen(const data::Datenquelle& quelle, const QString& anwender);
core::Auswahlliste PlanungsmitgliederAnzeigen(const data::Datenquelle& quelle, const QString& anwender);

// The key of a plan's node in the overview tree: the type's id, "_", the plan's id. Neither part
// can contain "_", so the plan is always the part after the first "_".
QString PlanKnotenSchluessel(int typID, int planungsID);
// The plan of a node key; nullopt for a type node (empty key) or a key of no plan.
std::optional<int> PlanungAusKnoten(const QString& schluessel);

// The value of a column among the pairs (letter case ignored); Null when it is not there.
data::Wert Planwert(const Planwerte& werte, const QString& spalte);

// The head row of the plan with all its columns; nullopt when there is none.
std::optional<Planwerte> PlanungskopfLesen(const data::Datenquelle& quelle, int planungsID);
// Draws the plan's number from the range "PlanID" and inserts the head with the audit columns.
// Returns the new PlanungsID.
int PlanungskopfAnlegen(
    const data::Datenquelle& quelle, const Planwerte& werte, const QString& anwender, const QDateTime& jetzt);
// Writes the fields and the change columns; false when there is no such head.
bool PlanungskopfAendern(const data::Datenquelle& quelle, int planungsID, const Planwerte& werte,
    const QString& anwender, const QDateTime& jetzt);
// Deletes the head together with its positions, all or nothing; false when there is no such head.
bool PlanungLoeschen(const data::Datenquelle& quelle, int planungsID);

// The number the next position of the plan gets: the highest Pos + 1, 1 for the first.
int NaechstePosition(data::Verbindung& verbindung, int planungsID);
// Appends a position with the next number and the audit columns; returns its Pos. A position
// without an information letter keeps no letter file; an empty file name or description is Null.
int PlanungspositionAnlegen(const data::Datenquelle& quelle, int planungsID, const Planwerte& werte,
    const QString& anwender, const QDateTime& jetzt);
// Writes the fields of position pos under the same rules; false when there is no such position.
bool PlanungspositionAendern(const data::Datenquelle& quelle, int planungsID, int pos, const Planwerte& werte,
    const QString& anwender, const QDateTime& jetzt);
// False when there is no such position.
bool PlanungspositionLoeschen(const data::Datenquelle& quelle, int planungsID, int pos);

// The positions of one plan in Pos order, kept open while the plan is selected so that the window
// can move through them.
class Planungspositionen {
public:
    Planungspositionen(const data::Datenquelle& quelle, int planungsID);
    ~Planungspositionen();
    Planungspositionen(const Planungspositionen&) = delete;
    Planungspositionen& operator=(const Planungspositionen&) = delete;

    int planungsID() const { return m_planungsID; }
    data::Recordset& datensatz() { return *m_datensatz; }
    int anzahl() const { return m_datensatz->RecordCount(); }
    // Reads the plan's positions again; the current row is the one with Pos `pos` when it is
    // still there, else the first.
    void neuLesen(int pos = 0);

private:
    int m_planungsID;
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_datensatz;
};

// Failures of the readers and writers reach the caller as DbFehler.

} // namespace korvella::scheduling
