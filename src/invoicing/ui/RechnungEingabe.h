#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace korvella::invoicing {

// The objectName of element `index` of a control array: "txtKunde(1)".
QString Steuerelementname(const QString& basis, int index);

// A number as the invoice fields show it, German separators ("1.234,50", "10", "-2,5"); nullopt
// for a text that is no number.
std::optional<double> RechnungsZahl(const QString& text);
// The field's text formatted "##,##0.00" when it is a number, else unchanged.
QString RechnungsZahlText(const QString& text);
// Whether the text may still become a number while it is typed (digits, one comma, points, a
// leading minus).
bool ZahlImEntstehen(const QString& text);

// The key rules of one entry field of a position: Enter moves on (or only beeps in an empty field),
// Escape empties the field, a numeric field drops a character that makes it no number, and
// leaving a field reformats a number with "##,##0.00".
class RechnungEingabe : public QObject {
    Q_OBJECT
public:
    // `weiter` gives the field Enter moves to (nullptr: Enter does nothing here).
    RechnungEingabe(QLineEdit* feld, bool numerisch, bool formatieren, std::function<QLineEdit*()> weiter);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void bearbeitet(const QString& text);

    QLineEdit* m_feld;
    bool m_numerisch;
    bool m_formatieren;
    std::function<QLineEdit*()> m_weiter;
};

} // namespace korvella::invoicing
