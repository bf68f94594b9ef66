#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Collection mandates with their interval in months.
class frmEinzugsermaechtigung : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmEinzugsermaechtigung(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
