#pragma once

#include "data/Datenquelle.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace korvella::scheduling {

// The appointment the reminder announces.
struct FaelligerTermin {
    QDateTime beginn;
    QDateTime ende;
    int erinnerungsintervall = 0; // minutes until it is announced again
    QString betreff;
};

// The user's first appointment due on `datum` by `uhrzeit` (qryprmTermineIntervall), nothing when
// there is none. Failures reach the caller as DbFehler.
std::optional<FaelligerTermin> Terminholen(
    const data::Datenquelle& quelle, const QString& anwender, const QDate& datum, const QTime& uhrzeit);

} // namespace korvella::scheduling
