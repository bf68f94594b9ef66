#pragma once

#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::payments {

// What the run overview works with: the database, the signed-in user, where its reports go (for
// the window they are shown in), the window opener (single records, the SEPA run window) and
// today's date (the year selected at opening).
struct DtaUebersichtUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
    core::Fensteroeffner* oeffner = nullptr;
    QDate heute = QDate::currentDate();
};

// "Finanzübersicht": the archived SEPA runs of an association and year with their sum, the
// reports of a run (cover sheet, debit list, commission overviews), its single records and the
// file written again.
class frmDTAUebersicht : public QWidget {
    Q_OBJECT
public:
    // Columns of lvTable.
    enum Spalte {
        SpDateiname,
        SpAusfuehrung,
        SpDiskette,
        SpAnzahl,
        SpSumme,
        SpIndex,
        SpMonat,
        SpBankname,
        SpPruefsumme,
    };

    explicit frmDTAUebersicht(const DtaUebersichtUmgebung& umgebung, QWidget* eltern = nullptr);

    // Fills the association, year and function lists, lists the runs and shows the window.
    void Aufruf();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void DatenAnzeigen();
    void ausfuehren();
    void berichtAusgeben(const QString& funktion, qint64 lauf);
    void bearbeiten(qint64 lauf);
    void erneutErstellen(qint64 lauf, const QTreeWidgetItem& zeile);
    QString jahr() const;

    DtaUebersichtUmgebung m_umgebung;
    core::Auswahlfeld* m_firma = nullptr;
    core::Auswahlfeld* m_jahr = nullptr;
    QTreeWidget* m_liste = nullptr;
    QTreeWidget* m_summe = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
};

} // namespace korvella::payments
