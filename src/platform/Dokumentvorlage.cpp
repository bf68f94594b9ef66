/*
 * Loads a .docx package with QuaZip, fully into memory, one part at a time, checking unpacked
 * sizes and CRCs. Only text parts (body, headers, footers, notes) are parsed into XmlDokument
 * trees; bookmarks are then read and filled by editing those trees, and Speichern writes a new
 * package with the changed parts serialised again and all others copied byte for byte. Teil holds
 * one part's bytes, tree and WordprocessingML prefix. Ordnung gives every element its
 * document-order index and the index of its last descendant, which turns "lies between bookmark
 * start and end" into integer comparisons. An Ordnung is rebuilt for each read or fill, since
 * editing the tree makes the old one stale.
 */
#include "Dokumentvorlage.h"

#include "XmlBaum.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <quazip/quacrc32.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <unordered_map>
#include <unordered_set>

namespace korvella::platform {

namespace {

// The namespace URI used to find whatever prefix a part binds to it; a part that binds none keeps
// "w:".
const QString WordNamensraum = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Parts that carry text a letter can hold bookmarks in.
bool istTextteil(const QString& name)
{
    // The match ignores case. For example, word/header2.xml and word/footnotes.xml match, while
    // word/styles.xml does not and is therefore kept only as raw bytes.
    static const QRegularExpression muster(
        QStringLiteral("^word/(document|header\\d*|footer\\d*|footnotes|endnotes)\\.xml$"),
        QRegularExpression::CaseInsensitiveOption);
    return muster.match(name).hasMatch();
}

// Unpacked size limits: a letter's text part stays far below the first (the tree built from it
// takes many times its size), pictures and the whole package below the others.
constexpr qint64 GrenzeTextteil = 16LL * 1024 * 1024;
// The limits are 16 MB per text part, 64 MB per other part and 256 MB for the whole package.
constexpr qint64 GrenzeTeil = 64LL * 1024 * 1024;
constexpr qint64 GrenzePaket = 256LL * 1024 * 1024;

// Takes the nodes out of their parents, one pass over each parent's children (taking them out
// one by one costs a search and a shift per node).
void alleHerausnehmen(const std::vector<XmlKnoten*>& knoten, std::vector<std::unique_ptr<XmlKnoten>>& entfernt)
{
    // A set gives constant-time membership tests. Each parent is collected once, so it is rebuilt
    // in a single pass; nodes without a parent are neither moved nor collected. Removed children
    // are owned by `entfernt` from then on.
    const std::unordered_set<const XmlKnoten*> weg(knoten.begin(), knoten.end());
    std::vector<XmlKnoten*> eltern;
    std::unordered_set<const XmlKnoten*> elternGesehen;
    for (XmlKnoten* k : knoten)
        if (k->eltern && elternGesehen.insert(k->eltern).second)
            eltern.push_back(k->eltern);
    for (XmlKnoten* e : eltern) {
        std::vector<std::unique_ptr<XmlKnoten>> bleiben;
        bleiben.reserve(e->kinder.size());
        for (auto& kind : e->kinder) {
            if (weg.count(kind.get())) {
                kind->eltern = nullptr;
                entfernt.push_back(std::move(kind));
            } else {
                bleiben.push_back(std::move(kind));
            }
        }
        e->kinder = std::move(bleiben);
    }
}

// Characters XML 1.0 cannot carry at all.
QString xmlTauglich(const QString& wert)
{
    // Control characters are dropped, except tab and newline; carriage return and vertical tab
    // become newline, which inhaltSchreiben turns into line breaks.
    QString s;
    s.reserve(wert.size());
    for (const QChar c : wert)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n')
            s.append(c);
        else if (c == u'\r' || c == u'\v')
            s.append(u'\n');
    return s;
}

// Document order of one part: position of every element and of its last descendant.
struct Ordnung {
    std::vector<XmlKnoten*> elemente;
    std::unordered_map<const XmlKnoten*, std::pair<size_t, size_t>> lage;

    explicit Ordnung(XmlKnoten* wurzel)
    {
        ElementeSammeln(wurzel, elemente);
        // Working from the back means each child's span is known before its parent's. This relies
        // on ElementeSammeln listing a parent before its descendants, or lage.at throws.
        for (size_t i = elemente.size(); i-- > 0;) {
            size_t ende = i;
            for (const auto& kind : elemente[i]->kinder)
                if (kind->art == XmlKnoten::Art::Element)
                    ende = std::max(ende, lage.at(kind.get()).second);
            lage[elemente[i]] = {i, ende};
        }
    }
    size_t pos(const XmlKnoten* k) const { return lage.at(k).first; }
    size_t ende(const XmlKnoten* k) const { return lage.at(k).second; }
    // Strictly between the two positions, descendants included.
    bool ganzZwischen(const XmlKnoten* k, size_t von, size_t bis) const { return pos(k) > von && ende(k) < bis; }
};

} // namespace

struct Dokumentvorlage::Teil {
    QString name;
    QByteArray daten;
    std::unique_ptr<XmlDokument> xml;
    // n() builds qualified names from this prefix, so lookups work whichever prefix the part uses.
    QString w; // prefix of the WordprocessingML namespace, with colon
    bool geaendert = false;

    QString n(const char* lokal) const { return w + QLatin1String(lokal); }

    // All bookmarkStart elements whose name equals the given one ignoring case, in document order.
    std::vector<XmlKnoten*> anfaenge(const QString& textmarke) const
    {
        std::vector<XmlKnoten*> alle;
        ElementeSammeln(xml->dokumentElement(), alle);
        std::vector<XmlKnoten*> treffer;
        for (XmlKnoten* e : alle)
            if (e->name == n("bookmarkStart") && e->attribut(n("name")).compare(textmarke, Qt::CaseInsensitive) == 0)
                treffer.push_back(e);
        return treffer;
    }

    // The first bookmarkEnd after the start with the same id. It returns null when there is none,
    // and callers then treat the bookmark as having no content.
    XmlKnoten* endeZu(const Ordnung& o, const XmlKnoten* anfang) const
    {
        const QString id = anfang->attribut(n("id"));
        for (size_t i = o.pos(anfang) + 1; i < o.elemente.size(); ++i)
            if (o.elemente[i]->name == n("bookmarkEnd") && o.elemente[i]->attribut(n("id")) == id)
                return o.elemente[i];
        return nullptr;
    }

    // The outermost runs between start and end.
    std::vector<XmlKnoten*> laeufe(const Ordnung& o, size_t von, size_t bis) const
    {
        std::vector<XmlKnoten*> ergebnis;
        for (size_t i = von + 1; i < bis && i < o.elemente.size(); ++i) {
            XmlKnoten* e = o.elemente[i];
            if (e->name != n("r") || !o.ganzZwischen(e, von, bis))
                continue;
            // Inside the previous run: its position lies within that run's span.
            if (!ergebnis.empty() && o.pos(e) <= o.ende(ergebnis.back()))
                continue;
            ergebnis.push_back(e);
        }
        return ergebnis;
    }

    // Joins the text of w:t children, adding \t for w:tab and \n for w:br and w:cr. A bookmark
    // without an end gives an empty string.
    QString text(const XmlKnoten* anfang) const
    {
        const Ordnung o(xml->dokumentElement());
        const XmlKnoten* ende = endeZu(o, anfang);
        if (!ende)
            return {};
        QString s;
        for (const XmlKnoten* lauf : laeufe(o, o.pos(anfang), o.pos(ende))) {
            std::vector<XmlKnoten*> innen;
            ElementeSammeln(const_cast<XmlKnoten*>(lauf), innen);
            for (const XmlKnoten* e : innen) {
                if (e->name == n("t"))
                    for (const auto& k : e->kinder)
                        s += k->text;
                else if (e->name == n("tab"))
                    s += u'\t';
                else if (e->name == n("br") || e->name == n("cr"))
                    s += u'\n';
            }
        }
        return s;
    }

    // For example, "a b\tc\nd" becomes t("a b"), tab, t("c"), br, t("d"). Empty pieces get no w:t,
    // and pieces with leading or trailing space are marked xml:space="preserve" so the spaces are
    // kept.
    void inhaltSchreiben(XmlKnoten* lauf, const QString& wert) const
    {
        const QStringList zeilen = xmlTauglich(wert).split(u'\n');
        for (qsizetype z = 0; z < zeilen.size(); ++z) {
            if (z > 0)
                lauf->anhaengen(XmlKnoten::element(n("br")));
            const QStringList stuecke = zeilen[z].split(u'\t');
            for (qsizetype s = 0; s < stuecke.size(); ++s) {
                if (s > 0)
                    lauf->anhaengen(XmlKnoten::element(n("tab")));
                if (stuecke[s].isEmpty())
                    continue;
                XmlKnoten* t = lauf->anhaengen(XmlKnoten::element(n("t")));
                if (stuecke[s].front().isSpace() || stuecke[s].back().isSpace())
                    t->setzeAttribut(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                t->anhaengen(XmlKnoten::textKnoten(stuecke[s]));
            }
        }
    }

    std::unique_ptr<XmlKnoten> neuerLauf(const Ordnung& o, XmlKnoten* anfang, XmlKnoten* ende) const
    {
        auto lauf = XmlKnoten::element(n("r"));
        // The formatting of the text around the empty bookmark: the run before it in the same
        // paragraph, else the run after it, else the paragraph mark's.
        XmlKnoten* absatz = anfang->naechster(n("p"));
        const XmlKnoten* vorlage = nullptr;
        if (absatz) {
            // Walks backwards from the start down to the paragraph; liegtIn keeps only runs that
            // belong to this paragraph.
            for (size_t i = o.pos(anfang); i-- > o.pos(absatz);)
                if (o.elemente[i]->name == n("r") && o.elemente[i]->liegtIn(absatz)) {
                    vorlage = o.elemente[i];
                    break;
                }
            // The forward search begins after the end (or after the start when there is no end)
            // and stops at the paragraph's last descendant.
            const size_t ab = ende ? o.pos(ende) : o.pos(anfang);
            for (size_t i = ab + 1; !vorlage && i <= o.ende(absatz); ++i)
                if (o.elemente[i]->name == n("r"))
                    vorlage = o.elemente[i];
            // Falls back to the paragraph mark's run properties, leaving out ins and del so the
            // new text carries no revision mark from the paragraph mark.
            if (!vorlage)
                for (const auto& k : absatz->kinder)
                    if (k->name == n("pPr"))
                        for (const auto& kk : k->kinder)
                            if (kk->name == n("rPr")) {
                                auto rpr = XmlKnoten::element(n("rPr"));
                                for (const auto& eig : kk->kinder)
                                    if (eig->name != n("ins") && eig->name != n("del"))
                                        rpr->anhaengen(eig->kopie());
                                lauf->anhaengen(std::move(rpr));
                            }
        }
        if (vorlage)
            for (const auto& k : vorlage->kinder)
                if (k->name == n("rPr"))
                    lauf->anhaengen(k->kopie());
        return lauf;
    }

    // Only the first matching start in a part is filled; any further ones with the same name stay
    // unchanged.
    bool setzen(const QString& textmarke, const QString& wert)
    {
        // A name is unique within a part, as the word processor keeps it.
        const std::vector<XmlKnoten*> alle = anfaenge(textmarke);
        if (alle.empty())
            return false;
        setzenEine(alle.front(), wert);
        geaendert = true;
        return true;
    }

    void setzenEine(XmlKnoten* anfang, const QString& wert)
    {
        const Ordnung o(xml->dokumentElement());
        XmlKnoten* ende = endeZu(o, anfang);
        const size_t von = o.pos(anfang);
        // Without an end, the range holds nothing past the start, and the bookmark is filled as an
        // empty one.
        const size_t bis = ende ? o.pos(ende) : von + 1;
        const std::vector<XmlKnoten*> inhalt = ende ? laeufe(o, von, bis) : std::vector<XmlKnoten*>{};

        if (!inhalt.empty()) {
            // Removed nodes live until the end: the document order still points at them.
            std::vector<std::unique_ptr<XmlKnoten>> entfernt;
            // The first run keeps its rPr and takes the whole new value; every other child of it
            // is taken out first.
            XmlKnoten* erster = inhalt.front();
            std::vector<XmlKnoten*> weg;
            for (const auto& kind : erster->kinder)
                if (kind->name != n("rPr"))
                    weg.push_back(kind.get());
            alleHerausnehmen(weg, entfernt);
            inhaltSchreiben(erster, wert);
            // Paragraphs that lay wholly inside the bookmark go with their text; those inside a
            // table that lies wholly inside stay, a cell needs its paragraph. Decided before
            // anything more is taken out, on the tree as it stands.
            weg.assign(inhalt.begin() + 1, inhalt.end());
            for (size_t i = von + 1; i < bis; ++i) {
                XmlKnoten* e = o.elemente[i];
                // The paragraph that holds the first run stays, because the new text now lives in
                // it.
                const bool hatErsten = o.pos(erster) >= o.pos(e) && o.pos(erster) <= o.ende(e);
                if (e->name != n("p") || !o.ganzZwischen(e, von, bis) || !e->eltern || hatErsten)
                    continue;
                // Only paragraphs whose parent also holds the start or the end are removed;
                // paragraphs in cells of an enclosed table have a different parent and stay. Here
                // `ende` is set, since a non-empty run list needs one.
                if (!anfang->liegtIn(e->eltern) && !ende->liegtIn(e->eltern))
                    continue;
                weg.push_back(e);
            }
            alleHerausnehmen(weg, entfernt);
            return;
        }

        std::unique_ptr<XmlKnoten> lauf = neuerLauf(o, anfang, ende);
        inhaltSchreiben(lauf.get(), wert);
        // When the start sits in a paragraph, the new run goes directly after it, which keeps it
        // inside the bookmark.
        if (anfang->eltern->naechster(n("p"))) {
            anfang->eltern->einfuegen(anfang->index() + 1, std::move(lauf));
            return;
        }
        // A bookmark between paragraphs: it moves into the next paragraph with its text.
        for (size_t i = von + 1; i < o.elemente.size(); ++i) {
            XmlKnoten* absatz = o.elemente[i];
            if (absatz->name != n("p"))
                continue;
            int stelle = 0;
            if (!absatz->kinder.empty() && absatz->kinder.front()->name == n("pPr"))
                stelle = 1;
            // The end moves along only when it directly follows the start under the same parent;
            // otherwise it stays where it is.
            const bool endeNachziehen = ende && ende->eltern == anfang->eltern && ende->index() == anfang->index() + 1;
            std::unique_ptr<XmlKnoten> endeKnoten = endeNachziehen ? ende->herausnehmen() : nullptr;
            // Inserted after any pPr in the order start, run, end, so the bookmark again encloses
            // the text.
            absatz->einfuegen(stelle, anfang->herausnehmen());
            absatz->einfuegen(stelle + 1, std::move(lauf));
            if (endeKnoten)
                absatz->einfuegen(stelle + 2, std::move(endeKnoten));
            return;
        }
    }
};

Dokumentvorlage::Dokumentvorlage(const QString& pfad)
    : m_pfad(pfad)
{
    const QString anzeige = QFileInfo(pfad).fileName();
    if (!QFileInfo(pfad).isFile())
        throw VorlagenFehler(QStringLiteral("Die Datei %1 gibt es nicht.").arg(anzeige));
    QuaZip zip(pfad);
    if (!zip.open(QuaZip::mdUnzip))
        throw VorlagenFehler(QStringLiteral("Die Datei %1 ist kein Dokument im docx-Format.").arg(anzeige));
    bool hatDokument = false;
    qint64 gesamt = 0;
    // Every entry is read completely, and each becomes a Teil in package order, parsed or not.
    for (bool weiter = zip.goToFirstFile(); weiter; weiter = zip.goToNextFile()) {
        auto teil = std::make_unique<Teil>();
        teil->name = zip.getCurrentFileName();
        const bool text = istTextteil(teil->name);
        const qint64 grenze = text ? GrenzeTextteil : GrenzeTeil;
        const auto zuGross = [&] {
            return VorlagenFehler(QStringLiteral("Die Datei %1 ist zu groß: der Teil %2 ist entpackt größer als %3 MB.")
                                      .arg(anzeige, teil->name)
                                      .arg(grenze / (1024 * 1024)));
        };
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            throw VorlagenFehler(QStringLiteral("Die Datei %1 ist beschädigt.").arg(anzeige));
        // The declared size is checked first, the inflated bytes while reading: a forged
        // directory entry cannot make the reader unpack more than the limit.
        if (info.uncompressedSize > static_cast<quint64>(grenze))
            throw zuGross();
        QuaZipFile datei(&zip);
        if (!datei.open(QIODevice::ReadOnly))
            throw VorlagenFehler(QStringLiteral("Die Datei %1 ist beschädigt.").arg(anzeige));
        QuaCrc32 pruefsumme;
        char puffer[65536];
        for (;;) {
            const qint64 gelesen = datei.read(puffer, sizeof puffer);
            if (gelesen < 0)
                throw VorlagenFehler(QStringLiteral("Die Datei %1 ist beschädigt.").arg(anzeige));
            if (gelesen == 0)
                break;
            // The limit is applied to the bytes actually unpacked, for this part and for the whole
            // package.
            if (teil->daten.size() + gelesen > grenze)
                throw zuGross();
            gesamt += gelesen;
            if (gesamt > GrenzePaket)
                throw VorlagenFehler(QStringLiteral("Die Datei %1 ist zu groß: sie ist entpackt größer als %2 MB.")
                                         .arg(anzeige)
                                         .arg(GrenzePaket / (1024 * 1024)));
            teil->daten.append(puffer, gelesen);
            pruefsumme.update(QByteArray::fromRawData(puffer, static_cast<qsizetype>(gelesen)));
        }
        datei.close();
        // A damaged part would otherwise be written into every letter with a fresh checksum.
        if (pruefsumme.value() != info.crc || static_cast<quint64>(teil->daten.size()) != info.uncompressedSize)
            throw VorlagenFehler(QStringLiteral("Die Datei %1 ist beschädigt: die Prüfsumme des Teils %2 stimmt nicht.")
                                     .arg(anzeige, teil->name));
        if (datei.getZipError() != 0)
            throw VorlagenFehler(QStringLiteral("Die Datei %1 ist beschädigt.").arg(anzeige));
        // XmlZuTief is caught before std::runtime_error, so deep nesting gets its own message.
        if (text) {
            try {
                teil->xml = std::make_unique<XmlDokument>(XmlDokument::lesen(teil->daten));
            } catch (const XmlZuTief&) {
                throw VorlagenFehler(
                    QStringLiteral("Die Datei %1 ist beschädigt: der Teil %2 ist tiefer verschachtelt, "
                                   "als ein Textprogramm schreibt.")
                        .arg(anzeige, teil->name));
            } catch (const std::runtime_error&) {
                throw VorlagenFehler(QStringLiteral("Die Datei %1 ist beschädigt.").arg(anzeige));
            }
            teil->w = QStringLiteral("w:");
            // The root's xmlns: attribute bound to the Word namespace gives the prefix. For
            // example, xmlns:w yields "w:" and xmlns:ns0 yields "ns0:".
            for (const auto& a : teil->xml->dokumentElement()->attribute)
                if (a.second == WordNamensraum && a.first.startsWith(QLatin1String("xmlns:")))
                    teil->w = a.first.mid(6) + u':';
            // The package counts as a document only if word/document.xml (any letter case) is
            // among its parsed parts.
            hatDokument
                = hatDokument || teil->name.compare(QLatin1String("word/document.xml"), Qt::CaseInsensitive) == 0;
        }
        m_teile.push_back(std::move(teil));
    }
    // A read error after the last entry also rejects the file.
    if (zip.getZipError() != 0 || !hatDokument)
        throw VorlagenFehler(QStringLiteral("Die Datei %1 ist kein Dokument im docx-Format.").arg(anzeige));
}

Dokumentvorlage::~Dokumentvorlage() = default;
Dokumentvorlage::Dokumentvorlage(Dokumentvorlage&&) noexcept = default;
Dokumentvorlage& Dokumentvorlage::operator=(Dokumentvorlage&&) noexcept = default;

// Names are collected over all parsed parts in order of first appearance. Duplicates are dropped
// by exact text, so names that differ only in letter case are listed separately.
QStringList Dokumentvorlage::Textmarken() const
{
    QStringList namen;
    QSet<QString> gesehen;
    for (const auto& teil : m_teile) {
        if (!teil->xml)
            continue;
        std::vector<XmlKnoten*> alle;
        ElementeSammeln(teil->xml->dokumentElement(), alle);
        for (const XmlKnoten* e : alle)
            if (e->name == teil->n("bookmarkStart")) {
                const QString name = e->attribut(teil->n("name"));
                if (!gesehen.contains(name)) {
                    gesehen.insert(name);
                    namen << name;
                }
            }
    }
    return namen;
}

bool Dokumentvorlage::TextmarkeVorhanden(const QString& name) const
{
    return Textmarken().contains(name, Qt::CaseInsensitive);
}

// The text comes from the first part, in package order, that has a start of that name.
QString Dokumentvorlage::TextmarkeText(const QString& name) const
{
    for (const auto& teil : m_teile)
        if (teil->xml)
            for (const XmlKnoten* anfang : teil->anfaenge(name))
                return teil->text(anfang);
    return {};
}

// Every part is tried without stopping early, so a bookmark in both a header and the body is
// filled in both.
bool Dokumentvorlage::TextmarkeSetzen(const QString& name, const QString& wert)
{
    bool gefunden = false;
    for (auto& teil : m_teile)
        if (teil->xml && teil->setzen(name, wert))
            gefunden = true;
    return gefunden;
}

void Dokumentvorlage::Speichern(const QString& ziel) const
{
    const QFileInfo zielInfo(ziel);
    // The comparison through canonical paths catches the template under another spelling or
    // through a link; it applies only when the target exists.
    if (zielInfo.exists() && zielInfo.canonicalFilePath() == QFileInfo(m_pfad).canonicalFilePath())
        throw VorlagenFehler(QStringLiteral("Die Vorlage %1 wird nicht überschrieben.").arg(zielInfo.fileName()));
    // Any old target is deleted before the package is created anew.
    QFile::remove(ziel);
    const QString fehler = QStringLiteral("Das Dokument %1 kann nicht geschrieben werden.").arg(zielInfo.fileName());
    QuaZip zip(ziel);
    if (!zip.open(QuaZip::mdCreate))
        throw VorlagenFehler(fehler);
    bool ok = true;
    for (const auto& teil : m_teile) {
        QuaZipFile datei(&zip);
        if (!datei.open(QIODevice::WriteOnly, QuaZipNewInfo(teil->name))) {
            ok = false;
            break;
        }
        // Only parts changed by filling are serialised from their tree; all others are written
        // from the bytes that were read.
        const QByteArray inhalt = teil->geaendert ? teil->xml->schreiben() : teil->daten;
        ok = datei.write(inhalt) == inhalt.size();
        datei.close();
        if (!ok || datei.getZipError() != 0) {
            ok = false;
            break;
        }
    }
    zip.close();
    if (!ok || zip.getZipError() != 0) {
        // A partly written package is deleted before the error is thrown.
        QFile::remove(ziel);
        throw VorlagenFehler(fehler);
    }
}

} // namespace korvella::platform
