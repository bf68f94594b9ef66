#pragma once

#include "Textfenster.h"

namespace korvella::refdata {

// Header and footer texts of the invoices; in choosing mode "&Verwenden" hands both texts shown to
// the invoice.
class frmKopfFusstexte : public Textfenster {
    Q_OBJECT
public:
    explicit frmKopfFusstexte(
        const StammdatenUmgebung& umgebung, Textempfaenger* empfaenger = nullptr, QWidget* eltern = nullptr);

protected:
    void uebernehmen(Textempfaenger& empfaenger, const QStringList& texte) override;
};

} // namespace korvella::refdata
