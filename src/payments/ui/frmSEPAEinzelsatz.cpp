/*
 * Sets up the SEPA single-record window: the shared single-record form of kind Sepa, named and
 * titled.
 */
#include "frmSEPAEinzelsatz.h"

namespace korvella::payments {

frmSEPAEinzelsatz::frmSEPAEinzelsatz(const EinzelsatzUmgebung& umgebung, QWidget* eltern)
    : Einzelsatzformular(Art::Sepa, umgebung, eltern)
{
    setObjectName(QStringLiteral("frmSEPAEinzelsatz"));
    setWindowTitle(QStringLiteral("SEPA-Einzeldatensatz bearbeiten ..."));
}

} // namespace korvella::payments
