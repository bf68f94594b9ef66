#pragma once

#include "Auswahlliste.h"

#include "data/Datenquelle.h"

#include <QString>

namespace korvella::core {

// Single-value look-ups. Unless noted, a look-up that finds no row, or fails otherwise, writes one
// Logbuch row (with the signed-in user `anwender`) and returns its empty result.

// Town of the first postcode-and-town pair (qryPLZOrt) with that postcode; "" when none.
QString FindeOrt(const data::Datenquelle& quelle, const QString& anwender, const QString& plz);
// Postcode of the first pair with that town (letter case ignored); "" when none.
QString FindePLZ(const data::Datenquelle& quelle, const QString& anwender, const QString& ort);

// PersonalID of the staff member of that association with that name; "*" when there is none
// (not logged), "" after a failure.
QString FindePersonalID(const data::Datenquelle& quelle, const QString& anwender, const QString& name, qint32 firmenID);

// Company tables by kind: 1 FirmenstammIntern, 2 FirmenstammExtern.
// Name of the company; a missing row counts as a failure.
QString FindeFirmenstammName(const data::Datenquelle& quelle, const QString& anwender, qint32 firmenID, int art);
// FirmenID of the first company with that name (letter case ignored); 0 when none (not logged).
qint32 FindeFirmenstammID(const data::Datenquelle& quelle, const QString& anwender, const QString& name, int art);

// "Name, Vorname" of the member, or "Name" when the first name is empty.
QString FindeMitgliederName(const data::Datenquelle& quelle, const QString& anwender, int mitgliederID);

// ErloeskontoID of the revenue account with that account number. Does not log: a missing account
// (3021) and any other failure reach the caller as DbFehler.
int FindeErloeskontoID(const data::Datenquelle& quelle, qint32 erloeskonto);
// Account number of the revenue account with that ID; a missing row counts as a failure.
qint32 FindeErloeskonto(const data::Datenquelle& quelle, const QString& anwender, int erloeskontoID);

// The message for a call of WertVorhanden with an empty argument.
inline const QString WertVorhandenParameterUngueltig
    = QStringLiteral("Die Abfrage wird u.U eine falsche Rückgabe liefern, da mindestens ein Parameter ungültig war!");

// True when `tabelle` has a row whose `bedingungsSpalte` equals `wert` (text without regard to
// letter case, numbers as numbers). Table and column names must exist in the database's
// catalogue, otherwise DbFehler 3265 is thrown before any SQL runs. An empty argument gives false
// and, through `meldung`, the error message the caller shows. Does not log.
bool WertVorhanden(const data::Datenquelle& quelle, const QString& tabelle, const QString& spalte,
    const QString& bedingungsSpalte, const QString& wert, QString* meldung = nullptr);

// Every user name of table Anwender, one single-column item each, the list cleared first. An empty
// users table counts as a failure, logged with the user "Kein Anwender".
Auswahlliste AnwenderLesen(const data::Datenquelle& quelle);

} // namespace korvella::core
