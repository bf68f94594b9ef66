#pragma once

#include "data/Datenquelle.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace korvella::scheduling {

// One row of Termine: an appointment of a user, read by the reminder.
struct Termin {
    int terminID = 0; // 0: not stored yet
    QString betreff;
    QDateTime beginn;
    QDateTime ende;
    int erinnerungsintervall = 15; // minutes, 0 to 255
    QString ort;
    QString bemerkungen;
};

// Why the appointment cannot be stored, "" when it can.
QString TerminPruefen(const Termin& termin);

// The user's appointments (letter case of the name ignored), earliest first.
QList<Termin> TermineLesen(const data::Datenquelle& quelle, const QString& anwender);

// Stores a new appointment of the user; returns its TerminID.
int TerminAnlegen(
    const data::Datenquelle& quelle, const QString& anwender, const Termin& termin, const QDateTime& jetzt);

// Changes the user's appointment termin.terminID; false when the user has no such appointment.
bool TerminAendern(
    const data::Datenquelle& quelle, const QString& anwender, const Termin& termin, const QDateTime& jetzt);

// Deletes the user's appointment; false when the user has no such appointment.
bool TerminLoeschen(const data::Datenquelle& quelle, const QString& anwender, int terminID);

// Failures of the three writers reach the caller as DbFehler; an appointment that TerminPruefen
// refuses is not written (std::invalid_argument).

} // namespace korvella::scheduling
