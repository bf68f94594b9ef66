#pragma once

#include <QLineEdit>

class QAction;
class QPlainTextEdit;

namespace korvella::core {

// The program's text field. Fields of a kind other than Normal carry a button of their own: a
// currency field starts the calculator, a date field opens a calendar, a file or folder field a
// file dialog. A window that needs something else connects to schaltflaecheGeklickt; the field
// then leaves the click to it.
class Textfeld : public QLineEdit {
    Q_OBJECT
public:
    enum class Art { Normal, Waehrung, Datum, Datei, Ordner };

    explicit Textfeld(QWidget* eltern = nullptr, Art art = Art::Normal);

    Art art() const { return m_art; }
    void artSetzen(Art art);
    // The field's own button, nullptr for a plain field.
    QAction* schaltflaeche() const { return m_schaltflaeche; }
    // Filter of the file dialog, e.g. "PDF-Dateien (*.pdf)".
    void dateifilterSetzen(const QString& filter) { m_dateifilter = filter; }

Q_SIGNALS:
    void schaltflaecheGeklickt();

private:
    void geklickt();
    void kalenderOeffnen();

    Art m_art = Art::Normal;
    QAction* m_schaltflaeche = nullptr;
    QString m_dateifilter;
};

// A multi-line field keeps to its column's length: a longer text (typed or pasted) is cut there.
void LaengeBegrenzen(QPlainTextEdit* feld, int maxLaenge);

} // namespace korvella::core
