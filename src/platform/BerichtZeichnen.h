#pragma once

#include "BerichtDokument.h"

#include <QPageLayout>

#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace korvella::platform {

// The page layout a device needs for a document: its paper, no margins (the layout has its own).
QPageLayout BerichtSeitenlayout(const BerichtDokument& doc);

// Draws one page with the painter, whose origin is the paper's top left corner of a device with
// the given resolution.
void BerichtSeiteZeichnen(QPainter& painter, const BerichtDokument& doc, int seite, double dpiX, double dpiY);

// Draws pages [von, bis] (0-based, bis -1 = last) on a device the painter is already active on,
// starting a new device page between them. Throws BerichtAusgabeFehler(Druckfehler) when the
// device refuses a page.
void BerichtZeichnen(
    QPainter& painter, QPagedPaintDevice& geraet, const BerichtDokument& doc, int von = 0, int bis = -1);

// A text that does not fit the box it is drawn in, measured with its font's metrics as drawing
// does: one line wider than its box (drawing cuts it with "…"), or wrapped text that is wider or
// taller than its box (drawing clips it). A line allowed to shrink counts as fitting.
struct BerichtUeberlauf {
    int seite = 0;
    QString bereich;
    QString element; // its name, else its column or template
    QString text;
    QSizeF box; // mm
    QSizeF noetig; // mm
};
std::vector<BerichtUeberlauf> BerichtUeberlaeufe(const BerichtDokument& doc);

// Writes the document as a PDF file. The file appears complete or not at all. An existing file is
// replaced only when `ersetzen` is set (else DateiVorhanden); a folder or file that may not be
// written gives ZugriffVerweigert, a busy file DateiInBenutzung.
void BerichtAlsPdf(const BerichtDokument& doc, const QString& pfad, bool ersetzen);

} // namespace korvella::platform
