#pragma once

#include "core/Stammdaten.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvella::members {

// New staff members take their numbers from this range.
inline const QString PersonalNummernkreis = QStringLiteral("PersonalstammExtern");
inline const QString PersonalGespeichert = QStringLiteral("Personalstamm geändert / erfasst!");
inline const QString PersonalEntfernt = QStringLiteral("Personal entfernt!!!");
inline const QString PersonalLoeschenFrage
    = QStringLiteral("ACHTUNG: Wenn Sie diese Person aus dem Personalstamm entfernen, haben Sie \r\n"
                     "keine Möglichkeit mehr, die von dieser Person geworbenen Mitglieder\r\nauszuwerten");
inline const QString PostleitzahlUnbekannt = QStringLiteral(
    "Die von Ihnen eingegeben Postleitzahl stimmt nicht mit den Einträgen in der Postleitzahlentabelle");

// How the staff window saves: a new staff member or the one shown.
enum class Personalvorgang { Erstellen, Bearbeiten };

// The staff of one association as the staff window moves through them: the stored query
// qryprmPersonalstammExternAnzeigen, read-only, in PersonalID order. Failures reach the caller as
// DbFehler.
class Personalliste {
public:
    Personalliste(const data::Datenquelle& quelle, qint32 firmenID);

    qint32 firmenID() const { return m_firmenID; }
    data::Recordset& datensatz() { return *m_datensatz; }
    int anzahl() const { return m_datensatz->RecordCount(); }
    // Reads the list again and makes the staff member current; false (first row current, if any)
    // when the association has no such staff member.
    bool neuLesen(qint32 personalID = 0);

private:
    qint32 m_firmenID = 0;
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_datensatz;
};

// The columns a staff row is written with by the window; any other name is refused.
bool IstPersonalspalte(const QString& spalte);

// Saves a staff row of association `firmenID` from the values of `spalten` (the window's columns,
// each one of IstPersonalspalte). Erstellen draws the next number of PersonalNummernkreis and
// appends the row with DatumAnlage and Anwender; Bearbeiten changes the row `personalID` of the
// association (3021 when it does not exist) with DatumAenderung and AenderungsAnwender. BLZ keeps
// its first 8 characters; an empty BLZ or block date is stored as Null, an empty rate as 0.
// Returns the staff member's number. A postcode missing from table PLZ is refused by the database
// with DbFehler 3201 and nothing is written; other failures reach the caller as DbFehler.
qint32 PersonalSpeichern(const data::Datenquelle& quelle, Personalvorgang vorgang, qint32 firmenID, qint32 personalID,
    const QList<core::Spalte>& spalten, QList<data::Wert> werte, const QString& anwender, const QDateTime& jetzt);

// Deletes the staff member of the association. The members it recruited keep their PersonalID.
// False when there was no such row.
bool PersonalLoeschen(const data::Datenquelle& quelle, qint32 firmenID, qint32 personalID);

// True when the failure is the database's refusal of a postcode missing from table PLZ.
bool IstPostleitzahlFehler(const std::exception& fehler);

} // namespace korvella::members
