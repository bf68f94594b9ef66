/*
 * Holds a mutable XML tree of XmlKnoten nodes; each node owns its children through unique_ptr and
 * points back to its parent. XmlDokument::lesen builds the tree from QXmlStreamReader events under
 * a nameless root node, schreiben serializes it with QXmlStreamWriter, and ElementeSammeln lists
 * the elements below a node. Destruction, copying, writing and collecting walk explicit work
 * lists, so a deep tree does not nest function calls. Reading also stops beyond XmlMaximaleTiefe
 * levels.
 */
#include "XmlBaum.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace korvella::platform {

XmlKnoten::~XmlKnoten()
{
    // Children are moved onto a work list and freed there with empty child lists, so no
    // destructor call nests inside another.
    std::vector<std::unique_ptr<XmlKnoten>> offen = std::move(kinder);
    while (!offen.empty()) {
        // For a chain a→b→c, b is taken, c is moved out of b and b is freed empty; then c is
        // freed.
        std::unique_ptr<XmlKnoten> k = std::move(offen.back());
        offen.pop_back();
        for (auto& kind : k->kinder)
            offen.push_back(std::move(kind));
        k->kinder.clear();
    }
}

std::unique_ptr<XmlKnoten> XmlKnoten::element(const QString& name)
{
    auto k = std::make_unique<XmlKnoten>();
    k->name = name;
    return k;
}

std::unique_ptr<XmlKnoten> XmlKnoten::textKnoten(const QString& text)
{
    auto k = std::make_unique<XmlKnoten>();
    k->art = Art::Text;
    k->text = text;
    return k;
}

// Returns the first matching value; an absent attribute and an empty value both give an empty
// string.
QString XmlKnoten::attribut(const QString& name) const
{
    for (const auto& a : attribute)
        if (a.first == name)
            return a.second;
    return {};
}

// An existing attribute keeps its position; a new one goes to the end.
void XmlKnoten::setzeAttribut(const QString& name, const QString& wert)
{
    for (auto& a : attribute)
        if (a.first == name) {
            a.second = wert;
            return;
        }
    attribute.append({name, wert});
}

// Searches the parent's child list by address; -1 for a node without parent.
int XmlKnoten::index() const
{
    if (!eltern)
        return -1;
    for (size_t i = 0; i < eltern->kinder.size(); ++i)
        if (eltern->kinder[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

XmlKnoten* XmlKnoten::anhaengen(std::unique_ptr<XmlKnoten> kind)
{
    return einfuegen(static_cast<int>(kinder.size()), std::move(kind));
}

XmlKnoten* XmlKnoten::einfuegen(int position, std::unique_ptr<XmlKnoten> kind)
{
    // The parent is set before the move, while kind still holds the node.
    kind->eltern = this;
    XmlKnoten* k = kind.get();
    kinder.insert(kinder.begin() + position, std::move(kind));
    return k;
}

// Ownership passes to the caller. A node without parent returns null and stays where it is.
std::unique_ptr<XmlKnoten> XmlKnoten::herausnehmen()
{
    const int i = index();
    if (i < 0)
        return {};
    std::unique_ptr<XmlKnoten> selbst = std::move(eltern->kinder[static_cast<size_t>(i)]);
    eltern->kinder.erase(eltern->kinder.begin() + i);
    eltern = nullptr;
    return selbst;
}

// The copy has no parent; it repeats art, name, attributes and text of every node, and each child
// is appended in order, so sibling order matches the original.
std::unique_ptr<XmlKnoten> XmlKnoten::kopie() const
{
    const auto flach = [](const XmlKnoten& q) {
        auto k = std::make_unique<XmlKnoten>();
        k->art = q.art;
        k->name = q.name;
        k->attribute = q.attribute;
        k->text = q.text;
        return k;
    };
    auto wurzelKopie = flach(*this);
    // Pairs of original and copy whose children are still to be copied.
    std::vector<std::pair<const XmlKnoten*, XmlKnoten*>> offen{{this, wurzelKopie.get()}};
    while (!offen.empty()) {
        // The pair is copied out before pop_back destroys the vector's element.
        const auto [quelle, ziel] = offen.back();
        offen.pop_back();
        for (const auto& kind : quelle->kinder)
            offen.emplace_back(kind.get(), ziel->anhaengen(flach(*kind)));
    }
    return wurzelKopie;
}

bool XmlKnoten::liegtIn(const XmlKnoten* vorfahr) const
{
    // A node counts as lying in itself.
    for (const XmlKnoten* k = this; k; k = k->eltern)
        if (k == vorfahr)
            return true;
    return false;
}

XmlKnoten* XmlKnoten::naechster(const QString& gesucht)
{
    // Checks the node itself before its ancestors.
    for (XmlKnoten* k = this; k; k = k->eltern)
        if (k->art == Art::Element && k->name == gesucht)
            return k;
    return nullptr;
}

XmlDokument XmlDokument::lesen(const QByteArray& xml)
{
    XmlDokument d;
    d.wurzel = std::make_unique<XmlKnoten>();
    QXmlStreamReader r(xml);
    // Without namespace processing, prefixes stay part of the names: "w:p" is stored as "w:p".
    r.setNamespaceProcessing(false);
    // aktuell is the node that receives new children; it starts at the nameless root.
    XmlKnoten* aktuell = d.wurzel.get();
    int tiefe = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            d.standalone = r.isStandaloneDocument();
            break;
        case QXmlStreamReader::StartElement: {
            // tiefe counts the open elements, so the element that opens level XmlMaximaleTiefe + 1
            // throws.
            if (++tiefe > XmlMaximaleTiefe)
                throw XmlZuTief(QStringLiteral("XML-Fehler in Zeile %1: Elemente mehr als %2 Ebenen tief "
                                               "verschachtelt")
                                    .arg(r.lineNumber())
                                    .arg(XmlMaximaleTiefe)
                                    .toStdString());
            auto e = XmlKnoten::element(r.qualifiedName().toString());
            for (const QXmlStreamAttribute& a : r.attributes())
                e->attribute.append({a.qualifiedName().toString(), a.value().toString()});
            aktuell = aktuell->anhaengen(std::move(e));
            break;
        }
        case QXmlStreamReader::EndElement:
            --tiefe;
            // Returns to the parent; readNext only reports EndElement for an open element, so
            // aktuell never climbs above the root.
            aktuell = aktuell->eltern;
            break;
        case QXmlStreamReader::Characters:
            // Characters at root level, outside the document element, are dropped, while comments
            // and processing instructions there are kept.
            if (aktuell != d.wurzel.get())
                aktuell->anhaengen(XmlKnoten::textKnoten(r.text().toString()));
            break;
        case QXmlStreamReader::Comment: {
            auto k = XmlKnoten::textKnoten(r.text().toString());
            k->art = XmlKnoten::Art::Kommentar;
            aktuell->anhaengen(std::move(k));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto k = XmlKnoten::textKnoten(r.processingInstructionData().toString());
            k->art = XmlKnoten::Art::Anweisung;
            k->name = r.processingInstructionTarget().toString();
            aktuell->anhaengen(std::move(k));
            break;
        }
        default:
            break;
        }
    }
    // Malformed input ends the loop early with hasError set.
    if (r.hasError())
        throw std::runtime_error(
            QStringLiteral("XML-Fehler in Zeile %1: %2").arg(r.lineNumber()).arg(r.errorString()).toStdString());
    // Input with only a prolog or comments has no element and is refused.
    if (!d.dokumentElement())
        throw std::runtime_error("XML ohne Wurzelelement");
    return d;
}

namespace {

void blattSchreiben(QXmlStreamWriter& w, const XmlKnoten& k)
{
    switch (k.art) {
    case XmlKnoten::Art::Text:
        w.writeCharacters(k.text);
        return;
    case XmlKnoten::Art::Kommentar:
        w.writeComment(k.text);
        return;
    case XmlKnoten::Art::Anweisung:
        w.writeProcessingInstruction(k.name, k.text);
        return;
    // Elements are written by baumSchreiben, which needs their start and end tags around the
    // children.
    case XmlKnoten::Art::Element:
        return;
    }
}

// Writes the subtree in document order with an explicit stack of open elements.
void baumSchreiben(QXmlStreamWriter& w, const XmlKnoten& wurzel)
{
    // An element with the index of its next child to write.
    std::vector<std::pair<const XmlKnoten*, size_t>> offen;
    // Leaves are written at once; an element writes its start tag and attributes, then waits on
    // the stack with next-child index 0.
    const auto betreten = [&](const XmlKnoten& k) {
        if (k.art != XmlKnoten::Art::Element) {
            blattSchreiben(w, k);
            return;
        }
        w.writeStartElement(k.name);
        for (const auto& a : k.attribute)
            w.writeAttribute(a.first, a.second);
        offen.emplace_back(&k, 0);
    };
    betreten(wurzel);
    while (!offen.empty()) {
        // The reference points into offen; naechstes++ happens before betreten, whose push may
        // move the vector and leave the reference stale.
        auto& [element, naechstes] = offen.back();
        if (naechstes == element->kinder.size()) {
            w.writeEndElement();
            offen.pop_back();
            continue;
        }
        betreten(*element->kinder[naechstes++]);
    }
}

} // namespace

QByteArray XmlDokument::schreiben() const
{
    QByteArray aus;
    QXmlStreamWriter w(&aus);
    // Without auto formatting, whitespace appears only where text nodes hold it.
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"), standalone);
    // The nameless root itself is not written, only its children, including comments and
    // processing instructions around the document element.
    for (const auto& kind : wurzel->kinder)
        baumSchreiben(w, *kind);
    w.writeEndDocument();
    return aus;
}

XmlKnoten* XmlDokument::dokumentElement() const
{
    // The first element child of the root; null when there is none.
    for (const auto& k : wurzel->kinder)
        if (k->art == XmlKnoten::Art::Element)
            return k.get();
    return nullptr;
}

// Appends to the caller's list without clearing it; a node that is not an element, including the
// start node, adds nothing.
void ElementeSammeln(XmlKnoten* knoten, std::vector<XmlKnoten*>& liste)
{
    // Pre-order with an explicit stack; children pushed last to first keep document order.
    std::vector<XmlKnoten*> offen{knoten};
    while (!offen.empty()) {
        XmlKnoten* k = offen.back();
        offen.pop_back();
        if (k->art != XmlKnoten::Art::Element)
            continue;
        liste.push_back(k);
        for (auto it = k->kinder.rbegin(); it != k->kinder.rend(); ++it)
            offen.push_back(it->get());
    }
}

} // namespace korvella::platform
