#pragma once

#include "output/Briefe.h"

#include <QPointer>
#include <QWidget>

namespace korvella::output {

// Letter messages as the program's message boxes over the calling window.
class BriefFensterAusgabe : public BriefAusgabe {
public:
    explicit BriefFensterAusgabe(QWidget* fenster);
    void meldungZeigen(const BriefMeldung& meldung) override;

private:
    QPointer<QWidget> m_fenster;
};

// What a window passes to the letters: the installation's templates, office program and print
// target, its database, and message boxes over the window.
BriefUmgebung FensterBriefUmgebung(
    QWidget* fenster, const core::Programmordner& ordner, const data::Datenquelle& quelle);

} // namespace korvella::output
