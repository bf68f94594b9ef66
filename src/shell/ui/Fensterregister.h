#pragma once

#include "core/ui/Fensteroeffner.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <functional>

class QWidget;

namespace korvella::shell {

struct Programmumgebung;

// Every window the main window can open, by its key (the window's objectName). The ribbon and the
// windows (through core::Fensteroeffner) open windows from here only.
class Fensterregister {
public:
    // Builds the window; a window opened for choosing keeps the receiver.
    using Erzeugen = std::function<QWidget*(
        Programmumgebung& umgebung, const core::Fensterargumente& argumente, const core::Wertempfaenger& empfaenger)>;
    // The window's Aufruf with the arguments, once it is a child window. false: the window refused
    // them and has told the user; a window opened for it goes again.
    using Aufrufen = std::function<bool(QWidget* fenster, const core::Fensterargumente& argumente)>;

    enum class Oeffnung {
        Einmalig, // a second opening brings the open window to the front
        Erneut, // the open window takes the new arguments (one web window for every address)
    };

    struct Eintrag {
        Erzeugen erzeugen;
        Aufrufen aufrufen; // empty: the window needs no Aufruf
        Qt::WindowFlags rahmen = {};
        Oeffnung oeffnung = Oeffnung::Einmalig;
    };

    // A later entry for the same key replaces the earlier one.
    void eintragen(const QString& schluessel, Eintrag eintrag);
    // nullptr for a key without entry.
    const Eintrag* finden(const QString& schluessel) const;
    QStringList schluessel() const { return m_reihenfolge; }

private:
    QHash<QString, Eintrag> m_eintraege;
    QStringList m_reihenfolge;
};

// A child window of fixed size: no maximise button.
inline constexpr Qt::WindowFlags FesterRahmen
    = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace korvella::shell
