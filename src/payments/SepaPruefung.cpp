#include "SepaPruefung.h"

namespace korvella::payments {
namespace {

// Checked by hand rather than by regular expression: a run checks every transaction.

bool gross(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool ziffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool alnum(QChar c)
{
    return gross(c) || ziffer(c) || (c >= u'a' && c <= u'z');
}

bool sepaZeichen(QChar c, bool leerzeichen)
{
    static constexpr char16_t weitere[] = u"+?/-:().,'|";
    if (alnum(c) || (leerzeichen && c == u' '))
        return true;
    for (const char16_t w : weitere) {
        if (w != 0 && c == QChar(w))
            return true;
    }
    return false;
}

bool alleSepaZeichen(const QString& text, qsizetype von, bool leerzeichen)
{
    for (qsizetype i = von; i < text.size(); ++i) {
        if (!sepaZeichen(text.at(i), leerzeichen))
            return false;
    }
    return true;
}

} // namespace

bool SepaIbanGueltig(const QString& iban)
{
    if (iban.size() < 5 || iban.size() > 34)
        return false;
    if (!gross(iban.at(0)) || !gross(iban.at(1)) || !ziffer(iban.at(2)) || !ziffer(iban.at(3)))
        return false;
    for (qsizetype i = 4; i < iban.size(); ++i) {
        if (!alnum(iban.at(i)))
            return false;
    }
    return true;
}

bool SepaIbanPruefzifferStimmt(const QString& iban)
{
    if (!SepaIbanGueltig(iban))
        return false;
    // Country and check digits move to the end; letters count as 10 … 35, i.e. two digits.
    int rest = 0;
    for (qsizetype n = 0; n < iban.size(); ++n) {
        const QChar c = iban.at((n + 4) % iban.size());
        if (ziffer(c))
            rest = (rest * 10 + (c.unicode() - u'0')) % 97;
        else
            rest = (rest * 100 + (c.toUpper().unicode() - u'A' + 10)) % 97;
    }
    return rest == 1;
}

bool SepaBicGueltig(const QString& bic)
{
    if (bic.size() != 8 && bic.size() != 11)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!gross(bic.at(i)))
            return false;
    }
    const QChar ort1 = bic.at(6);
    const QChar ort2 = bic.at(7);
    if (!(gross(ort1) || (ort1 >= u'2' && ort1 <= u'9')))
        return false;
    if (!((gross(ort2) && ort2 != u'O') || ziffer(ort2)))
        return false;
    for (qsizetype i = 8; i < bic.size(); ++i) {
        if (!gross(bic.at(i)) && !ziffer(bic.at(i)))
            return false;
    }
    return true;
}

bool SepaMandatsIdGueltig(const QString& mandatsId)
{
    return !mandatsId.isEmpty() && mandatsId.size() <= 35 && alleSepaZeichen(mandatsId, 0, false);
}

bool SepaReferenzGueltig(const QString& referenz)
{
    return !referenz.isEmpty() && referenz.size() <= 35 && alleSepaZeichen(referenz, 0, true);
}

bool SepaGlaeubigerIdGueltig(const QString& id)
{
    if (id.size() < 8 || id.size() > 35)
        return false;
    const auto buchstabe = [](QChar c) { return gross(c) || (c >= u'a' && c <= u'z'); };
    if (!buchstabe(id.at(0)) || !buchstabe(id.at(1)) || !ziffer(id.at(2)) || !ziffer(id.at(3)))
        return false;
    return alleSepaZeichen(id, 4, false);
}

} // namespace korvella::payments
