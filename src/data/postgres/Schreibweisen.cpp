/*
 * Splits SQL scripts into tokens and learns from their CREATE TABLE, CREATE VIEW and ALTER TABLE
 * statements how table, view and column names were spelt, and also every word that occurs. The
 * spellings go into three maps keyed by gefaltet(name): tables, columns per table, and all words.
 * Learning takes the write lock and lookups take the read lock, so lookups can run while
 * statements are being learnt. The process-wide instance reads the bundled scripts once, the first
 * time it is used.
 */
#include "Schreibweisen.h"

#include "PgSql.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace korvella::data::pg {
namespace {

struct Token {
    QString text;
    bool wort = false;
};

// Skips whitespace and "--" comments. A double-quoted identifier becomes a word without its
// quotes, and a single-quoted literal becomes one "'" token, so nothing inside a literal is
// learnt. Example: CREATE TABLE "user" (id int) gives CREATE, TABLE, user, (, id, int and ).
std::vector<Token> zerlegen(const QString& s)
{
    std::vector<Token> r;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            const qsizetype ende = s.indexOf(u'\n', i);
            i = ende < 0 ? n : ende;
        } else if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote inside the quotes is part of the text and is stepped over two
            // characters at a time. An unterminated quote runs to the end of the input.
            while (j < n && !(s.at(j) == c && (j + 1 >= n || s.at(j + 1) != c)))
                j += (s.at(j) == c) ? 2 : 1;
            if (c == u'"')
                r.push_back({s.mid(i + 1, j - i - 1), true});
            else
                r.push_back({QStringLiteral("'"), false});
            i = j + 1;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_' || s.at(j) == u'$'))
                ++j;
            r.push_back({s.mid(i, j - i), true});
            i = j;
        } else {
            // Every other character is its own one-character token, so "(", "," and ";" can be
            // compared as whole token texts.
            r.push_back({QString(c), false});
            ++i;
        }
    }
    return r;
}

bool ist(const Token& t, const char* wort)
{
    // Matches keywords in any letter case, and only against word tokens.
    return t.wort && t.text.compare(QLatin1String(wort), Qt::CaseInsensitive) == 0;
}

} // namespace

Schreibweisen& Schreibweisen::programm()
{
    static Schreibweisen alle;
    // A static lambda runs exactly once, even when several threads call at the same time. The
    // non-server scripts are read first and the .pg.sql scripts second, each set in name order. A
    // file that cannot be opened is skipped.
    static const bool geladen = [] {
        Schreibweisen& s = alle;
        // The first spelling learnt wins: the shared and embedded scripts say how callers see a
        // name (the server's own scripts may have to quote it in lower case, e.g. "user").
        const QDir dir(QStringLiteral(":/schema"));
        const QStringList alle = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const bool server : {false, true})
            for (const QString& name : alle) {
                if (name.endsWith(QLatin1String(".pg.sql")) != server)
                    continue;
                QFile f(dir.filePath(name));
                if (f.open(QIODevice::ReadOnly))
                    s.lernen(QString::fromUtf8(f.readAll()));
            }
        return true;
    }();
    Q_UNUSED(geladen);
    return alle;
}

bool Schreibweisen::ausAnweisungLernen(const QString& sql)
{
    static const QRegularExpression ddl(
        QStringLiteral("\\b(CREATE|ALTER)\\s"), QRegularExpression::CaseInsensitiveOption);
    // The test is a cheap check for CREATE or ALTER followed by whitespace anywhere in the text.
    // It may also hit text that defines nothing, and the full parse then simply learns nothing
    // new.
    if (!ddl.match(sql).hasMatch())
        return false;
    lernen(sql);
    return true;
}

void Schreibweisen::lernen(const QString& skript)
{
    QWriteLocker l(&m_sperre);
    lernenGesperrt(skript);
}

// The caller must hold m_sperre for writing. A word keeps its first spelling, because a later
// spelling with the same key is never inserted.
void Schreibweisen::lernenGesperrt(const QString& skript)
{
    const std::vector<Token> t = zerlegen(skript);
    const size_t n = t.size();
    for (const Token& tok : t)
        if (tok.wort && !m_woerter.contains(gefaltet(tok.text)))
            m_woerter.insert(gefaltet(tok.text), tok.text);

    const auto spalteMerken = [&](const QString& tabelle, const QString& spalte) {
        QHash<QString, QString>& m = m_spalten[gefaltet(tabelle)];
        if (!m.contains(gefaltet(spalte)))
            m.insert(gefaltet(spalte), spalte);
    };
    // Every pattern needs at least three tokens from i onward. Each branch moves i past the
    // statement it consumed.
    for (size_t i = 0; i + 2 < n; ++i) {
        if (ist(t[i], "CREATE")) {
            size_t j = i + 1;
            // The token after OR is assumed to be REPLACE, and both tokens are skipped without
            // checking.
            if (ist(t[j], "OR") && j + 2 < n)
                j += 2; // OR REPLACE
            while (j < n && (ist(t[j], "TEMP") || ist(t[j], "TEMPORARY") || ist(t[j], "UNLOGGED")))
                ++j;
            if (j + 1 >= n || !(ist(t[j], "TABLE") || ist(t[j], "VIEW")))
                continue;
            const bool view = ist(t[j], "VIEW");
            ++j;
            if (j + 3 < n && ist(t[j], "IF") && ist(t[j + 1], "NOT") && ist(t[j + 2], "EXISTS"))
                j += 3;
            if (j >= n || !t[j].wort)
                continue;
            const QString tabelle = t[j].text;
            // Unlike words and columns, a table name that is learnt again replaces its earlier
            // spelling.
            m_tabellen.insert(gefaltet(tabelle), tabelle);
            ++j;
            if (!view) {
                if (j >= n || t[j].text != u"(")
                    continue;
                // Each top-level item of the column list begins with the column's name.
                int tiefe = 1;
                bool anfang = true;
                // The depth count finds the closing parenthesis of the column list. Only the first
                // word of each top-level item is taken. Example: (MitgliederID int PRIMARY KEY,
                // Name text, CONSTRAINT pk ...) learns MitgliederID and Name.
                for (++j; j < n && tiefe > 0; ++j) {
                    if (t[j].text == u"(") {
                        ++tiefe;
                    } else if (t[j].text == u")") {
                        --tiefe;
                    } else if (t[j].text == u"," && tiefe == 1) {
                        anfang = true;
                        continue;
                    } else if (anfang && t[j].wort && tiefe == 1) {
                        const bool regel = ist(t[j], "CONSTRAINT") || ist(t[j], "PRIMARY") || ist(t[j], "FOREIGN")
                            || ist(t[j], "UNIQUE") || ist(t[j], "CHECK") || ist(t[j], "EXCLUDE");
                        if (!regel)
                            spalteMerken(tabelle, t[j].text);
                    }
                    anfang = false;
                }
                // When the loop ends, j points just past the closing ")". The outer ++i then
                // resumes scanning right after the list.
                i = j - 1;
            } else {
                // View columns: the name after AS of each top-level select item, else its last word.
                while (j < n && !ist(t[j], "SELECT"))
                    ++j;
                int tiefe = 0;
                QString letztes;
                // A word at depth 0 replaces letztes, so an alias after AS wins, and m.Name yields
                // Name. A select item is stored only when a ",", FROM or ";" ends it. If no SELECT
                // follows the view name, this loop does not run.
                for (++j; j < n; ++j) {
                    if (t[j].text == u"(") {
                        ++tiefe;
                    } else if (t[j].text == u")") {
                        --tiefe;
                    } else if (tiefe == 0 && (t[j].text == u"," || ist(t[j], "FROM") || t[j].text == u";")) {
                        if (!letztes.isEmpty())
                            spalteMerken(tabelle, letztes);
                        letztes.clear();
                        if (t[j].text != u",")
                            break;
                    } else if (tiefe == 0 && t[j].wort) {
                        letztes = t[j].text;
                    }
                }
                i = j;
            }
        } else if (ist(t[i], "ALTER") && ist(t[i + 1], "TABLE")) {
            size_t j = i + 2;
            if (j + 2 < n && ist(t[j], "IF") && ist(t[j + 1], "EXISTS"))
                j += 2;
            // At least three tokens must follow here: the table name, the action and one more.
            if (j + 2 >= n)
                continue;
            const QString tabelle = t[j].text;
            ++j;
            if (ist(t[j], "ADD")) {
                ++j;
                if (j < n && ist(t[j], "COLUMN"))
                    ++j;
                if (j + 3 < n && ist(t[j], "IF") && ist(t[j + 1], "NOT") && ist(t[j + 2], "EXISTS"))
                    j += 3;
                if (j < n && t[j].wort && !ist(t[j], "CONSTRAINT") && !ist(t[j], "PRIMARY") && !ist(t[j], "FOREIGN")
                    && !ist(t[j], "UNIQUE") && !ist(t[j], "CHECK"))
                    spalteMerken(tabelle, t[j].text);
            } else if (ist(t[j], "RENAME")) {
                ++j;
                if (j < n && ist(t[j], "COLUMN"))
                    ++j;
                if (j + 2 < n && ist(t[j + 1], "TO") && t[j + 2].wort) {
                    // A renamed column's new spelling is stored with insert, so it replaces any
                    // earlier entry for that key.
                    m_spalten[gefaltet(tabelle)].insert(gefaltet(t[j + 2].text), t[j + 2].text);
                } else if (j + 1 < n && ist(t[j], "TO") && t[j + 1].wort) {
                    m_tabellen.insert(gefaltet(t[j + 1].text), t[j + 1].text);
                    // Renaming a table copies the old table's column map to the new name and
                    // leaves the old entry in place.
                    m_spalten[gefaltet(t[j + 1].text)] = m_spalten.value(gefaltet(tabelle));
                }
            }
        }
    }
}

QString Schreibweisen::tabelle(const QString& name) const
{
    QReadLocker l(&m_sperre);
    // Names that were never learnt come back exactly as they were given.
    return m_tabellen.value(gefaltet(name), name);
}

QString Schreibweisen::spalte(const QString& tabelle, const QString& spalte) const
{
    QReadLocker l(&m_sperre);
    const auto t = m_spalten.constFind(gefaltet(tabelle));
    if (t != m_spalten.constEnd()) {
        const auto s = t->constFind(gefaltet(spalte));
        if (s != t->constEnd())
            return *s;
    }
    // The table's own columns are checked first, then any word from the scripts, and finally the
    // name as given.
    return m_woerter.value(gefaltet(spalte), spalte);
}

QString Schreibweisen::wort(const QString& name) const
{
    QReadLocker l(&m_sperre);
    return m_woerter.value(gefaltet(name));
}

} // namespace korvella::data::pg
