/*
 * Checks, marks and locks form controls by painting their background through HintergrundSetzen,
 * with FarbePflichtfeldLeer as the mark of an empty required field. PflichtfelderPruefen sets that
 * mark. PflichtmarkeBeimFuellenLoesen later removes it by comparing the current background with
 * the same colour, so both must use it. feldText decides which widgets count as text controls; the
 * check passes over any other.
 */
#include "Pflichtfelder.h"

#include "Feldstil.h"
#include "Meldung.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace korvella::core {
namespace {

// The text of a control that has one; controls without a text give nothing.
std::optional<QString> feldText(const QWidget* w)
{
    if (const auto* f = qobject_cast<const QLineEdit*>(w))
        return f->text();
    if (const auto* f = qobject_cast<const QComboBox*>(w))
        return f->currentText();
    if (const auto* f = qobject_cast<const QTextEdit*>(w))
        return f->toPlainText();
    if (const auto* f = qobject_cast<const QPlainTextEdit*>(w))
        return f->toPlainText();
    if (const auto* f = qobject_cast<const QAbstractSpinBox*>(w))
        return f->text();
    return std::nullopt;
}

// Only the four field types with a read-only flag are asked; a combo box and every other widget
// count as not read-only.
bool nurLesen(const QWidget* w)
{
    if (const auto* f = qobject_cast<const QLineEdit*>(w))
        return f->isReadOnly();
    if (const auto* f = qobject_cast<const QTextEdit*>(w))
        return f->isReadOnly();
    if (const auto* f = qobject_cast<const QPlainTextEdit*>(w))
        return f->isReadOnly();
    if (const auto* f = qobject_cast<const QAbstractSpinBox*>(w))
        return f->isReadOnly();
    return false;
}

} // namespace

QString PflichtfelderMeldung(int anzahl)
{
    return QStringLiteral("Sie haben %1 Feld(er) nicht mit Daten gefüllt.\r\nBitte tragen Sie dort Wert(e) ein, "
                          "damit die Verarbeitung fortgeführt werden kann.")
        .arg(anzahl);
}

bool PflichtfelderPruefen(const QList<QWidget*>& steuerelemente)
{
    int anzahl = 0;
    QWidget* erstesLeeres = nullptr;
    // Text controls come first, so the focus and the message parent come from the first empty
    // field in list order. Labels are counted in the second loop and never get the focus. Null
    // entries are skipped in both loops.
    for (QWidget* w : steuerelemente) {
        if (!w || qobject_cast<QLabel*>(w))
            continue;
        const auto text = feldText(w);
        if (!text)
            continue;
        if (text->isEmpty()) {
            HintergrundSetzen(w, FarbePflichtfeldLeer);
            // Example: an empty line edit, a filled combo box and an empty label give anzahl 2,
            // the message "Sie haben 2 Feld(er) …" and the focus on the line edit.
            ++anzahl;
            if (!erstesLeeres) {
                erstesLeeres = w;
                w->setFocus();
            }
        } else {
            HintergrundSetzen(w, Fensterfarbe());
        }
    }
    for (QWidget* w : steuerelemente) {
        auto* beschriftung = qobject_cast<QLabel*>(w);
        if (!beschriftung)
            continue;
        if (beschriftung->text().isEmpty()) {
            HintergrundSetzen(w, FarbePflichtfeldLeer);
            ++anzahl;
        } else {
            HintergrundSetzen(w, Fensterfarbe());
        }
    }
    if (anzahl == 0)
        return false;

    // When only labels are empty there is no field to focus, so the box is parented to the first
    // list entry; a null entry or an empty list leaves it parentless.
    QWidget* eltern = erstesLeeres ? erstesLeeres : steuerelemente.value(0);
    Meldung::fehler(eltern, PflichtfelderMeldung(anzahl));
    if (erstesLeeres) {
        // The focus is set again after the modal box has closed, because the box took it while
        // open; the list only opens on an enabled, visible combo box.
        erstesLeeres->setFocus();
        if (auto* liste = qobject_cast<QComboBox*>(erstesLeeres); liste && liste->isEnabled() && liste->isVisible())
            liste->showPopup();
    }
    return true;
}

void PflichtmarkeBeimFuellenLoesen(QWidget* steuerelement)
{
    const auto pruefen = [steuerelement] {
        const auto text = feldText(steuerelement);
        // Only the empty mark is removed; a colour set by PflichtfelderZeigen or
        // SteuerelementeSperren stays. Spin boxes get no connection, and the field as context ends
        // the connection with the field.
        if (text && !text->isEmpty() && Hintergrund(steuerelement) == FarbePflichtfeldLeer)
            HintergrundSetzen(steuerelement, Fensterfarbe());
    };
    if (auto* f = qobject_cast<QLineEdit*>(steuerelement))
        QObject::connect(f, &QLineEdit::textChanged, f, pruefen);
    else if (auto* f = qobject_cast<QComboBox*>(steuerelement))
        QObject::connect(f, &QComboBox::currentTextChanged, f, pruefen);
    else if (auto* f = qobject_cast<QPlainTextEdit*>(steuerelement))
        QObject::connect(f, &QPlainTextEdit::textChanged, f, pruefen);
    else if (auto* f = qobject_cast<QTextEdit*>(steuerelement))
        QObject::connect(f, &QTextEdit::textChanged, f, pruefen);
}

void PflichtfelderZeigen(const QList<QWidget*>& steuerelemente)
{
    for (QWidget* w : steuerelemente)
        HintergrundSetzen(w, FarbePflichtfeldZeigen);
}

void SteuerelementeSperren(bool sperren, const QList<QWidget*>& steuerelemente)
{
    for (QWidget* w : steuerelemente) {
        if (!w)
            continue;
        w->setEnabled(!sperren);
        // A read-only field keeps the button-face colour even when unlocked, so it still looks as
        // if it cannot be edited.
        HintergrundSetzen(w, sperren || nurLesen(w) ? Schaltflaechenfarbe() : Fensterfarbe());
    }
}

} // namespace korvella::core
