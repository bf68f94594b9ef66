#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace korvella::platform {

// A template that cannot be read or a filled copy that cannot be written; the text is German.
struct VorlagenFehler : std::runtime_error {
    explicit VorlagenFehler(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// A letter template in the word-processor package format (.docx) with bookmarks. Bookmarks are
// found in the body, in tables, text boxes, headers, footers and notes, also when they span several
// runs or paragraphs; their names compare without regard to letter case, as the word processor
// does. The template file itself is only read.
class Dokumentvorlage {
public:
    // Reads the package. Throws VorlagenFehler when the file is missing or not such a package.
    explicit Dokumentvorlage(const QString& pfad);
    ~Dokumentvorlage();
    Dokumentvorlage(Dokumentvorlage&&) noexcept;
    Dokumentvorlage& operator=(Dokumentvorlage&&) noexcept;

    const QString& pfad() const { return m_pfad; }
    QStringList Textmarken() const;
    bool TextmarkeVorhanden(const QString& name) const;
    // The bookmark's current text (tabs and line breaks as \t and \n); empty when there is none.
    QString TextmarkeText(const QString& name) const;
    // Replaces the bookmark's text by the value in the formatting of its first run (an empty
    // bookmark takes the formatting of the text around it); the bookmark stays around the new
    // text. The bookmark of that name is filled in every part that has it (body, headers,
    // footers). False when there is none.
    bool TextmarkeSetzen(const QString& name, const QString& wert);
    // Writes the document as a new package; parts without a filled bookmark are copied byte for
    // byte. Throws VorlagenFehler when `ziel` is the template itself or cannot be written.
    void Speichern(const QString& ziel) const;

private:
    struct Teil;
    QString m_pfad;
    std::vector<std::unique_ptr<Teil>> m_teile;
};

} // namespace korvella::platform
