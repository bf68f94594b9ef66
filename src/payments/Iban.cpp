#include "Iban.h"

#include <array>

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

// Appends the digits of one check-string character; false for a character the standard does not
// allow or when the digits would not fit.
bool zifferAnhaengen(QChar c, char16_t* ziffern, int& anzahl)
{
    if (istZiffer(c)) {
        if (anzahl >= MaxZiffern)
            return false;
        ziffern[anzahl++] = c.unicode();
        return true;
    }
    if (!istGrossbuchstabe(c) || anzahl + 2 > MaxZiffern)
        return false;
    const int zahl = c.unicode() - 55; // A = 10 ... Z = 35
    ziffern[anzahl++] = static_cast<char16_t>(u'0' + zahl / 10);
    ziffern[anzahl++] = static_cast<char16_t>(u'0' + zahl % 10);
    return true;
}

struct Eintrag {
    char16_t land[2];
    int laenge;
};

// ISO 13616 registry lengths of the countries in the SEPA scheme (territories that use another
// country's IBAN format, such as the French overseas departments or the Channel Islands, carry
// that country's code and need no line of their own).
constexpr std::array<Eintrag, 41> SepaLaender{{
    {{u'A', u'D'}, 24},
    {{u'A', u'L'}, 28},
    {{u'A', u'T'}, 20},
    {{u'B', u'E'}, 16},
    {{u'B', u'G'}, 22},
    {{u'C', u'H'}, 21},
    {{u'C', u'Y'}, 28},
    {{u'C', u'Z'}, 24},
    {{u'D', u'E'}, 22},
    {{u'D', u'K'}, 18},
    {{u'E', u'E'}, 20},
    {{u'E', u'S'}, 24},
    {{u'F', u'I'}, 18},
    {{u'F', u'R'}, 27},
    {{u'G', u'B'}, 22},
    {{u'G', u'I'}, 23},
    {{u'G', u'R'}, 27},
    {{u'H', u'R'}, 21},
    {{u'H', u'U'}, 28},
    {{u'I', u'E'}, 22},
    {{u'I', u'S'}, 26},
    {{u'I', u'T'}, 27},
    {{u'L', u'I'}, 21},
    {{u'L', u'T'}, 20},
    {{u'L', u'U'}, 20},
    {{u'L', u'V'}, 21},
    {{u'M', u'C'}, 27},
    {{u'M', u'D'}, 24},
    {{u'M', u'E'}, 22},
    {{u'M', u'K'}, 19},
    {{u'M', u'T'}, 31},
    {{u'N', u'L'}, 18},
    {{u'N', u'O'}, 15},
    {{u'P', u'L'}, 28},
    {{u'P', u'T'}, 25},
    {{u'R', u'O'}, 24},
    {{u'S', u'E'}, 24},
    {{u'S', u'I'}, 19},
    {{u'S', u'K'}, 24},
    {{u'S', u'M'}, 27},
    {{u'V', u'A'}, 22},
}};

// The standard's piecewise MOD 97-10 over the IBAN with its first four characters moved to the
// end: nine digits first, then the running remainder followed by seven more digits, so that each
// step fits a 64-bit integer. Kept apart from ModuloRest on purpose: it is the cross-check.
int pruefRest(QStringView iban)
{
    qint64 teil = 0;
    int stellen = 0;
    int grenze = 9;
    const auto ziffer = [&](int z) {
        teil = teil * 10 + z;
        if (++stellen == grenze) {
            teil %= 97;
            stellen = 0;
            grenze = 7;
        }
    };
    const qsizetype n = iban.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = iban[(k + 4) % n];
        if (istZiffer(c)) {
            ziffer(c.unicode() - u'0');
        } else {
            const int zahl = c.unicode() - u'A' + 10;
            ziffer(zahl / 10);
            ziffer(zahl % 10);
        }
    }
    return static_cast<int>(teil % 97);
}

} // namespace

int ModuloRest(QStringView Zahl, int Teiler)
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
        const QChar c = Zahl[i];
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
    const QStringView land = Land.isEmpty() ? QStringView(u"DE") : QStringView(Land);
    if (BLZ.size() > LaengeBLZ || Konto.size() > LaengeKonto)
        return {};
    // Every character gives at least one digit of the check string, so anything longer than its
    // limit is refused before a buffer is touched.
    const qint64 zeichen = qint64(LaengeBLZ) + LaengeKonto + land.size() + 2;
    if (zeichen > MaxZiffern)
        return {};

    // The IBAN laid out as country, "00", BBAN; the check string is BBAN, country, "00".
    std::array<char16_t, MaxZiffern> iban{};
    int laenge = 0;
    for (const QChar c : land)
        iban[laenge++] = c.unicode();
    iban[laenge++] = u'0';
    iban[laenge++] = u'0';
    const int bbanAnfang = laenge;
    const auto gepolstert = [&](const QString& text, int breite) {
        for (qsizetype i = text.size(); i < breite; ++i)
            iban[laenge++] = u'0';
        for (const QChar c : text)
            iban[laenge++] = c.unicode();
    };
    gepolstert(BLZ, LaengeBLZ);
    gepolstert(Konto, LaengeKonto);

    std::array<char16_t, MaxZiffern> ziffern{};
    int anzahl = 0;
    for (int i = bbanAnfang; i < laenge; ++i) {
        if (!zifferAnhaengen(QChar(iban[i]), ziffern.data(), anzahl))
            return {};
    }
    for (int i = 0; i < bbanAnfang; ++i) {
        if (!zifferAnhaengen(QChar(iban[i]), ziffern.data(), anzahl))
            return {};
    }

    const int pruef = 98 - ModuloRest(QStringView(ziffern.data(), anzahl), 97);
    iban[bbanAnfang - 2] = static_cast<char16_t>(u'0' + pruef / 10);
    iban[bbanAnfang - 1] = static_cast<char16_t>(u'0' + pruef % 10);
    return QString(reinterpret_cast<const QChar*>(iban.data()), laenge);
}

int IbanLaenge(QStringView land)
{
    if (land.size() != 2)
        return 0;
    for (const Eintrag& e : SepaLaender) {
        if (land[0] == QChar(e.land[0]) && land[1] == QChar(e.land[1]))
            return e.laenge;
    }
    return 0;
}

IbanBefund IbanPruefen(QStringView iban)
{
    if (iban.isEmpty())
        return IbanBefund::Leer;
    for (const QChar c : iban) {
        if (!istZiffer(c) && !istGrossbuchstabe(c))
            return IbanBefund::UngueltigeZeichen;
    }
    if (iban.size() < 4 || !istGrossbuchstabe(iban[0]) || !istGrossbuchstabe(iban[1]) || !istZiffer(iban[2])
        || !istZiffer(iban[3]))
        return IbanBefund::UngueltigeZeichen;
    const int laenge = IbanLaenge(iban.first(2));
    if (laenge == 0)
        return IbanBefund::UnbekanntesLand;
    if (iban.size() != laenge)
        return IbanBefund::FalscheLaenge;
    return pruefRest(iban) == 1 ? IbanBefund::Gueltig : IbanBefund::FalschePruefziffern;
}

QString IbanHinweis(IbanBefund befund)
{
    switch (befund) {
    case IbanBefund::Gueltig:
        return {};
    case IbanBefund::Leer:
        return QStringLiteral("Es ist keine IBAN eingetragen.");
    case IbanBefund::UngueltigeZeichen:
        return QStringLiteral("Die IBAN beginnt nicht mit Länderkennzeichen und Prüfziffern oder enthält andere "
                              "Zeichen als Großbuchstaben und Ziffern.");
    case IbanBefund::UnbekanntesLand:
        return QStringLiteral("Das Länderkennzeichen der IBAN gehört zu keinem SEPA-Land.");
    case IbanBefund::FalscheLaenge:
        return QStringLiteral("Die IBAN hat nicht die für ihr Land vorgeschriebene Länge.");
    case IbanBefund::FalschePruefziffern:
        return QStringLiteral("Die Prüfziffern der IBAN stimmen nicht.");
    }
    return {};
}

} // namespace korvella::payments
