#pragma once

#include "core/ui/Fensteroeffner.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvella::shell {

class frmMDI;

// An action of a ribbon key that opens no window (a dialog, another program, a theme).
using Befehlsausfuehrung = std::function<void(frmMDI& hauptfenster)>;

// The dispatch table of the ribbon: button key -> the window it opens (by its key in the window
// register, with the arguments of its Aufruf) or the action it runs. A key whose window is not in
// the window register says so when clicked.
class Befehlsregister {
public:
    struct Eintrag {
        QString fenster; // the window (or action) the key stands for
        core::Fensterargumente argumente; // what the window is opened with
        Befehlsausfuehrung aktion; // set: the key runs this instead of opening a window
    };

    // A later entry for the same key replaces the earlier one.
    void fenster(const QString& schluessel, const QString& fenster, core::Fensterargumente argumente = {});
    void aktion(const QString& schluessel, const QString& name, Befehlsausfuehrung aktion);

    // nullptr for a key without entry.
    const Eintrag* finden(const QString& schluessel) const;
    QStringList schluessel() const { return m_reihenfolge; }

private:
    void eintragen(const QString& schluessel, Eintrag eintrag);

    QHash<QString, Eintrag> m_eintraege;
    QStringList m_reihenfolge;
};

// The message for a key whose window is not part of the program yet.
QString NichtVerfuegbarMeldung(const QString& beschriftung, const QString& fenster);

} // namespace korvella::shell
