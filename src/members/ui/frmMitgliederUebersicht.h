#pragma once

#include "frmMitgliederStatistik.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::members {

// "Mitgliederübersicht": every member of the chosen association, whatever its status.
class frmMitgliederUebersicht : public QWidget {
    Q_OBJECT
public:
    explicit frmMitgliederUebersicht(UebersichtUmgebung umgebung, QWidget* eltern = nullptr);

    // Fills the association list; the member list stays empty until an association is chosen.
    void Aufruf();

private:
    void DatenAnzeigen();
    void ausfuehren();
    void mitgliedAnzeigen(QTreeWidgetItem* zeile);

    UebersichtUmgebung m_u;
    core::Auswahlfeld* m_firma = nullptr;
    QTreeWidget* m_liste = nullptr;
    QLineEdit* m_gesamt = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
};

} // namespace korvella::members
