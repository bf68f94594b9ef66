/*
 * Turns numbers, dates and texts into display strings by classic Basic patterns with German
 * conventions. For a number pattern, zerlegen splits off the literal prefix and suffix and counts
 * the digits the pattern asks for. runden then rounds the shortest decimal text of the value digit
 * by digit, and ZahlFormatieren trims, pads, groups and signs the result. For a date pattern,
 * datumZerlegen cuts it into letter runs and literal text, which DatumFormatieren maps to fields
 * of the value, taking names from one shared German QLocale. WertFormatieren chooses among these
 * by the characters of the pattern and, when there is no pattern, by the type of the value.
 */
#include "Zahlenformat.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace korvella::platform {
namespace {

bool istPlatzhalter(QChar c)
{
    return c == u'0' || c == u'#';
}

struct Zahlenmuster {
    QString vorne;
    QString hinten;
    bool gruppieren = false;
    int mindestGanz = 0; // '0' in the integer part
    int mindestNach = 0; // '0' after the point
    int hoechstNach = 0; // '0' and '#' after the point
};

// Splits a number pattern around the span from its first to its last '0' or '#'. For "#,##0.00 €"
// that gives an empty prefix, the suffix " €", grouping on, one required integer digit and two
// decimals (mindestNach = hoechstNach = 2). A ',' after the point and any other character inside
// the span are dropped.
Zahlenmuster zerlegen(const QString& muster)
{
    Zahlenmuster z;
    qsizetype anfang = -1;
    qsizetype ende = -1;
    for (qsizetype i = 0; i < muster.size(); ++i) {
        if (istPlatzhalter(muster[i])) {
            if (anfang < 0)
                anfang = i;
            ende = i;
        }
    }
    // A pattern without placeholders becomes the whole prefix.
    if (anfang < 0) {
        z.vorne = muster;
        return z;
    }
    // A separator right before the first placeholder belongs to the number, so in ".00" the point
    // opens the fraction instead of landing in the prefix.
    while (anfang > 0 && (muster[anfang - 1] == u',' || muster[anfang - 1] == u'.'))
        --anfang;
    z.vorne = muster.left(anfang);
    z.hinten = muster.mid(ende + 1);
    bool nachKomma = false;
    for (qsizetype i = anfang; i <= ende; ++i) {
        const QChar c = muster[i];
        if (c == u'.') {
            nachKomma = true;
        } else if (c == u',' && !nachKomma) {
            z.gruppieren = true;
        } else if (c == u'0') {
            if (nachKomma) {
                ++z.mindestNach;
                ++z.hoechstNach;
            } else {
                ++z.mindestGanz;
            }
        } else if (c == u'#' && nachKomma) {
            ++z.hoechstNach;
        }
    }
    return z;
}

// The shortest decimal form of |wert| rounded half away from zero to `stellen` decimals, as the
// integer and fraction digit strings.
std::pair<std::string, std::string> runden(double wert, int stellen)
{
    char puffer[512];
    // Without a precision, to_chars in fixed format writes the shortest digits that read back as
    // the same double, so 1.005 yields "1.005" rather than its longer binary expansion. The sign
    // is left to the caller.
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, std::fabs(wert), std::chars_format::fixed);
    std::string text(puffer, ergebnis.ptr);
    const std::size_t punkt = text.find('.');
    std::string ganz = punkt == std::string::npos ? text : text.substr(0, punkt);
    std::string nach = punkt == std::string::npos ? std::string() : text.substr(punkt + 1);
    // Only the first dropped digit decides. For 1.005 at two decimals, nach keeps "00" and sees
    // '5', and the carry below turns "100" into "101", giving "1" and "01".
    const bool aufrunden = static_cast<int>(nach.size()) > stellen && nach[static_cast<std::size_t>(stellen)] >= '5';
    nach.resize(static_cast<std::size_t>(stellen), '0');
    if (aufrunden) {
        std::string ziffern = ganz + nach;
        int i = static_cast<int>(ziffern.size()) - 1;
        for (; i >= 0; --i) {
            if (ziffern[static_cast<std::size_t>(i)] == '9') {
                ziffern[static_cast<std::size_t>(i)] = '0';
            } else {
                ++ziffern[static_cast<std::size_t>(i)];
                break;
            }
        }
        // A carry through nothing but nines adds a digit: 9.995 at two places goes from "999" to
        // "1000", so ganz becomes "10".
        if (i < 0)
            ziffern.insert(ziffern.begin(), '1');
        ganz = ziffern.substr(0, ziffern.size() - static_cast<std::size_t>(stellen));
        nach = ziffern.substr(ziffern.size() - static_cast<std::size_t>(stellen));
    }
    return {ganz, nach};
}

const QLocale& deutsch()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

struct Datumsteil {
    QChar buchstabe; // lower case: d, m, y, h, n, s; null for literal text
    int anzahl = 0;
    QString text;
};

// Cuts a date pattern into runs of one letter and into literal text. Letters are compared
// case-insensitively, so "Dd" is a run of two, and adjacent literal characters merge into one
// part.
QList<Datumsteil> datumZerlegen(const QString& muster)
{
    QList<Datumsteil> teile;
    for (qsizetype i = 0; i < muster.size();) {
        const QChar c = muster[i].toLower();
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's') {
            qsizetype j = i;
            while (j < muster.size() && muster[j].toLower() == c)
                ++j;
            teile.append({c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            if (teile.isEmpty() || !teile.last().buchstabe.isNull())
                teile.append({QChar(), 0, {}});
            teile.last().text += muster[i];
            ++i;
        }
    }
    // "mm" right after an hour (with only separators between) are minutes.
    bool nachStunde = false;
    for (Datumsteil& t : teile) {
        if (t.buchstabe == u'h')
            nachStunde = true;
        else if (t.buchstabe == u'm' && nachStunde)
            t.buchstabe = u'n';
        // Any letter other than h ends the hour context, while literal separators do not, so in
        // "hh:mm:mm" only the first mm becomes minutes.
        if (!t.buchstabe.isNull() && t.buchstabe != u'h')
            nachStunde = false;
    }
    return teile;
}

QString zweistellig(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IstZahlenmuster(const QString& muster)
{
    return muster.contains(u'0') || muster.contains(u'#');
}

QString ZahlFormatieren(double wert, const QString& muster)
{
    if (!std::isfinite(wert))
        return {};
    if (!IstZahlenmuster(muster))
        return muster;
    const Zahlenmuster z = zerlegen(muster);
    auto [ganz, nach] = runden(wert, z.hoechstNach);
    // to_chars writes "0" before the point for values below one. That zero is removed when the
    // pattern requires no integer digit, so 0.5 with "#.##" gives ",5".
    while (ganz.size() > 1 && ganz.front() == '0')
        ganz.erase(ganz.begin());
    if (ganz == "0" && z.mindestGanz == 0)
        ganz.clear();
    if (static_cast<int>(ganz.size()) < z.mindestGanz)
        ganz.insert(ganz.begin(), static_cast<std::size_t>(z.mindestGanz) - ganz.size(), '0');
    // Trailing zeros are cut down to mindestNach, so '#' decimals vanish when they are zero: 2.5
    // with "0.0##" gives "2,5".
    while (static_cast<int>(nach.size()) > z.mindestNach && !nach.empty() && nach.back() == '0')
        nach.pop_back();
    // True when only zeros remain, which includes an empty integer part together with an empty
    // fraction.
    const bool null
        = ganz.find_first_not_of('0') == std::string::npos && nach.find_first_not_of('0') == std::string::npos;

    QString zahl;
    const int laenge = static_cast<int>(ganz.size());
    for (int i = 0; i < laenge; ++i) {
        // A '.' goes before each digit that has a multiple of three digits after it, so "1234567"
        // becomes "1.234.567".
        if (z.gruppieren && i > 0 && (laenge - i) % 3 == 0)
            zahl += u'.';
        zahl += QChar::fromLatin1(ganz[static_cast<std::size_t>(i)]);
    }
    if (!nach.empty())
        zahl += u',' + QString::fromLatin1(nach.data(), static_cast<qsizetype>(nach.size()));
    // A value that rounds to zero shows without a sign.
    const QString vorzeichen = wert < 0 && !null ? QStringLiteral("-") : QString();
    // The sign comes before the literal prefix, so -5 with "€ 0" gives "-€ 5".
    return vorzeichen + z.vorne + zahl + z.hinten;
}

QString DatumFormatieren(const QDateTime& wert, const QString& muster)
{
    if (!wert.isValid())
        return {};
    QString m = muster.trimmed();
    if (m.compare(QLatin1String("Long Date"), Qt::CaseInsensitive) == 0)
        m = QStringLiteral("dddd, d. mmmm yyyy");
    else if (m.isEmpty() || m.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        m = QStringLiteral("dd.mm.yyyy");
    else if (m.compare(QLatin1String("Short Time"), Qt::CaseInsensitive) == 0)
        m = QStringLiteral("hh:nn");
    const QDate d = wert.date();
    const QTime t = wert.time();
    QString aus;
    for (const Datumsteil& teil : datumZerlegen(m)) {
        const int n = teil.anzahl;
        switch (teil.buchstabe.unicode()) {
        case u'd':
            if (n == 1)
                aus += QString::number(d.day());
            else if (n == 2)
                aus += zweistellig(d.day());
            else
                aus += deutsch().dayName(d.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'm':
            if (n == 1)
                aus += QString::number(d.month());
            else if (n == 2)
                aus += zweistellig(d.month());
            else
                aus += deutsch().monthName(d.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'y':
            aus += n <= 2 ? zweistellig(d.year() % 100) : QString::number(d.year());
            break;
        case u'h':
            aus += n == 1 ? QString::number(t.hour()) : zweistellig(t.hour());
            break;
        case u'n':
            aus += n == 1 ? QString::number(t.minute()) : zweistellig(t.minute());
            break;
        case u's':
            aus += n == 1 ? QString::number(t.second()) : zweistellig(t.second());
            break;
        default:
            aus += teil.text;
        }
    }
    return aus;
}

QString DatumFormatieren(const QDate& wert, const QString& muster)
{
    // An invalid date becomes an invalid QDateTime and so an empty text; a valid date is formatted
    // at midnight.
    return DatumFormatieren(wert.isValid() ? QDateTime(wert, QTime(0, 0)) : QDateTime(), muster);
}

QString TextFormatieren(const QString& text, const QString& muster)
{
    QString aus;
    qsizetype i = 0;
    // Text beyond the last '@' is dropped: "abc" with "@-@" gives "a-b".
    for (const QChar c : muster) {
        if (c == u'@')
            aus += i < text.size() ? text[i++] : QChar(u' ');
        else
            aus += c;
    }
    return aus;
}

QString WertFormatieren(const data::Wert& wert, const QString& muster)
{
    using Typ = data::Wert::Typ;
    if (wert.istNull())
        return {};
    // The tests run in this order, so a pattern holding both '@' and '0' formats as text, and a
    // pattern with neither is tried as a date. A value without a valid date and time then shows as
    // plain text.
    if (!muster.isEmpty()) {
        if (muster.contains(u'@'))
            return TextFormatieren(wert.alsText(), muster);
        if (IstZahlenmuster(muster))
            return ZahlFormatieren(wert.alsZahl(), muster);
        const QDateTime zeit = wert.alsDatumZeit();
        return zeit.isValid() ? DatumFormatieren(zeit, muster) : wert.alsText();
    }
    switch (wert.typ()) {
    case Typ::Zahl:
        // The number gets fifteen significant digits in German notation with the group separator
        // removed, so 1234.5 gives "1234,5".
        return deutsch().toString(wert.alsZahl(), 'g', 15).remove(deutsch().groupSeparator());
    case Typ::Datum:
        return DatumFormatieren(wert.alsDatum(), QStringLiteral("dd.mm.yyyy"));
    case Typ::DatumZeit: {
        const QDateTime zeit = wert.alsDatumZeit();
        // Midnight counts as no time of day, so such values show as a date only.
        return DatumFormatieren(
            zeit, zeit.time() == QTime(0, 0) ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:nn"));
    }
    case Typ::Bool:
        return wert.alsBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    default:
        return wert.alsText();
    }
}

} // namespace korvella::platform
