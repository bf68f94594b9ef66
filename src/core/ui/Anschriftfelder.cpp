/*
 * Ties the postcode and town boxes of an address form to look-ups in the data. PLZOrtLaden fills
 * both lists once. PLZOrtVerbinden attaches handlers that run when the user chooses an item or
 * finishes typing, and write the matching counterpart into the other box. The handlers capture the
 * source and user by value, so they do not depend on the caller's arguments. Each connection has
 * its box as the context object, so it ends with that box.
 */
#include "Anschriftfelder.h"

#include "Auswahlfeld.h"

#include "core/Listenfueller.h"
#include "core/Nachschlagen.h"

#include <QLineEdit>

namespace korvella::core {
namespace {

// Shows a text that need not be an item of the box.
void textZeigen(Auswahlfeld* feld, const QString& text)
{
    // Clearing the current index first detaches the box from any list item before the free text is
    // put in.
    feld->setCurrentIndex(-1);
    feld->setEditText(text);
}

} // namespace

void PLZOrtLaden(Auswahlfeld* plz, Auswahlfeld* ort, const data::Datenquelle& quelle, const QString& anwender)
{
    const PLZOrtListen listen = PLZOrtAnzeigen(quelle, anwender);
    plz->anzeigen(listen.plz);
    ort->anzeigen(listen.orte);
}

void PLZOrtVerbinden(Auswahlfeld* plz, Auswahlfeld* ort, const data::Datenquelle& quelle, const QString& anwender)
{
    const auto plzGewaehlt = [plz, ort, quelle, anwender] {
        const QString text = plz->currentText().trimmed();
        if (text.isEmpty())
            return;
        const QString gefunden = FindeOrt(quelle, anwender, text);
        if (!gefunden.isEmpty())
            textZeigen(ort, gefunden);
    };
    const auto ortGewaehlt = [plz, ort, quelle, anwender] {
        const QString text = ort->currentText().trimmed();
        // A town fills the postcode only while the postcode box is empty, whereas a chosen
        // postcode always replaces the town.
        if (text.isEmpty() || !plz->currentText().trimmed().isEmpty())
            return;
        const QString gefunden = FindePLZ(quelle, anwender, text);
        if (!gefunden.isEmpty())
            textZeigen(plz, gefunden);
    };
    QObject::connect(plz, &QComboBox::activated, plz, plzGewaehlt);
    // lineEdit() exists only for an editable box, so both boxes must be editable before this is
    // called.
    QObject::connect(plz->lineEdit(), &QLineEdit::editingFinished, plz, plzGewaehlt);
    QObject::connect(ort, &QComboBox::activated, ort, ortGewaehlt);
    QObject::connect(ort->lineEdit(), &QLineEdit::editingFinished, ort, ortGewaehlt);
}

} // namespace korvella::core
