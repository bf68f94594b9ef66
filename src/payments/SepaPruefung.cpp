/*
 * Checks identifiers (IBAN, BIC, mandate and other references, creditor identifier) against the
 * character patterns of the payment schemas, and rewrites free text into the character set the
 * banks accept. Small helpers for capital letters, digits and letters of either case walk the
 * characters instead of regular expressions. Identifiers use one allowed set, with or without
 * blank; free text uses a second, wider set, and SepaZeichensatz maps letters outside it to base
 * letters and everything else to a blank.
 */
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

// ASCII letters of either case and digits only; an accented letter such as é does not count.
bool alnum(QChar c)
{
    return gross(c) || ziffer(c) || (c >= u'a' && c <= u'z');
}

bool sepaZeichen(QChar c, bool leerzeichen)
{
    static constexpr char16_t weitere[] = u"+?/-:().,'|";
    if (alnum(c) || (leerzeichen && c == u' '))
        return true;
    // The range-for also visits the array's terminating zero, which the w != 0 test skips so that
    // U+0000 never matches.
    for (const char16_t w : weitere) {
        if (w != 0 && c == QChar(w))
            return true;
    }
    return false;
}

// Checks from index von to the end; a von at or past the end gives true.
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
    // Reading index (n + 4) % size rotates the string by four: for a 22-character IBAN, n = 0
    // reads index 4 and n = 18 to 21 read the country letters and check digits. The remainder
    // stays below 97, so rest * 100 + 35 never exceeds 9735.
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
    // The length test comes first, so the indexing up to position 8 below stays in range.
    if (bic.size() != 8 && bic.size() != 11)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!gross(bic.at(i)))
            return false;
    }
    const QChar ort1 = bic.at(6);
    const QChar ort2 = bic.at(7);
    // The seventh character takes a capital letter or 2 to 9, the eighth a capital other than O or
    // any digit; only capitals and digits may follow in the optional three-character branch.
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

namespace {

// The free-text set: it adds & * $ % and the XML-reserved characters to the identifier set but
// lacks |, so a | in a name becomes a blank.
bool sepaZeichen(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
    case u' ':
    case u'\'':
    case u':':
    case u'?':
    case u',':
    case u'-':
    case u'(':
    case u'+':
    case u'.':
    case u')':
    case u'/':
    case u'&':
    case u'*':
    case u'$':
    case u'%':
    // XML's reserved characters pass as entities, as the files have always carried them.
    case u'<':
    case u'>':
    case u'"':
        return true;
    default:
        return false;
    }
}

// Latin letters that carry no combining mark in Unicode's decomposition.
QString ohneZerlegung(char16_t c)
{
    switch (c) {
    case u'\u0141': // Ł
        return QStringLiteral("L");
    case u'\u0142':
        return QStringLiteral("l");
    case u'\u00D8': // Ø
        return QStringLiteral("O");
    case u'\u00F8':
        return QStringLiteral("o");
    case u'\u0110': // Đ
    case u'\u00D0': // Ð
        return QStringLiteral("D");
    case u'\u0111':
    case u'\u00F0':
        return QStringLiteral("d");
    case u'\u0126': // Ħ
        return QStringLiteral("H");
    case u'\u0127':
        return QStringLiteral("h");
    case u'\u0131': // dotless i
        return QStringLiteral("i");
    case u'\u00C6': // Æ
        return QStringLiteral("AE");
    case u'\u00E6':
        return QStringLiteral("ae");
    case u'\u0152': // Œ
        return QStringLiteral("OE");
    case u'\u0153':
        return QStringLiteral("oe");
    case u'\u00DE': // Þ
        return QStringLiteral("TH");
    case u'\u00FE':
        return QStringLiteral("th");
    case u'\u00DF': // ß
        return QStringLiteral("ss");
    default:
        return {};
    }
}

} // namespace

QString SepaZeichensatz(const QString& text)
{
    // Fast path: a text already wholly in the set is returned unchanged, without building a new
    // string.
    bool rein = true;
    for (const QChar c : text) {
        if (!sepaZeichen(c.unicode())) {
            rein = false;
            break;
        }
    }
    if (rein)
        return text;

    QString aus;
    aus.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (sepaZeichen(c.unicode())) {
            aus += c;
            continue;
        }
        // The high unit stays in c, matches neither mapping and does not decompose, so the pair
        // ends as the blank added at the end of the loop.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the set, one blank
        const QString ersatz = ohneZerlegung(c.unicode());
        if (!ersatz.isEmpty()) {
            aus += ersatz;
            continue;
        }
        // The canonical decomposition puts the base letter first (É -> E + acute accent).
        const QString zerlegt = QString(c).normalized(QString::NormalizationForm_D);
        bool ersetzt = false;
        // Replaced only when the first unit is a letter of the set and every following unit is a
        // non-spacing mark: é gives e + U+0301 and becomes e; any other tail, or a character that
        // does not decompose (tab, line break), ends as a blank.
        if (zerlegt.size() > 1 && sepaZeichen(zerlegt.at(0).unicode()) && zerlegt.at(0).isLetter()) {
            ersetzt = true;
            for (qsizetype k = 1; k < zerlegt.size(); ++k)
                ersetzt = ersetzt && zerlegt.at(k).category() == QChar::Mark_NonSpacing;
        }
        aus += ersetzt ? zerlegt.at(0) : QChar(u' ');
    }
    return aus;
}

} // namespace korvella::payments
