#pragma once

#include <QList>

class QWidget;

namespace korvella::core {

// Puts the controls `neben` into the grid cell of `erstes`, as one row: what a record window shows
// as one labelled line ("Land / PLZ", the town with its buttons, the block with its date). With
// `erstesDehnen` the first control takes the row's free width, otherwise the row ends in a stretch.
// `erstes` must stand in the grid layout of its page.
void Nebeneinander(QWidget* erstes, const QList<QWidget*>& neben, bool erstesDehnen = false);

} // namespace korvella::core
