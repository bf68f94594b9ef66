#pragma once

#include "data/Datenquelle.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::members {

// "Finanzen und Kontrolle": the members due in a period, the collecting account, and the
// hand-over of the ticked members to the SEPA run window.
class frmMitgliederFibu : public QWidget {
    Q_OBJECT
public:
    // `oeffner` opens the SEPA run window; the window is a child of the main window.
    frmMitgliederFibu(const data::Datenquelle& quelle, const QString& anwender, core::Fensteroeffner* oeffner,
        QWidget* eltern = nullptr);

    // Fills the lists and shows the window.
    void Aufruf();

    // Fills the list of due members ("&Aktualisieren").
    void DatenAnzeigen();

    // The numbers of the ticked members, in the list's order.
    QList<qint64> angekreuzteMitglieder() const;

private:
    void firmaGewaehlt();
    void kontoGewaehlt();
    void zeileGeklickt(QTreeWidgetItem* zeile, int spalte);
    void ausfuehren();
    void uebergeben();
    void summeZeigen(qint64 cent, int anzahl);

    data::Datenquelle m_quelle;
    QString m_anwender;
    core::Fensteroeffner* m_oeffner = nullptr;
    core::Auswahlfeld* m_firma = nullptr;
    core::Auswahlfeld* m_monat = nullptr;
    core::Auswahlfeld* m_jahr = nullptr;
    core::Auswahlfeld* m_einzug = nullptr;
    QCheckBox* m_abbuchung = nullptr;
    core::Auswahlfeld* m_konten = nullptr;
    QLineEdit* m_blz = nullptr;
    QLineEdit* m_bic = nullptr;
    QLineEdit* m_konto = nullptr;
    QLineEdit* m_inhaber = nullptr;
    QLineEdit* m_iban = nullptr;
    QLineEdit* m_sepaId = nullptr;
    QTreeWidget* m_liste = nullptr;
    QLineEdit* m_gesamt[2] = {};
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
    QPushButton* m_aktualisieren = nullptr;
    int m_angekreuzt = 0;
    bool m_fuellt = false;
};

} // namespace korvella::members
