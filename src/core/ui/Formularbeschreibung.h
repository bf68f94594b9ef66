#pragma once

#include "core/Auswahlliste.h"
#include "core/Stammdaten.h"

#include "data/Wert.h"

#include <QList>
#include <QString>

#include <functional>

namespace korvella::core {

// The kinds of control a record window is declared with.
enum class Steuerart {
    Text, // one-line text field
    Ganzzahl, // one-line field holding a whole number
    Mehrzeilig, // several lines
    Betrag, // currency field with the calculator button
    Datum, // date field with the calendar button; typing completes "DD.MM.YYYY"
    Geburtsdatum, // the same, the year completed with "19"
    Auswahl, // drop-down (multi-column) list, filled from a list filler
    Kontrollkaestchen, // check box; its caption is `beschriftung`
};

// One control of a record window.
struct Formularfeld {
    QString name; // objectName, array index included: "txt(3)", "cmbAnrede", "chkAktiv"
    QString beschriftung; // label before the field (a check box carries it itself); "" for none
    Steuerart art = Steuerart::Text;
    QString spalte; // the record column shown and written; "" for a field bound to nothing
    QString hinweis; // tool tip, also shown in the status bar while the field has the focus
    int maxLaenge = 0; // 0: no limit
    bool pflicht = false; // checked before a save, marked by "Zeige Pflichtfelder"
    bool nurLesen = false; // shown, never written
    int rasterspalte = 0; // the label/field column pair of the grid (0 left, 1 next to it, …)
    QString einheit; // label after the field
    QString leer; // what the emptied field shows ("1" checks a check box)
    // Drop-down list: its items (called at load). The list's bound column is the value written;
    // a drop-down of a number column sets `zahl`.
    std::function<Auswahlliste()> liste;
    bool zahl = false; // the value of a drop-down is a whole number
    bool freierText = true; // a drop-down also takes text typed that is no item
    // How a value is shown; by default texts as they are, numbers plainly, dates as "DD.MM.YYYY".
    std::function<QString(const data::Wert&)> anzeigen;
};

// One tab: its fields in aligned label/field grids, and optionally an inner tab strip below them.
struct Formularseite {
    QString titel;
    QString name; // objectName of the page
    QList<Formularfeld> felder;
    QString unterName; // objectName of the inner tab strip
    QList<Formularseite> unterseiten;
    bool funktionsleiste = false; // the function box and the navigation under this page's fields
};

// A record window as data: the fields above the tabs, then the tabs. Field order is tab order.
struct Formularbeschreibung {
    QList<Formularfeld> kopf;
    bool funktionsleisteImKopf = false; // the function box and the navigation under the header fields
    QString seitenName; // objectName of the tab strip
    QList<Formularseite> seiten;
};

// A field with what nearly every field sets; the rarer settings are made on the returned value.
inline Formularfeld NeuesFeld(const QString& name, const QString& beschriftung, const QString& spalte,
    Steuerart art = Steuerart::Text, int rasterspalte = 0)
{
    Formularfeld f;
    f.name = name;
    f.beschriftung = beschriftung;
    f.spalte = spalte;
    f.art = art;
    f.rasterspalte = rasterspalte;
    return f;
}

// The kind of value a control of this kind holds in its column.
Feldart Wertart(const Formularfeld& feld);

} // namespace korvella::core
