#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Professions of the members.
class frmBerufe : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmBerufe(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
