#pragma once

#include <QString>

class QWidget;

namespace korvella::core {

// Tool tips of the own buttons of the program's text fields, by the field's kind.
inline const QString HinweisWaehrung = QStringLiteral("Währung inkl. Taschenrechner");
inline const QString HinweisDatum = QStringLiteral("Kalender öffnen");
inline const QString HinweisDatei = QStringLiteral("Datei auswählen");
inline const QString HinweisOrdner = QStringLiteral("Ordner auswählen");

// What every child window runs at load: it is centred in the main window's client area (the MDI
// area; a dialog over its parent window) when it is first shown, its buttons and fields get the
// program's look, their tool tips show as a note titled "Hinweis", and the tool tip of the
// focused field goes to the status bar (a blank when the field loses the focus).
void FormularEinrichten(QWidget* fenster);

// Moves the window to the centre of the main window's client area, 200 twips up and to the left,
// never beyond its top-left corner. FormularEinrichten does this by itself at the first show.
void FormularZentrieren(QWidget* fenster);

// Closes the window as the user sees it: its MDI sub-window when it sits in one (closing only the
// inner widget would leave an empty frame behind), the window itself otherwise.
void FensterSchliessen(QWidget* fenster);

} // namespace korvella::core
