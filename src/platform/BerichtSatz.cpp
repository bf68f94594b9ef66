/*
 * Sets a report layout and a data result into pages. BerichtSetzen takes its own copy of the
 * layout into the document, lists font families the system lacks and runs a Setzer once. The
 * Setzer first prepares every element: its font index, its source column and the parts of its
 * template. It then walks the rows, opening and closing group levels, and places headers, detail
 * and footers, starting a new page when a band does not fit. Each band is built by bauen, which
 * resolves texts and applies the height changes of growing elements, and platzieren puts it at the
 * running position m_y. The page count is filled in after the last page exists, and page elements
 * keep pointers into doc.layout, so that layout must not change afterwards.
 */
#include "BerichtSatz.h"

#include "Zahlenformat.h"

#include "core/Namen.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace korvella::platform {
namespace {

using Art = BerichtBereich::Art;

// Stands for the page count until the last page is known; private use, never in data.
constexpr char16_t SeitenMarke = 0xE000;
// Slack in millimetres for position comparisons, so that rounding neither forces an extra page nor
// counts touching elements as overlapping.
constexpr double Toleranz = 1e-6;

// One piece of a Feld template: literal text, a formatted column, a surname and first-name pair,
// the page number, the page count or the print date.
struct Teil {
    enum class Art { Text, Spalte, Name, Seite, Seiten, Druckdatum };
    Art art = Art::Text;
    QString text; // Text: literal; Spalte: format
    int spalte = -1;
    int vorname = -1; // Name: the first name's column
};

// Worked out once per element by vorbereiten. spalte is the source column of a Feld with quelle,
// except for Anzahl. teile holds the template parts when quelle is empty. seitenbezug lets setzen
// find the fields whose page-count mark must be replaced at the end.
struct Vorbereitet {
    int spalte = -1;
    std::vector<Teil> teile;
    quint16 schrift = 0;
    bool seitenbezug = false;
};

// Holds the running state of one setting run; setzen is the only entry point and is meant to be
// called once per instance.
class Setzer {
public:
    Setzer(BerichtDokument& doc, const data::Ergebnis& daten, const QDateTime& druckzeit)
        : m_doc(doc)
        , m_layout(doc.layout)
        , m_daten(daten)
        , m_druckzeit(druckzeit)
        , m_zeilen(static_cast<int>(daten.zeilen.size()))
    {
    }

    void setzen();

private:
    // A built section: element rectangles relative to the band's top, and its height after growing
    // elements are applied.
    struct Band {
        std::vector<SeitenElement> elemente;
        double hoehe = 0;
    };
    // One grouping level. Rows belong to one group while the columns of this level and of every
    // outer level are equal.
    struct Gruppe {
        const BerichtBereich* kopf = nullptr;
        const BerichtBereich* fuss = nullptr;
        std::vector<int> spalten;
        // The open group: rows [von, bis); von < 0 while none is open.
        int von = -1;
        int bis = -1;
    };

    int spalte(const QString& name, const QString& wo) const;
    quint16 schriftIndex(const BerichtSchrift& s);
    void vorbereiten();
    QString feldText(const BerichtElement& e, const Vorbereitet& v, int zeile, int von, int bis) const;
    double textHoehe(quint16 schrift, double breite, const QString& text, int ausrichtung);
    Band bauen(const BerichtBereich& b, int zeile, int von, int bis);
    void platzieren(Band&& band, const BerichtBereich& b, int zeile);
    void bandSetzen(const BerichtBereich* b, int zeile, int von, int bis);
    void seiteBeginnen(int zeile);
    void seiteAbschliessen();
    void neueSeite(int zeile);
    bool seiteHatInhalt() const { return m_y > m_koerperAnfang + Toleranz; }
    bool gleicheGruppe(int ebene, int a, int b) const;
    int gruppenEnde(int ebene, int von) const;
    double nachlaufHoehe(int zeile, int ab);

    BerichtDokument& m_doc;
    BerichtLayout& m_layout;
    const data::Ergebnis& m_daten;
    QDateTime m_druckzeit;
    int m_zeilen;
    // Keyed by element address in m_layout, which stays valid because the layout is not changed
    // while setting.
    std::map<const BerichtElement*, Vorbereitet> m_vorbereitet;
    // Runs parallel to m_doc.schriften: schriftIndex appends an empty slot with each new font, and
    // textHoehe fills it the first time that font is measured.
    std::vector<std::optional<QFontMetricsF>> m_metriken;
    std::vector<Gruppe> m_gruppen;

    const BerichtBereich* m_berichtskopf = nullptr;
    const BerichtBereich* m_seitenkopf = nullptr;
    const BerichtBereich* m_detail = nullptr;
    const BerichtBereich* m_seitenfuss = nullptr;
    const BerichtBereich* m_berichtsfuss = nullptr;

    // The page being filled; it points into m_doc.seiten and is reset by seiteBeginnen.
    BerichtSeite* m_seite = nullptr;
    // Vertical position in mm from the page top. m_koerperAnfang is where the body starts below
    // the headers, and m_grenze is the lowest y a body band may reach above the page footer and
    // bottom margin.
    double m_y = 0;
    double m_koerperAnfang = 0;
    double m_grenze = 0;
    double m_fussHoehe = 0;
    // Row of the last placed body band, handed to the page footer so its fields show that row's
    // values.
    int m_letzteZeile = -1;
    // Set after a section with neueSeiteDanach, so the next placed band opens a new page first.
    bool m_umbruchVorNaechstem = false;
};

// Finds a column case-insensitively by matching an anchored, escaped pattern against whole column
// names, so "betrag" finds "Betrag" but not "Betrag2". The error names the layout and the place
// (section/element or "Gruppe").
int Setzer::spalte(const QString& name, const QString& wo) const
{
    const qsizetype i = m_daten.spalten.indexOf(QRegularExpression(
        QStringLiteral("^%1$").arg(QRegularExpression::escape(name)), QRegularExpression::CaseInsensitiveOption));
    if (i < 0)
        throw BerichtLayoutFehler(
            QStringLiteral("Die Daten des Berichts %1 haben keine Spalte %2 (%3)").arg(m_layout.name, name, wo));
    return static_cast<int>(i);
}

// Linear search through the fonts already used; equal styles (operator==) share one index. A new
// style is appended together with its empty metrics slot.
quint16 Setzer::schriftIndex(const BerichtSchrift& s)
{
    const auto it = std::find(m_doc.schriften.begin(), m_doc.schriften.end(), s);
    if (it != m_doc.schriften.end())
        return static_cast<quint16>(it - m_doc.schriften.begin());
    m_doc.schriften.push_back(s);
    m_metriken.emplace_back();
    return static_cast<quint16>(m_doc.schriften.size() - 1);
}

// Parses every template before any page is set, so an unknown column or bad placeholder throws
// early. The pattern takes a name without braces or colons and an optional format after a colon.
// For "{Betrag:##,##0.00} €" this gives a Spalte part with format "##,##0.00" and a Text part "
// €".
void Setzer::vorbereiten()
{
    static const QRegularExpression platzhalter(QStringLiteral("\\{([^{}:]+)(?::([^{}]*))?\\}"));
    for (const BerichtBereich& b : m_layout.bereiche) {
        for (const BerichtElement& e : b.elemente) {
            Vorbereitet v;
            v.schrift = schriftIndex(e.schrift);
            const QString wo = b.name + u'/' + e.name;
            // Anzahl counts rows and needs no column; Summe and plain fields read quelle.
            if (e.art == BerichtElement::Art::Feld && !e.quelle.isEmpty()
                && !(e.funktion == BerichtElement::Funktion::Anzahl))
                v.spalte = spalte(e.quelle, wo);
            // A template is parsed only when quelle is empty; with a quelle the vorlage is not
            // used.
            if (e.art == BerichtElement::Art::Feld && e.quelle.isEmpty()) {
                qsizetype pos = 0;
                auto treffer = platzhalter.globalMatch(e.vorlage);
                while (treffer.hasNext()) {
                    const auto t = treffer.next();
                    // Literal text between the previous placeholder and this one.
                    if (t.capturedStart() > pos)
                        v.teile.push_back({Teil::Art::Text, e.vorlage.mid(pos, t.capturedStart() - pos), -1});
                    const QString name = t.captured(1).trimmed();
                    if (name == u"Seite") {
                        v.teile.push_back({Teil::Art::Seite, {}, -1});
                        v.seitenbezug = true;
                    } else if (name == u"Seiten") {
                        v.teile.push_back({Teil::Art::Seiten, {}, -1});
                        v.seitenbezug = true;
                    } else if (name == u"Druckdatum") {
                        v.teile.push_back({Teil::Art::Druckdatum, t.captured(2), -1});
                    } else if (name.contains(u',')) {
                        // "{Name, Vorname}": the two columns joined as names are everywhere.
                        const QStringList teile = name.split(u',');
                        // Exactly two names are accepted; "{A, B, C}" throws.
                        if (teile.size() != 2)
                            throw BerichtLayoutFehler(QStringLiteral("Ungültiger Platzhalter {%1} (%2)").arg(name, wo));
                        v.teile.push_back(
                            {Teil::Art::Name, {}, spalte(teile[0].trimmed(), wo), spalte(teile[1].trimmed(), wo)});
                    } else {
                        v.teile.push_back({Teil::Art::Spalte, t.captured(2), spalte(name, wo)});
                    }
                    pos = t.capturedEnd();
                }
                // Text after the last placeholder, or the whole vorlage when it has none.
                if (pos < e.vorlage.size())
                    v.teile.push_back({Teil::Art::Text, e.vorlage.mid(pos), -1});
            }
            // Every element gets an entry, lines and captions too, so the at() calls in bauen
            // always find one.
            m_vorbereitet.emplace(&e, std::move(v));
        }
    }
}

// With zeile -1 (a report without rows) every column reads as an empty value. von and bis bound
// the rows that Summe and Anzahl cover.
QString Setzer::feldText(const BerichtElement& e, const Vorbereitet& v, int zeile, int von, int bis) const
{
    const auto wert = [&](int spalte) -> data::Wert {
        static const data::Wert leer;
        return zeile >= 0 ? m_daten.zeilen[static_cast<size_t>(zeile)][static_cast<size_t>(spalte)] : leer;
    };
    switch (e.funktion) {
    case BerichtElement::Funktion::Anzahl:
        // For rows 3 to 7 (bis 7, von 3) this gives 4, formatted with "0" unless a format is set.
        return ZahlFormatieren(bis - von, e.format.isEmpty() ? QStringLiteral("0") : e.format);
    case BerichtElement::Funktion::Summe: {
        // Added up in millionths, so that money sums do not drift.
        qint64 summe = 0;
        // Each value is scaled and rounded before adding: 0.1 and 0.2 become 100000 and 200000,
        // and the sum 300000 gives exactly 0.3.
        for (int z = von; z < bis; ++z)
            summe
                += std::llround(m_daten.zeilen[static_cast<size_t>(z)][static_cast<size_t>(v.spalte)].alsZahl() * 1e6);
        return WertFormatieren(data::Wert(static_cast<double>(summe) / 1e6), e.format);
    }
    case BerichtElement::Funktion::Keine:
        break;
    }
    if (v.spalte >= 0) {
        QString text = WertFormatieren(wert(v.spalte), e.format);
        // The formatted text is looked up first, then "*", and it stays unchanged when neither is
        // present.
        if (!e.texte.isEmpty())
            text = e.texte.value(text, e.texte.value(QStringLiteral("*"), text));
        return text;
    }
    QString text;
    for (const Teil& t : v.teile) {
        switch (t.art) {
        case Teil::Art::Text:
            text += t.text;
            break;
        case Teil::Art::Spalte:
            text += WertFormatieren(wert(t.spalte), t.text);
            break;
        case Teil::Art::Name:
            text += core::NameVorname(WertFormatieren(wert(t.spalte), {}), WertFormatieren(wert(t.vorname), {}));
            break;
        case Teil::Art::Seite:
            // The page being set already counts, because seiteBeginnen appends the page before any
            // band is built.
            text += QString::number(m_doc.seitenzahl());
            break;
        case Teil::Art::Seiten:
            // The mark stands in for the total and is replaced at the end of setzen.
            text += QChar(SeitenMarke);
            break;
        case Teil::Art::Druckdatum:
            text += DatumFormatieren(m_druckzeit, t.text.isEmpty() ? QStringLiteral("dd.mm.yyyy") : t.text);
            break;
        }
    }
    return text;
}

// Lays the text out at the element's width with word wrap and practically unlimited height, then
// converts the height back to millimetres. Empty text needs no height.
double Setzer::textHoehe(quint16 schrift, double breite, const QString& text, int ausrichtung)
{
    if (text.isEmpty())
        return 0;
    auto& m = m_metriken[schrift];
    if (!m)
        m.emplace(BerichtFont(m_doc.schriften[schrift]));
    const QRectF r = m->boundingRect(
        QRectF(0, 0, breite * BerichtEinheitenProMm, 1e9), ausrichtung | Qt::AlignTop | Qt::TextWordWrap, text);
    return r.height() / BerichtEinheitenProMm;
}

// Builds one section for row zeile and range [von, bis) in two passes. The first resolves the
// texts and the growth of each element. The second runs only when something grew or shrank: it
// moves what lies below and works out the band's extra height.
Setzer::Band Setzer::bauen(const BerichtBereich& b, int zeile, int von, int bis)
{
    struct Roh {
        const BerichtElement* e;
        QString text;
        double wachstum = 0;
        double verschiebung = 0;
        bool zeigen = true;
    };
    const bool seitenband = b.art == Art::Seitenkopf || b.art == Art::Seitenfuss;
    const int seite = m_doc.seitenzahl();
    std::vector<Roh> roh;
    roh.reserve(static_cast<size_t>(b.elemente.size()));
    bool veraendert = false;
    for (const BerichtElement& e : b.elemente) {
        if (!e.sichtbar)
            continue;
        // An element of a page header or footer limited to the first or to later pages. It is kept
        // only when it grows, so that its space can be given back.
        const bool fehlt = seitenband
            && ((e.seiten == BerichtElement::Seiten::Erste && seite != 1)
                || (e.seiten == BerichtElement::Seiten::Folgende && seite == 1));
        if (fehlt && !e.wachsen)
            continue;
        Roh r{&e, {}};
        if (!fehlt && e.art == BerichtElement::Art::Text)
            r.text = e.text;
        else if (!fehlt && e.art == BerichtElement::Art::Feld)
            r.text = feldText(e, m_vorbereitet.at(&e), zeile, von, bis);
        // A growing element that is absent or blank is hidden and shrinks to zero. Otherwise it
        // grows by what the text needs beyond the design, never less: hoehe 5 needing 12 grows by
        // 7.
        if (e.wachsen) {
            if (fehlt || r.text.trimmed().isEmpty()) {
                r.zeigen = false;
                r.wachstum = -e.hoehe;
            } else {
                const double noetig = textHoehe(m_vorbereitet.at(&e).schrift, e.breite, r.text, e.ausrichtung);
                r.wachstum = std::max(0.0, noetig - e.hoehe);
            }
            veraendert = veraendert || r.wachstum != 0;
        }
        roh.push_back(std::move(r));
    }

    double extra = 0;
    if (veraendert) {
        // An absent growing element gives its space back only when nothing else shares its lines.
        for (Roh& r : roh) {
            if (r.wachstum >= 0)
                continue;
            for (const Roh& o : roh) {
                if (&o != &r && o.zeigen && o.e->y < r.e->y + r.e->hoehe - Toleranz
                    && o.e->y + o.e->hoehe > r.e->y + Toleranz)
                    r.wachstum = 0;
            }
        }
        // What lies below an element that grew or vanished moves by that much.
        std::vector<Roh*> nachOben;
        for (Roh& r : roh)
            nachOben.push_back(&r);
        // Sorted by designed top; stable, so elements on the same line keep their designed order.
        std::stable_sort(
            nachOben.begin(), nachOben.end(), [](const Roh* a, const Roh* c) { return a->e->y < c->e->y; });
        // An element moves by the largest shift plus growth among the changed elements whose
        // bottom lies above its top. Example: A at y 0, height 5, grows by 7; B at y 6 and C at y
        // 20 both move by 7.
        for (size_t i = 0; i < nachOben.size(); ++i) {
            bool gesetzt = false;
            for (size_t j = 0; j < i; ++j) {
                const Roh& g = *nachOben[j];
                if (g.wachstum == 0 || g.e->y + g.e->hoehe > nachOben[i]->e->y + Toleranz)
                    continue;
                const double v = g.verschiebung + g.wachstum;
                nachOben[i]->verschiebung = gesetzt ? std::max(nachOben[i]->verschiebung, v) : v;
                gesetzt = true;
            }
        }
        // The band grows by how far the lowest bottom moved. A designed bottom of 20 that becomes
        // 27 gives extra 7; a negative extra shrinks the band.
        double unten = 0;
        double neuUnten = 0;
        for (const Roh& r : roh) {
            unten = std::max(unten, r.e->y + r.e->hoehe);
            neuUnten = std::max(neuUnten, r.e->y + r.verschiebung + r.e->hoehe + r.wachstum);
        }
        extra = neuUnten - unten;
    }

    Band band;
    band.hoehe = b.hoehe + extra;
    band.elemente.reserve(roh.size());
    for (Roh& r : roh) {
        if (!r.zeigen)
            continue;
        const BerichtElement& e = *r.e;
        SeitenElement s;
        s.art = e.art == BerichtElement::Art::Linie  ? SeitenElement::Art::Linie
            : e.art == BerichtElement::Art::Rechteck ? SeitenElement::Art::Rechteck
                                                     : SeitenElement::Art::Text;
        double hoehe = e.hoehe + r.wachstum;
        // Frames and rules that reach the band's bottom stretch with it.
        if (s.art != SeitenElement::Art::Text && e.y + e.hoehe >= b.hoehe - Toleranz)
            hoehe += extra - r.verschiebung;
        // x gets the left margin here. y stays relative to the band until platzieren adds m_y.
        s.rechteck = QRectF(m_layout.randLinks + e.x, e.y + r.verschiebung, e.breite, hoehe);
        s.text = std::move(r.text);
        s.umbruch = e.umbruch;
        s.verkleinern = e.verkleinern;
        s.schrift = m_vorbereitet.at(&e).schrift;
        s.ausrichtung = e.ausrichtung;
        s.farbe = e.farbe;
        s.hintergrund = e.hintergrund;
        s.staerke = static_cast<float>(e.staerke);
        // These pointers into the layout are what finde and the page-count replacement read.
        s.bereich = &b;
        s.element = &e;
        band.elemente.push_back(std::move(s));
    }
    return band;
}

// Makes the band's rectangles absolute at m_y, records the band with its row and position, and
// advances m_y. Row -1, used for the page footer, leaves m_letzteZeile as it is.
void Setzer::platzieren(Band&& band, const BerichtBereich& b, int zeile)
{
    for (SeitenElement& s : band.elemente) {
        s.rechteck.translate(0, m_y);
        m_seite->elemente.push_back(std::move(s));
    }
    m_seite->baender.push_back({&b, zeile, m_y, band.hoehe});
    m_y += band.hoehe;
    if (zeile >= 0)
        m_letzteZeile = zeile;
}

// The page is appended first so that seitenzahl counts it for Erste/Folgende and {Seite}. The
// report header appears only on page 1. The page footer is built here only for its height, which
// sets m_grenze; it is placed by seiteAbschliessen.
void Setzer::seiteBeginnen(int zeile)
{
    m_doc.seiten.emplace_back();
    m_seite = &m_doc.seiten.back();
    m_y = m_layout.randOben;
    m_umbruchVorNaechstem = false;
    if (m_doc.seitenzahl() == 1 && m_berichtskopf && m_berichtskopf->sichtbar) {
        platzieren(bauen(*m_berichtskopf, zeile, 0, m_zeilen), *m_berichtskopf, zeile);
        m_umbruchVorNaechstem = m_berichtskopf->neueSeiteDanach;
    }
    if (m_seitenkopf && m_seitenkopf->sichtbar)
        platzieren(bauen(*m_seitenkopf, zeile, 0, m_zeilen), *m_seitenkopf, zeile);
    m_koerperAnfang = m_y;
    m_fussHoehe = m_seitenfuss && m_seitenfuss->sichtbar ? bauen(*m_seitenfuss, zeile, 0, m_zeilen).hoehe : 0;
    m_grenze = m_doc.papier.height() - m_layout.randUnten - m_fussHoehe;
    m_letzteZeile = zeile;
}

// The footer is built from the last placed row and pinned above the bottom margin, wherever the
// body ended.
void Setzer::seiteAbschliessen()
{
    if (!m_seitenfuss || !m_seitenfuss->sichtbar)
        return;
    Band fuss = bauen(*m_seitenfuss, m_letzteZeile, 0, m_zeilen);
    m_y = m_doc.papier.height() - m_layout.randUnten - fuss.hoehe;
    platzieren(std::move(fuss), *m_seitenfuss, -1);
}

// Open groups with wiederholen get their header again, outermost first, over the group's whole
// range, so counts and sums still cover all of its rows.
void Setzer::neueSeite(int zeile)
{
    seiteAbschliessen();
    seiteBeginnen(zeile);
    for (const Gruppe& g : m_gruppen) {
        if (g.von >= 0 && g.kopf && g.kopf->sichtbar && g.kopf->wiederholen)
            platzieren(bauen(*g.kopf, zeile, g.von, g.bis), *g.kopf, zeile);
    }
}

// A missing or hidden section is skipped. neueSeiteDavor breaks only when the body already has
// content, so it never leaves an empty page. After a break the band is rebuilt because
// page-dependent fields may change. A band that does not fit even on an empty body is placed
// anyway, so each band causes at most one break.
void Setzer::bandSetzen(const BerichtBereich* b, int zeile, int von, int bis)
{
    if (!b || !b->sichtbar)
        return;
    if (m_umbruchVorNaechstem || (b->neueSeiteDavor && seiteHatInhalt()))
        neueSeite(zeile);
    Band band = bauen(*b, zeile, von, bis);
    if (m_y + band.hoehe > m_grenze + Toleranz && seiteHatInhalt()) {
        neueSeite(zeile);
        band = bauen(*b, zeile, von, bis);
    }
    platzieren(std::move(band), *b, zeile);
    if (b->neueSeiteDanach)
        m_umbruchVorNaechstem = true;
}

// Compares the columns of every level from the outermost down to ebene, so a change at an outer
// level also ends every inner group.
bool Setzer::gleicheGruppe(int ebene, int a, int b) const
{
    const auto& za = m_daten.zeilen[static_cast<size_t>(a)];
    const auto& zb = m_daten.zeilen[static_cast<size_t>(b)];
    for (int l = 0; l <= ebene; ++l) {
        for (int s : m_gruppen[static_cast<size_t>(l)].spalten) {
            if (za[static_cast<size_t>(s)] != zb[static_cast<size_t>(s)])
                return false;
        }
    }
    return true;
}

// Scans forward from von and returns the exclusive end. Only adjacent rows form a group: equal
// values further on start a new one.
int Setzer::gruppenEnde(int ebene, int von) const
{
    int bis = von + 1;
    while (bis < m_zeilen && gleicheGruppe(ebene, von, bis))
        ++bis;
    return bis;
}

// The footers that follow row `zeile` directly: those of the groups it ends and, after the last
// row, the report footer. Groups from level `ab` on start with this row.
double Setzer::nachlaufHoehe(int zeile, int ab)
{
    // Levels from ab on start at this row, and g.von and g.bis still hold the previous group, so
    // their range is computed fresh. Footers with neueSeiteDavor are left out because they go to a
    // new page anyway.
    double hoehe = 0;
    for (int l = 0; l < static_cast<int>(m_gruppen.size()); ++l) {
        const Gruppe& g = m_gruppen[static_cast<size_t>(l)];
        const int von = l >= ab ? zeile : g.von;
        const int bis = l >= ab ? gruppenEnde(l, zeile) : g.bis;
        if (bis - 1 == zeile && g.fuss && g.fuss->sichtbar && !g.fuss->neueSeiteDavor)
            hoehe += bauen(*g.fuss, zeile, von, bis).hoehe;
    }
    if (zeile == m_zeilen - 1 && m_berichtsfuss && m_berichtsfuss->sichtbar && !m_berichtsfuss->neueSeiteDavor)
        hoehe += bauen(*m_berichtsfuss, zeile, 0, m_zeilen).hoehe;
    return hoehe;
}

// The order matters. Elements are prepared before anything is built, groups are resolved before
// the first page, and the page count is replaced only after the last page is closed.
void Setzer::setzen()
{
    vorbereiten();
    m_berichtskopf = m_layout.findeBereich(Art::Berichtskopf);
    m_seitenkopf = m_layout.findeBereich(Art::Seitenkopf);
    m_detail = m_layout.findeBereich(Art::Detail);
    m_seitenfuss = m_layout.findeBereich(Art::Seitenfuss);
    m_berichtsfuss = m_layout.findeBereich(Art::Berichtsfuss);
    // A section belongs to a level when its gruppe text equals the level's text apart from case;
    // if several match, the last one wins.
    for (const QString& spalteName : m_layout.gruppen()) {
        Gruppe g;
        for (const QString& teil : spalteName.split(u',', Qt::SkipEmptyParts))
            g.spalten.push_back(spalte(teil.trimmed(), QStringLiteral("Gruppe")));
        for (const BerichtBereich& b : m_layout.bereiche) {
            if (b.gruppe.compare(spalteName, Qt::CaseInsensitive) != 0)
                continue;
            if (b.art == Art::Gruppenkopf)
                g.kopf = &b;
            else if (b.art == Art::Gruppenfuss)
                g.fuss = &b;
        }
        m_gruppen.push_back(g);
    }
    const int ebenen = static_cast<int>(m_gruppen.size());

    // Without rows the first page is built for row -1, so its fields read empty values.
    seiteBeginnen(m_zeilen > 0 ? 0 : -1);
    for (int i = 0; i < m_zeilen; ++i) {
        // The outermost level whose group starts with this row; every level inside it starts too.
        int ab = ebenen;
        for (int l = 0; l < ebenen; ++l) {
            if (i == 0 || !gleicheGruppe(l, i - 1, i)) {
                ab = l;
                break;
            }
        }
        // A group header goes to the next page together with the first row of its group, and the
        // last row of a group or of the report goes along with the footers that follow it, so
        // that no header ends a page and no sum line starts one alone.
        double noetig = m_detail && m_detail->sichtbar ? bauen(*m_detail, i, i, i + 1).hoehe : 0;
        for (int l = ab; l < ebenen; ++l) {
            const Gruppe& g = m_gruppen[static_cast<size_t>(l)];
            if (g.kopf && g.kopf->sichtbar)
                noetig += bauen(*g.kopf, i, i, gruppenEnde(l, i)).hoehe;
        }
        // The check runs only when the body already has content and no break is pending. Example:
        // m_grenze 270, m_y 250, header 8 plus row 6, footers 10: 274 does not fit. If an empty
        // body holds the 24 mm, the page breaks before the header.
        const bool mitKopf = ab < ebenen && noetig > 0;
        const double nachlauf = nachlaufHoehe(i, ab);
        if (!m_umbruchVorNaechstem && seiteHatInhalt() && (mitKopf || nachlauf > 0)) {
            const bool passt = m_y + noetig + nachlauf <= m_grenze + Toleranz;
            const bool passtLeer = noetig + nachlauf <= m_grenze - m_koerperAnfang + Toleranz;
            if (!passt && (passtLeer || (mitKopf && m_y + noetig > m_grenze + Toleranz)))
                neueSeite(i);
        }
        // Opens the new groups and places their headers, outer to inner.
        if (ab < ebenen) {
            for (int l = ab; l < ebenen; ++l) {
                Gruppe& g = m_gruppen[static_cast<size_t>(l)];
                g.von = i;
                g.bis = gruppenEnde(l, i);
                bandSetzen(g.kopf, i, g.von, g.bis);
            }
        }
        bandSetzen(m_detail, i, i, i + 1);
        // Footers of the groups this row ends follow inner to outer. Each group is then closed, so
        // neueSeite no longer repeats its header.
        for (int l = ebenen - 1; l >= 0; --l) {
            Gruppe& g = m_gruppen[static_cast<size_t>(l)];
            if (g.bis - 1 != i)
                continue;
            bandSetzen(g.fuss, i, g.von, g.bis);
            g.von = g.bis = -1;
        }
    }
    // A pending break is kept only when a visible report footer will use it, so the report does
    // not end on an empty page.
    m_umbruchVorNaechstem = m_umbruchVorNaechstem && m_berichtsfuss && m_berichtsfuss->sichtbar;
    // With no rows the footer gets row -1 and an empty range.
    bandSetzen(m_berichtsfuss, m_zeilen - 1, 0, m_zeilen);
    seiteAbschliessen();

    // Replaces the mark with the final total in every field that has a page reference.
    const QString gesamt = QString::number(m_doc.seitenzahl());
    for (BerichtSeite& s : m_doc.seiten) {
        for (SeitenElement& e : s.elemente) {
            if (e.element && e.element->art == BerichtElement::Art::Feld && m_vorbereitet.at(e.element).seitenbezug)
                e.text.replace(QChar(SeitenMarke), gesamt);
        }
    }
}

} // namespace

// Converts points to pixel size at 1200 units per inch: 9 pt gives 150. The size is at least 1,
// and hinting is off so that measurements do not depend on the screen.
QFont BerichtFont(const BerichtSchrift& schrift)
{
    QFont f(schrift.familie);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(schrift.groesse * 1200.0 / 72.0))));
    f.setBold(schrift.fett);
    f.setItalic(schrift.kursiv);
    f.setUnderline(schrift.unterstrichen);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// The layout is taken by value. Missing families are found by a case-insensitive comparison with
// the installed families; setting still goes ahead without them.
BerichtDokument BerichtSetzen(BerichtLayout layout, const data::Ergebnis& daten, const QDateTime& druckzeit)
{
    BerichtDokument doc;
    doc.layout = std::move(layout);
    // The page elements point into the layout: it must own its lists alone (detached from any
    // copy it came from), and it is not changed from here on.
    for (BerichtBereich& b : doc.layout.bereiche)
        b.elemente.detach();
    doc.titel = doc.layout.titel;
    doc.papier = doc.layout.papier;
    const QStringList vorhanden = QFontDatabase::families();
    for (const QString& familie : doc.layout.schriftfamilien()) {
        if (!vorhanden.contains(familie, Qt::CaseInsensitive))
            doc.fehlendeSchriften << familie;
    }
    Setzer(doc, daten, druckzeit).setzen();
    return doc;
}

// Returns a page's non-empty texts in reading order. Tops within 0.5 mm count as one line and are
// ordered by their left edge. at() throws std::out_of_range for a page that does not exist.
QStringList BerichtDokument::texte(int seite) const
{
    std::vector<const SeitenElement*> liste;
    for (const SeitenElement& e : seiten.at(static_cast<size_t>(seite)).elemente) {
        if (e.art == SeitenElement::Art::Text && !e.text.isEmpty())
            liste.push_back(&e);
    }
    std::stable_sort(liste.begin(), liste.end(), [](const SeitenElement* a, const SeitenElement* b) {
        if (std::abs(a->rechteck.top() - b->rechteck.top()) > 0.5)
            return a->rechteck.top() < b->rechteck.top();
        return a->rechteck.left() < b->rechteck.left();
    });
    QStringList t;
    for (const SeitenElement* e : liste)
        t << e->text;
    return t;
}

// Matches section and element names case-insensitively. A section placed several times on the
// page, such as the detail band once per row, gives several hits.
std::vector<const SeitenElement*> BerichtDokument::finde(
    int seite, const QString& bereich, const QString& element) const
{
    std::vector<const SeitenElement*> treffer;
    for (const SeitenElement& e : seiten.at(static_cast<size_t>(seite)).elemente) {
        if (e.bereich && e.element && e.bereich->name.compare(bereich, Qt::CaseInsensitive) == 0
            && e.element->name.compare(element, Qt::CaseInsensitive) == 0)
            treffer.push_back(&e);
    }
    return treffer;
}

} // namespace korvella::platform
