/*
 * Connects date entry in line edits to the shared date helpers. An event filter sees each key
 * before the line edit does and runs the completion over the field's text and cursor, writing back
 * only when the helper reports a change. The remaining functions fill a line edit or a selection
 * list with what the date helpers produce for a given day.
 */
#include "Datumsfelder.h"

#include "Auswahlfeld.h"

#include "core/Datumshilfen.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace korvella::core {
namespace {

// The character code passed on for the Backspace key.
constexpr int Backspace = 8;

// Runs the completion before the line edit inserts the typed character, as the date is typed.
class DatumsErgaenzer : public QObject {
public:
    DatumsErgaenzer(QLineEdit* feld, bool jahrhundert)
        : QObject(feld)
        , m_jahrhundert(jahrhundert)
    {
        // The name lets DatumfeldEinrichten find an existing completer; the field as parent
        // deletes it with the field.
        setObjectName(QStringLiteral("korvellaDatumsErgaenzer"));
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() != QEvent::KeyPress)
            return false;
        auto* feld = qobject_cast<QLineEdit*>(objekt);
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (!feld || feld->isReadOnly())
            return false;
        if (taste->key() == Qt::Key_Backspace) {
            DatumEingabeErgaenzen(Backspace, feld, m_jahrhundert);
        } else {
            const QString text = taste->text();
            // Keys without printable text, such as arrows or Enter, pass untouched.
            if (text.isEmpty() || !text.at(0).isPrint())
                return false;
            DatumEingabeErgaenzen(text.at(0).unicode(), feld, m_jahrhundert);
        }
        // Never consumes the key, so the line edit still applies it after the completion has
        // rewritten the text.
        return false;
    }

private:
    bool m_jahrhundert;
};

} // namespace

void HeuteAnzeigen(QLineEdit* feld, const QDate& heute)
{
    feld->setText(HeuteAnzeigen(heute));
}

void DatumEingabeErgaenzen(int taste, QLineEdit* feld, bool jahrhundert, const QDate& heute)
{
    const DatumEingabe e = DatumEingabeErgaenzen(taste, feld->text(), feld->cursorPosition(), jahrhundert, heute);
    if (!e.ergaenzt)
        return;
    feld->setText(e.text);
    feld->setCursorPosition(e.cursor);
}

void DatumfeldEinrichten(QLineEdit* feld, bool jahrhundert)
{
    // A second call for the same field does nothing.
    if (feld->findChild<QObject*>(QStringLiteral("korvellaDatumsErgaenzer"), Qt::FindDirectChildrenOnly))
        return;
    // Ten characters fit a date of the form dd.MM.yyyy.
    feld->setMaxLength(10);
    feld->installEventFilter(new DatumsErgaenzer(feld, jahrhundert));
}

void JahreAnzeigen(Auswahlfeld* liste, const QDate& heute)
{
    // The list shows what the helper builds for the given day, replacing or extending items as its
    // list asks.
    liste->anzeigen(JahreAnzeigen(heute));
}

void MonateAnzeigen(Auswahlfeld* liste, const QDate& heute)
{
    liste->anzeigen(MonateAnzeigen(heute));
}

void WochentageAnzeigen(Auswahlfeld* liste, const QDate& heute)
{
    liste->anzeigen(WochentageAnzeigen(heute));
}

} // namespace korvella::core
