#pragma once

#include "Einzelsatzformular.h"

namespace korvella::payments {

// "SEPA-Einzeldatensatz bearbeiten ...": the run rows one at a time; the run overview opens it for every row of a run.
class frmSEPAEinzelsatz : public Einzelsatzformular {
    Q_OBJECT
public:
    explicit frmSEPAEinzelsatz(const EinzelsatzUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::payments
