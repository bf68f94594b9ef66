/*
 * Gives controls the program's look through a style sheet of their own, built from two dynamic
 * properties: the kind that FeldstilSetzen or KnopfstilSetzen store, and the background colour
 * that HintergrundSetzen stores. Each setter stores its property and then stilErneuern rebuilds
 * the whole sheet from both, so setting a colour keeps the border and setting a kind keeps the
 * colour. Hintergrund reads the stored colour back, and otherwise falls back to the palette role
 * the control's type shows.
 */
#include "Feldstil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace korvella::core {
namespace {

const char* const EigenschaftMarke = "korvellaStil";
const char* const EigenschaftArt = "korvellaStilArt";
const char* const EigenschaftFarbe = "korvellaHintergrund";

// Only red, green and blue go into the rule, so any alpha of the colour is dropped.
QString rgb(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The rules match only the control itself (by a dynamic property), never its children such as the
// drop-down list of a combo box.
void stilErneuern(QWidget* w)
{
    // The selector below matches this marker property, which keeps the rules on this widget and
    // off its children.
    w->setProperty(EigenschaftMarke, true);
    const QString art = w->property(EigenschaftArt).toString();
    const QVariant farbe = w->property(EigenschaftFarbe);
    const QString sel = QStringLiteral("*[korvellaStil=\"true\"]");

    QString regel;
    if (art == u"feld") {
        regel += QStringLiteral("border: 1px solid black;");
    } else if (art == u"knopf") {
        regel += QStringLiteral("border: 1px solid black; border-radius: 2px; padding: 3px 10px; color: black;");
        // With a colour set, the gradient is left out and the background-color rule below gives
        // the button face instead.
        if (!farbe.isValid())
            regel += QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                    "stop:0 rgb(252,252,251), stop:1 rgb(240,240,235));");
    }
    if (farbe.isValid())
        regel += QStringLiteral("background-color: %1;").arg(rgb(farbe.value<QColor>()));

    QString blatt = QStringLiteral("%1 { %2 }").arg(sel, regel);
    // A control with no kind set gets only its background rule and no focus border.
    if (!art.isEmpty())
        blatt += QStringLiteral(" %1:focus { border: 1px solid rgb(255,0,0); }").arg(sel);
    if (art == u"knopf") {
        blatt += QStringLiteral(" %1:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                "stop:0 rgb(240,240,235), stop:1 rgb(252,252,251)); }")
                     .arg(sel);
        blatt += QStringLiteral(" %1:disabled { color: gray; }").arg(sel);
    }
    w->setStyleSheet(blatt);
}

} // namespace

QColor Fensterfarbe()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor Schaltflaechenfarbe()
{
    return QApplication::palette().color(QPalette::Button);
}

void HintergrundSetzen(QWidget* steuerelement, const QColor& farbe)
{
    if (!steuerelement)
        return;
    steuerelement->setProperty(EigenschaftFarbe, farbe);
    stilErneuern(steuerelement);
}

QColor Hintergrund(const QWidget* steuerelement)
{
    const QVariant farbe = steuerelement->property(EigenschaftFarbe);
    if (farbe.isValid())
        return farbe.value<QColor>();
    // Without a stored colour, a label reports its Window role, a button its Button role, and
    // anything else its Base role.
    if (qobject_cast<const QLabel*>(steuerelement))
        return steuerelement->palette().color(QPalette::Window);
    if (qobject_cast<const QAbstractButton*>(steuerelement))
        return steuerelement->palette().color(QPalette::Button);
    return steuerelement->palette().color(QPalette::Base);
}

void FeldstilSetzen(QWidget* feld)
{
    feld->setProperty(EigenschaftArt, QStringLiteral("feld"));
    stilErneuern(feld);
}

void KnopfstilSetzen(QWidget* knopf)
{
    knopf->setProperty(EigenschaftArt, QStringLiteral("knopf"));
    stilErneuern(knopf);
}

} // namespace korvella::core
