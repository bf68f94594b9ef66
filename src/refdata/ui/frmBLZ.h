#pragma once

#include "Stammdatenfenster.h"

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::refdata {

// German bank codes. The function box sets what "&Ausführen" does: "Hinzufügen" adds the typed
// bank, "Bearbeiten" saves the fields into the bank shown.
class frmBLZ : public QWidget {
    Q_OBJECT
public:
    explicit frmBLZ(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
    ~frmBLZ() override;

    // Opens the table and the bank-code list, shows the first bank and the window.
    void Aufruf();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void zeigen();
    void leeren();
    void navigieren(int richtung);
    void funktionGewaehlt(int index);
    void bankleitzahlGewaehlt(const QString& blz);
    void listeFuellen();
    void ausfuehren();

    StammdatenUmgebung m_umgebung;
    std::unique_ptr<Stammdaten> m_daten;
    core::Auswahlfeld* m_blz = nullptr;
    QList<QLineEdit*> m_felder; // txtBLZ(0) … txtBLZ(4)
    QComboBox* m_funktion = nullptr;
};

} // namespace korvella::refdata
