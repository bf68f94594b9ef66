#include "PgSql.h"

namespace korvella::data::pg {
namespace {

bool wortAnfang(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool wortZeichen(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past a quoted section that starts at `i` with `quote`; a doubled quote stays inside.
qsizetype ueberQuote(const QString& s, qsizetype i, QChar quote, bool backslash)
{
    ++i;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (backslash && c == u'\\') {
            i += 2;
            continue;
        }
        if (c == quote) {
            if (i + 1 < s.size() && s.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// "$tag$ ... $tag$" bodies (function definitions in server scripts).
qsizetype ueberDollar(const QString& s, qsizetype i)
{
    qsizetype j = i + 1;
    while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
        ++j;
    if (j >= s.size() || s.at(j) != u'$')
        return -1;
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype ende = s.indexOf(tag, j + 1);
    return ende < 0 ? s.size() : ende + tag.size();
}

qsizetype ueberKommentar(const QString& s, qsizetype i)
{
    int tiefe = 1;
    i += 2;
    while (i < s.size() && tiefe > 0) {
        if (s.at(i) == u'/' && i + 1 < s.size() && s.at(i + 1) == u'*') {
            ++tiefe;
            i += 2;
        } else if (s.at(i) == u'*' && i + 1 < s.size() && s.at(i + 1) == u'/') {
            --tiefe;
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}

} // namespace

ServerSql umschreiben(const QString& sql)
{
    ServerSql r;
    QString aus;
    aus.reserve(sql.size() + 16);
    QHash<QString, int> nummern; // lower-case parameter name -> $n
    bool nachAs = false;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar naechstes = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'') {
            const bool escape
                = i > 0 && (sql.at(i - 1) == u'E' || sql.at(i - 1) == u'e') && (i < 2 || !wortZeichen(sql.at(i - 2)));
            const qsizetype ende = ueberQuote(sql, i, c, escape);
            aus += QStringView(sql).mid(i, ende - i);
            i = ende;
            nachAs = false;
            continue;
        }
        if (c == u'"') {
            const qsizetype ende = ueberQuote(sql, i, c, false);
            aus += QStringView(sql).mid(i, ende - i);
            i = ende;
            nachAs = false;
            continue;
        }
        if (c == u'-' && naechstes == u'-') {
            qsizetype ende = sql.indexOf(u'\n', i);
            ende = ende < 0 ? n : ende;
            aus += QStringView(sql).mid(i, ende - i);
            i = ende;
            continue;
        }
        if (c == u'/' && naechstes == u'*') {
            const qsizetype ende = ueberKommentar(sql, i);
            aus += QStringView(sql).mid(i, ende - i);
            i = ende;
            continue;
        }
        if (c == u'$' && (i == 0 || !wortZeichen(sql.at(i - 1)))) {
            const qsizetype ende = ueberDollar(sql, i);
            if (ende > 0) {
                aus += QStringView(sql).mid(i, ende - i);
                i = ende;
                continue;
            }
        }
        if (c == u':' && naechstes == u':') {
            aus += QStringLiteral("::");
            i += 2;
            continue;
        }
        if (c == u':' && wortAnfang(naechstes)) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString schluessel = name.toLower();
            int nr = nummern.value(schluessel);
            if (nr == 0) {
                r.parameter << name;
                nr = static_cast<int>(r.parameter.size());
                nummern.insert(schluessel, nr);
            }
            aus += u'$' + QString::number(nr);
            i = j;
            nachAs = false;
            continue;
        }
        if (c == u'?') {
            r.parameter << QString();
            aus += u'$' + QString::number(r.parameter.size());
            ++i;
            continue;
        }
        if (wortAnfang(c)) {
            qsizetype j = i + 1;
            while (j < n && wortZeichen(sql.at(j)))
                ++j;
            const QString wort = sql.mid(i, j - i);
            const QString klein = wort.toLower();
            if (klein == u"like") {
                aus += QStringLiteral("ILIKE");
            } else {
                aus += wort;
                if (nachAs)
                    r.aliase.insert(klein, wort);
                if (!r.woerter.contains(klein))
                    r.woerter.insert(klein, wort);
            }
            nachAs = klein == u"as";
            i = j;
            continue;
        }
        if (!c.isSpace())
            nachAs = false;
        aus += c;
        ++i;
    }
    r.text = aus.toUtf8();
    return r;
}

QString gefaltet(const QString& name)
{
    QString r = name;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

QString bezeichner(const QString& name)
{
    QString r = gefaltet(name);
    r.replace(u'"', QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

} // namespace korvella::data::pg
