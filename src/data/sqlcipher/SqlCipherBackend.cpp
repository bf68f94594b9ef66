#include "SqlCipherBackend.h"

#include "../DbFehler.h"
#include "../ErgebnisZiel.h"
#include "../Sicherung.h"
#include "Schluesselableitung.h"
#include "SqliteBlob.h"

#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

namespace korvella::data {
namespace {

enum class Spaltenart { Sonstige, Datum, DatumZeit };

// Page cache of a connection (negative: in KiB), and the smaller one while a result is
// streamed.
constexpr int Seitencache = -32768;
constexpr int StromSeitencache = -2000;

Spaltenart artAusDeklaration(const char* decl)
{
    if (!decl)
        return Spaltenart::Sonstige;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.startsWith("TIMESTAMP") || d.startsWith("DATETIME"))
        return Spaltenart::DatumZeit;
    if (d == "DATE")
        return Spaltenart::Datum;
    return Spaltenart::Sonstige;
}

} // namespace

int sqliteFehlernummer(int erweitert, const QString& sql, const QString& text)
{
    switch (erweitert) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return fehlernr::DoppelterSchluessel;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) ? fehlernr::DatensatzReferenziert
                                                                                      : fehlernr::BeziehungVerbietet;
    case SQLITE_CONSTRAINT_TRIGGER:
        // Triggers raise "3200: ..." or "3201: ..." to say which rule they enforce.
        return text.startsWith(QLatin1String("3200")) ? fehlernr::DatensatzReferenziert : fehlernr::BeziehungVerbietet;
    case SQLITE_CONSTRAINT_NOTNULL:
        return fehlernr::FeldErforderlich;
    default:
        break;
    }
    switch (erweitert & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return fehlernr::Gesperrt;
    case SQLITE_NOTADB:
        return fehlernr::UngueltigesKennwort;
    case SQLITE_CORRUPT:
        return fehlernr::DateiBeschaedigt;
    case SQLITE_READONLY:
        return fehlernr::NurLesen;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return fehlernr::KeinZugriff;
    case SQLITE_IOERR:
        return fehlernr::DatentraegerFehler;
    case SQLITE_FULL:
        return fehlernr::DatentraegerVoll;
    case SQLITE_CONSTRAINT:
        return fehlernr::BeziehungVerbietet;
    default:
        return fehlernr::Allgemein;
    }
}

namespace {

// Letter-case folding that knows umlauts (the engine's own lower() is ASCII only).
void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray r = QString::fromUtf8(t).toLower().toUtf8();
    sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray r = QString::fromUtf8(t).toUpper().toUtf8();
    sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// now(): local date and time, as the server engine's now() in the session's time zone.
void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray r = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// date_part('year'|'month'|'day'|'dow'|'hour'|'minute', value) as on the server engine.
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString teil = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).toLower();
    const QDateTime dt
        = datumZeitAusText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))));
    if (!dt.isValid())
        return sqlite3_result_null(ctx);
    double r = 0;
    if (teil == u"year")
        r = dt.date().year();
    else if (teil == u"month")
        r = dt.date().month();
    else if (teil == u"day")
        r = dt.date().day();
    else if (teil == u"dow")
        r = dt.date().dayOfWeek() % 7;
    else if (teil == u"hour")
        r = dt.time().hour();
    else if (teil == u"minute")
        r = dt.time().minute();
    else
        return sqlite3_result_error(ctx, "date_part: unbekannter Teil", -1);
    sqlite3_result_double(ctx, r);
}

// make_date(year, month, day) -> 'YYYY-MM-DD'
void fnMakeDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const QDate d(sqlite3_value_int(argv[0]), sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2]));
    if (!d.isValid())
        return sqlite3_result_error(ctx, "make_date: ungültiges Datum", -1);
    const QByteArray r = d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

struct StmtFreigabe {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFreigabe>;

// close_v2: statements still held by a caller keep the handle alive until they are finalized.
struct DbFreigabe {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbFreigabe>;

// The engine's own words for its last failure on `db`.
EngineFehler engineFehler(sqlite3* db, int rc)
{
    EngineFehler e;
    e.code = db ? sqlite3_extended_errcode(db) : rc;
    if (e.code == 0)
        e.code = rc;
    e.text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return e;
}

// The shape of a statement's result: its column names and how each column is declared. A
// cached statement keeps it, so that a call compares the engine's texts with the ones it was
// built from instead of converting every column name again. It is built anew when they differ:
// the engine compiles a statement again within a step after a change of the schema, and the
// columns may then be others.
struct Spaltenbild {
    QStringList namen;
    std::vector<Spaltenart> arten;

    void aktualisieren(sqlite3_stmt* s)
    {
        if (unveraendert(s))
            return;
        const int n = sqlite3_column_count(s);
        namen.clear();
        namen.reserve(n);
        arten.assign(static_cast<size_t>(n), Spaltenart::Sonstige);
        m_texte.clear();
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(s, i);
            const char* deklaration = sqlite3_column_decltype(s, i);
            namen << QString::fromUtf8(name);
            arten[static_cast<size_t>(i)] = artAusDeklaration(deklaration);
            m_texte.append(name ? name : "").append('\0');
            m_texte.append(deklaration ? deklaration : "").append('\0');
        }
        m_gelesen = true;
    }

private:
    bool unveraendert(sqlite3_stmt* s) const
    {
        const int n = sqlite3_column_count(s);
        if (!m_gelesen || static_cast<size_t>(n) != arten.size())
            return false;
        const char* p = m_texte.constData();
        const char* const ende = p + m_texte.size();
        for (int i = 0; i < n; ++i) {
            for (const char* t : {sqlite3_column_name(s, i), sqlite3_column_decltype(s, i)}) {
                const size_t laenge = t ? std::strlen(t) : 0;
                if (static_cast<size_t>(ende - p) <= laenge || (laenge > 0 && std::memcmp(p, t, laenge) != 0)
                    || p[laenge] != '\0')
                    return false;
                p += laenge + 1;
            }
        }
        return p == ende;
    }

    QByteArray m_texte; // every column's name and declared type as the engine gave them, 0-ended
    bool m_gelesen = false;
};

// Statements of the connection, most recently used first; the oldest is finalized beyond a
// fixed number, so that a pooled connection that sees many different texts does not grow.
class AnweisungsCache {
public:
    static constexpr size_t Hoechstens = 64;

    struct Eintrag {
        Stmt anweisung;
        Spaltenbild bild;
    };

    Eintrag* finden(const QString& sql)
    {
        const auto it = m_index.find(sql);
        if (it == m_index.end())
            return nullptr;
        m_liste.splice(m_liste.begin(), m_liste, it->second);
        return &it->second->second;
    }

    Eintrag& ablegen(const QString& sql, Stmt s)
    {
        m_liste.emplace_front(sql, Eintrag{std::move(s), {}});
        m_index[sql] = m_liste.begin();
        if (m_liste.size() > Hoechstens) {
            m_index.erase(m_liste.back().first);
            m_liste.pop_back();
        }
        return m_liste.front().second;
    }

    size_t groesse() const { return m_liste.size(); }
    void leeren()
    {
        m_index.clear();
        m_liste.clear();
    }

private:
    std::list<std::pair<QString, Eintrag>> m_liste;
    std::unordered_map<QString, std::list<std::pair<QString, Eintrag>>::iterator> m_index;
};

class SqlCipherVerbindung;

// Owns its statement: it goes when the caller drops it, not with the connection.
class SqlCipherAnweisung : public Anweisung {
public:
    SqlCipherAnweisung(SqlCipherVerbindung& v, Stmt s, QString sql)
        : m_v(v)
        , m_s(std::move(s))
        , m_sql(std::move(sql))
    {
    }
    qint64 ausfuehren(const Parameter& werte) override;

private:
    SqlCipherVerbindung& m_v;
    Stmt m_s;
    QString m_sql;
};

class SqlCipherVerbindung : public BackendVerbindung {
public:
    SqlCipherVerbindung(std::unique_ptr<Nutzungsmarke> marke, DbHandle db)
        : m_marke(std::move(marke))
        , m_halter(std::move(db))
        , m_db(m_halter.get())
    {
    }
    ~SqlCipherVerbindung() override
    {
        // Statements before the handle they belong to.
        m_einfuegenStmt.reset();
        m_cache.leeren();
    }

    [[noreturn]] void fehler(int rc, const QString& sql, const QString& tabelle = {}) const
    {
        EngineFehler e = engineFehler(m_db, rc);
        const int nr = sqliteFehlernummer(e.code, sql, e.text);
        const QString deutsch = deutscherText(nr, e);
        throw DbFehler(nr, deutsch.isEmpty() ? e.text : deutsch, sql, tabelle, std::move(e));
    }

    Stmt vorbereitenRoh(const QString& sql, const QString& tabelle = {})
    {
        sqlite3_stmt* s = nullptr;
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &s, nullptr);
        Stmt halter(s);
        if (rc != SQLITE_OK)
            fehler(rc, sql, tabelle);
        return halter;
    }

    // The connection's statement for this text, reset and without bindings.
    AnweisungsCache::Eintrag& eintrag(const QString& sql)
    {
        if (AnweisungsCache::Eintrag* e = m_cache.finden(sql)) {
            sqlite3_reset(e->anweisung.get());
            sqlite3_clear_bindings(e->anweisung.get());
            return *e;
        }
        return m_cache.ablegen(sql, vorbereitenRoh(sql));
    }
    sqlite3_stmt* anweisung(const QString& sql) { return eintrag(sql).anweisung.get(); }

    size_t zwischengespeicherteAnweisungen() const { return m_cache.groesse(); }

    void binden(sqlite3_stmt* s, const Parameter& werte, const QString& sql)
    {
        const int n = sqlite3_bind_parameter_count(s);
        for (int i = 1; i <= n; ++i) {
            const char* roh = sqlite3_bind_parameter_name(s, i);
            const Wert* w = nullptr;
            if (roh && (*roh == ':' || *roh == '@' || *roh == '$')) {
                const QLatin1String name(roh + 1);
                for (const auto& p : werte)
                    if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                        w = &p.second;
                        break;
                    }
                if (!w)
                    throw DbFehler(fehlernr::ZuWenigeParameter, QStringLiteral("Parameter fehlt: %1").arg(name), sql);
            } else if (static_cast<size_t>(i) <= werte.size()) {
                w = &werte[static_cast<size_t>(i - 1)].second;
            } else {
                throw DbFehler(fehlernr::ZuWenigeParameter, QStringLiteral("Zu wenige Parameter"), sql);
            }
            wertBinden(s, i, *w);
        }
    }

    void wertBinden(sqlite3_stmt* s, int i, const Wert& w)
    {
        switch (w.typ()) {
        case Wert::Typ::Null:
            sqlite3_bind_null(s, i);
            break;
        case Wert::Typ::Ganzzahl:
        case Wert::Typ::Bool:
            sqlite3_bind_int64(s, i, w.alsGanzzahl());
            break;
        case Wert::Typ::Zahl:
            sqlite3_bind_double(s, i, w.alsZahl());
            break;
        case Wert::Typ::Datum: {
            // The stored form YYYY-MM-DD, written straight into a buffer: bulk writes of dates
            // would otherwise spend more time formatting than the engine spends storing them.
            const QDate d = w.alsDatum();
            const int jahr = d.year();
            if (d.isValid() && jahr >= 1 && jahr <= 9999) {
                char text[10];
                const auto ziffern = [&text](int pos, int wert, int stellen) {
                    for (int k = stellen - 1; k >= 0; --k, wert /= 10)
                        text[pos + k] = static_cast<char>('0' + wert % 10);
                };
                ziffern(0, jahr, 4);
                text[4] = '-';
                ziffern(5, d.month(), 2);
                text[7] = '-';
                ziffern(8, d.day(), 2);
                sqlite3_bind_text(s, i, text, 10, SQLITE_TRANSIENT);
                break;
            }
            const QByteArray t = w.alsText().toUtf8();
            sqlite3_bind_text(s, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Wert::Typ::Bytes: {
            const QByteArray b = w.alsBytes();
            sqlite3_bind_blob(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case Wert::Typ::Text: {
            // Converted into one buffer kept by the connection; the engine copies the bytes.
            const QString t = w.alsText();
            QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            m_utf8.resize(static_cast<size_t>(utf8.requiredSpace(t.size())));
            const char* ende = utf8.appendToBuffer(m_utf8.data(), t);
            sqlite3_bind_text(s, i, m_utf8.data(), static_cast<int>(ende - m_utf8.data()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = w.alsText().toUtf8();
            sqlite3_bind_text(s, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }

    template <typename Ziel> static void spalteLesen(sqlite3_stmt* s, int i, Spaltenart art, Ziel& ziel)
    {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_NULL:
            return ziel.null();
        case SQLITE_INTEGER:
            return ziel.ganzzahl(static_cast<qint64>(sqlite3_column_int64(s, i)));
        case SQLITE_FLOAT:
            return ziel.zahl(sqlite3_column_double(s, i));
        case SQLITE_BLOB: {
            const auto* b = static_cast<const char*>(sqlite3_column_blob(s, i));
            return ziel.bytes(QByteArrayView(b, sqlite3_column_bytes(s, i)));
        }
        default: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            const QByteArrayView text(t, sqlite3_column_bytes(s, i));
            if (art == Spaltenart::Datum) {
                if (const QDate d = datumAusUtf8(text); d.isValid())
                    return ziel.datum(d);
            } else if (art == Spaltenart::DatumZeit) {
                return ziel.datumZeitText(text);
            }
            return ziel.text(text);
        }
        }
    }

    // Reads every row of a cached statement into an Ergebnis, a record set's storage or a stream.
    // The shape is taken after the first step: a statement the engine compiles again within it
    // (the schema changed) may have other columns than before.
    template <typename Ziel> void lesen(AnweisungsCache::Eintrag& e, const QString& sql, Ziel& ziel)
    {
        sqlite3_stmt* s = e.anweisung.get();
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_reset(s);
            fehler(rc, sql);
        }
        e.bild.aktualisieren(s);
        ziel.spaltenSetzen(e.bild.namen);
        const Spaltenart* arten = e.bild.arten.data();
        const int n = static_cast<int>(e.bild.arten.size());
        while (rc == SQLITE_ROW) {
            ziel.zeileBeginnen();
            for (int i = 0; i < n; ++i)
                spalteLesen(s, i, arten[i], ziel);
            rc = sqlite3_step(s);
        }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            fehler(rc, sql);
    }

    qint64 schritt(sqlite3_stmt* s, const QString& sql)
    {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) { }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            fehler(rc, sql);
        return sqlite3_changes(m_db);
    }

    Ergebnis abfragen(const QString& sql, const Parameter& werte) override
    {
        AnweisungsCache::Eintrag& a = eintrag(sql);
        binden(a.anweisung.get(), werte, sql);
        Ergebnis e;
        ErgebnisZiel ziel{e};
        lesen(a, sql, ziel);
        return e;
    }

    void abfragen(const QString& sql, const Parameter& werte, Zeilenspeicher& ziel) override
    {
        AnweisungsCache::Eintrag& a = eintrag(sql);
        binden(a.anweisung.get(), werte, sql);
        lesen(a, sql, ziel);
    }

    void abfragenZeilenweise(const QString& sql, const Parameter& werte, ZeilenStrom& strom) override
    {
        // A streamed result is read once and may be larger than any cache: its pages are not
        // kept, so memory stays flat whatever its size (filling the large cache with fresh
        // memory, page by page, costs a third as much again as reading them). The cache is back
        // to its size afterwards, also when the read fails.
        ausfuehrenIntern(QStringLiteral("PRAGMA cache_size=%1").arg(StromSeitencache));
        struct Zurueck {
            SqlCipherVerbindung& v;
            ~Zurueck()
            {
                try {
                    v.ausfuehrenIntern(QStringLiteral("PRAGMA cache_size=%1").arg(Seitencache));
                } catch (...) {
                    // The connection stays usable with the smaller cache.
                }
            }
        } zurueck{*this};
        AnweisungsCache::Eintrag& a = eintrag(sql);
        binden(a.anweisung.get(), werte, sql);
        StromZiel ziel(strom);
        lesen(a, sql, ziel);
        ziel.abschliessen();
    }

    qint64 ausfuehren(const QString& sql, const Parameter& werte) override
    {
        pruefeSchreibbar(sql);
        sqlite3_stmt* s = anweisung(sql);
        binden(s, werte, sql);
        return schritt(s, sql);
    }

    void skriptAusfuehren(const QString& skript) override
    {
        pruefeSchreibbar(skript);
        char* meldung = nullptr;
        const int rc = sqlite3_exec(m_db, skript.toUtf8().constData(), nullptr, nullptr, &meldung);
        sqlite3_free(meldung);
        if (rc != SQLITE_OK)
            fehler(rc, skript.left(200));
    }

    std::unique_ptr<Anweisung> vorbereiten(const QString& sql) override
    {
        pruefeSchreibbar(sql);
        return std::make_unique<SqlCipherAnweisung>(*this, vorbereitenRoh(sql), sql);
    }

    void beginnen(bool) override
    {
        // Transactions are for writing: taking the write lock with the first statement lets the
        // busy wait apply. A deferred one that reads first and then writes would be refused at
        // once ("database is locked") when another writer got in between, since waiting could
        // deadlock. A read-only connection may not take the write lock at all.
        ausfuehrenIntern(m_nurLesen ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    }
    void festschreiben() override { ausfuehrenIntern(QStringLiteral("COMMIT")); }
    void zuruecksetzen() override
    {
        if (!sqlite3_get_autocommit(m_db))
            ausfuehrenIntern(QStringLiteral("ROLLBACK"));
    }

    void tabelleLesen(const QString& tabelle, const QString& bedingung, const Parameter& werte,
        const QString& sortierung, Zeilenspeicher& ziel) override
    {
        QString sql = QStringLiteral("SELECT rowid, * FROM %1").arg(name(tabelle));
        if (!bedingung.isEmpty())
            sql += QStringLiteral(" WHERE ") + bedingung;
        if (!sortierung.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + sortierung;
        abfragen(sql, werte, ziel);
    }

    std::vector<Wert> zeileLesen(const QString& tabelle, const ZeilenId& id) override
    {
        Ergebnis e = abfragen(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(name(tabelle)), {{QString(), id}});
        if (e.zeilen.empty())
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Lesen"), tabelle);
        return e.zeilen.front().werte();
    }

    ZeilenId zeileEinfuegen(const QString& tabelle, const QStringList& spalten, const std::vector<Wert>& werte) override
    {
        // Bulk inserts through a record set repeat the same column list: keep its text.
        if (tabelle != m_einfuegenTabelle || spalten != m_einfuegenSpalten) {
            if (spalten.isEmpty()) {
                m_einfuegenSql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name(tabelle));
            } else {
                QStringList namen, platz;
                for (const QString& s : spalten) {
                    namen << name(s);
                    platz << QStringLiteral("?");
                }
                m_einfuegenSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(name(tabelle), namen.join(u','), platz.join(u','));
            }
            m_einfuegenStmt.reset();
            m_einfuegenTabelle = tabelle;
            m_einfuegenSpalten = spalten;
        }
        // ... and its prepared statement, outside the shared cache (no hashing of the text per row).
        pruefeSchreibbar(m_einfuegenSql);
        if (!m_einfuegenStmt)
            m_einfuegenStmt = vorbereitenRoh(m_einfuegenSql, tabelle);
        sqlite3_stmt* st = m_einfuegenStmt.get();
        for (size_t i = 0; i < werte.size(); ++i)
            wertBinden(st, static_cast<int>(i + 1), werte[i]);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            fehler(rc, m_einfuegenSql, tabelle);
        return Wert(static_cast<qint64>(sqlite3_last_insert_rowid(m_db)));
    }

    ZeilenId zeileAendern(
        const QString& tabelle, const ZeilenId& id, const QStringList& spalten, const std::vector<Wert>& werte) override
    {
        if (spalten.isEmpty())
            return id;
        QStringList teile;
        for (const QString& s : spalten)
            teile << name(s) + QStringLiteral("=?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(name(tabelle), teile.join(u','));
        std::vector<Wert> alle = werte;
        alle.push_back(id);
        if (positionellAusfuehren(sql, alle, tabelle) == 0)
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Ändern"), tabelle);
        return id;
    }

    void zeileLoeschen(const QString& tabelle, const ZeilenId& id) override
    {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(name(tabelle));
        if (positionellAusfuehren(sql, {id}, tabelle) == 0)
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Löschen"), tabelle);
    }

    std::unique_ptr<BlobSchreibziel> blobSchreiben(const QString& tabelle, const QString& spalte,
        const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse) override
    {
        // A zero-filled value of the final size first: the handle can only overwrite bytes.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = zeroblob(?) WHERE %3 = ?")
                                .arg(name(tabelle), name(spalte), name(schluesselSpalte));
        if (positionellAusfuehren(sql, {Wert(groesse), schluessel}, tabelle) == 0)
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Binärwert schreiben"), tabelle);
        return sqliteBlobSchreiben(
            m_db, blobZeile(tabelle, spalte, schluesselSpalte, schluessel).first, tabelle, spalte);
    }

    std::unique_ptr<BlobLesequelle> blobLesen(
        const QString& tabelle, const QString& spalte, const QString& schluesselSpalte, const Wert& schluessel) override
    {
        const auto [zeile, leer] = blobZeile(tabelle, spalte, schluesselSpalte, schluessel);
        if (leer)
            return std::make_unique<LeererBlob>();
        return sqliteBlobLesen(m_db, zeile, tabelle, spalte);
    }

    QStringList tabellen() override
    {
        // Base tables only: views hold no rows of their own to copy, count or change.
        QStringList r;
        const Ergebnis e = abfragen(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite_%' ORDER BY name"),
            {});
        for (const auto& z : e.zeilen)
            r << z[0].alsText();
        return r;
    }

    QStringList spalten(const QString& tabelle) override
    {
        QStringList r;
        const Ergebnis e = abfragen(QStringLiteral("PRAGMA table_info(%1)").arg(name(tabelle)), {});
        for (const auto& z : e.zeilen)
            r << z[1].alsText();
        return r;
    }

    bool istServer() const override { return false; }
    bool nurLesen() const override { return m_nurLesen; }
    void setzeNurLesen(bool an) override
    {
        m_nurLesen = false;
        ausfuehrenIntern(an ? QStringLiteral("PRAGMA query_only=1") : QStringLiteral("PRAGMA query_only=0"));
        m_nurLesen = an;
    }

    void ausfuehrenIntern(const QString& sql)
    {
        sqlite3_stmt* s = anweisung(sql);
        schritt(s, sql);
    }

private:
    friend class SqlCipherAnweisung;

    static QString name(const QString& bezeichner)
    {
        QString n = bezeichner;
        n.replace(u'"', QStringLiteral("\"\""));
        return u'"' + n + u'"';
    }

    void pruefeSchreibbar(const QString& sql) const
    {
        if (m_nurLesen && !sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            throw DbFehler(fehlernr::NurLesen, QStringLiteral("Die Datenbank ist schreibgeschützt geöffnet."), sql);
    }

    qint64 positionellAusfuehren(const QString& sql, const std::vector<Wert>& werte, const QString& tabelle)
    {
        pruefeSchreibbar(sql);
        sqlite3_stmt* s = anweisung(sql);
        for (size_t i = 0; i < werte.size(); ++i)
            wertBinden(s, static_cast<int>(i + 1), werte[i]);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) { }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            fehler(rc, sql, tabelle);
        return sqlite3_changes(m_db);
    }

    // A Null column has no bytes to hand out; the engine's handle refuses to open one.
    class LeererBlob : public BlobLesequelle {
    public:
        qint64 groesse() const override { return 0; }
        QByteArray lesen(qint64, qint64) override { return {}; }
    };

    // The row's rowid and whether the column is Null there; 3021 when no row has the key. typeof()
    // looks at the value's header only, where IS NULL would read the whole value into memory.
    std::pair<sqlite3_int64, bool> blobZeile(
        const QString& tabelle, const QString& spalte, const QString& schluesselSpalte, const Wert& schluessel)
    {
        const Ergebnis e = abfragen(QStringLiteral("SELECT rowid, typeof(%2) = 'null' FROM %1 WHERE %3 = ?")
                                        .arg(name(tabelle), name(spalte), name(schluesselSpalte)),
            {{QString(), schluessel}});
        if (e.zeilen.empty())
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Binärwert"), tabelle);
        return {e.zeilen.front()[0].alsGanzzahl(), e.zeilen.front()[1].alsGanzzahl() != 0};
    }

    // Released only after the handle is closed (declared first, destroyed last).
    std::unique_ptr<Nutzungsmarke> m_marke;
    DbHandle m_halter;
    sqlite3* m_db;
    QString m_einfuegenTabelle;
    QStringList m_einfuegenSpalten;
    QString m_einfuegenSql;
    Stmt m_einfuegenStmt;
    bool m_nurLesen = false;
    std::vector<char> m_utf8;
    AnweisungsCache m_cache;
};

qint64 SqlCipherAnweisung::ausfuehren(const Parameter& werte)
{
    sqlite3_reset(m_s.get());
    sqlite3_clear_bindings(m_s.get());
    m_v.binden(m_s.get(), werte, m_sql);
    return m_v.schritt(m_s.get(), m_sql);
}

} // namespace

namespace {

// The engine's default, the page size of files made by earlier versions.
constexpr int AlteSeitengroesse = 1024;

// The page size in the header of a rollback journal beside the file, 0 when there is none. The
// header is not encrypted: magic, record count, nonce, page count, sector size, page size.
int journalSeitengroesse(const QString& pfad)
{
    QFile journal(pfad + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray kopf = journal.read(28);
    static constexpr char Magie[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    if (kopf.size() < 28 || !kopf.startsWith(QByteArrayView(Magie, 8)))
        return 0;
    const quint32 groesse = qFromBigEndian<quint32>(kopf.constData() + 24);
    return groesse >= 512 && groesse <= 65536 && (groesse & (groesse - 1)) == 0 ? static_cast<int>(groesse) : 0;
}

int seitengroesseSetzen(sqlite3* db, int groesse)
{
    const QByteArray sql = "PRAGMA cipher_page_size = " + QByteArray::number(groesse);
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

int katalogLesen(sqlite3* db)
{
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

} // namespace

int sqlCipherAufschliessen(sqlite3* db, const QString& pfad)
{
    // A hot journal is played back by the first read with the pager's page size: it must be the
    // file's own, and a second size is never tried on it.
    if (const int groesse = journalSeitengroesse(pfad)) {
        const int rc = seitengroesseSetzen(db, groesse);
        return rc != SQLITE_OK ? rc : katalogLesen(db);
    }
    const QFileInfo info(pfad);
    const qint64 laenge = info.exists() ? info.size() : 0;
    const int vermutet = laenge == 0 || laenge % NeueSeitengroesse == 0 ? NeueSeitengroesse : AlteSeitengroesse;
    int rc = seitengroesseSetzen(db, vermutet);
    if (rc == SQLITE_OK)
        rc = katalogLesen(db);
    if ((rc & 0xff) != SQLITE_NOTADB)
        return rc;
    // Page 1 did not decrypt under this size; nothing was read into the cache or written.
    rc = seitengroesseSetzen(db, vermutet == NeueSeitengroesse ? AlteSeitengroesse : NeueSeitengroesse);
    return rc != SQLITE_OK ? rc : katalogLesen(db);
}

int sqlCipherSeitengroesse(const QString& pfad, const QString& kennwort)
{
    if (!QFileInfo(pfad).isFile())
        throw DbFehler(fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(pfad), QStringLiteral("Öffnen"));
    sqlite3* roh = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &roh, SQLITE_OPEN_READONLY, nullptr);
    const DbHandle halter(roh);
    const QByteArray schluessel = kennwort.toUtf8();
    if (rc == SQLITE_OK)
        rc = sqlite3_key(roh, schluessel.constData(), static_cast<int>(schluessel.size()));
    if (rc == SQLITE_OK)
        rc = sqlCipherAufschliessen(roh, pfad);
    sqlite3_stmt* s = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(roh, "PRAGMA cipher_page_size", -1, &s, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> anweisung(s, sqlite3_finalize);
    if (rc == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        return sqlite3_column_int(s, 0);
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw DbFehler(fehlernr::UngueltigesKennwort,
            QStringLiteral("Kennwort falsch oder die Datei ist keine Korvella-Datenbank."), QStringLiteral("Öffnen"),
            {}, engineFehler(roh, rc));
    EngineFehler e = engineFehler(roh, rc == SQLITE_OK ? SQLITE_ERROR : rc);
    throw DbFehler(
        fehlernr::KeinZugriff, deutscherText(fehlernr::KeinZugriff, e), QStringLiteral("Öffnen"), {}, std::move(e));
}

std::unique_ptr<BackendVerbindung> sqlCipherOeffnen(const QString& pfad, const QString& kennwort, bool anlegen)
{
    const QFileInfo info(pfad);
    if (!anlegen && !info.exists())
        throw DbFehler(fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(pfad), QStringLiteral("Öffnen"));
    // Taken before the file is opened: a backup replacing it meanwhile would leave this
    // connection on the old file.
    auto marke = std::make_unique<Nutzungsmarke>(pfad);
    sqlite3* roh = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (anlegen)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(pfad.toUtf8().constData(), &roh, flags, nullptr);
    DbHandle halter(roh);
    if (rc != SQLITE_OK) {
        EngineFehler e = engineFehler(roh, rc);
        throw DbFehler(
            fehlernr::KeinZugriff, deutscherText(fehlernr::KeinZugriff, e), QStringLiteral("Öffnen"), {}, std::move(e));
    }
    sqlite3* db = roh;
    auto v = std::make_unique<SqlCipherVerbindung>(std::move(marke), std::move(halter));
    QByteArray schluessel = kennwort.toUtf8();
    if (!schluessel.isEmpty()) {
        // An existing file gets its key derived here, a third of the engine's time for it; a
        // new file the password, from which the engine makes its salt and key.
        QByteArray rohschluessel = info.exists() ? RohschluesselAbleiten(pfad, schluessel) : QByteArray();
        const QByteArray& gegeben = rohschluessel.isEmpty() ? schluessel : rohschluessel;
        rc = sqlite3_key(db, gegeben.constData(), static_cast<int>(gegeben.size()));
        SchluesselLoeschen(rohschluessel);
        SchluesselLoeschen(schluessel);
        // Without the key the file would be read (or, when new, written) unencrypted.
        if (rc != SQLITE_OK)
            throw DbFehler(fehlernr::KeinZugriff, QStringLiteral("Der Datenbankschlüssel kann nicht gesetzt werden."),
                QStringLiteral("Öffnen"), {}, engineFehler(db, rc));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // Reading the catalogue proves the password: a wrong key leaves the file unreadable. A new
    // file gets NeueSeitengroesse, an existing one is read with the page size it has.
    rc = sqlCipherAufschliessen(db, pfad);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db) & 0xff;
        if (code == SQLITE_NOTADB)
            throw DbFehler(fehlernr::UngueltigesKennwort,
                QStringLiteral("Kennwort falsch oder die Datei ist keine Korvella-Datenbank."),
                QStringLiteral("Öffnen"), {}, engineFehler(db, rc));
        v->fehler(rc, QStringLiteral("Öffnen"));
    }
    v->ausfuehrenIntern(QStringLiteral("PRAGMA foreign_keys=ON"));
    // Every page read from disk is decrypted and checked; a larger page cache (32 MB instead of
    // the engine's 2 MB) keeps the member table's pages of a pooled connection decrypted.
    v->ausfuehrenIntern(QStringLiteral("PRAGMA cache_size=%1").arg(Seitencache));
    sqlCipherFunktionenAnmelden(db);
    return v;
}

void sqlCipherFunktionenAnmelden(sqlite3* db)
{
    sqlite3_create_function(db, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(db, "now", 0, SQLITE_UTF8, nullptr, fnNow, nullptr, nullptr);
    sqlite3_create_function(
        db, "date_part", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnDatePart, nullptr, nullptr);
    sqlite3_create_function(
        db, "make_date", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnMakeDate, nullptr, nullptr);
}

} // namespace korvella::data
