#pragma once

#include "scheduling/Kalenderoperationen.h"
#include "scheduling/Terminpflege.h"

#include "core/Stammdaten.h"
#include "core/ui/Datensatzformular.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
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
    void fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& vorgang);

    void termineLaden(int auswahl = 0);
    void terminGewaehlt();
    void terminNeu();
    void terminSpeichern();
    void terminLoeschen();
    Termin terminAusFeldern() const;
    int gewaehlterTermin() const;

    KalenderUmgebung m_umgebung;
    std::unique_ptr<core::Stammdaten> m_kalender;
    // Page 1, the calendars, is declared; page 2 is the appointment list with its editor.
    core::Datensatzformular m_formular;
    QComboBox* m_funktion = nullptr;

    QTreeWidget* m_termine = nullptr;
    QLineEdit* m_betreff = nullptr;
    QDateTimeEdit* m_beginn = nullptr;
    QDateTimeEdit* m_ende = nullptr;
    QSpinBox* m_intervall = nullptr;
    QLineEdit* m_ort = nullptr;
    QPlainTextEdit* m_bemerkungen = nullptr;
};

} // namespace korvella::scheduling
