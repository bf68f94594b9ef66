#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace korvella::core {

// What a window is opened with: the mode of its Aufruf ("Anzeigen", "Bearbeiten", "Erstellen",
// "*", "Verwenden", ...), numbers (a member, a company, a kind) and texts (postcode, town, ...).
// Each window's entry in the main window says which of them it reads.
struct Fensterargumente {
    QString modus = {};
    QList<qint64> nummern = {};
    QStringList werte = {};
};

// Takes the values chosen in a window opened for choosing: the text module, the header and footer
// texts, a postcode.
using Wertempfaenger = std::function<void(const QStringList& werte)>;

// Opens a window of any subsystem by its key (the window's name, e.g. "frmMitglieder") as a child
// of the main window, so that a window never links the window library of another subsystem. The
// main window implements it and hands it to the windows that open others.
class Fensteroeffner {
public:
    virtual ~Fensteroeffner() = default;

    // The window opened, or the open one brought to the front. nullptr when the key names no window
    // of this version or the window refused its arguments; the user has been told why.
    virtual QWidget* oeffnen(
        const QString& schluessel, const Fensterargumente& argumente = {}, Wertempfaenger empfaenger = {})
        = 0;
};

// The message when a window is asked for that this program version does not have.
QString FensterUnbekanntMeldung(const QString& schluessel);

} // namespace korvella::core
