#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace korvella::platform {

// A small XML tree that keeps everything a word-processor part needs byte-faithfully enough to be
// written back: qualified names and namespace declarations as they are written (no namespace
// processing), whitespace-only text (a run holding a single blank), comments and processing
// instructions.
struct XmlKnoten {
    enum class Art { Element, Text, Kommentar, Anweisung };

    XmlKnoten() = default;
    // Frees the subtree without recursion: a hostile part may nest far deeper than the stack.
    ~XmlKnoten();
    XmlKnoten(const XmlKnoten&) = delete;
    XmlKnoten& operator=(const XmlKnoten&) = delete;

    Art art = Art::Element;
    QString name; // element: qualified name; processing instruction: target
    QList<QPair<QString, QString>> attribute;
    QString text; // text, comment or processing-instruction data
    std::vector<std::unique_ptr<XmlKnoten>> kinder;
    XmlKnoten* eltern = nullptr;

    static std::unique_ptr<XmlKnoten> element(const QString& name);
    static std::unique_ptr<XmlKnoten> textKnoten(const QString& text);

    QString attribut(const QString& name) const;
    void setzeAttribut(const QString& name, const QString& wert);
    // The child's position among its parent's children, -1 for the root.
    int index() const;
    XmlKnoten* anhaengen(std::unique_ptr<XmlKnoten> kind);
    XmlKnoten* einfuegen(int position, std::unique_ptr<XmlKnoten> kind);
    // Takes the node out of its parent and hands it over.
    std::unique_ptr<XmlKnoten> herausnehmen();
    std::unique_ptr<XmlKnoten> kopie() const;
    // True when `vorfahr` is this node or one of its ancestors.
    bool liegtIn(const XmlKnoten* vorfahr) const;
    // The nearest ancestor (or this node) with that qualified name.
    XmlKnoten* naechster(const QString& name);
};

// Deeper nesting than any word processor writes; reading refuses it with XmlZuTief.
inline constexpr int XmlMaximaleTiefe = 1000;

struct XmlZuTief : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct XmlDokument {
    std::unique_ptr<XmlKnoten> wurzel; // a virtual node holding the top-level nodes
    bool standalone = false;

    // Throws std::runtime_error on malformed XML or nesting deeper than XmlMaximaleTiefe.
    static XmlDokument lesen(const QByteArray& xml);
    QByteArray schreiben() const;
    XmlKnoten* dokumentElement() const;
};

// All elements below `knoten` (itself included) in document order.
void ElementeSammeln(XmlKnoten* knoten, std::vector<XmlKnoten*>& liste);

} // namespace korvella::platform
