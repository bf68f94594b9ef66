#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Revenue accounts of the booking journal. Keys count on from the highest one, not from a number range.
class frmErloeskonten : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmErloeskonten(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
