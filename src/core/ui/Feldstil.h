#pragma once

#include <QColor>

class QWidget;

namespace korvella::core {

// Background of a required field that is empty, and of the fields "Zeige Pflichtfelder" marks.
inline const QColor FarbePflichtfeldLeer{255, 255, 132};
inline const QColor FarbePflichtfeldZeigen{201, 201, 158};

// The system colours the program's fields return to: a field's own window colour and the button
// face that locked fields show.
QColor Fensterfarbe();
QColor Schaltflaechenfarbe();

// Controls are coloured and framed through a style sheet of their own, so that the colour holds
// under every desktop style (a palette alone is not honoured once style sheets are in play).
void HintergrundSetzen(QWidget* steuerelement, const QColor& farbe);
// The colour set by HintergrundSetzen, else what the control shows by default.
QColor Hintergrund(const QWidget* steuerelement);

// Black border, red border while focused.
void FeldstilSetzen(QWidget* feld);
// Black border, red border while focused, the light gradient of the program's buttons.
void KnopfstilSetzen(QWidget* knopf);

} // namespace korvella::core
