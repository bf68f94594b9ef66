#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Trades of the companies. A name may exist only once: adding or editing to a name that is
// already there is refused (an edit that keeps its own name too, since the check includes the row).
class frmBranchen : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmBranchen(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);

protected:
    bool hinzufuegenPruefen() override;
    bool bearbeitenPruefen() override;

private:
    bool frei(const QString& meldung);
};

} // namespace korvella::refdata
