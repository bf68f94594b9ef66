#pragma once

#include "Mitgliedsfelder.h"
#include "Mitgliedsregeln.h"
#include "Mitgliedsvorgang.h"

#include <QString>
#include <QStringList>

namespace korvella::members {

inline const QString PersonalnameFehlt
    = QStringLiteral("Sie müssen ein Personalname auswählen, bevor Sie speichern können!");
inline const QString MitgliedGespeichert = QStringLiteral("Mitgliederstamm geändert / erfasst!");
inline const QString MitgliedsnummerVergeben = QStringLiteral(
    "Ein Mitglied mit dieser Nummer befindet sich bereits in der Datenbank.\r\nBitte verwenden Sie eine andere "
    "Nummer oder überprüfen Sie, ob dieses Mitglied bereits gespeichert wurde!!");
inline const QString UnzulaessigeDaten = QStringLiteral(
    "Sie haben Daten in ein Feld eingetragen, die nicht zulässig sind.\r\nWiederholen Sie Ihre Eingabe!!");
inline const QString SpeichernFehlgeschlagen = QStringLiteral("Fehler beim Speicher der Mitglieder.");
// "Das Mitglied mit der Nummer n ist nicht gespeichert!"
QString MitgliedNichtGespeichert(qint32 mitgliederID);

// The variants of the save routine.
enum class Speichervorgang { Erstellen, Bearbeiten, Kuendigen, Stornieren, Begruessung, Einzug };

struct Speicherergebnis {
    bool gespeichert = false; // the row was written (or, for a status step, was there)
    bool statusGeaendert = false; // a status step changed Verarbeitungsstatus
    Mitgliedsmeldung meldung; // empty: nothing to show (a failure that was logged)
    qint32 positionieren = 0; // re-run the list and position it on this member; 0: don't
    QStringList fehlendePflichtfelder; // controls to mark (PflichtfelderPruefen shows the message)
};

// The required controls of `f` that are empty, for saving with bank collection as in `f`.
QStringList FehlendePflichtfelder(const Mitgliedsfelder& f, Speichermodus modus);

// The save routine: "Erstellen" appends the member with the typed number, staff member, status
// 10 and the first payment date as next due date; "Bearbeiten" writes the common columns and the
// leaving date, and the next due date only when the user changed it (or none is stored);
// "Kuendigen" (status 200, leaving date "Beendet am", remarks), "Stornieren" (150, leaving date
// today, remarks) up to status 200; "Begruessung" sets 20 from status 20 or below, "Einzug" 30
// from 30 or below. One transaction per call. A duplicate number and a value of the wrong type
// give their messages; any other failure is logged and shows nothing.
Speicherergebnis MitgliedSpeichern(const Mitgliedskontext& k, Speichervorgang vorgang, const Mitgliedsfelder& f);

} // namespace korvella::members
