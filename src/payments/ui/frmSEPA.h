#pragma once

#include "payments/SepaDatei.h"
#include "payments/SepaUebergabe.h"

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvella::core {
class Auswahlfeld;
class Textfeld;
} // namespace korvella::core

namespace korvella::payments {

struct SepaFensterUmgebung {
    core::Programmordner ordner; // the installation's SEPA settings
    data::Datenquelle quelle;
    QString anwender;
};

// "SEPA-Datei erstellen": completes a contribution run (stages, archives, writes and books it in
// one transaction) or writes the file of an earlier run again, fresh or as the archived original.
class frmSEPA : public QWidget {
    Q_OBJECT
public:
    explicit frmSEPA(const SepaFensterUmgebung& umgebung, QWidget* eltern = nullptr);

    // Takes the caller's values (a run number other than 0: re-creation) and shows the window.
    void Aufruf(const SepaUebergabe& uebergabe);

    // The day the window takes as today (tests fix it).
    void heuteSetzen(const QDate& heute) { m_heute = heute; }

Q_SIGNALS:
    // The file was written (and a new run booked unless it was a test run).
    void erstellt();

private:
    void lastschriftartGewaehlt();
    void artGewaehlt();
    void formatGewaehlt();
    void erstellen();
    bool neuErstellen(const SepaAuftrag& auftrag);
    bool erneutErstellen(SepaAuftrag auftrag);
    SepaAuftrag auftrag() const;

    SepaFensterUmgebung m_umgebung;
    SepaUebergabe m_uebergabe;
    QDate m_heute = QDate::currentDate();
    core::Textfeld* m_ordner = nullptr;
    QLineEdit* m_sepa[8] = {};
    QRadioButton* m_lastschrift = nullptr;
    QRadioButton* m_ueberweisung = nullptr;
    QCheckBox* m_test = nullptr;
    QCheckBox* m_original = nullptr;
    core::Auswahlfeld* m_lcCode = nullptr;
    core::Auswahlfeld* m_seqType = nullptr;
    QComboBox* m_format = nullptr;
    QLabel* m_formatHinweis = nullptr;
    QPushButton* m_erstellen = nullptr;
};

} // namespace korvella::payments
