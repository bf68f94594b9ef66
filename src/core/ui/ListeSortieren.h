#pragma once

#include <QtCore/qnamespace.h>

class QTreeWidget;

namespace korvella::core {

// The item data role of a cell's sort text: a cell that carries one sorts by it in place of the
// text it shows, e.g. a date shown as archived ("DDMMYYYY") with "DD.MM.YYYY" to sort by.
inline constexpr int SortierTextRolle = Qt::UserRole + 0x100;

// Sorts the list view by a column (from 0), ascending on the first call and then toggling on
// every call. A cell's sort text (SortierTextRolle), else its text, decides: a column of dates
// ("DD.MM.YYYY") sorts by date, one of numbers (German format, also with " €" or "%") by value,
// any other by text as a German reader orders it.
void ListeSortieren(QTreeWidget* liste, int spalte);

// Connects the clickable column headers of the list view to ListeSortieren.
void ListeSortierbarMachen(QTreeWidget* liste);

} // namespace korvella::core
