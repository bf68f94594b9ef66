/*
 * Opens the map window with postcode, town and street as its texts, passing no mode and no
 * numbers.
 */
#include "Karte.h"

#include "Fensteroeffner.h"

namespace korvella::core {

void KarteOeffnen(Fensteroeffner* oeffner, const QString& plz, const QString& ort, const QString& strasse)
{
    const QString p = plz.trimmed();
    const QString o = ort.trimmed();
    if (p.isEmpty() || o.isEmpty() || !oeffner)
        return;
    oeffner->oeffnen(QStringLiteral("frmMap"), {{}, {}, {p, o, strasse.trimmed()}});
}

} // namespace korvella::core
