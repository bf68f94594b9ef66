#pragma once

#include "scheduling/Planung.h"

#include "core/ui/Datensatzformular.h"
#include "output/BerichtVorschauDrucken.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::scheduling {

// What the planning window works with: the database, the signed-in user and where the plan
// printout goes (the main window hands in its preview and message boxes).
struct PlanungenUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    output::BerichtUmgebung bericht;
};

// "Planungen": plans of events and projects in a tree by plan type, the plan head on the tab
// "Planung" and its numbered positions on the tab "Details".
class frmPlanungen : public QWidget {
    Q_OBJECT
public:
    explicit frmPlanungen(PlanungenUmgebung umgebung, QWidget* eltern = nullptr);
    ~frmPlanungen() override;

    // Loads the lists and the tree and shows the window.
    void Aufruf();

    // The plan whose head the window shows, 0 for none.
    int planungsID() const;

    // Where the plan printout goes, for an environment made before the window existed.
    void BerichtAusgabeSetzen(std::shared_ptr<output::BerichtAusgabe> ausgabe);

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void laden();
    void baumAufbauen(int auswahl = 0);
    void knotenGewaehlt(QTreeWidgetItem* knoten);
    void planungZeigen(int planungsID);
    void positionZeigen();
    void positionenOeffnen(int planungsID, int pos = 0);
    void navigieren(int richtung);
    void seiteGewechselt(int seite);
    void infoschreibenGeaendert(bool an);
    void funktionGewaehlt(int index);
    void ausfuehren();
    bool aufDetails() const;

    void kopfHinzufuegen();
    void kopfBearbeiten();
    void kopfLoeschen();
    void positionHinzufuegen();
    void positionBearbeiten();
    void positionLoeschen();
    void berichtAusgeben(bool drucken);
    void positionsfelderLeeren(bool planBehalten);
    std::optional<Planwerte> werte(const core::Datensatzformular& formular) const;

    PlanungenUmgebung m_umgebung;
    core::Datensatzformular m_kopf;
    core::Datensatzformular m_position;
    core::Funktionsleiste m_leiste;
    QTabWidget* m_seiten = nullptr;
    QTreeWidget* m_baum = nullptr;
    std::unique_ptr<Planungspositionen> m_positionen;
};

} // namespace korvella::scheduling
