#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace korvella::core {

// The desktop's folder chooser, owned by `fenster` and titled "Korvella 2015 " + " " + `titel`.
// It starts in the user's documents folder; any folder can be chosen, since shared folders are
// mounted outside of it. Gives the folder with a trailing "/", or "" when cancelled.
QString OrdnerWaehlen(QWidget* fenster, const QString& titel);

// How a window asks for a folder; tests pass their own answer.
using Ordnerwahl = std::function<QString(QWidget* fenster, const QString& titel)>;

} // namespace korvella::core
