#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

// Kinds of the documents in the document store.
class frmDokumententypen : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmDokumententypen(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
};

} // namespace korvella::refdata
