#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Expense items with description and price.
class frmAufwendungen : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmAufwendungen(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
