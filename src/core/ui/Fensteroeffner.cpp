/*
 * Builds the German message shown for a window key this version lacks.
 */
#include "Fensteroeffner.h"

namespace korvella::core {

QString FensterUnbekanntMeldung(const QString& schluessel)
{
    return QStringLiteral("Das Fenster „%1“ ist in dieser Programmversion nicht enthalten.").arg(schluessel);
}

} // namespace korvella::core
