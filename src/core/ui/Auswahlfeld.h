#pragma once

#include "core/Auswahlliste.h"

#include <QComboBox>

#include <vector>

class QTableView;

namespace korvella::core {

class AuswahlModell;

// The program's multi-column selection list: a text field with a drop-down of columns. Each item
// is one text whose columns are separated by tabs; the bound column gives the field's value, the
// display column the text in the closed field. Typing completes to the first item whose display
// text begins with what was typed. Built for long lists (the full bank-code table).
class Auswahlfeld : public QComboBox {
    Q_OBJECT
public:
    explicit Auswahlfeld(QWidget* eltern = nullptr);
    ~Auswahlfeld() override;

    // Shows what a list filler produced: its column set-up, then its items in place of or after
    // the present ones, then its selection.
    void anzeigen(const Auswahlliste& liste);

    // No columns: a plain list whose items are the values themselves.
    void spaltenSetzen(const QList<AuswahlSpalte>& spalten);
    const QList<AuswahlSpalte>& spalten() const { return m_spalten; }
    // Column numbers count from 1; 0 means the whole item.
    void gebundeneSpalteSetzen(int spalte);
    int gebundeneSpalte() const { return m_gebunden; }
    void anzeigeSpalteSetzen(int spalte);
    int anzeigeSpalte() const { return m_anzeige; }
    void autoVervollstaendigenSetzen(bool an) { m_autoVervollstaendigen = an; }
    bool autoVervollstaendigen() const { return m_autoVervollstaendigen; }

    void zeilenHinzufuegen(const QStringList& zeilen);
    // Empties the items and the field.
    void leeren();
    // The item text with its tabs, and one column (from 1) of an item; "" beyond the item's parts.
    QString zeile(int index) const;
    QString spalte(int index, int spalte) const;
    QString aktuelleSpalte(int spalte) const;

    // The bound column of the item the field shows. A text typed that names no item is the value
    // only where the shown column is the bound one; otherwise there is no value ("").
    QString wert() const;
    // Selects the first item with this bound value; false (and an empty field) when there is none,
    // except where the shown column is the bound one: then the field simply shows the text.
    bool wertSetzen(const QString& wert);
    // First item whose bound column equals the value, -1 when none.
    int wertSuchen(const QString& wert) const;
    // First item whose display text begins with the text (letter case ignored), -1 when none.
    int praefixSuchen(const QString& text) const;

    // Width in pixels of the visible columns, what the open list needs.
    int spaltenBreite() const;
    // Widens each visible column to its widest text (item or title), never below its set width;
    // rows measured once are not measured again. The list does this itself when it opens.
    void spaltenbreitenAnpassen();
    QTableView* tabelle() const { return m_tabelle; }

    void showPopup() override;

private:
    void ansichtEinrichten();
    void textBearbeitet(const QString& text);
    void suchtexteErneuern(int ab);
    int anzeigeIndex() const;
    int gebundenIndex() const;

    AuswahlModell* m_modell = nullptr;
    QTableView* m_tabelle = nullptr;
    QList<AuswahlSpalte> m_spalten;
    int m_gebunden = 0;
    int m_anzeige = 0;
    bool m_autoVervollstaendigen = false;
    // Display texts in case-folded form, so that a keystroke compares without converting.
    std::vector<QString> m_suchtexte;
    QString m_getippt;
    // Widest text per column over the rows measured so far.
    std::vector<int> m_textBreiten;
    int m_gemessen = 0;
};

} // namespace korvella::core
