#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Contribution levels with their monthly contribution.
class frmBeitraege : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmBeitraege(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
