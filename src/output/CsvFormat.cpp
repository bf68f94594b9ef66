/*
 * Converts text to and from single-byte Windows-1252 bytes, splits and writes separator-delimited
 * lines with quoted fields, and turns field texts into typed values and back. CsvLeser walks a
 * whole text and yields records, where a properly quoted field may carry line breaks.
 * FelderAnsehen then splits such a record into views, copying into a buffer only those fields
 * whose doubled quotes must be collapsed. ImportWert tries, in order, empty, the boolean words,
 * date or date-time, integer and German decimal, and otherwise keeps the text. AnzeigeText writes
 * values back in the forms ImportWert reads.
 */
#include "CsvFormat.h"

#include <QLocale>

#include <array>

namespace korvella::output {
namespace {

// Bytes 0x80 to 0x9F of Windows-1252; the five bytes the code page leaves free keep their
// Latin-1 meaning, as the system's own conversion does.
constexpr std::array<char16_t, 32> Bereich80{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none.
int byteVon(char16_t c)
{
    // Characters below 0x80 and from 0xA0 to 0xFF are their own byte. Only the 32 bytes from 0x80
    // need the table, searched linearly, and every other character yields -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < Bereich80.size(); ++i) {
        if (Bereich80[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool istZeilenende(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads `anzahl` digits (between `min` and `max` of them) from position i.
bool zahlLesen(QStringView t, qsizetype& i, int min, int max, int& wert)
{
    // Stops after `max` digits even when more follow, leaving i on the next one. For example,
    // "12345" with max 4 reads 1234 and stops on '5'. `wert` is meaningful only when true is
    // returned.
    int ziffern = 0;
    wert = 0;
    while (i < t.size() && istZiffer(t[i]) && ziffern < max) {
        wert = wert * 10 + (t[i].unicode() - u'0');
        ++i;
        ++ziffern;
    }
    return ziffern >= min;
}

enum class Datumsform { Keine, Datum, DatumZeit };

// "DD.MM.YYYY" or "YYYY-MM-DD", optionally followed by " hh:mm[:ss]" (or "Thh:mm[:ss]").
// Keine when the text is not written like a date at all.
Datumsform datumLesen(QStringView t, QDate& datum, QTime& zeit)
{
    qsizetype i = 0;
    int a = 0, b = 0, c = 0;
    // Since i starts at 0, it now equals the number of leading digits, and that count picks the
    // form: 1 or 2 digits before '.' is German, exactly 4 before '-' is ISO.
    if (!zahlLesen(t, i, 1, 4, a) || i >= t.size())
        return Datumsform::Keine;
    if (i <= 2 && t[i] == u'.') {
        ++i;
        if (!zahlLesen(t, i, 1, 2, b) || i >= t.size() || t[i] != u'.')
            return Datumsform::Keine;
        ++i;
        const qsizetype jahrAnfang = i;
        // The year must have exactly four digits, so "1.2.24" is no date. A fifth digit is left
        // over and fails the space check below.
        if (!zahlLesen(t, i, 4, 4, c) || i - jahrAnfang != 4)
            return Datumsform::Keine;
        // QDate may be invalid here (31.02.2024). The form is still reported as Datum, and
        // ImportWert then rejects the field.
        datum = QDate(c, b, a);
    } else if (i == 4 && t[i] == u'-') {
        ++i;
        if (!zahlLesen(t, i, 2, 2, b) || i >= t.size() || t[i] != u'-')
            return Datumsform::Keine;
        ++i;
        // ISO month and day need two digits each, so "2024-1-5" is Keine.
        if (!zahlLesen(t, i, 2, 2, c))
            return Datumsform::Keine;
        datum = QDate(a, b, c);
    } else {
        return Datumsform::Keine;
    }
    if (i == t.size()) {
        zeit = QTime();
        return Datumsform::Datum;
    }
    if (t[i] != u' ' && t[i] != u'T')
        return Datumsform::Keine;
    ++i;
    int h = 0, m = 0, s = 0;
    // The hour has 1 or 2 digits and the minutes exactly 2. Seconds are optional, need exactly 2
    // digits and must end the text: "01.02.2024 7:05" gives 07:05:00.
    if (!zahlLesen(t, i, 1, 2, h) || i >= t.size() || t[i] != u':')
        return Datumsform::Keine;
    ++i;
    if (!zahlLesen(t, i, 2, 2, m))
        return Datumsform::Keine;
    if (i < t.size()) {
        if (t[i] != u':')
            return Datumsform::Keine;
        ++i;
        if (!zahlLesen(t, i, 2, 2, s) || i != t.size())
            return Datumsform::Keine;
    }
    zeit = QTime(h, m, s);
    // For example, "01.02.2024 25:00" returns DatumZeit with an invalid date, which ImportWert
    // turns into nullopt.
    if (!zeit.isValid())
        datum = QDate(); // a date written with an impossible time is no date either
    return Datumsform::DatumZeit;
}

// "-"? digits, no leading zero (except "0"), at most 18 digits.
bool istGanzzahl(QStringView t)
{
    // Eighteen digits always fit in qint64. A leading zero ("007") is not an integer and, having
    // no comma, stays text, so its zeros survive. "-0" is accepted.
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    const qsizetype ziffern = t.size() - i;
    if (ziffern < 1 || ziffern > 18)
        return false;
    if (t[i] == u'0' && ziffern > 1)
        return false;
    for (; i < t.size(); ++i) {
        if (!istZiffer(t[i]))
            return false;
    }
    return true;
}

// "-"? digits (optionally grouped by "." in threes) "," digits: the German form of a decimal.
bool istDezimalzahl(QStringView t, double& wert)
{
    const qsizetype komma = t.indexOf(u',');
    // The first comma must be followed by at least one character. A second comma in the fraction
    // fails the digit check below.
    if (komma < 0 || komma + 1 >= t.size())
        return false;
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    if (i >= komma)
        return false;
    QString rein;
    rein.reserve(t.size());
    if (i)
        rein += u'-';
    // seitPunkt stays -1 until the first dot and then counts digits since the last dot. The first
    // group may be any non-empty length, but each later group needs exactly 3 digits: "1.234,5"
    // becomes "1234.5", while "1.23,5" fails.
    int seitPunkt = -1;
    for (; i < komma; ++i) {
        if (t[i] == u'.') {
            if (seitPunkt == 0 || (seitPunkt > 0 && seitPunkt != 3) || rein.isEmpty() || rein == u"-")
                return false;
            seitPunkt = 0;
            continue;
        }
        if (!istZiffer(t[i]))
            return false;
        rein += t[i];
        if (seitPunkt >= 0)
            ++seitPunkt;
    }
    if (seitPunkt >= 0 && seitPunkt != 3)
        return false;
    rein += u'.';
    for (i = komma + 1; i < t.size(); ++i) {
        if (!istZiffer(t[i]))
            return false;
        rein += t[i];
    }
    bool ok = false;
    wert = rein.toDouble(&ok);
    return ok;
}

// Where the quoted field starting at `anfang` (on the quote) closes: the position after the
// closing quote, or -1 when no closing quote follows.
qsizetype zitatEnde(const QString& t, qsizetype anfang, qsizetype ende)
{
    // A doubled quote is an escaped quote and is skipped. For `"a""b"` from 0: the quote at 2 is
    // doubled, so j becomes 4, and the quote at 5 closes the field, giving 6.
    qsizetype j = anfang + 1;
    while (j < ende) {
        const qsizetype q = t.indexOf(u'"', j);
        if (q < 0 || q >= ende)
            return -1;
        if (q + 1 < ende && t[q + 1] == u'"') {
            j = q + 2;
            continue;
        }
        return q + 1;
    }
    return -1;
}

} // namespace

QByteArray CsvKodieren(const QString& text)
{
    // Each UTF-16 unit gives at most one byte, so the text's size is an upper bound. A surrogate
    // pair gives a single '?', hence the final truncate. A lone surrogate also becomes '?'.
    QByteArray b;
    b.resize(text.size());
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // one character outside the code page, one "?"
        const int z = byteVon(c.unicode());
        b[n++] = z < 0 ? '?' : static_cast<char>(z);
    }
    b.truncate(n);
    return b;
}

QString CsvDekodieren(QByteArrayView bytes)
{
    // Every byte maps to exactly one character through the same table byteVon searches, so bytes
    // written by CsvKodieren decode to the text that produced them.
    QString t(bytes.size(), Qt::Uninitialized);
    QChar* ziel = t.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        ziel[i] = QChar((b >= 0x80 && b < 0xA0) ? Bereich80[b - 0x80] : static_cast<char16_t>(b));
    }
    return t;
}

bool CsvDarstellbar(const QString& text)
{
    // Checks single UTF-16 units, so any surrogate makes the text not representable.
    for (const QChar c : text) {
        if (byteVon(c.unicode()) < 0)
            return false;
    }
    return true;
}

// The views point into `zeile` and `puffer`, which must outlive `felder`. Leading spaces before
// each field are dropped, trailing ones kept. A quote counts as quoting only when the closing
// quote is followed by the separator or the end. Otherwise the field is taken raw, quotes
// included. An empty line yields one empty field.
void FelderAnsehen(const QString& zeile, std::vector<QStringView>& felder, std::vector<QString>& puffer, QChar trenner)
{
    felder.clear();
    puffer.clear();
    const qsizetype n = zeile.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && zeile[i] == u' ')
            ++i;
        bool gelesen = false;
        if (i < n && zeile[i] == u'"') {
            const qsizetype ende = zitatEnde(zeile, i, n);
            if (ende >= 0 && (ende == n || zeile[ende] == trenner)) {
                // The view excludes both the opening and the closing quote, hence the length ende
                // - i - 2.
                const QStringView innen = QStringView(zeile).mid(i + 1, ende - i - 2);
                if (innen.contains(u'"')) {
                    // Moving a QString keeps its characters where they are, so earlier views stay valid.
                    puffer.push_back(innen.toString().replace(QStringLiteral("\"\""), QStringLiteral("\"")));
                    felder.push_back(puffer.back());
                } else {
                    felder.push_back(innen);
                }
                i = ende;
                gelesen = true;
            }
        }
        if (!gelesen) {
            qsizetype ende = zeile.indexOf(trenner, i);
            if (ende < 0)
                ende = n;
            felder.push_back(QStringView(zeile).mid(i, ende - i));
            i = ende;
        }
        if (i >= n)
            break;
        // A separator at the very end makes the loop run once more and add an empty field: "a;"
        // gives "a" and "".
        ++i; // the separator
    }
}

QStringList FelderTeilen(const QString& zeile, QChar trenner)
{
    std::vector<QStringView> felder;
    std::vector<QString> puffer;
    FelderAnsehen(zeile, felder, puffer, trenner);
    QStringList liste;
    liste.reserve(static_cast<qsizetype>(felder.size()));
    for (const QStringView f : felder)
        liste << f.toString();
    return liste;
}

QString FeldLesen(const QString& zeile, int n, QChar trenner)
{
    if (n < 1)
        return {};
    // n counts from 1. A position past the last field yields an empty string through value().
    return FelderTeilen(zeile, trenner).value(n - 1);
}

QString FeldSchreiben(const QString& wert, QChar trenner)
{
    QString w = wert;
    // A carriage return is replaced by a space. A field whose first non-space character is a quote
    // is itself quoted, since the reader would otherwise take that quote as opening a quoted
    // field. For example, with ';' as separator, a;b is written "a;b".
    w.replace(u'\r', u' ');
    qsizetype erstes = 0;
    while (erstes < w.size() && w[erstes] == u' ')
        ++erstes;
    const bool zitieren = w.contains(trenner) || w.contains(u'\n') || (erstes < w.size() && w[erstes] == u'"');
    if (!zitieren)
        return w;
    w.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + w + u'"';
}

QString ZeileSchreiben(const QStringList& felder, QChar trenner)
{
    QString zeile;
    for (qsizetype i = 0; i < felder.size(); ++i) {
        if (i)
            zeile += trenner;
        zeile += FeldSchreiben(felder[i], trenner);
    }
    return zeile;
}

CsvLeser::CsvLeser(QString text)
    : m_text(std::move(text))
{
}

void CsvLeser::zeilenendeUeberspringen()
{
    const qsizetype n = m_text.size();
    // A CR LF pair counts as one line end, as does a lone CR or LF. m_gelesen is also counted at
    // the end of the text.
    if (m_pos < n)
        m_pos += (m_text[m_pos] == u'\r' && m_pos + 1 < n && m_text[m_pos + 1] == u'\n') ? 2 : 1;
    ++m_gelesen;
}

bool CsvLeser::naechsteZeile(QString& zeile)
{
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;
    // A record spanning several physical lines is numbered by its first line.
    m_zeilennummer = m_gelesen + 1;
    const qsizetype anfang = m_pos;
    // Walks the fields; only a quoted field that closes properly may carry the line on.
    qsizetype i = anfang;
    for (;;) {
        while (i < n && m_text[i] == u' ')
            ++i;
        if (i < n && m_text[i] == u'"') {
            const qsizetype ende = zitatEnde(m_text, i, n);
            // Only a quoted field that closes right before a separator, line end or text end may
            // hold line breaks. An unclosed quote is read as an ordinary field, so its line ends
            // at the first break.
            if (ende >= 0 && (ende == n || m_text[ende] == CsvTrenner || istZeilenende(m_text[ende]))) {
                i = ende;
                if (i < n && m_text[i] == CsvTrenner) {
                    ++i;
                    continue;
                }
                break;
            }
        }
        // An ordinary field: the line goes on at the next separator or ends here.
        while (i < n && m_text[i] != CsvTrenner && !istZeilenende(m_text[i]))
            ++i;
        if (i < n && m_text[i] == CsvTrenner) {
            ++i;
            continue;
        }
        break;
    }
    // i stands on the line end (or the end of the text); line breaks before it were quoted.
    for (qsizetype k = anfang; k < i; ++k) {
        // Counts the breaks inside the record: a CR LF pair only at its LF, and a CR alone when no
        // LF follows it within the record.
        if (m_text[k] == u'\n' || (m_text[k] == u'\r' && (k + 1 >= i || m_text[k + 1] != u'\n')))
            ++m_gelesen;
    }
    zeile = m_text.mid(anfang, i - anfang);
    m_pos = i;
    zeilenendeUeberspringen();
    return true;
}

std::optional<data::Wert> ImportWert(QStringView feld)
{
    // nullopt is returned only for text shaped like a date whose date or time is impossible. A
    // field not starting with a digit or '-', including one with a leading space, is kept
    // unchanged as text.
    if (feld.isEmpty())
        return data::Wert();
    if (feld == u"Wahr" || feld == u"WAHR")
        return data::Wert(true);
    if (feld == u"Falsch" || feld == u"FALSCH")
        return data::Wert(false);
    const QChar erstes = feld[0];
    if (!istZiffer(erstes) && erstes != u'-')
        return data::Wert(feld.toString());
    // Trimming matters only for trailing spaces, because the first character was already checked.
    // Text results keep the untrimmed field.
    const QStringView t = feld.trimmed();
    QDate datum;
    QTime zeit;
    switch (datumLesen(t, datum, zeit)) {
    case Datumsform::Datum:
        if (!datum.isValid())
            return std::nullopt;
        return data::Wert(datum);
    case Datumsform::DatumZeit:
        if (!datum.isValid())
            return std::nullopt;
        return data::Wert(QDateTime(datum, zeit));
    case Datumsform::Keine:
        break;
    }
    // "1.234" is neither a date nor an integer, and without a comma it is no decimal either, so it
    // stays text.
    if (istGanzzahl(t))
        return data::Wert(t.toLongLong());
    double zahl = 0;
    if (istDezimalzahl(t, zahl))
        return data::Wert(zahl);
    return data::Wert(feld.toString());
}

QString AnzeigeText(const data::Wert& wert)
{
    switch (wert.typ()) {
    case data::Wert::Typ::Null:
    case data::Wert::Typ::Bytes:
        return {};
    case data::Wert::Typ::Ganzzahl:
        return QString::number(wert.alsGanzzahl());
    case data::Wert::Typ::Zahl: {
        static const QLocale deutsch = [] {
            QLocale l(QLocale::German, QLocale::Germany);
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            return l;
        }();
        const double z = wert.alsZahl();
        // Negative zero also compares equal to 0 and is written as "0".
        if (z == 0)
            return QStringLiteral("0");
        // Shortest round-trip digits with a comma and no grouping: 1234.5 gives "1234,5", which
        // istDezimalzahl reads back.
        return deutsch.toString(z, 'f', QLocale::FloatingPointShortest);
    }
    case data::Wert::Typ::Text:
        return wert.alsText();
    case data::Wert::Typ::Datum:
        return wert.alsDatum().toString(QStringLiteral("dd.MM.yyyy"));
    case data::Wert::Typ::DatumZeit: {
        const QDateTime dz = wert.alsDatumZeit();
        // Midnight is written as a bare date, which ImportWert reads back as a Datum.
        if (dz.time() == QTime(0, 0))
            return dz.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dz.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case data::Wert::Typ::Bool:
        return wert.alsBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    }
    return {};
}

} // namespace korvella::output
