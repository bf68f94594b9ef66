/*
 * Parses a find condition into a tree of shared, immutable nodes and tests that tree against one
 * row at a time. zerlegen turns the text into tokens that end with an Ende marker. Parser reads
 * them by recursive descent: OR binds loosest, then AND, then NOT and parentheses, with single
 * comparisons as leaves. erfuellt walks the tree through auswerten, which reads columns through
 * the caller's FeldLeser and looks up parameters by name. werteVergleichen and wieMuster supply
 * the ordering and LIKE rules that list sorting also uses.
 */
#include "Bedingung.h"

#include "DbFehler.h"

#include <QRegularExpression>

namespace korvella::data {

// Und and Oder use links and rechts, Nicht uses only links, and leaves use operand A (artA, a,
// litA) and, except for IstNull, operand B. a and b hold a column or parameter name, litA and litB
// a literal, and negiert is read only by IstNull. Copies of a Bedingung share one tree, because
// the nodes are held as const through shared_ptr.
struct Bedingung::Knoten {
    enum class Art { Und, Oder, Nicht, Vergleich, IstNull, Wie };
    enum class Operand { Spalte, Parameter, Literal };
    Art art = Art::Vergleich;
    std::shared_ptr<const Knoten> links, rechts;
    // comparison
    QString op;
    Operand artA = Operand::Literal, artB = Operand::Literal;
    QString a, b;
    Wert litA, litB;
    bool negiert = false;
};

namespace {

using Knoten = Bedingung::Knoten;
using KnotenPtr = std::shared_ptr<const Knoten>;

// text holds a name without brackets, a parameter name without its colon, a string's unescaped
// contents, a number's characters or an operator. It is empty for parentheses and Ende.
struct Token {
    enum class Typ { Name, Param, Text, Zahl, Op, Auf, Zu, Ende };
    Typ typ;
    QString text;
};

// The message carries the whole condition text rather than the position of the error.
[[noreturn]] void syntaxFehler(const QString& text)
{
    throw DbFehler(
        fehlernr::Allgemein, QStringLiteral("Ungültige Suchbedingung: %1").arg(text), QStringLiteral("FindFirst"));
}

// Each branch moves i past what it consumed, and any character that starts no token throws.
std::vector<Token> zerlegen(const QString& s)
{
    std::vector<Token> t;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'(') {
            t.push_back({Token::Typ::Auf, {}});
            ++i;
        } else if (c == u')') {
            t.push_back({Token::Typ::Zu, {}});
            ++i;
        } else if (c == u'\'' || c == u'"') {
            QString text;
            ++i;
            for (;;) {
                if (i >= s.size())
                    syntaxFehler(s);
                if (s[i] == c) {
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            t.push_back({Token::Typ::Text, text});
        } else if (c == u':') {
            qsizetype j = i + 1;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            t.push_back({Token::Typ::Param, s.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c.isDigit() || (c == u'-' && i + 1 < s.size() && s[i + 1].isDigit())) {
            qsizetype j = i + 1;
            while (j < s.size() && (s[j].isDigit() || s[j] == u'.'))
                ++j;
            t.push_back({Token::Typ::Zahl, s.mid(i, j - i)});
            i = j;
        } else if (c == u'<' || c == u'>' || c == u'=') {
            QString op(c);
            if (i + 1 < s.size() && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>')))
                op += s[++i];
            ++i;
            t.push_back({Token::Typ::Op, op});
        } else if (c.isLetter() || c == u'_' || c == u'[') {
            qsizetype j = i;
            if (c == u'[') {
                j = s.indexOf(u']', i);
                if (j < 0)
                    syntaxFehler(s);
                t.push_back({Token::Typ::Name, s.mid(i + 1, j - i - 1)});
                i = j + 1;
                continue;
            }
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            t.push_back({Token::Typ::Name, s.mid(i, j - i)});
            i = j;
        } else {
            syntaxFehler(s);
        }
    }
    // The Ende token lets akt() index m_t without a bounds check. No parse step moves past it:
    // operand throws on it, and every other step advances only after matching a different token.
    t.push_back({Token::Typ::Ende, {}});
    return t;
}

class Parser {
public:
    Parser(const QString& text)
        : m_text(text)
        , m_t(zerlegen(text))
    {
    }

    // alles demands that every token be used, so "A = 1 B" throws instead of ignoring B.
    KnotenPtr alles()
    {
        KnotenPtr k = oder();
        if (akt().typ != Token::Typ::Ende)
            syntaxFehler(m_text);
        return k;
    }

private:
    const Token& akt() const { return m_t[m_i]; }
    bool wort(const char* w) const
    {
        return akt().typ == Token::Typ::Name && akt().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // The loop nests to the left, so A OR B OR C becomes (A OR B) OR C. Each side is parsed by
    // und, so "A=1 OR B=2 AND C=3" becomes Oder(A=1, Und(B=2, C=3)).
    KnotenPtr oder()
    {
        KnotenPtr l = und();
        while (wort("OR")) {
            ++m_i;
            auto k = std::make_shared<Knoten>();
            k->art = Knoten::Art::Oder;
            k->links = l;
            k->rechts = und();
            l = k;
        }
        return l;
    }

    KnotenPtr und()
    {
        KnotenPtr l = nicht();
        while (wort("AND")) {
            ++m_i;
            auto k = std::make_shared<Knoten>();
            k->art = Knoten::Art::Und;
            k->links = l;
            k->rechts = nicht();
            l = k;
        }
        return l;
    }

    // NOT applies only to the next comparison, NOT or parenthesised group, so "NOT A=1 AND B=2"
    // means (NOT A=1) AND B=2. A parenthesis starts again at oder.
    KnotenPtr nicht()
    {
        if (wort("NOT")) {
            ++m_i;
            auto k = std::make_shared<Knoten>();
            k->art = Knoten::Art::Nicht;
            k->links = nicht();
            return k;
        }
        if (akt().typ == Token::Typ::Auf) {
            ++m_i;
            KnotenPtr k = oder();
            if (akt().typ != Token::Typ::Zu)
                syntaxFehler(m_text);
            ++m_i;
            return k;
        }
        return vergleich();
    }

    // TRUE and FALSE, in any letter case, become boolean literals. A number containing a dot
    // becomes a double and any other becomes a 64-bit integer: "10" gives 10, "2.5" gives 2.5.
    void operand(Knoten::Operand& art, QString& name, Wert& literal)
    {
        const Token& t = akt();
        switch (t.typ) {
        case Token::Typ::Name:
            if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
                art = Knoten::Operand::Literal;
                literal = Wert(true);
            } else if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                art = Knoten::Operand::Literal;
                literal = Wert(false);
            } else {
                art = Knoten::Operand::Spalte;
                name = t.text;
            }
            break;
        case Token::Typ::Param:
            art = Knoten::Operand::Parameter;
            name = t.text;
            break;
        case Token::Typ::Text:
            art = Knoten::Operand::Literal;
            literal = Wert(t.text);
            break;
        case Token::Typ::Zahl:
            art = Knoten::Operand::Literal;
            literal = t.text.contains(u'.') ? Wert(t.text.toDouble()) : Wert(t.text.toLongLong());
            break;
        default:
            syntaxFehler(m_text);
        }
        ++m_i;
    }

    // A leaf has one of three forms: operand IS [NOT] NULL, operand LIKE operand, or operand
    // operator operand. Either side may be a literal, as in 10 < Status.
    KnotenPtr vergleich()
    {
        auto k = std::make_shared<Knoten>();
        operand(k->artA, k->a, k->litA);
        if (wort("IS")) {
            ++m_i;
            k->art = Knoten::Art::IstNull;
            if (wort("NOT")) {
                k->negiert = true;
                ++m_i;
            }
            if (!wort("NULL"))
                syntaxFehler(m_text);
            ++m_i;
            return k;
        }
        if (wort("LIKE")) {
            k->art = Knoten::Art::Wie;
        } else if (akt().typ == Token::Typ::Op) {
            k->art = Knoten::Art::Vergleich;
            k->op = akt().text;
        } else {
            syntaxFehler(m_text);
        }
        ++m_i;
        operand(k->artB, k->b, k->litB);
        return k;
    }

    QString m_text;
    std::vector<Token> m_t;
    size_t m_i = 0;
};

// Parameters are matched by name regardless of letter case, and the first match wins. Lookup
// happens only during evaluation, so a missing parameter throws only when a row actually reaches
// its branch.
Wert operandWert(Knoten::Operand art, const QString& name, const Wert& literal, const Bedingung::FeldLeser& feld,
    const Parameter& werte)
{
    switch (art) {
    case Knoten::Operand::Spalte:
        return feld(name);
    case Knoten::Operand::Parameter:
        for (const auto& p : werte)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return p.second;
        throw DbFehler(
            fehlernr::ZuWenigeParameter, QStringLiteral("Parameter fehlt: %1").arg(name), QStringLiteral("FindFirst"));
    case Knoten::Operand::Literal:
        return literal;
    }
    return {};
}

// AND and OR short-circuit through the C++ operators. For IS NULL, negiert is false and the node
// returns istNull(); for IS NOT NULL the result is inverted. LIKE and comparisons are false when
// either side is Null, so NOT (A = 1) is true when A is Null.
bool auswerten(const Knoten& k, const Bedingung::FeldLeser& feld, const Parameter& werte)
{
    switch (k.art) {
    case Knoten::Art::Und:
        return auswerten(*k.links, feld, werte) && auswerten(*k.rechts, feld, werte);
    case Knoten::Art::Oder:
        return auswerten(*k.links, feld, werte) || auswerten(*k.rechts, feld, werte);
    case Knoten::Art::Nicht:
        return !auswerten(*k.links, feld, werte);
    case Knoten::Art::IstNull:
        return operandWert(k.artA, k.a, k.litA, feld, werte).istNull() != k.negiert;
    case Knoten::Art::Wie: {
        const Wert a = operandWert(k.artA, k.a, k.litA, feld, werte);
        const Wert b = operandWert(k.artB, k.b, k.litB, feld, werte);
        return !a.istNull() && !b.istNull() && wieMuster(a.alsText(), b.alsText());
    }
    case Knoten::Art::Vergleich: {
        const Wert a = operandWert(k.artA, k.a, k.litA, feld, werte);
        const Wert b = operandWert(k.artB, k.b, k.litB, feld, werte);
        if (a.istNull() || b.istNull())
            return false;
        // An operator string not listed below yields false.
        const int c = werteVergleichen(a, b);
        if (k.op == u"=")
            return c == 0;
        if (k.op == u"<>")
            return c != 0;
        if (k.op == u"<")
            return c < 0;
        if (k.op == u">")
            return c > 0;
        if (k.op == u"<=")
            return c <= 0;
        if (k.op == u">=")
            return c >= 0;
        return false;
    }
    }
    return false;
}

// Bool counts as numeric, so booleans take the numeric branch of werteVergleichen.
bool istZahl(const Wert& w)
{
    return w.typ() == Wert::Typ::Ganzzahl || w.typ() == Wert::Typ::Zahl || w.typ() == Wert::Typ::Bool;
}

bool istDatum(const Wert& w)
{
    return w.typ() == Wert::Typ::Datum || w.typ() == Wert::Typ::DatumZeit;
}

} // namespace

// The text is parsed once, so erfuellt can run for many rows without parsing again.
Bedingung Bedingung::parsen(const QString& text)
{
    Bedingung b;
    b.m_wurzel = Parser(text).alles();
    return b;
}

bool Bedingung::erfuellt(const FeldLeser& feld, const Parameter& werte) const
{
    return auswerten(*m_wurzel, feld, werte);
}

// The checks run in a fixed order. Null sorts before any value and equals Null. Next comes a
// numeric comparison, when either side is a number and every text side parses as one. Then comes a
// date comparison, when either side is a date and both convert to valid date-times. Otherwise the
// texts are compared without regard to case. Example: Ganzzahl 10 against Text " 9 " parses the
// text and returns 1; against Text "abc" it falls through to comparing texts.
int werteVergleichen(const Wert& a, const Wert& b)
{
    if (a.istNull() || b.istNull())
        return a.istNull() ? (b.istNull() ? 0 : -1) : 1;
    if (istZahl(a) || istZahl(b)) {
        bool okA = true, okB = true;
        // Only the ok flag is kept; the numbers actually compared come from alsZahl.
        if (a.typ() == Wert::Typ::Text)
            a.alsText().trimmed().toDouble(&okA);
        if (b.typ() == Wert::Typ::Text)
            b.alsText().trimmed().toDouble(&okB);
        if (okA && okB) {
            const double x = a.alsZahl(), y = b.alsZahl();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    if (istDatum(a) || istDatum(b)) {
        const QDateTime x = a.alsDatumZeit(), y = b.alsDatumZeit();
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.alsText(), b.alsText(), Qt::CaseInsensitive);
}

// Each * or % becomes ".*" and each ? or _ becomes ".". Every other character is escaped, so '.'
// or '(' in the pattern match only themselves. The anchored pattern must cover the whole text:
// 'B*' matches "Berlin" but not "ABerlin". Wildcards may also span line breaks.
bool wieMuster(const QString& text, const QString& muster)
{
    QString rx;
    for (const QChar c : muster) {
        if (c == u'*' || c == u'%')
            rx += QStringLiteral(".*");
        else if (c == u'?' || c == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

} // namespace korvella::data
