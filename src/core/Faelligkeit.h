#pragma once

#include <QDate>

namespace korvella::core {

// Due date `tage` days after `start`, moved off a weekend: a Saturday adds 2 days, a Sunday 1.
// The caller's day count is changed accordingly. Public holidays are not considered.
QDate FaelligkeitBerechnen(const QDate& start, int& tage);

} // namespace korvella::core
