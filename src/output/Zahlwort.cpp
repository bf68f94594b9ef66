/*
 * Writes whole numbers and cent amounts in German words. ohneVorzeichen splits the magnitude into
 * groups of a thousand. Millions and larger groups become separate words, each with a singular
 * form for one. The thousands and the remainder join into one word built by unterTausend. Signs
 * are handled only by the two public functions, which put "minus" before the words for the
 * absolute value.
 */
#include "Zahlwort.h"

#include <QStringList>

#include <array>

namespace korvella::output {
namespace {

// Below twenty; "ein" is the form used inside a word.
constexpr std::array<const char16_t*, 20> Einer
    = {u"", u"ein", u"zwei", u"drei", u"vier", u"fünf", u"sechs", u"sieben", u"acht", u"neun", u"zehn", u"elf",
        u"zwölf", u"dreizehn", u"vierzehn", u"fünfzehn", u"sechzehn", u"siebzehn", u"achtzehn", u"neunzehn"};
constexpr std::array<const char16_t*, 10> Zehner
    = {u"", u"", u"zwanzig", u"dreißig", u"vierzig", u"fünfzig", u"sechzig", u"siebzig", u"achtzig", u"neunzig"};

// 1 … 999. `eins` is the ending for a final one: "eins" at the end of the number, "ein" before
// "tausend", "eine" before a feminine "Million".
QString unterTausend(int n, const QString& eins)
{
    QString s;
    if (n >= 100)
        s += QString::fromUtf16(Einer[static_cast<size_t>(n / 100)]) + QStringLiteral("hundert");
    const int rest = n % 100;
    // A final one takes the caller's ending: 101 with "eins" gives "einhunderteins". 21 falls to
    // the tens branch and gives "einundzwanzig".
    if (rest == 1)
        s += eins;
    else if (rest < 20)
        s += QString::fromUtf16(Einer[static_cast<size_t>(rest)]);
    else {
        if (rest % 10 != 0)
            s += QString::fromUtf16(Einer[static_cast<size_t>(rest % 10)]) + QStringLiteral("und");
        s += QString::fromUtf16(Zehner[static_cast<size_t>(rest / 10)]);
    }
    return s;
}

struct Grosse {
    qint64 wert;
    const char16_t* einzahl;
    const char16_t* mehrzahl;
};

// Without sign; the largest qint64 cent amount stays below a thousand Billiarden euros.
QString ohneVorzeichen(quint64 zahl)
{
    if (zahl == 0)
        return QStringLiteral("null");
    // Ordered from largest to smallest. The largest quint64 is about 1.8·10^19, so the Trillion
    // group holds at most 18.
    static const std::array<Grosse, 5> grosse = {{{1'000'000'000'000'000'000, u"Trillion", u"Trillionen"},
        {1'000'000'000'000'000, u"Billiarde", u"Billiarden"}, {1'000'000'000'000, u"Billion", u"Billionen"},
        {1'000'000'000, u"Milliarde", u"Milliarden"}, {1'000'000, u"Million", u"Millionen"}}};
    QStringList woerter;
    for (const Grosse& g : grosse) {
        // For 2,500,000 the Million group gives 2, so the words are "zwei Millionen". The
        // thousands group below gives 500, which yields "fünfhunderttausend".
        const int anzahl = static_cast<int>(zahl / static_cast<quint64>(g.wert) % 1000);
        if (anzahl == 0)
            continue;
        if (anzahl == 1)
            woerter << QStringLiteral("eine ") + QString::fromUtf16(g.einzahl);
        else
            woerter << unterTausend(anzahl, QStringLiteral("eine")) + u' ' + QString::fromUtf16(g.mehrzahl);
    }
    // Thousands and remainder join into one word: 1001 gives "ein"+"tausend" followed by "eins",
    // that is "eintausendeins".
    const int tausend = static_cast<int>(zahl / 1000 % 1000);
    const int rest = static_cast<int>(zahl % 1000);
    QString klein;
    if (tausend > 0)
        klein += unterTausend(tausend, QStringLiteral("ein")) + QStringLiteral("tausend");
    if (rest > 0)
        klein += unterTausend(rest, QStringLiteral("eins"));
    if (!klein.isEmpty())
        woerter << klein;
    return woerter.join(u' ');
}

quint64 betragOhneVorzeichen(qint64 zahl)
{
    // Adding one after negating zahl+1 avoids overflow: the smallest qint64 becomes INT64_MAX+1 =
    // 2^63 as an unsigned value.
    return zahl < 0 ? static_cast<quint64>(-(zahl + 1)) + 1 : static_cast<quint64>(zahl);
}

// Before a unit a lone one is "ein": "ein Euro", "ein Cent".
QString vorEinheit(quint64 zahl)
{
    return zahl == 1 ? QStringLiteral("ein") : ohneVorzeichen(zahl);
}

} // namespace

QString Zahlwort(qint64 zahl)
{
    const QString w = ohneVorzeichen(betragOhneVorzeichen(zahl));
    return zahl < 0 ? QStringLiteral("minus ") + w : w;
}

QString BetragInWorten(qint64 cent)
{
    const quint64 betrag = betragOhneVorzeichen(cent);
    const quint64 euro = betrag / 100;
    const quint64 rest = betrag % 100;
    QString w;
    // Euros are written if there are any, or if there are no cents: 0 gives "null Euro", 50 gives
    // "fünfzig Cent", and 150 gives "ein Euro fünfzig Cent".
    if (euro > 0 || rest == 0)
        w = vorEinheit(euro) + QStringLiteral(" Euro");
    if (rest > 0)
        w += (w.isEmpty() ? QString() : QStringLiteral(" ")) + vorEinheit(rest) + QStringLiteral(" Cent");
    // The sign follows the cent value, so -5 gives "minus fünf Cent".
    return cent < 0 ? QStringLiteral("minus ") + w : w;
}

} // namespace korvella::output
