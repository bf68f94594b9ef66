#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvella::core {

// One column of a multi-column selection list. The width is in twips (15 twips per pixel at
// 96 dpi); width 0 hides the column.
struct AuswahlSpalte {
    QString titel;
    int breite = 0;
};

// What a list filler puts into a multi-column drop-down. The filler decides the content; the
// widget that shows it only renders this description.
struct Auswahlliste {
    // Empty: a plain single-column list whose items are the values themselves. An item may carry
    // more tab-separated parts than there are columns; those are values without a visible column.
    QList<AuswahlSpalte> spalten;
    // 1-based column numbers; 0 when the list has no column set-up.
    int gebundeneSpalte = 0; // its value is the control's value
    int anzeigeSpalte = 0; // shown in the closed field
    bool autoVervollstaendigen = false;
    // True: the control's items are replaced; false: the items are appended to what is there.
    bool leerenZuerst = true;
    // True: the text the field showed before the items were replaced stays in the field.
    bool textBehalten = false;
    // One text per item, its columns separated by '\t'.
    QStringList zeilen;
    // Index of the control's item to select after filling; -1 leaves the selection alone.
    int auswahl = -1;
};

} // namespace korvella::core
