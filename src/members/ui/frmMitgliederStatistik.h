#pragma once

#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::members {

// What the statistics and the overview work with: the database, the signed-in user, the opener
// of the member window and where their reports go.
struct UebersichtUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    core::Fensteroeffner* oeffner = nullptr;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
};

struct StatistikZeile;

// The member list of the statistics and the overview (objectName `name`): the columns of the
// member lists, the third "Austrittsdatum" with `austritt`, check boxes with `ankreuzbar`, sorted
// by a clicked header.
QTreeWidget* MitgliederlisteErstellen(QWidget* eltern, const QString& name, bool austritt, bool ankreuzbar);
// Replaces the rows of the list; the member number is the row text.
void MitgliederlisteFuellen(QTreeWidget* liste, const std::vector<StatistikZeile>& zeilen, bool ankreuzbar);

// "Mitgliederübersicht": the members recorded in a period per association and staff member, and
// on a second tab the cancelled or terminated ones, which can be deleted.
class frmMitgliederStatistik : public QWidget {
    Q_OBJECT
public:
    explicit frmMitgliederStatistik(UebersichtUmgebung umgebung, QWidget* eltern = nullptr);

    // Fills the lists, selects the current year and month and the first association, and lists
    // its members.
    void Aufruf();

    // Refills the list of the tab shown ("&Aktualisieren").
    void DatenAnzeigen();

    // The member numbers ticked on the second tab, in the list's order.
    QList<qint64> angekreuzteMitglieder() const;

private:
    void firmaGewaehlt();
    void monatGewaehlt();
    void stornoGeklickt(QTreeWidgetItem* zeile, int spalte);
    void loeschen();
    void ausfuehren();
    void mitgliedAnzeigen(QTreeWidgetItem* zeile);
    void bericht(const QString& name, int jahr, int monat, qint64 personal);

    UebersichtUmgebung m_u;
    core::Auswahlfeld* m_firma = nullptr;
    core::Auswahlfeld* m_personal = nullptr;
    core::Auswahlfeld* m_jahr = nullptr;
    core::Auswahlfeld* m_monat = nullptr;
    QLineEdit* m_von = nullptr;
    QLineEdit* m_bis = nullptr;
    QTabWidget* m_seiten = nullptr;
    QTreeWidget* m_liste = nullptr;
    QTreeWidget* m_storno = nullptr;
    QRadioButton* m_auswahl[2] = {};
    QPushButton* m_loeschen = nullptr;
    QLineEdit* m_gesamt[3] = {};
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
    QPushButton* m_aktualisieren = nullptr;
    int m_angekreuzt = 0;
    bool m_fuellt = false;
};

} // namespace korvella::members
