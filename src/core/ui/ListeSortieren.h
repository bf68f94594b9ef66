#pragma once

class QTreeWidget;

namespace korvella::core {

// Sorts the list view by a column (from 0), ascending on the first call and then toggling on
// every call. A column of dates ("DD.MM.YYYY") sorts by date, one of numbers (German format,
// also with " €" or "%") by value, any other by text as a German reader orders it.
void ListeSortieren(QTreeWidget* liste, int spalte);

// Connects the clickable column headers of the list view to ListeSortieren.
void ListeSortierbarMachen(QTreeWidget* liste);

} // namespace korvella::core
