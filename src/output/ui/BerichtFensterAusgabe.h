#pragma once

#include "output/BerichtVorschauDrucken.h"

#include "core/Programmordner.h"

#include <QPointer>
#include <QWidget>

namespace korvella::output {

// Reports as the windows show them: the preview as a window of its own next to the calling
// window, messages as the program's message boxes, the hourglass pointer while a report is built.
class BerichtFensterAusgabe : public BerichtAusgabe {
public:
    explicit BerichtFensterAusgabe(QWidget* fenster);

    void vorschauZeigen(std::shared_ptr<const platform::BerichtDokument> dokument,
        const platform::BerichtDruckziel& druckziel) override;
    void meldungZeigen(const BerichtMeldung& meldung) override;
    void beschaeftigt(bool an) override;

private:
    QPointer<QWidget> m_fenster;
};

// What a window passes to BerichtVorschauDrucken: its database, the signed-in user and the print
// target of the installation.
BerichtUmgebung FensterBerichtUmgebung(
    QWidget* fenster, const core::Programmordner& ordner, const data::Datenquelle& quelle, const QString& angemeldet);

} // namespace korvella::output
