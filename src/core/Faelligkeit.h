#pragma once

#include <QDate>

namespace korvella::core {

// Due date `tage` days after `start`, moved off a weekend: a Saturday adds 2 days, a Sunday 1.
// The caller's day count is changed accordingly. Public holidays are not considered.
QDate FaelligkeitBerechnen(const QDate& start, int& tage);

// The next due date of a member collected on `bisher` every `monate` calendar months: the day is
// kept, or becomes the last day of a shorter month (31 January + 1 month = 28/29 February; the
// next advance starts from that date). An invalid date stays invalid. The contribution run
// stages this date and the booking writes it: both take it from here.
QDate FaelligkeitVorruecken(const QDate& bisher, int monate);

} // namespace korvella::core
