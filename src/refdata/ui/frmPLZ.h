#pragma once

#include "Stammdatenfenster.h"

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::refdata {

// Postcodes with town and dialling code. The mode comes from Aufruf ("Bearbeiten" from the
// ribbon); choosing "Hinzufügen" or "Bearbeiten" in the function box switches it.
class frmPLZ : public QWidget {
    Q_OBJECT
public:
    explicit frmPLZ(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);
    ~frmPLZ() override;

    // "Erstellen" adds, "Bearbeiten" edits the postcode shown.
    void Aufruf(const QString& modus);
    QString modus() const;

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void zeigen();
    void navigieren(int richtung);
    void postleitzahlGewaehlt(const QString& plz);
    void ausfuehren();

    StammdatenUmgebung m_umgebung;
    std::unique_ptr<Stammdaten> m_daten;
    QString m_modus;
    core::Auswahlfeld* m_plz = nullptr;
    QLineEdit* m_ort = nullptr;
    QLineEdit* m_vorwahl = nullptr;
    QComboBox* m_funktion = nullptr;
};

} // namespace korvella::refdata
