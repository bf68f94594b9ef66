#pragma once

#include "members/Personal.h"

#include "core/ui/Datensatzformular.h"

#include <QWidget>

#include <memory>

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::members {

// What the staff window works with: the data, the signed-in user and the opener of the map window.
struct PersonalUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    core::Fensteroeffner* oeffner = nullptr;
};

// "Personalstamm": the staff of an association (table PersonalstammExtern). "Erstellen" adds a
// staff member with the next number of the range "PersonalstammExtern"; "Bearbeiten" moves
// through the association's staff, changes or deletes the one shown.
class frmPersonal : public QWidget {
    Q_OBJECT
public:
    explicit frmPersonal(PersonalUmgebung umgebung, QWidget* eltern = nullptr);
    ~frmPersonal() override;

    // Keeps the mode ("Erstellen" or "Bearbeiten") and the kind (2 from the ribbon: associations
    // of FirmenstammExtern), loads the window and shows it.
    void Aufruf(const QString& modus, int art);
    const QString& modus() const { return m_modus; }
    int art() const { return m_art; }
    // The association whose staff the window shows; 0 before one is chosen.
    qint32 firmenID() const;

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void laden();
    void firmaGewaehlt();
    void listeOeffnen(qint32 personalID = 0);
    void felderLeeren();
    void zeigen();
    void navigieren(int richtung);
    void ausfuehren();
    void speichern();
    void loeschen();
    void ibanErzeugen();
    void karteOeffnen();
    void titelSetzen();
    qint32 personalID() const;
    core::Auswahlfeld* auswahl(const QString& name) const;

    PersonalUmgebung m_umgebung;
    QString m_modus;
    int m_art = 2;
    std::unique_ptr<Personalliste> m_liste;
    core::Datensatzformular m_formular;
    core::Funktionsleiste m_leiste;
};

} // namespace korvella::members
