#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Salutations: Herr, Frau, Firma and whatever else members and companies are addressed with.
class frmAnreden : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmAnreden(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
