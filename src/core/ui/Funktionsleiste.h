#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace korvella::data {
class Recordset;
}

namespace korvella::core {

// The texts of the function box of the record windows.
inline const QString BitteWaehlen = QStringLiteral("Bitte wählen ...");
inline const QString FktHinzufuegen = QStringLiteral("Hinzufügen");
inline const QString FktBearbeiten = QStringLiteral("Bearbeiten");
inline const QString FktLoeschen = QStringLiteral("Löschen");
inline const QString FktPflichtfelder = QStringLiteral("Zeige Pflichtfelder");
inline const QString StammdatenPflegen = QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!");
inline const QString SchluesselHinweis
    = QStringLiteral("Die ID, zur eindeutigen Indentifizierung wird vom Programm vergeben");
inline const QString FunktionHinweis = QStringLiteral("Bitte wählen Sie eine Funktion aus");

// The function box (cmbFunktion) with "&Ausführen" (cmdAusfuehren) and the four navigation buttons
// of a record window.
struct Funktionsleiste {
    QComboBox* funktion = nullptr;
    QPushButton* ausfuehren = nullptr;
    QWidget* navigation = nullptr;
};

// Creates the function row and the navigation buttons (first and previous disabled until a row is
// shown); the caller places them.
Funktionsleiste FunktionsleisteErstellen(QWidget* fenster, std::function<void(int richtung)> navigieren);

// The same, appended under the fields: the function row, then the navigation, then a stretch.
Funktionsleiste FunktionsleisteAnhaengen(
    QWidget* fenster, QVBoxLayout* layout, std::function<void(int richtung)> navigieren);

// The same in one row under a record window's tabs: the function box, "&Ausführen", a gap, the
// navigation, then a stretch, at the end of `zeile`.
Funktionsleiste FunktionsleisteInZeile(
    QWidget* fenster, QHBoxLayout* zeile, std::function<void(int richtung)> navigieren);

// The function box and "&Ausführen" of a window without record navigation (lists, statistics,
// overviews): both at the end of `zeile`, then a stretch; the box is at least `breite` pixels wide.
// `navigation` stays nullptr.
Funktionsleiste FunktionszeileErstellen(QWidget* fenster, QHBoxLayout* zeile, int breite = 240);

// Fills the function box with `funktionen` and shows "Bitte wählen ...".
void FunktionenSetzen(QComboBox* box, const QStringList& funktionen);

// Enables cmdNav(0) … cmdNav(3) by where the current row stands, after a save or a look-up moved
// it: first and previous lead somewhere unless it is the first row, next and last unless the last.
void NavigationAbgleichen(QWidget* fenster, const data::Recordset& datensatz);

} // namespace korvella::core
