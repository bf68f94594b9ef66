#pragma once

#include "Formularbeschreibung.h"
#include "Funktionsleiste.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QTabWidget;
class QWidget;

namespace korvella::core {

// The controls of a record window built from its description. The builder creates every control
// with its objectName and tool tip, lays the fields out per tab in grids whose labels line up,
// chains the tab order in description order, and binds each field to its record column: a row is
// shown, the fields emptied and read back through the description alone.
class Datensatzformular {
public:
    // Builds the controls as children of `fenster`; `flaeche()` holds them for the window's layout.
    // Where the description asks for the function row, the navigation buttons call `navigieren`.
    Datensatzformular(
        QWidget* fenster, Formularbeschreibung beschreibung, std::function<void(int richtung)> navigieren = {});
    Datensatzformular(const Datensatzformular&) = delete;
    Datensatzformular& operator=(const Datensatzformular&) = delete;

    const Formularbeschreibung& beschreibung() const { return m_beschreibung; }
    QWidget* flaeche() const { return m_flaeche; }
    // The tab strip; nullptr when the description has no tabs.
    QTabWidget* seiten() const { return m_seiten; }
    // A control by its objectName, nullptr for an unknown name.
    QWidget* feld(const QString& name) const { return m_felder.value(name); }
    // The function box, "&Ausführen" and the navigation; null pointers when not asked for.
    const Funktionsleiste& funktionsleiste() const { return m_leiste; }
    // The input controls in tab order.
    const QList<QWidget*>& reihenfolge() const { return m_reihenfolge; }

    // Fills the drop-down lists from their list fillers.
    void listenFuellen();

    // Shows a row: every bound field gets its column's value (Null as empty).
    void zeigen(const std::function<data::Wert(const QString& spalte)>& wert);
    // Every field shows its empty value.
    void leeren();
    // The columns written from the fields (bound and not read-only), in field order.
    QList<Spalte> spalten() const;
    // The values of those columns. A text that is no value of its column's kind is refused with
    // the German message and the focus in the field: nullopt.
    std::optional<QList<data::Wert>> lesen() const;

    // The required-field check over the required fields; true when something is missing (the
    // message was shown).
    bool pflichtfelderFehlen() const;
    // "Zeige Pflichtfelder".
    void pflichtfelderZeigen() const;
    QList<QWidget*> pflichtfelder() const;

    // The text of a text field or drop-down, "1"/"0" for a check box.
    QString text(const QString& name) const;
    void textSetzen(const QString& name, const QString& text);

private:
    struct Bindung {
        Formularfeld feld;
        QWidget* steuerelement = nullptr;
    };

    QWidget* erstellen(const Formularfeld& feld, QWidget* eltern);
    QWidget* seiteBauen(const QList<Formularfeld>& felder, QWidget* eltern, bool mitLeiste);
    void seitenBauen(QTabWidget* leiste, const QList<Formularseite>& seiten);
    void anzeigen(const Bindung& b, const data::Wert& wert);

    Formularbeschreibung m_beschreibung;
    QWidget* m_fenster = nullptr;
    QWidget* m_flaeche = nullptr;
    QTabWidget* m_seiten = nullptr;
    QList<Bindung> m_bindungen;
    QHash<QString, QWidget*> m_felder;
    QList<QWidget*> m_reihenfolge;
    std::function<void(int)> m_navigieren;
    Funktionsleiste m_leiste;
};

} // namespace korvella::core
