#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvella::shell {

class frmMDI;

// What a ribbon key does: opens its window (or runs its action) in the main window.
using Befehlsausfuehrung = std::function<void(frmMDI& hauptfenster)>;

// The dispatch table of the ribbon: button key -> the window it stands for and how to open it.
// Each layer's windows are entered here; a key whose window is not part of the program yet is
// entered with its window name only, so that the main window can say so.
class Befehlsregister {
public:
    struct Eintrag {
        QString fenster; // the window (or action) the key stands for
        Befehlsausfuehrung ausfuehren; // empty: not part of this program version
    };

    // A later entry for the same key replaces the earlier one.
    void eintragen(const QString& schluessel, const QString& fenster, Befehlsausfuehrung ausfuehren = {});

    // nullptr for a key without entry.
    const Eintrag* finden(const QString& schluessel) const;
    bool verfuegbar(const QString& schluessel) const;
    QStringList schluessel() const { return m_reihenfolge; }

private:
    QHash<QString, Eintrag> m_eintraege;
    QStringList m_reihenfolge;
};

// The message for a key whose window is not part of the program yet.
QString NichtVerfuegbarMeldung(const QString& beschriftung, const QString& fenster);

} // namespace korvella::shell
