/*
 * Gives invoice entry fields their keyboard behaviour and their handling of numbers with German
 * separators. RechnungsZahl parses such text, RechnungsZahlText reformats it for display, and
 * ZahlImEntstehen tests partial input while it is typed. A RechnungEingabe is parented to its
 * QLineEdit, so it lives as long as the field. It filters the field's key and focus events and,
 * for numeric fields, checks each user edit.
 */
#include "RechnungEingabe.h"

#include "platform/Zahlenformat.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

namespace korvella::invoicing {

QString Steuerelementname(const QString& basis, int index)
{
    return QStringLiteral("%1(%2)").arg(basis).arg(index);
}

std::optional<double> RechnungsZahl(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The German locale reads "1.234,50" as 1234.5; text the locale rejects sets ok to false and
    // yields nullopt rather than 0.
    const double wert = QLocale(QLocale::German, QLocale::Germany).toDouble(t, &ok);
    if (ok)
        return wert;
    return std::nullopt;
}

QString RechnungsZahlText(const QString& text)
{
    const auto zahl = RechnungsZahl(text);
    // Text that is no number, empty text included, comes back unchanged, so the user's input is
    // not lost.
    return zahl ? platform::ZahlFormatieren(*zahl, QStringLiteral("##,##0.00")) : text;
}

bool ZahlImEntstehen(const QString& text)
{
    // Empty text and a lone "-" match, so a field can be cleared or started with a sign.
    static const QRegularExpression muster(QStringLiteral("^-?[0-9.]*(,[0-9]*)?$"));
    return muster.match(text).hasMatch();
}

RechnungEingabe::RechnungEingabe(QLineEdit* feld, bool numerisch, bool formatieren, std::function<QLineEdit*()> weiter)
    : QObject(feld)
    , m_feld(feld)
    , m_numerisch(numerisch)
    , m_formatieren(formatieren)
    , m_weiter(std::move(weiter))
{
    feld->installEventFilter(this);
    if (numerisch)
        connect(feld, &QLineEdit::textEdited, this, &RechnungEingabe::bearbeitet);
}

bool RechnungEingabe::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt != m_feld)
        return false;
    if (ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Escape) {
            m_feld->clear();
            return true;
        }
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && m_weiter) {
            if (m_feld->text().isEmpty()) {
                QApplication::beep();
                return true;
            }
            // The next field is asked for when the key is pressed; a null result keeps focus here,
            // but Enter is still consumed.
            if (QLineEdit* naechstes = m_weiter())
                naechstes->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (ereignis->type() == QEvent::FocusOut && m_formatieren && !m_feld->text().isEmpty()) {
        m_feld->setText(RechnungsZahlText(m_feld->text()));
    }
    return false;
}

void RechnungEingabe::bearbeitet(const QString& text)
{
    // textEdited fires only for user edits, so the setText below does not run this slot again.
    if (ZahlImEntstehen(text))
        return;
    // The character just typed makes it no number: it goes again.
    QApplication::beep();
    m_feld->setText(text.left(text.size() - 1));
    m_feld->setCursorPosition(int(m_feld->text().size()));
}

} // namespace korvella::invoicing
