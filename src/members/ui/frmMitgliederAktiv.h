#pragma once

#include "members/Provision.h"

#include "output/BerichtVorschauDrucken.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::members {

// What the commission window works with: the data, the signed-in user, the opener of the member
// window, how its report is shown, and the day it takes as today (invalid: the current date).
struct ProvisionsUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    core::Fensteroeffner* oeffner = nullptr;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
    QDate heute = {};
};

// "Provisionsberechnung": the members a staff member of an association recruited in a range of
// entry dates, the total of their yearly amounts and the commission on it.
class frmMitgliederAktiv : public QWidget {
    Q_OBJECT
public:
    explicit frmMitgliederAktiv(ProvisionsUmgebung umgebung, QWidget* eltern = nullptr);
    ~frmMitgliederAktiv() override;

    // Fills the association list and the function box, sets the default range and shows the window.
    void Aufruf();

    // What the last "&Aktualisieren" computed.
    const Provisionsergebnis& ergebnis() const { return m_ergebnis; }

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void firmaGewaehlt();
    void aktualisieren();
    void datumVerlassen(QLineEdit* feld);
    void funktionGewaehlt();
    void ausfuehren();
    void mitgliedOeffnen(QTreeWidgetItem* zeile);
    qint32 firmenID() const;

    ProvisionsUmgebung m_umgebung;
    Provisionsergebnis m_ergebnis;
    core::Auswahlfeld* m_firma = nullptr;
    core::Auswahlfeld* m_personal = nullptr;
    QLineEdit* m_von = nullptr;
    QLineEdit* m_bis = nullptr;
    QTreeWidget* m_liste = nullptr;
    QLineEdit* m_gesamt = nullptr;
    QLineEdit* m_provision = nullptr;
    QLabel* m_provisionText = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
    // While a date field shows its refusal, leaving it again is not checked twice.
    bool m_pruefeDatum = false;
};

} // namespace korvella::members
