#pragma once

#include "invoicing/Rechnungsstatistik.h"

#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::invoicing {

// What the invoice statistics works with: the database, the signed-in user and whether he has
// administrator rights, where its reports go and today's date.
struct RechnungsstatistikUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    bool administrator = false;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
    QDate heute = QDate::currentDate();
};

// "Rechnungsauswertung (pro Jahr)": a year's invoice turnover by month for a user and member, its
// total and its print.
class frmRechnungGesamt : public QWidget {
    Q_OBJECT
public:
    explicit frmRechnungGesamt(const RechnungsstatistikUmgebung& umgebung, QWidget* eltern = nullptr);
    ~frmRechnungGesamt() override;

    // Fills the year, user and member lists, shows the statistics and the window.
    void Aufruf();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void bauen();
    void aktualisieren();
    void ausfuehren();
    int jahr() const;
    // The user whose statistics are shown: the chosen one for administrators, else the own.
    QString anwender() const;
    QString mitglied() const;
    StatistikSortierung sortierung() const;

    RechnungsstatistikUmgebung m_umgebung;
    bool m_fuellen = false; // the lists are being filled: no refresh per change

    core::Auswahlfeld* m_jahr = nullptr;
    QComboBox* m_mitarbeiter = nullptr;
    core::Auswahlfeld* m_mitglied = nullptr;
    QList<QRadioButton*> m_sortiert;
    QTreeWidget* m_tabelle = nullptr;
    QTreeWidget* m_gesamt = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
};

} // namespace korvella::invoicing
