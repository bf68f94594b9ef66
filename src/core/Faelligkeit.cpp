#include "Faelligkeit.h"

namespace korvella::core {

QDate FaelligkeitBerechnen(const QDate& start, int& tage)
{
    const int wochentag = start.addDays(tage).dayOfWeek();
    if (wochentag == Qt::Saturday)
        tage += 2;
    else if (wochentag == Qt::Sunday)
        tage += 1;
    return start.addDays(tage);
}

QDate FaelligkeitVorruecken(const QDate& bisher, int monate)
{
    // QDate::addMonths keeps the day or clips it to the end of a shorter month.
    return bisher.isValid() ? bisher.addMonths(monate) : QDate();
}

} // namespace korvella::core
