/*
 * Converts Wert, a variant over null, integer, double, text, date, date-time, bool and bytes, to
 * and from Qt types and text. All conversions are lenient: text that cannot be parsed yields 0, an
 * empty string, false or an invalid date, never an exception. Date parsing is templated over
 * QString and UTF-8 byte views, so engine values are read without building a QString first. The
 * QString entry points trim the text; the UTF-8 ones do not.
 */
#include "Wert.h"

#include <QLocale>
#include <type_traits>

namespace korvella::data {

Wert::Wert(const QDate& v)
{
    // An invalid date is not stored; m_v keeps its default value.
    if (v.isValid())
        m_v = v;
}

Wert::Wert(const QDateTime& v)
{
    if (v.isValid())
        m_v = v;
}

namespace {

// Date texts are parsed by hand: every date column of every row read passes through here, and
// the embedded engine hands them over as UTF-8 bytes.
template <typename Text> char16_t zeichen(const Text& t, qsizetype i)
{
    // Bytes are widened as unsigned, so bytes of 0x80 and above never come out negative and never
    // match a digit or separator.
    if constexpr (std::is_same_v<Text, QString>)
        return t.at(i).unicode();
    else
        return static_cast<unsigned char>(t[i]);
}

// Reads exactly `n` decimal digits starting at `pos`, for example "0312" gives 312. Any non-digit
// gives -1. The caller must make sure pos + n is within the text.
template <typename Text> int ziffern(const Text& t, qsizetype pos, int n)
{
    int r = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = zeichen(t, pos + i);
        if (c < u'0' || c > u'9')
            return -1;
        r = r * 10 + (c - u'0');
    }
    return r;
}

// "YYYY-MM-DD[ T]…" or "DD.MM.YYYY"; `ende` receives the length of the date part.
template <typename Text> QDate datumLesen(const Text& t, qsizetype& ende)
{
    const qsizetype n = t.size();
    // The date part is always 10 characters long; the length check of at least 10 protects every
    // index below.
    ende = 10;
    if (n >= 10 && zeichen(t, 4) == u'-' && zeichen(t, 7) == u'-') {
        const int j = ziffern(t, 0, 4), m = ziffern(t, 5, 2), d = ziffern(t, 8, 2);
        // In the ISO form a longer text may go on only with a space or 'T'. A month or day out of
        // range passes the digit test, and the QDate built from it is invalid.
        if (j < 0 || m < 0 || d < 0 || (n > 10 && zeichen(t, 10) != u' ' && zeichen(t, 10) != u'T'))
            return {};
        return QDate(j, m, d);
    }
    if (n >= 10 && zeichen(t, 2) == u'.' && zeichen(t, 5) == u'.') {
        const int d = ziffern(t, 0, 2), m = ziffern(t, 3, 2), j = ziffern(t, 6, 4);
        // The German form accepts only a space after the date, not 'T'.
        if (j < 0 || m < 0 || d < 0 || (n > 10 && zeichen(t, 10) != u' '))
            return {};
        return QDate(j, m, d);
    }
    return {};
}

template <typename Text> QDateTime datumZeitLesen(const Text& t)
{
    qsizetype ende = 0;
    const QDate d = datumLesen(t, ende);
    if (!d.isValid())
        return {};
    int h = 0, mi = 0, se = 0;
    const qsizetype n = t.size();
    // A time is read only when the character at ende+3 is ':', i.e. "…DD HH:MM" with at least 16
    // characters. Seconds are optional. An impossible time such as 25:00 falls back to midnight
    // instead of making the whole result invalid.
    if (n >= ende + 6 && zeichen(t, ende + 3) == u':') {
        h = ziffern(t, ende + 1, 2);
        mi = ziffern(t, ende + 4, 2);
        if (n >= ende + 9 && zeichen(t, ende + 6) == u':')
            se = ziffern(t, ende + 7, 2);
        if (h < 0 || mi < 0 || se < 0 || !QTime::isValid(h, mi, se))
            h = mi = se = 0;
    }
    return QDateTime(d, QTime(h, mi, se));
}

} // namespace

QDate datumAusText(const QString& text)
{
    qsizetype ende = 0;
    const QString t = text.trimmed();
    const QDate d = datumLesen(t, ende);
    // Exactly 10 characters returns whatever was parsed, valid or not. A longer text is accepted
    // only as a valid ISO date, i.e. the date part of a timestamp. A German date followed by a
    // time gives an invalid date. t.at(4) is reached only for a valid date, which implies at least
    // 10 characters.
    return t.size() == 10 || (d.isValid() && t.at(4) == u'-') ? d : QDate();
}

QDateTime datumZeitAusText(const QString& text)
{
    return datumZeitLesen(text.trimmed());
}

// Unlike datumAusText, longer texts are accepted in both forms and nothing is trimmed.
QDate datumAusUtf8(QByteArrayView text)
{
    qsizetype ende = 0;
    return datumLesen(text, ende);
}

QDateTime datumZeitAusUtf8(QByteArrayView text)
{
    return datumZeitLesen(text);
}

// An integer wins first, so "42" becomes a number. Next comes a date of exactly 10 characters.
// Anything else, including "YYYY-MM-DD HH:MM", stays text.
Wert Wert::ausEingabe(const QString& text)
{
    bool ok = false;
    const qint64 zahl = text.toLongLong(&ok);
    if (ok)
        return zahl;
    const QDate datum = datumAusText(text);
    if (datum.isValid() && text.trimmed().size() == 10)
        return datum;
    return text;
}

qint64 Wert::alsGanzzahl() const
{
    switch (typ()) {
    case Typ::Ganzzahl:
        return std::get<qint64>(m_v);
    case Typ::Zahl:
        // llround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
        return static_cast<qint64>(std::llround(std::get<double>(m_v)));
    case Typ::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Typ::Text: {
        bool ok = false;
        const QString t = std::get<QString>(m_v).trimmed();
        // Text is tried as an integer, then as a double: "3.7" gives 4, and unparsable text gives
        // 0.
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n;
        const double d = t.toDouble(&ok);
        return ok ? static_cast<qint64>(std::llround(d)) : 0;
    }
    default:
        return 0;
    }
}

double Wert::alsZahl() const
{
    switch (typ()) {
    case Typ::Ganzzahl:
        return static_cast<double>(std::get<qint64>(m_v));
    case Typ::Zahl:
        return std::get<double>(m_v);
    case Typ::Bool:
        return std::get<bool>(m_v) ? 1.0 : 0.0;
    case Typ::Text: {
        QString t = std::get<QString>(m_v).trimmed();
        bool ok = false;
        // The C form is tried before German, so "1.234" gives 1.234, while "1,5" fails there and
        // then gives 1.5 through the German locale.
        double d = t.toDouble(&ok);
        if (!ok)
            d = QLocale(QLocale::German).toDouble(t, &ok);
        return ok ? d : 0.0;
    }
    default:
        return 0.0;
    }
}

QString Wert::alsText() const
{
    switch (typ()) {
    case Typ::Null:
        return {};
    case Typ::Ganzzahl:
        return QString::number(std::get<qint64>(m_v));
    case Typ::Zahl:
        // Fifteen significant digits print 0.1 as "0.1" instead of showing the binary rounding
        // residue.
        return QString::number(std::get<double>(m_v), 'g', 15);
    case Typ::Text:
        return std::get<QString>(m_v);
    case Typ::Datum:
        return std::get<QDate>(m_v).toString(QStringLiteral("yyyy-MM-dd"));
    case Typ::DatumZeit:
        return std::get<QDateTime>(m_v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Typ::Bool:
        return std::get<bool>(m_v) ? QStringLiteral("1") : QStringLiteral("0");
    case Typ::Bytes:
        return QString::fromUtf8(std::get<QByteArray>(m_v));
    }
    return {};
}

QDate Wert::alsDatum() const
{
    switch (typ()) {
    case Typ::Datum:
        return std::get<QDate>(m_v);
    case Typ::DatumZeit:
        return std::get<QDateTime>(m_v).date();
    case Typ::Text:
        return datumAusText(std::get<QString>(m_v));
    default:
        return {};
    }
}

QDateTime Wert::alsDatumZeit() const
{
    switch (typ()) {
    case Typ::Datum:
        return QDateTime(std::get<QDate>(m_v), QTime(0, 0));
    case Typ::DatumZeit:
        return std::get<QDateTime>(m_v);
    case Typ::Text:
        return datumZeitAusText(std::get<QString>(m_v));
    default:
        return {};
    }
}

bool Wert::alsBool() const
{
    switch (typ()) {
    case Typ::Bool:
        return std::get<bool>(m_v);
    case Typ::Ganzzahl:
        return std::get<qint64>(m_v) != 0;
    case Typ::Zahl:
        return std::get<double>(m_v) != 0.0;
    case Typ::Text: {
        const QString t = std::get<QString>(m_v).trimmed().toLower();
        // Only these spellings count as true; "0", "nein", an empty string and everything else
        // give false.
        return t == u"1" || t == u"-1" || t == u"true" || t == u"wahr" || t == u"ja" || t == u"t";
    }
    default:
        return false;
    }
}

QByteArray Wert::alsBytes() const
{
    if (typ() == Typ::Bytes)
        return std::get<QByteArray>(m_v);
    // Every other type, Null included, goes through alsText and is encoded as UTF-8; Null gives an
    // empty array.
    return alsText().toUtf8();
}

QVariant Wert::alsVariant() const
{
    switch (typ()) {
    case Typ::Null:
        return {};
    case Typ::Ganzzahl:
        return std::get<qint64>(m_v);
    case Typ::Zahl:
        return std::get<double>(m_v);
    case Typ::Text:
        return std::get<QString>(m_v);
    case Typ::Datum:
        return std::get<QDate>(m_v);
    case Typ::DatumZeit:
        return std::get<QDateTime>(m_v);
    case Typ::Bool:
        return std::get<bool>(m_v);
    case Typ::Bytes:
        return std::get<QByteArray>(m_v);
    }
    return {};
}

Wert Wert::ausVariant(const QVariant& v)
{
    // A null QVariant of any type gives a default Wert, not a zero or an empty string.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Wert(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Wert(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Wert(v.toDouble());
    case QMetaType::QDate:
        return Wert(v.toDate());
    case QMetaType::QDateTime:
        return Wert(v.toDateTime());
    case QMetaType::QByteArray:
        return Wert(v.toByteArray());
    default:
        // Every type not listed, QString included, is stored as its toString() text.
        return Wert(v.toString());
    }
}

} // namespace korvella::data
