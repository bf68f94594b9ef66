#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Kinds of planning entries.
class frmPlanungstypen : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmPlanungstypen(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
