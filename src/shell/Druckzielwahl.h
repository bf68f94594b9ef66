#pragma once

#include "platform/BerichtDrucker.h"

#include <QString>

#include <optional>

class QPrinter;

namespace korvella::shell {

// The print target a confirmed printer dialog stands for: the PDF folder of the file chosen for
// PDF output, else the printer chosen. Nothing when the dialog names neither.
std::optional<platform::BerichtDruckziel> DruckzielAusDrucker(const QPrinter& drucker);

// Prepares the dialog's printer so that it shows the current target: the printer, or PDF output
// into the target's folder.
void DruckzielInDrucker(const platform::BerichtDruckziel& ziel, QPrinter& drucker);

// The file name the dialog proposes for PDF output; reports name their files themselves.
inline const QString PdfVorschlag = QStringLiteral("Bericht.pdf");

// The confirmation after the target has been stored.
QString DruckzielGespeichertMeldung(const platform::BerichtDruckziel& ziel);

} // namespace korvella::shell
