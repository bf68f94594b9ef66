#pragma once

#include "members/FirmaStamm.h"

#include "core/Stammdaten.h"
#include "core/ui/Datensatzformular.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::members {

// What the company window works with: the data, the signed-in user, and the opener of the bank-
// account and map windows (nullptr: those stay closed).
struct FirmenUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    core::Fensteroeffner* oeffner = nullptr;
};

// "Hauptverband": the master data of the associations (table FirmenstammExtern) with their bank
// accounts, logo and remarks. "Erstellen" creates an association with the next number of the
// range "FirmenstammIntern"; "Bearbeiten" moves through the associations and changes the one shown.
class frmFirmen : public QWidget {
    Q_OBJECT
public:
    explicit frmFirmen(FirmenUmgebung umgebung, QWidget* eltern = nullptr);
    ~frmFirmen() override;

    // Keeps the mode ("Erstellen" or "Bearbeiten") and the kind (1 from the ribbon), loads the
    // window and shows it.
    void Aufruf(const QString& modus, int art);
    const QString& modus() const { return m_modus; }
    int art() const { return m_art; }

    // The logo file: the label shows the path, the picture box the picture when the file can be
    // read. What the file dialog of "&Durchsuchen" does with the chosen file.
    void LogoSetzen(const QString& pfad);
    // The path the logo label holds; LogoPlatzhalter when none.
    QString logo() const;
    // True while the picture box shows a picture.
    bool logoAngezeigt() const;

    // Reads the accounts of the association shown into the account list.
    void KontenAnzeigen();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void laden();
    void zeigen();
    void felderLeeren();
    void navigieren(int richtung);
    void ausfuehren();
    void speichern();
    void plzOrtLaden();
    void karteOeffnen();
    void kontenOeffnen();
    void kontenGeaendert(qint32 firma);
    void durchsuchen();
    void glaeubigerIdVerlassen();
    qint32 firmenID() const;
    void bildAnpassen();

    FirmenUmgebung m_umgebung;
    QString m_modus;
    int m_art = 0;
    std::unique_ptr<core::Stammdaten> m_firmen;
    core::Datensatzformular m_formular;
    core::Funktionsleiste m_leiste;
    core::Auswahlfeld* m_plz = nullptr;
    core::Auswahlfeld* m_ort = nullptr;
    QTreeWidget* m_konten = nullptr;
    QLabel* m_bild = nullptr;
    QLabel* m_logo = nullptr;
    QPixmap m_logoBild;
};

} // namespace korvella::members
