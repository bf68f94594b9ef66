#pragma once

#include "Einzelsatzformular.h"

namespace korvella::payments {

// "DTA-Einzeldatensatz bearbeiten ...": the run rows one at a time; the dunning list opens it for one member's row of a
// run.
class frmDTAEinzelsatz : public Einzelsatzformular {
    Q_OBJECT
public:
    explicit frmDTAEinzelsatz(const EinzelsatzUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::payments
