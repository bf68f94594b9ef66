#pragma once

#include "BerichtLayout.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvella::platform {

// Reports are measured and drawn in units of 1/1200 inch whatever the device, so that the page
// model, the PDF and the printed page break lines at the same places.
constexpr double BerichtEinheitenProMm = 1200.0 / 25.4;
// The font of a style at that resolution, unhinted so that widths scale exactly.
QFont BerichtFont(const BerichtSchrift& schrift);

// What lands on a page: a text, a line or a rectangle, in millimetres from the page's top left.
struct SeitenElement {
    enum class Art : quint8 { Text, Linie, Rechteck };
    Art art = Art::Text;
    bool umbruch = false;
    bool verkleinern = false;
    quint16 schrift = 0; // index into BerichtDokument::schriften
    int ausrichtung = 0; // Qt::AlignmentFlag, horizontal part
    QRectF rechteck;
    QString text;
    QColor farbe;
    QColor hintergrund;
    float staerke = 0.25f;
    const BerichtBereich* bereich = nullptr; // the section it came from
    const BerichtElement* element = nullptr; // the layout element it came from
};

// One band as placed: which section, for which data row (-1 for none), where and how tall.
struct BandPlatz {
    const BerichtBereich* bereich = nullptr;
    int zeile = -1;
    double oben = 0;
    double hoehe = 0;
};

struct BerichtSeite {
    std::vector<BandPlatz> baender;
    std::vector<SeitenElement> elemente;
};

// A report set into pages: everything a renderer needs, independent of the device. It owns the
// layout it was set from, so a preview can outlive the data and the call that produced it; page
// elements point into that layout, which therefore stays as it was set.
struct BerichtDokument {
    BerichtDokument() = default;
    BerichtDokument(BerichtDokument&&) = default;
    BerichtDokument& operator=(BerichtDokument&&) = default;
    // The page elements point into the layout, so a document is moved, never copied.
    BerichtDokument(const BerichtDokument&) = delete;
    BerichtDokument& operator=(const BerichtDokument&) = delete;

    BerichtLayout layout;
    QString titel;
    QSizeF papier; // mm
    std::vector<BerichtSchrift> schriften;
    std::vector<BerichtSeite> seiten;
    QStringList fehlendeSchriften; // families the layout names that the system lacks

    int seitenzahl() const { return static_cast<int>(seiten.size()); }
    // The texts of a page in reading order, for tests and the command line.
    QStringList texte(int seite) const;
    // The elements of a page that came from the named section and element.
    std::vector<const SeitenElement*> finde(int seite, const QString& bereich, const QString& element) const;
};

} // namespace korvella::platform
