#include "Iban.h"

namespace korvella::payments {
namespace {

// German BBANs give 24 digits; the check string is read as one number of at most 28 digits.
constexpr int MaxZiffern = 28;

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool istGrossbuchstabe(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

} // namespace

int ModuloRest(const QString& Zahl, int Teiler)
{
    if (Teiler <= 0)
        return -1;
    const bool negativ = Zahl.startsWith(u'-');
    const qsizetype anfang = negativ ? 1 : 0;
    if (Zahl.size() <= anfang)
        return -1;
    // Digit by digit, so the number may be longer than any machine integer.
    qint64 rest = 0;
    for (qsizetype i = anfang; i < Zahl.size(); ++i) {
        const QChar c = Zahl.at(i);
        if (!istZiffer(c))
            return -1;
        rest = (rest * 10 + (c.unicode() - u'0')) % Teiler;
    }
    if (negativ && rest != 0)
        rest = Teiler - rest;
    return static_cast<int>(rest);
}

QString IBANBerechnen(const QString& Land, const QString& BLZ, const QString& Konto, int LaengeBLZ, int LaengeKonto)
{
    const QString land = Land.isEmpty() ? QStringLiteral("DE") : Land;
    if (BLZ.size() > LaengeBLZ || Konto.size() > LaengeKonto)
        return {};
    const QString bban = BLZ.rightJustified(LaengeBLZ, u'0') + Konto.rightJustified(LaengeKonto, u'0');

    QString ziffern;
    for (const QChar c : bban + land + QStringLiteral("00")) {
        if (istZiffer(c))
            ziffern += c;
        else if (istGrossbuchstabe(c))
            ziffern += QString::number(c.unicode() - 55);
        else
            return {};
    }
    if (ziffern.size() > MaxZiffern)
        return {};

    const int rest = ModuloRest(ziffern, 97);
    return land + QStringLiteral("%1").arg(98 - rest, 2, 10, QChar(u'0')) + bban;
}

} // namespace korvella::payments
