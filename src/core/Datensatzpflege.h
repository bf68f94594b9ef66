#pragma once

#include "data/Datenquelle.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace korvella::data {
class Verbindung;
}

namespace korvella::core {

// The note a member gets when the due-date advance terminates it.
inline const QString KuendigungDurchSystem = QStringLiteral(
    "Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das Austrittsdatum überschreitet.");

// Books a collection run: for every row of qryprmMitgliederDTA (status 10 to 150, the run's year,
// month and kind) the member's NaechsteFaelligkeit moves on by Intervall calendar months (the day
// kept or clipped to the month's end), ErstAbbuchungJN becomes true, an empty or "FRST" SepaType
// becomes "RCUR", and a member whose Austrittsdatum is not later than the new due date gets status
// 200 and the note above; the run row gets Einzugsdatum, erledigt, ADatum, EDatum (today), Aktiv
// false and the user. True when done; a failure is logged and gives false.
//
// This form works inside the caller's transaction (the SEPA run commits or rolls back the whole
// run); after false the caller must not commit.
bool NaechsteFaelligkeitSchreiben(data::Verbindung& verbindung, const QString& art, const QString& aDatum,
    const QString& jahr, const QString& monat, const QString& anwender, const QDateTime& jetzt);
// This form books in a transaction of its own: all rows or none.
bool NaechsteFaelligkeitSchreiben(const data::Datenquelle& quelle, const QString& art, const QString& aDatum,
    const QString& jahr, const QString& monat, const QString& anwender, const QDateTime& jetzt);

// Marks the invoice "YYYY-N" (year, "-", number) paid: GebuchtJN, Buchungsdatum, status 60.
// True when the invoice exists; a failure (a malformed reference too) is logged and gives false.
bool RechnungBuchen(
    const data::Datenquelle& quelle, const QString& anwender, const QString& referenz, const QDate& buchungsdatum);

// Sets the processing status of the row of `tabelle` with `schluesselSpalte` = schluessel and
// `jahrSpalte` = jahr: with `kalender` only ImKalenderEingetragenJN := true, otherwise
// Verarbeitungsstatus, GedrucktJN and Bemerkung. Table and column names must exist in the
// catalogue. True when saved; no such row and any other failure are logged and give false.
bool VerarbeitungsstatusSetzen(const data::Datenquelle& quelle, const QString& anwender, const QString& tabelle,
    const QString& schluesselSpalte, int schluessel, int status, bool gedruckt, const QString& bemerkung,
    const QString& jahrSpalte, int jahr, bool kalender);

// Stores Kopftext and Fusstext of the rows with `nummerSpalte` = rechnungsNr and `jahrSpalte` =
// rechnungsJahr; an empty text is stored as one blank. Returns the number of rows changed.
// Failures reach the caller as DbFehler.
qint64 KopfFusstextSpeichern(const data::Datenquelle& quelle, const QString& tabelle, int rechnungsNr,
    const QString& kopftext, const QString& fusstext, const QString& nummerSpalte, const QString& jahrSpalte,
    int rechnungsJahr);

} // namespace korvella::core
