#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace korvella::core {

// The message for n empty required fields.
QString PflichtfelderMeldung(int anzahl);

// Required-field check: empty fields and labels are painted yellow and counted, the others get
// the window colour back; with any missing, the message is shown and the first empty field gets
// the focus (a drop-down field also opens its list). True when something is missing; the caller
// stops then. Controls without a text (check boxes, buttons) are passed over.
bool PflichtfelderPruefen(const QList<QWidget*>& steuerelemente);

// A required field marked empty by PflichtfelderPruefen gets the window colour back as soon as it
// holds a text again, typed or shown, not only at the next check.
void PflichtmarkeBeimFuellenLoesen(QWidget* steuerelement);

// "Zeige Pflichtfelder": marks the given controls.
void PflichtfelderZeigen(const QList<QWidget*>& steuerelemente);

// Locks (disabled, button-face colour) or unlocks (enabled, window colour; button face for a
// read-only field) the given controls.
void SteuerelementeSperren(bool sperren, const QList<QWidget*>& steuerelemente);

} // namespace korvella::core
