#pragma once

#include "payments/Lastschriftsatz.h"

#include "core/ui/Datensatzformular.h"
#include "data/Datenquelle.h"

#include <QSet>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::payments {

struct EinzelsatzUmgebung {
    data::Datenquelle quelle;
    QString anwender;
};

// The single-debit editors: one run row (tblDaten) at a time with its bank data, purpose lines,
// amounts, and what happened to the collection afterwards (a return debit with its amount and
// extra costs, a dunning letter and its level). The SEPA and the DTAUS window are twins built
// here; they differ in the run's text fields and in what the opening locks.
class Einzelsatzformular : public QWidget {
    Q_OBJECT
public:
    enum class Art { Sepa, Dtaus };

    // Indexes of the txtDTA fields.
    enum Feld {
        FdIndex = 0,
        FdMitglied = 1,
        FdEmpfaenger = 2,
        FdBLZ = 3,
        FdKonto = 4,
        FdBank = 5,
        FdVerw1 = 6,
        FdVerw2 = 7,
        FdBetrag = 8,
        FdRueckbuchung = 9,
        FdZusatz = 10,
        FdBegleittext = 11, // SEPA; DTAUS: Erweiterung 1 … 6 are 11 … 16
        FdBIC = 12,
        FdIBAN = 13,
    };

    ~Einzelsatzformular() override;

    // Mode ("Bearbeiten"), run and member (0: every row of the run, with navigation; otherwise
    // only that member's row, with its bank data, purpose lines, amounts and return box locked).
    // Shows the first row and the window.
    void Aufruf(const QString& modus, qint64 lauf, qint64 mitglied);

    Art art() const { return m_art; }
    QString modus() const { return m_modus; }

protected:
    Einzelsatzformular(Art art, const EinzelsatzUmgebung& umgebung, QWidget* eltern);

    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    QLineEdit* text(int index) const;
    void zeigen();
    void leeren();
    void navigieren(int richtung);
    void rueckbuchungGeaendert(bool an);
    void mahnungGeaendert(bool an);
    void zustaendeAnwenden();
    void freigeben(QWidget* w, bool frei);
    void feldVerlassen(QLineEdit* feld);
    void mitgliedSuchen();
    void ausfuehren();
    void bearbeiten();
    QList<QWidget*> pflichtfelder() const;
    bool betragLesen(int index, core::Betrag& betrag);

    Art m_art;
    EinzelsatzUmgebung m_umgebung;
    core::Datensatzformular m_formular;
    std::unique_ptr<Lastschriftsaetze> m_saetze;
    QString m_modus;
    QCheckBox* m_rueckbuchung = nullptr;
    QCheckBox* m_mahnung = nullptr;
    core::Auswahlfeld* m_stufe = nullptr;
    // What the opening locked (one member's row).
    QSet<QWidget*> m_gesperrt;
};

} // namespace korvella::payments
