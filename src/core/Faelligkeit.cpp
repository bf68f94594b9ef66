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

} // namespace korvella::core
