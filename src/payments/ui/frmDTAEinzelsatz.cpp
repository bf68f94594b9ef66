/*
 * The DTAUS single-debit editor: the shared base class builds and runs the window, and this
 * constructor only sets its object name and title.
 */
#include "frmDTAEinzelsatz.h"

namespace korvella::payments {

frmDTAEinzelsatz::frmDTAEinzelsatz(const EinzelsatzUmgebung& umgebung, QWidget* eltern)
    : Einzelsatzformular(Art::Dtaus, umgebung, eltern)
{
    setObjectName(QStringLiteral("frmDTAEinzelsatz"));
    setWindowTitle(QStringLiteral("DTA-Einzeldatensatz bearbeiten ..."));
}

} // namespace korvella::payments
