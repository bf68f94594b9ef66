#pragma once

#include "scheduling/Kalenderoperationen.h"
#include "scheduling/Terminpflege.h"

#include "data/Recordset.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace korvella::scheduling {

// "Outlook-Kalender": keeps the table Kalender (the calendars a company can choose as its
// standard calendar) and, on its second page, the signed-in user's appointments that the
// reminder announces.
class frmKalender : public QWidget {
    Q_OBJECT
public:
    explicit frmKalender(const KalenderUmgebung& umgebung, QWidget* eltern = nullptr);
    ~frmKalender() override;

    // Loads the window (table, calendar names, first row, appointments) and shows it.
    void Aufruf();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void laden();
    void zeigen();
    void navigieren(int richtung);
    void funktionGewaehlt(int index);
    void ausfuehren();
    void hinzufuegen();
    void bearbeiten();
    void loeschen();
    void nachLoeschenPositionieren(int position);

    void termineLaden(int auswahl = 0);
    void terminGewaehlt();
    void terminNeu();
    void terminSpeichern();
    void terminLoeschen();
    Termin terminAusFeldern() const;
    int gewaehlterTermin() const;

    KalenderUmgebung m_umgebung;
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_kalender;

    QTabWidget* m_seiten = nullptr;
    QLineEdit* m_id = nullptr;
    QComboBox* m_name = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;

    QTreeWidget* m_termine = nullptr;
    QLineEdit* m_betreff = nullptr;
    QDateTimeEdit* m_beginn = nullptr;
    QDateTimeEdit* m_ende = nullptr;
    QSpinBox* m_intervall = nullptr;
    QLineEdit* m_ort = nullptr;
    QPlainTextEdit* m_bemerkungen = nullptr;
};

} // namespace korvella::scheduling
