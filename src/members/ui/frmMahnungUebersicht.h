#pragma once

#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"
#include "output/Briefe.h"

#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace korvella::core {
class Fensteroeffner;
}

namespace korvella::members {

// What the dunning list works with: the database, the signed-in user, the opener of the
// single-debit editor and where its report and letters go.
struct MahnungUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    core::Fensteroeffner* oeffner = nullptr;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
    std::function<output::BriefUmgebung(QWidget* fenster)> briefe;
};

// "Mahnungsübersicht": the returned debits with their dunning level; prints the dunning letters
// of the ticked rows and opens the editor of a run row.
class frmMahnungUebersicht : public QWidget {
    Q_OBJECT
public:
    explicit frmMahnungUebersicht(MahnungUmgebung umgebung, QWidget* eltern = nullptr);

    // Fills the function box and the list, and shows the window.
    void Aufruf();

    // Fills the list from qryMahnungUebersicht.
    void MahnungenAnzeigen();

private:
    void ausfuehren();
    void mahnungenDrucken();
    void bearbeiten();

    MahnungUmgebung m_u;
    QTreeWidget* m_liste = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
    QProgressBar* m_fortschritt = nullptr;
};

} // namespace korvella::members
