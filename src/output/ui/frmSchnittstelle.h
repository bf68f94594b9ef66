#pragma once

#include "output/Schnittstelle.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korvella::output {

struct SchnittstellenUmgebung {
    QString austauschOrdner; // the folder Datenaustausch of the program folder
    data::Datenquelle quelle;
    QString anwender;
};

// How the window asks for a file: to save (export) or to open (import), starting in `ordner`.
// Gives "" when the user cancels. Tests pass their own answer.
using Dateiwahl = std::function<QString(QWidget* fenster, bool speichern, const QString& ordner)>;

// The desktop's file dialog with the filter "Excel Dateien (*.csv)" / "Alle Dateien (*)".
QString CsvDateiWaehlen(QWidget* fenster, bool speichern, const QString& ordner);

// "Schnittstelle": shows the rows of a table offered in `Schnittstelle`, filters them by one
// condition, exports the ticked rows to an exchange file and imports such a file into the table.
class frmSchnittstelle : public QWidget {
    Q_OBJECT
public:
    explicit frmSchnittstelle(const SchnittstellenUmgebung& umgebung, QWidget* eltern = nullptr);

    // Fills the table choice, shows the rows of the first table and the window.
    void Aufruf();

    void setzeDateiwahl(Dateiwahl wahl) { m_dateiwahl = std::move(wahl); }

    // Room for the list: the main window's area gives a child window its size hint.
    QSize sizeHint() const override { return {860, 560}; }

private:
    void tabelleGewaehlt();
    void datenAnzeigen();
    void alleAuswaehlen(bool an);
    void bedingungUmschalten(bool an);
    void spaltenFuellen();
    void operantGewaehlt();
    void exportieren();
    void importieren();
    Filter filter() const;
    QString tabelle() const;
    QString bezeichnung() const;
    QString ordner() const;

    SchnittstellenUmgebung m_umgebung;
    Dateiwahl m_dateiwahl = CsvDateiWaehlen;
    QComboBox* m_tabellen = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_export = nullptr;
    QTreeWidget* m_liste = nullptr;
    QCheckBox* m_alle = nullptr;
    QCheckBox* m_bedingung = nullptr;
    QGroupBox* m_rahmen = nullptr;
    QComboBox* m_spalte = nullptr;
    QComboBox* m_operant = nullptr;
    QLineEdit* m_wert = nullptr;
    QPushButton* m_filter = nullptr;
};

} // namespace korvella::output
