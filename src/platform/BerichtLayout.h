#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace korvella::platform {

// A layout that cannot be read or a section or label that a report does not have. Callers treat it
// like any other run-time failure of a report.
class BerichtLayoutFehler : public std::runtime_error {
public:
    explicit BerichtLayoutFehler(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// Text style of an element; sizes in points.
struct BerichtSchrift {
    QString familie;
    double groesse = 9.0;
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;

    bool operator==(const BerichtSchrift&) const = default;
};

// One thing placed in a section. Positions and sizes are millimetres from the section's top left.
struct BerichtElement {
    enum class Art { Text, Feld, Linie, Rechteck };
    enum class Funktion { Keine, Summe, Anzahl };
    enum class Seiten { Alle, Erste, Folgende };

    Art art = Art::Text;
    QString name;
    double x = 0, y = 0, breite = 0, hoehe = 0;
    bool sichtbar = true;

    QString text; // Text: the caption
    QString quelle; // Feld: column name
    QString vorlage; // Feld: "{plz} {Ort}", "{Betrag:##,##0.00} €", "Seite {Seite} von {Seiten}"
    QString format; // Feld: number or date pattern for quelle
    QHash<QString, QString> texte; // Feld: shown instead of a value ("10" -> "Erfasst"); "*" for any other
    Funktion funktion = Funktion::Keine; // over the rows of the group, else of the report

    BerichtSchrift schrift;
    int ausrichtung = 0; // Qt::AlignmentFlag, horizontal part
    bool umbruch = false; // wrap at the width
    bool wachsen = false; // taller when the text needs it; what lies below moves down
    bool verkleinern = false; // one line that is too wide gets a smaller font instead of "…"
    QColor farbe = Qt::black;
    QColor hintergrund; // invalid: none
    double staerke = 0.25; // line width in mm for Linie and Rechteck frames
    bool rahmen = false; // Rechteck: draw the frame
    Seiten seiten = Seiten::Alle; // page header and footer: on which pages
};

// A band of the report.
struct BerichtBereich {
    enum class Art { Berichtskopf, Seitenkopf, Gruppenkopf, Detail, Gruppenfuss, Seitenfuss, Berichtsfuss };

    Art art = Art::Detail;
    QString name;
    QString gruppe; // Gruppenkopf/Gruppenfuss: the column(s), comma-separated, whose change starts a group
    double hoehe = 0; // designed height in mm
    bool sichtbar = true;
    bool neueSeiteDavor = false;
    bool neueSeiteDanach = false;
    bool wiederholen = false; // Gruppenkopf: again at the top of each page the group continues on
    QList<BerichtElement> elemente;
};

// The designed layout of one report, read from its JSON file. Labels are addressed by section and
// name; the program sets their caption and visibility before the report is set into pages.
class BerichtLayout {
public:
    static BerichtLayout ausJson(const QByteArray& json);
    // The shipped layout <name>.json (core::MitgelieferterOrdner("berichte")).
    static BerichtLayout laden(const QString& name);
    static bool vorhanden(const QString& name);

    QString name;
    QString titel;
    QSizeF papier{210.0, 297.0}; // mm, A4 upright unless the layout says otherwise
    double randOben = 15, randUnten = 15, randLinks = 20, randRechts = 15;
    BerichtSchrift schrift; // default for every element
    QList<BerichtBereich> bereiche;

    BerichtBereich& bereich(const QString& name);
    const BerichtBereich* findeBereich(const QString& name) const;
    const BerichtBereich* findeBereich(BerichtBereich::Art art) const;
    BerichtElement& element(const QString& bereich, const QString& name);

    void setzeText(const QString& bereich, const QString& label, const QString& text);
    void setzeSichtbar(const QString& bereich, const QString& label, bool sichtbar);
    void setzeBereichSichtbar(const QString& bereich, bool sichtbar);
    QString text(const QString& bereich, const QString& label) const;

    // Group columns from outermost to innermost.
    QStringList gruppen() const;
    // Every font family the layout uses.
    QStringList schriftfamilien() const;
};

} // namespace korvella::platform
