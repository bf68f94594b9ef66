#pragma once

#include "Kalenderdatei.h"

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QString>
#include <QStringList>

namespace korvella::scheduling {

inline const QString KeineKalenderMeldung = QStringLiteral("Konnten keine Outlook-Kalender ermittelt werden!");

// What the calendar operations work with: the calendar folder, the database for the invoice flag
// and the error log, the signed-in user.
struct KalenderUmgebung {
    QString ordner;
    data::Datenquelle quelle;
    QString anwender;
};

// The installation's calendar folder: one .ics file per calendar.
QString KalenderOrdner(const core::Programmordner& ordner);

// The file of a calendar: its name reduced to a file name, plus ".ics". "" for a name that leaves
// no file name ("", ".", "..", control characters).
QString KalenderPfad(const QString& ordner, const QString& kalender);

// Appends the name of every calendar of the folder (sorted by name) to `liste`. The folder is
// created when it is missing. False when it cannot be created or read; `liste` keeps what it had.
bool OutlookKalenderAnzeigen(const QString& ordner, QStringList& liste);

// Adds the appointment to the calendar (a new calendar file when there is none yet), then marks
// the invoice as entered in the calendar (Rechnungskopf.ImKalenderEingetragenJN; invoice number 0:
// an appointment of no single invoice, nothing marked). True when the
// appointment was saved; a failure is logged ("Fehler beim Erstellen des Fälligkeitstermin").
bool InOutlookEintragen(const KalenderUmgebung& umgebung, const Kalendereintrag& eintrag, int rechnungsNr,
    int rechnungsJahr, const QString& kalender);

// True when the calendar has an appointment with exactly this subject; with `loeschen` the first
// such appointment is removed. A failure is logged ("Fehler beim Löschen des Termins") and gives
// false; a calendar without file has no appointments.
bool CheckRechnung(const KalenderUmgebung& umgebung, const QString& betreff, bool loeschen, const QString& kalender);

} // namespace korvella::scheduling
