#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// The number ranges: only their value can be changed; ranges are never added or removed here.
class frmNummerkreise : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmNummerkreise(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
