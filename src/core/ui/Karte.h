#pragma once

#include <QString>

namespace korvella::core {

class Fensteroeffner;

// Opens the map window ("frmMap") on an address through the opener. Without a postcode or a town
// (or without an opener) nothing opens; the texts are taken trimmed.
void KarteOeffnen(Fensteroeffner* oeffner, const QString& plz, const QString& ort, const QString& strasse);

} // namespace korvella::core
