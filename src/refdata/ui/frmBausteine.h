#pragma once

#include "Textfenster.h"

namespace korvella::refdata {

// Text modules for invoice lines; in choosing mode "&Verwenden" hands the module shown to the
// invoice line being typed.
class frmBausteine : public Textfenster {
    Q_OBJECT
public:
    explicit frmBausteine(
        const StammdatenUmgebung& umgebung, Textempfaenger* empfaenger = nullptr, QWidget* eltern = nullptr);

protected:
    void uebernehmen(Textempfaenger& empfaenger, const QStringList& texte) override;
};

} // namespace korvella::refdata
