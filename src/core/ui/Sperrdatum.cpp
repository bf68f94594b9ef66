#include "Sperrdatum.h"

#include "Datumsfelder.h"
#include "Textfeld.h"

#include <QCheckBox>

namespace korvella::core {

void SperrdatumVerbinden(QCheckBox* sperre, Textfeld* datum)
{
    datum->setReadOnly(true);
    datum->artSetzen(Textfeld::Art::Normal);
    // Only the user's click sets or clears the date; a row shown brings its own.
    QObject::connect(sperre, &QCheckBox::clicked, datum, [datum](bool an) {
        if (an)
            HeuteAnzeigen(datum);
        else
            datum->clear();
    });
}

} // namespace korvella::core
