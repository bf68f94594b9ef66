/*
 * Turns a set BerichtDokument into painted pages. BerichtSeiteZeichnen draws one page's elements,
 * BerichtZeichnen runs it over a page range on a paged device, and BerichtAlsPdf wraps that in a
 * QPdfWriter at 1200 dpi that writes through a QSaveFile. BerichtUeberlaeufe measures texts with
 * the same metrics and the same half-unit slack that drawing uses, so what it reports is what
 * drawing cuts or clips. Geometry stays in millimetres in the document and is converted for each
 * element; fonts and metrics are built lazily per font index and cached only for the length of one
 * call.
 */
#include "BerichtZeichnen.h"

#include "BerichtFehler.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>
#include <optional>

namespace korvella::platform {
namespace {

// Painter units per millimetre; every element rectangle and line thickness is multiplied by it
// before drawing.
constexpr double Einheit = BerichtEinheitenProMm;

QRectF inEinheiten(const QRectF& mm)
{
    return QRectF(mm.x() * Einheit, mm.y() * Einheit, mm.width() * Einheit, mm.height() * Einheit);
}

// Maps the errno left by a failed open or commit to a report error code. An errno it does not know
// falls back to the target folder: for example, errno 0 with an existing read-only folder gives
// ZugriffVerweigert, anything else gives Sonstiger.
int fehlercodeAus(int errnoWert, const QString& pfad)
{
    switch (errnoWert) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return berichtfehler::ZugriffVerweigert;
    case EBUSY:
    case ETXTBSY:
        return berichtfehler::DateiInBenutzung;
    case ENOMEM:
        return berichtfehler::ZuWenigSpeicher;
    default:
        break;
    }
    const QFileInfo ordner(QFileInfo(pfad).absolutePath());
    if (ordner.exists() && !ordner.isWritable())
        return berichtfehler::ZugriffVerweigert;
    return berichtfehler::Sonstiger;
}

// Half a unit of slack, as drawing allows, so that a text exactly as wide as its box is not cut.
constexpr double Spielraum = 0.5;

// Only such texts take the single drawText at a baseline; a wrap flag or an embedded newline sends
// a text to the rectangle-based layout instead.
bool einzeilig(const SeitenElement& e)
{
    return !e.umbruch && !e.text.contains(u'\n');
}

} // namespace

// QPageSize is given the portrait size and the orientation is given separately. For example,
// 297×210 paper becomes a 210×297 size with Landscape. FuzzyMatch lets the size snap to a nearby
// named standard size.
QPageLayout BerichtSeitenlayout(const BerichtDokument& doc)
{
    const bool quer = doc.papier.width() > doc.papier.height();
    const QSizeF hoch = quer ? doc.papier.transposed() : doc.papier;
    return QPageLayout(QPageSize(hoch, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
        quer ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void BerichtSeiteZeichnen(QPainter& painter, const BerichtDokument& doc, int seite, double dpiX, double dpiY)
{
    painter.save();
    // After scaling, one painter unit is 1/1200 inch of the device. At 300 dpi the factor is 0.25;
    // on the 1200 dpi PDF writer it is 1.
    painter.scale(dpiX / 1200.0, dpiY / 1200.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Indexed by e.schrift; they are optional so that fonts not used on this page are never built.
    std::vector<std::optional<QFont>> fonts(doc.schriften.size());
    std::vector<std::optional<QFontMetricsF>> metriken(doc.schriften.size());
    // These track the painter's current font and pen to skip redundant setFont/setPen calls. The
    // values -1 and an invalid colour force the first text to set both.
    int aktiveSchrift = -1;
    QColor aktiveFarbe;

    for (const SeitenElement& e : doc.seiten.at(static_cast<size_t>(seite)).elemente) {
        const QRectF r = inEinheiten(e.rechteck);
        // The width is kept at least one unit so that a very thin line still shows.
        const QPen stift(e.farbe, std::max(1.0, e.staerke * Einheit));
        switch (e.art) {
        case SeitenElement::Art::Linie:
            painter.setPen(stift);
            painter.drawLine(r.topLeft(), r.bottomRight());
            // Drawing a line replaced the pen, so the remembered text colour is reset and the next
            // text sets its pen again.
            aktiveFarbe = QColor();
            continue;
        case SeitenElement::Art::Rechteck:
            if (e.hintergrund.isValid())
                painter.fillRect(r, e.hintergrund);
            // A rectangle's background is drawn on its own; its border only when its layout
            // element asks for a frame.
            if (e.element && e.element->rahmen) {
                painter.setPen(stift);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                aktiveFarbe = QColor();
            }
            continue;
        case SeitenElement::Art::Text:
            break;
        }
        // The background is filled even when the text is empty.
        if (e.hintergrund.isValid())
            painter.fillRect(r, e.hintergrund);
        if (e.text.isEmpty())
            continue;
        if (aktiveSchrift != e.schrift) {
            auto& f = fonts[e.schrift];
            if (!f)
                f = BerichtFont(doc.schriften[e.schrift]);
            painter.setFont(*f);
            aktiveSchrift = e.schrift;
            if (!metriken[e.schrift])
                metriken[e.schrift].emplace(*f);
        }
        if (aktiveFarbe != e.farbe) {
            painter.setPen(e.farbe);
            aktiveFarbe = e.farbe;
        }
        const QFontMetricsF& fm = *metriken[e.schrift];
        // Multi-line or wrapping text is laid out by Qt inside the rectangle, from its top edge;
        // it gets no shrinking and no ellipsis.
        if (!einzeilig(e)) {
            painter.drawText(r, e.ausrichtung | Qt::AlignTop | (e.umbruch ? Qt::TextWordWrap : 0), e.text);
            continue;
        }
        // One line: placed by its advance; too wide, it gets a smaller font or is cut with an ellipsis
        // rather than run into the next column.
        QString text = e.text;
        double breite = fm.horizontalAdvance(text);
        // The baseline is the top plus the ascent, so the line's top touches the rectangle's top.
        double grundlinie = r.top() + fm.ascent();
        const bool kleiner = breite > r.width() + Spielraum && e.verkleinern;
        if (kleiner) {
            QFont f = *fonts[e.schrift];
            // Scales the pixel size by box width over text width. For example, a 40 px font with a
            // 300-unit text in a 240-unit box gives 32 px. The size is never below 1.
            f.setPixelSize(std::max(1, static_cast<int>(f.pixelSize() * r.width() / breite)));
            painter.setFont(f);
            breite = QFontMetricsF(f).horizontalAdvance(text);
            // The shrunken font is not cached, so -1 forces the next text to set its regular font
            // again.
            aktiveSchrift = -1;
        } else if (breite > r.width() + Spielraum) {
            text = fm.elidedText(text, Qt::ElideRight, r.width());
            breite = fm.horizontalAdvance(text);
        }
        // Alignment uses the advance after shrinking or eliding. For example, a right-aligned
        // 120-unit text in a box from 100 to 400 starts at 280.
        double x = r.left();
        if (e.ausrichtung & Qt::AlignRight)
            x = r.right() - breite;
        else if (e.ausrichtung & Qt::AlignHCenter)
            x = r.left() + (r.width() - breite) / 2;
        painter.drawText(QPointF(x, grundlinie), text);
    }
    painter.restore();
}

std::vector<BerichtUeberlauf> BerichtUeberlaeufe(const BerichtDokument& doc)
{
    std::vector<std::optional<QFontMetricsF>> metriken(doc.schriften.size());
    std::vector<BerichtUeberlauf> liste;
    for (int s = 0; s < doc.seitenzahl(); ++s) {
        for (const SeitenElement& e : doc.seiten[static_cast<size_t>(s)].elemente) {
            // Lines allowed to shrink are skipped because drawing always makes them fit.
            if (e.art != SeitenElement::Art::Text || e.text.isEmpty() || (einzeilig(e) && e.verkleinern))
                continue;
            auto& fm = metriken[e.schrift];
            if (!fm)
                fm.emplace(BerichtFont(doc.schriften[e.schrift]));
            const QRectF r = inEinheiten(e.rechteck);
            QSizeF noetig;
            bool passt = true;
            if (einzeilig(e)) {
                noetig = QSizeF(fm->horizontalAdvance(e.text), fm->height());
                passt = noetig.width() <= r.width() + Spielraum;
            } else {
                // The near-unbounded height lets only the box width constrain wrapping; the
                // resulting height is then compared with the box height.
                noetig = fm->boundingRect(QRectF(0, 0, r.width(), 1e9),
                               e.ausrichtung | Qt::AlignTop | (e.umbruch ? Qt::TextWordWrap : 0), e.text)
                             .size();
                passt = noetig.width() <= r.width() + Spielraum && noetig.height() <= r.height() + Spielraum;
            }
            if (passt)
                continue;
            BerichtUeberlauf u;
            u.seite = s;
            u.bereich = e.bereich ? e.bereich->name : QString();
            if (e.element)
                u.element = !e.element->name.isEmpty() ? e.element->name
                    : !e.element->quelle.isEmpty()     ? e.element->quelle
                                                       : e.element->vorlage;
            u.text = e.text;
            u.box = e.rechteck.size();
            // Both sizes are reported in millimetres, like the box.
            u.noetig = QSizeF(noetig.width() / Einheit, noetig.height() / Einheit);
            liste.push_back(std::move(u));
        }
    }
    return liste;
}

void BerichtZeichnen(QPainter& painter, QPagedPaintDevice& geraet, const BerichtDokument& doc, int von, int bis)
{
    // A negative or too large bis means the last page; von is used as given.
    if (bis < 0 || bis >= doc.seitenzahl())
        bis = doc.seitenzahl() - 1;
    const double dpiX = geraet.logicalDpiX();
    const double dpiY = geraet.logicalDpiY();
    for (int s = von; s <= bis; ++s) {
        // A new page is begun only between pages, because the device already has its first page
        // when the painter began.
        if (s > von && !geraet.newPage())
            throw BerichtAusgabeFehler(
                berichtfehler::Druckfehler, QStringLiteral("Seite %1 konnte nicht begonnen werden.").arg(s + 1));
        BerichtSeiteZeichnen(painter, doc, s, dpiX, dpiY);
    }
}

void BerichtAlsPdf(const BerichtDokument& doc, const QString& pfad, bool ersetzen)
{
    const QFileInfo info(pfad);
    // This test comes before the folder test, so an existing folder without `ersetzen` gives
    // DateiVorhanden.
    if (info.exists() && !ersetzen)
        throw BerichtAusgabeFehler(berichtfehler::DateiVorhanden,
            QStringLiteral("Die Datei %1 ist bereits vorhanden.").arg(QDir::toNativeSeparators(pfad)));
    if (info.isDir())
        throw BerichtAusgabeFehler(
            berichtfehler::ZugriffVerweigert, QStringLiteral("%1 ist ein Ordner.").arg(QDir::toNativeSeparators(pfad)));
    // QSaveFile writes to a temporary file and replaces the target only on commit; an exception
    // before commit leaves any existing file untouched.
    QSaveFile datei(pfad);
    // Cleared so that a stale errno does not choose the error code.
    errno = 0;
    if (!datei.open(QIODevice::WriteOnly)) {
        const int e = errno;
        throw BerichtAusgabeFehler(fehlercodeAus(e, pfad),
            QStringLiteral("%1 kann nicht geschrieben werden: %2")
                .arg(QDir::toNativeSeparators(pfad), datei.errorString()));
    }
    {
        // This scope makes the writer and painter finish writing into the file before commit.
        QPdfWriter pdf(&datei);
        // This matches the 1200-unit scaling in BerichtSeiteZeichnen, so the painter scale factor
        // is 1 here.
        pdf.setResolution(1200);
        pdf.setPageLayout(BerichtSeitenlayout(doc));
        pdf.setTitle(doc.titel);
        pdf.setCreator(QStringLiteral("Korvella"));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw BerichtAusgabeFehler(berichtfehler::Druckfehler, QStringLiteral("PDF-Ausgabe nicht möglich."));
        BerichtZeichnen(painter, pdf, doc);
        painter.end();
    }
    errno = 0;
    if (!datei.commit()) {
        const int e = errno;
        // A full disk maps to Druckfehler; every other errno goes through fehlercodeAus.
        throw BerichtAusgabeFehler(e == ENOSPC ? berichtfehler::Druckfehler : fehlercodeAus(e, pfad),
            QStringLiteral("%1 konnte nicht geschrieben werden: %2")
                .arg(QDir::toNativeSeparators(pfad), datei.errorString()));
    }
}

} // namespace korvella::platform
