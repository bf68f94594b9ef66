/*
 * Database administration functions: listing tables and stored queries, reading a table's content,
 * creating, overwriting and deleting stored queries in table Abfragen, and checking or running
 * typed SQL. SqlZerlegen scans the text without the engine for emptiness, a second statement and
 * parameter names, and eineAnweisungVerlangen refuses empty or multiple statements before the
 * engine sees them. Checks run through lesendAusfuehren on a read-only connection whose
 * transaction is rolled back. Changes run in a transaction committed only at the end. Each public
 * function opens its own connection from the Datenquelle.
 */
#include "Datenbankpflege.h"

#include "data/DbFehler.h"
#include "data/NurLesend.h"
#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <QLocale>

namespace korvella::admin {
namespace {

const QString Vorgang = QStringLiteral("Datenbankpflege");

void eineAnweisungVerlangen(const SqlAufbau& aufbau, const QString& sql)
{
    // An empty text is reported before a multiple one; both errors carry the first 200 characters
    // of the text.
    if (aufbau.leer)
        throw data::DbFehler(
            data::fehlernr::Allgemein, QStringLiteral("Der Text enthält keine SQL-Anweisung."), sql.left(200), Vorgang);
    // One engine runs only the first statement of a text and ignores the rest: a script of
    // several would be reported as done with most of it never run.
    if (aufbau.mehrereAnweisungen)
        throw data::DbFehler(data::fehlernr::Allgemein, QStringLiteral("Der Text enthält mehr als eine SQL-Anweisung."),
            sql.left(200), Vorgang);
}

// The text run read-only inside a transaction that is always rolled back. The connection is
// switched first: a server transaction takes its read-only setting when it begins.
data::Ergebnis lesendAusfuehren(data::Verbindung& v, const QString& sql, const data::Parameter& werte)
{
    const data::NurLesend nurLesend(v);
    data::Transaktion transaktion(v);
    data::Ergebnis e = v.Abfragen(sql, werte);
    // Even a successful read is rolled back; the rows are already held in e.
    transaktion.Rollback();
    return e;
}

// Accepts a text the engine compiles. A statement with parameters is compiled with empty values;
// an action statement is refused by the read-only connection after it compiled, so that refusal
// means the text is valid.
void sqlPruefen(data::Verbindung& v, const QString& sql)
{
    const SqlAufbau aufbau = SqlZerlegen(sql);
    eineAnweisungVerlangen(aufbau, sql);
    data::Parameter leer;
    // For "SELECT * FROM X WHERE a = :von AND b = :bis", both von and bis are bound to the empty
    // Wert.
    for (const QString& p : aufbau.parameter)
        leer.emplace_back(p, data::Wert());
    try {
        lesendAusfuehren(v, sql, leer);
    } catch (const data::DbFehler& f) {
        // Any error other than the read-only refusal is passed on as a real fault of the text.
        if (f.nummer() != data::fehlernr::NurLesen)
            throw;
    }
}

bool abfrageVorhanden(data::Verbindung& v, const QString& name)
{
    // lower() on both sides makes the lookup ignore case, so "Kunden" finds "KUNDEN".
    return !v.Abfragen(QStringLiteral("SELECT Name FROM Abfragen WHERE lower(Name) = lower(:name)"),
                 {{QStringLiteral("name"), name}})
                .zeilen.empty();
}

bool nameGueltig(const QString& name)
{
    return !name.isEmpty() && name.size() <= AbfrageNameHoechstens;
}

// Checks the text; false with the engine's words in `fehler` when it is refused.
bool textGueltig(data::Verbindung& v, const QString& sql, QString* fehler)
{
    try {
        sqlPruefen(v, sql);
        return true;
    } catch (const data::DbFehler& f) {
        // Connection failures and locks say nothing about the text, so they are rethrown instead
        // of returned as an invalid statement.
        if (f.nummer() == data::fehlernr::VerbindungFehlgeschlagen || f.nummer() == data::fehlernr::Gesperrt)
            throw;
        if (fehler)
            *fehler = f.protokollText();
        return false;
    }
}

} // namespace

QStringList TabellenListe(const data::Datenquelle& quelle)
{
    data::Verbindung v(quelle);
    QStringList r;
    for (const QString& t : v.Tabellen()) {
        // The prefix test is case-sensitive: "MSysObjects" is hidden, "msysX" is listed.
        if (!t.startsWith(QLatin1String("MSys"), Qt::CaseSensitive))
            r << t;
    }
    return r;
}

data::Ergebnis TabellenInhalt(const data::Datenquelle& quelle, const QString& tabelle)
{
    data::Verbindung v(quelle);
    // Read through the record set, which takes the name from the catalogue and quotes it for the
    // engine, so no text of the list reaches the statement as it was given.
    data::Recordset rs = data::Recordset::Tabelle(v, tabelle, data::Recordset::Modus::NurLesen);
    data::Ergebnis e;
    e.spalten = rs.Spalten();
    const int spalten = static_cast<int>(e.spalten.size());
    e.zeilen.reserve(static_cast<size_t>(rs.RecordCount()));
    // Each row is reached by setting the record set's position to its index.
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.SetzePosition(i);
        std::vector<data::Wert> zeile;
        zeile.reserve(static_cast<size_t>(spalten));
        for (int s = 0; s < spalten; ++s)
            zeile.push_back(rs.Feld(s));
        e.zeilen.push_back(std::move(zeile));
    }
    return e;
}

QStringList AbfragenListe(const data::Datenquelle& quelle)
{
    data::Verbindung v(quelle);
    return v.Abfragen();
}

QString AbfrageSql(const data::Datenquelle& quelle, const QString& name)
{
    data::Verbindung v(quelle);
    return v.AbfrageText(name);
}

AbfrageAenderung AbfrageAnlegen(
    const data::Datenquelle& quelle, const QString& name, const QString& sql, QString* fehler)
{
    // The trimmed name is used both for the checks and for the row that is stored.
    const QString n = name.trimmed();
    if (!nameGueltig(n))
        return AbfrageAenderung::NameUngueltig;
    data::Verbindung v(quelle);
    // Checked before validating so the engine is not asked when the name is taken. It is checked
    // again inside the transaction, in case the name was created in between.
    if (abfrageVorhanden(v, n))
        return AbfrageAenderung::NameVorhanden;
    if (!textGueltig(v, sql, fehler))
        return AbfrageAenderung::SqlUngueltig;
    data::Transaktion t(v, true);
    if (abfrageVorhanden(v, n))
        return AbfrageAenderung::NameVorhanden;
    v.Ausfuehren(QStringLiteral("INSERT INTO Abfragen (Name, SqlText, SqlTextServer) VALUES (:name, :text, NULL)"),
        {{QStringLiteral("name"), n}, {QStringLiteral("text"), sql}});
    t.Commit();
    return AbfrageAenderung::Erledigt;
}

AbfrageAenderung AbfrageUeberschreiben(
    const data::Datenquelle& quelle, const QString& name, const QString& sql, QString* fehler)
{
    data::Verbindung v(quelle);
    // The name is used as given, without the trimming AbfrageAnlegen applies.
    if (!abfrageVorhanden(v, name))
        return AbfrageAenderung::NichtVorhanden;
    if (!textGueltig(v, sql, fehler))
        return AbfrageAenderung::SqlUngueltig;
    data::Transaktion t(v, true);
    // The text typed replaces what the query runs on either engine: a server text kept beside it
    // would otherwise go on running instead.
    const qint64 n = v.Ausfuehren(
        QStringLiteral("UPDATE Abfragen SET SqlText = :text, SqlTextServer = NULL WHERE lower(Name) = lower(:name)"),
        {{QStringLiteral("text"), sql}, {QStringLiteral("name"), name}});
    // Zero rows means the query vanished after the first check; returning without Commit leaves
    // nothing changed.
    if (n == 0)
        return AbfrageAenderung::NichtVorhanden;
    t.Commit();
    return AbfrageAenderung::Erledigt;
}

AbfrageAenderung AbfrageLoeschen(const data::Datenquelle& quelle, const QString& name)
{
    data::Verbindung v(quelle);
    // There is no separate existence check; zero deleted rows reports NichtVorhanden.
    data::Transaktion t(v, true);
    const qint64 n = v.Ausfuehren(
        QStringLiteral("DELETE FROM Abfragen WHERE lower(Name) = lower(:name)"), {{QStringLiteral("name"), name}});
    if (n == 0)
        return AbfrageAenderung::NichtVorhanden;
    t.Commit();
    return AbfrageAenderung::Erledigt;
}

data::Ergebnis SyntaxPruefen(const data::Datenquelle& quelle, const QString& sql)
{
    // The statement count is checked before any connection is opened.
    eineAnweisungVerlangen(SqlZerlegen(sql), sql);
    data::Verbindung v(quelle);
    // An action statement fails here with the read-only refusal, which is passed to the caller,
    // unlike in sqlPruefen.
    return lesendAusfuehren(v, sql, {});
}

void SqlAusfuehren(const data::Datenquelle& quelle, const QString& sql)
{
    eineAnweisungVerlangen(SqlZerlegen(sql), sql);
    data::Verbindung v(quelle);
    data::Transaktion t(v, true);
    // The text is stored under the temporary name, run as that stored query, and the row is
    // removed again, all in one transaction. An existing query of that name is an error instead of
    // being overwritten.
    if (abfrageVorhanden(v, TemporaereAbfrage))
        throw data::DbFehler(data::fehlernr::DoppelterSchluessel,
            QStringLiteral("Die gespeicherte Abfrage %1 ist bereits vorhanden.").arg(TemporaereAbfrage), Vorgang,
            QStringLiteral("Abfragen"));
    v.Ausfuehren(QStringLiteral("INSERT INTO Abfragen (Name, SqlText, SqlTextServer) VALUES (:name, :text, NULL)"),
        {{QStringLiteral("name"), TemporaereAbfrage}, {QStringLiteral("text"), sql}});
    const data::Ergebnis e = v.AbfrageLesen(TemporaereAbfrage);
    // Result columns mean a query, not a change. The throw skips Commit, so neither the temporary
    // row nor the statement's effect is committed.
    if (!e.spalten.isEmpty())
        throw data::DbFehler(data::fehlernr::Allgemein,
            QStringLiteral("Die Anweisung liefert Datensätze, statt sie zu ändern."), sql.left(200), Vorgang);
    v.Ausfuehren(
        QStringLiteral("DELETE FROM Abfragen WHERE Name = :name"), {{QStringLiteral("name"), TemporaereAbfrage}});
    t.Commit();
}

QString Anzeigetext(const data::Wert& wert)
{
    switch (wert.typ()) {
    case data::Wert::Typ::Null:
        return {};
    case data::Wert::Typ::Datum:
        return wert.alsDatum().toString(QStringLiteral("dd.MM.yyyy"));
    case data::Wert::Typ::DatumZeit:
        return wert.alsDatumZeit().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case data::Wert::Typ::Zahl:
        // German number format with up to 15 significant digits, so 3.5 shows as "3,5".
        return QLocale(QLocale::German, QLocale::Germany).toString(wert.alsZahl(), 'g', 15);
    case data::Wert::Typ::Bytes:
        // Binary data is shown only by its size.
        return QStringLiteral("<Binärdaten, %1 Bytes>").arg(wert.alsBytes().size());
    default:
        return wert.alsText();
    }
}

SqlAufbau SqlZerlegen(const QString& sql)
{
    SqlAufbau a;
    const qsizetype n = sql.size();
    // Marks that a semicolon was seen. A later statement counts only if text came before it:
    // "SELECT 1; SELECT 2" is multiple, while "; SELECT 1" and "SELECT 1; -- end" are not.
    bool nachSemikolon = false;
    qsizetype i = 0;
    // Clamps the jump to the text length, so an unterminated comment or literal ends the scan
    // cleanly.
    const auto weiter = [&](qsizetype bis) { i = std::min(bis, n); };
    while (i < n) {
        const QChar c = sql[i];
        const QChar folgt = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && folgt == u'-') {
            const qsizetype ende = sql.indexOf(u'\n', i);
            weiter(ende < 0 ? n : ende + 1);
            continue;
        }
        if (c == u'/' && folgt == u'*') {
            // An unterminated block comment takes the rest of the text.
            const qsizetype ende = sql.indexOf(QLatin1String("*/"), i + 2);
            weiter(ende < 0 ? n : ende + 2);
            continue;
        }
        if (c == u';') {
            nachSemikolon = true;
            ++i;
            continue;
        }
        // The scan stops at the first character of the second statement; parameters after it are
        // not collected.
        if (nachSemikolon && !a.leer) {
            a.mehrereAnweisungen = true;
            break;
        }
        // Any character other than white space, comment or semicolon makes the text non-empty.
        a.leer = false;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A literal or quoted name runs to its closing mark; a doubled mark stands for itself.
            const QChar zu = c == u'[' ? QChar(u']') : c;
            qsizetype k = i + 1;
            while (k < n) {
                if (sql[k] == zu) {
                    if (zu != u']' && k + 1 < n && sql[k + 1] == zu) {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            weiter(k + 1);
            continue;
        }
        if (c == u':') {
            if (folgt == u':') {
                i += 2; // a server cast ("::date"), no parameter
                continue;
            }
            // A name is letters, digits and underscores. Duplicates are dropped ignoring case and
            // the first spelling is kept, so ":Von" then ":von" gives one entry "Von".
            if (folgt.isLetter() || folgt == u'_') {
                qsizetype k = i + 1;
                while (k < n && (sql[k].isLetterOrNumber() || sql[k] == u'_'))
                    ++k;
                const QString name = sql.mid(i + 1, k - i - 1);
                if (!a.parameter.contains(name, Qt::CaseInsensitive))
                    a.parameter << name;
                i = k;
                continue;
            }
        }
        // Any other character, including a ':' followed by a digit, is passed over.
        ++i;
    }
    return a;
}

} // namespace korvella::admin
