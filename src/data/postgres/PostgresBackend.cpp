#include "PostgresBackend.h"

#include "../DbFehler.h"
#include "../ErgebnisZiel.h"
#include "PgBlob.h"
#include "PgFehler.h"
#include "PgSql.h"
#include "Schreibweisen.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QHash>

#include <poll.h>

#include <cmath>
#include <limits>
#include <memory>

namespace korvella::data {
namespace {

// Type OIDs of the server's built-in types (pg_type.h); stable across server versions.
constexpr Oid OidBool = 16;
constexpr Oid OidBytea = 17;
constexpr Oid OidInt8 = 20;
constexpr Oid OidInt2 = 21;
constexpr Oid OidInt4 = 23;
constexpr Oid OidOid = 26;
constexpr Oid OidFloat4 = 700;
constexpr Oid OidFloat8 = 701;
constexpr Oid OidDate = 1082;
constexpr Oid OidTimestamp = 1114;
constexpr Oid OidTimestampTz = 1184;
constexpr Oid OidNumeric = 1700;

constexpr int WarteSekunden = 10;

struct ErgebnisFreigabe {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgErgebnis = std::unique_ptr<PGresult, ErgebnisFreigabe>;

struct VerbindungFreigabe {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using PgHandle = std::unique_ptr<PGconn, VerbindungFreigabe>;

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Values travel as text; the type tells the server how to read it where the statement does not.
// Text goes untyped so that the server reads it as whatever the context needs (a date column,
// a number), as the embedded engine does.
struct Gebunden {
    std::vector<QByteArray> daten;
    std::vector<bool> null;
    std::vector<const char*> zeiger;
    std::vector<Oid> typen;

    explicit Gebunden(const std::vector<Wert>& werte)
    {
        for (const Wert& w : werte)
            hinzu(w);
        for (size_t i = 0; i < daten.size(); ++i)
            zeiger.push_back(null[i] ? nullptr : daten[i].constData());
    }

    void hinzu(const Wert& w)
    {
        Oid typ = 0;
        QByteArray d;
        switch (w.typ()) {
        case Wert::Typ::Null:
            break;
        case Wert::Typ::Ganzzahl: {
            // integer where it fits: functions such as make_date() take integer, and the server
            // widens integer to bigint by itself but never narrows.
            const qint64 z = w.alsGanzzahl();
            typ = (z >= std::numeric_limits<qint32>::min() && z <= std::numeric_limits<qint32>::max()) ? OidInt4
                                                                                                       : OidInt8;
            d = QByteArray::number(z);
            break;
        }
        case Wert::Typ::Zahl: {
            typ = OidFloat8;
            const double z = w.alsZahl();
            d = std::isnan(z)   ? QByteArray("NaN")
                : std::isinf(z) ? QByteArray(z > 0 ? "Infinity" : "-Infinity")
                                : QByteArray::number(z, 'g', 17);
            break;
        }
        case Wert::Typ::Bool:
            d = w.alsBool() ? "1" : "0";
            break;
        case Wert::Typ::Datum:
            typ = OidDate;
            d = w.alsText().toUtf8();
            break;
        case Wert::Typ::DatumZeit:
            // Whole seconds, as the embedded engine stores them.
            typ = OidTimestamp;
            d = w.alsText().toUtf8();
            break;
        case Wert::Typ::Bytes:
            typ = OidBytea;
            d = "\\x" + w.alsBytes().toHex();
            break;
        case Wert::Typ::Text:
            d = w.alsText().toUtf8();
            break;
        }
        typen.push_back(typ);
        null.push_back(w.istNull());
        daten.push_back(d);
    }

    int anzahl() const { return static_cast<int>(typen.size()); }
};

// "YYYY-MM-DD hh:mm:ss[.ffffff][+hh[:mm]]" as the server writes timestamps with DateStyle ISO.
QDateTime zeitAusText(const QString& t)
{
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime z = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !z.isValid())
        return {};
    qsizetype i = 19;
    int ms = 0;
    if (i < t.size() && t.at(i) == u'.') {
        const qsizetype anfang = ++i;
        while (i < t.size() && t.at(i).isDigit())
            ++i;
        ms = t.mid(anfang, 3).leftJustified(3, u'0').toInt();
    }
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        const int vorzeichen = t.at(i) == u'+' ? 1 : -1;
        const QStringList teile = t.mid(i + 1).split(u':');
        const int sekunden = teile.value(0).toInt() * 3600 + teile.value(1).toInt() * 60 + teile.value(2).toInt();
        return QDateTime(d, z.addMSecs(ms), Qt::OffsetFromUTC, vorzeichen * sekunden).toLocalTime();
    }
    return QDateTime(d, z.addMSecs(ms), Qt::LocalTime);
}

// Hands one result value to an Ergebnis or a record set's storage, typed by its column.
template <typename Ziel> void wertLesen(const PGresult* r, int zeile, int spalte, Oid typ, Ziel& ziel)
{
    if (PQgetisnull(r, zeile, spalte))
        return ziel.null();
    const char* roh = PQgetvalue(r, zeile, spalte);
    const int laenge = PQgetlength(r, zeile, spalte);
    switch (typ) {
    case OidInt2:
    case OidInt4:
    case OidInt8:
    case OidOid:
        return ziel.ganzzahl(QByteArray(roh, laenge).toLongLong());
    case OidFloat4:
    case OidFloat8:
    case OidNumeric: {
        const QByteArray t(roh, laenge);
        if (t == "NaN")
            return ziel.zahl(std::nan(""));
        if (t.endsWith("Infinity"))
            return ziel.zahl(t.startsWith('-') ? -HUGE_VAL : HUGE_VAL);
        return ziel.zahl(t.toDouble());
    }
    case OidBool:
        return ziel.wahrheitswert(roh[0] == 't');
    case OidBytea: {
        size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(roh), &n);
        ziel.bytes(QByteArrayView(reinterpret_cast<const char*>(b), static_cast<qsizetype>(n)));
        PQfreemem(b);
        return;
    }
    case OidDate: {
        const QDate d = QDate::fromString(QString::fromLatin1(roh, laenge), Qt::ISODate);
        return d.isValid() ? ziel.datum(d) : ziel.text(QByteArrayView(roh, laenge));
    }
    case OidTimestamp:
        // A plain "YYYY-MM-DD hh:mm:ss" is the form the row store keeps as text and converts
        // when read (a local date-time costs a time-zone lookup); fractions and offsets are
        // converted here, as the store's reader knows neither.
        if (laenge == 19)
            return ziel.datumZeitText(QByteArrayView(roh, laenge));
        [[fallthrough]];
    case OidTimestampTz: {
        const QString t = QString::fromLatin1(roh, laenge);
        const QDateTime d = t.size() >= 19 ? zeitAusText(t) : QDateTime();
        return d.isValid() ? ziel.wert(Wert(d)) : ziel.text(QByteArrayView(roh, laenge));
    }
    default:
        return ziel.text(QByteArrayView(roh, laenge));
    }
}

class PostgresVerbindung;

class PostgresAnweisung : public Anweisung {
public:
    PostgresAnweisung(PostgresVerbindung& v, QString sql)
        : m_v(v)
        , m_sql(std::move(sql))
        , m_server(pg::umschreiben(m_sql))
    {
    }
    qint64 ausfuehren(const Parameter& werte) override;

private:
    PostgresVerbindung& m_v;
    QString m_sql;
    pg::ServerSql m_server;
};

class PostgresVerbindung : public BackendVerbindung {
public:
    PostgresVerbindung(PgHandle c, QString beschreibung)
        : m_halter(std::move(c))
        , m_c(m_halter.get())
        , m_beschreibung(std::move(beschreibung))
    {
    }

    // Session settings every connection works with: dates read as ISO and typed as DD.MM.YYYY,
    // the program's time zone, and a wait for locks as long as the embedded engine's busy time.
    void einrichten()
    {
        PgErgebnis r(PQexec(m_c,
            "SET DateStyle = 'ISO, DMY'; SET TimeZone = 'Europe/Berlin'; "
            "SET lock_timeout = '5s'"));
        pruefen(r.get(), QStringLiteral("Verbindung einrichten"), {});
        if (m_nurLesen)
            intern("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    }

    [[noreturn]] void fehler(const PGresult* r, const QString& sql, const QString& tabelle) const
    {
        if (PQstatus(m_c) == CONNECTION_BAD)
            verbindungWeg(sql);
        const QByteArray state(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
        QString meldung = r ? text(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
        if (meldung.isEmpty())
            meldung = text(PQerrorMessage(m_c)).trimmed();
        const QString detail = r ? text(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL)) : QString();
        if (!detail.isEmpty())
            meldung += u' ' + detail;
        const QString fkTabelle = r ? text(PQresultErrorField(r, PG_DIAG_TABLE_NAME)) : QString();
        const int nr = pg::nummerAusSqlState(state, pg::Anweisungsart::aus(sql), fkTabelle, meldung);
        EngineFehler e{0, state, meldung};
        const QString deutsch = deutscherText(nr, e);
        throw DbFehler(nr, deutsch.isEmpty() ? meldung : deutsch, sql, tabelle, std::move(e));
    }

    [[noreturn]] void verbindungWeg(const QString& sql) const
    {
        // The server's words ("server closed the connection unexpectedly") go to the log only.
        throw DbFehler(fehlernr::VerbindungFehlgeschlagen,
            QStringLiteral("Die Verbindung zum Datenbankserver %1 ist unterbrochen.").arg(m_beschreibung), sql, {},
            EngineFehler{0, {}, text(PQerrorMessage(m_c)).trimmed()});
    }

    void pruefen(const PGresult* r, const QString& sql, const QString& tabelle) const
    {
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY)
            fehler(r, sql, tabelle);
    }

    // A connection the server dropped is opened again, but only between transactions: inside
    // one, the work done so far is lost and the caller must hear about it.
    void bereitmachen(const QString& sql)
    {
        if (PQstatus(m_c) == CONNECTION_OK)
            return;
        if (m_transaktion)
            verbindungWeg(sql);
        PQreset(m_c);
        if (PQstatus(m_c) != CONNECTION_OK)
            verbindungWeg(sql);
        m_tabellenKatalog.clear();
        einrichten();
    }

    PgErgebnis intern(const char* sql)
    {
        PgErgebnis r(PQexec(m_c, sql));
        pruefen(r.get(), QString::fromLatin1(sql), {});
        return r;
    }

    // Runs one statement. Inside a transaction it is wrapped in a savepoint, so that a failed
    // statement leaves the transaction usable as on the embedded engine (the server would
    // otherwise refuse everything up to the rollback). The three commands share one round trip.
    PgErgebnis roh(const pg::ServerSql& s, const std::vector<Wert>& werte, const QString& sql, const QString& tabelle)
    {
        bereitmachen(sql);
        const Gebunden g(werte);
        if (PQtransactionStatus(m_c) != PQTRANS_INTRANS) {
            PgErgebnis r(PQexecParams(
                m_c, s.text.constData(), g.anzahl(), g.typen.data(), g.zeiger.data(), nullptr, nullptr, 0));
            pruefen(r.get(), sql, tabelle);
            return r;
        }
        if (!PQenterPipelineMode(m_c))
            fehler(nullptr, sql, tabelle);
        PQsendQueryParams(m_c, "SAVEPOINT korvella_schritt", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsendQueryParams(m_c, s.text.constData(), g.anzahl(), g.typen.data(), g.zeiger.data(), nullptr, nullptr, 0);
        PQsendQueryParams(m_c, "RELEASE SAVEPOINT korvella_schritt", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(m_c);
        PgErgebnis teile[3];
        for (auto& teil : teile) {
            teil.reset(PQgetResult(m_c));
            if (!teil)
                break;
            while (PGresult* rest = PQgetResult(m_c))
                PQclear(rest);
        }
        for (;;) {
            PgErgebnis sync(PQgetResult(m_c));
            if (!sync || PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC)
                break;
        }
        PQexitPipelineMode(m_c);
        if (PQstatus(m_c) == CONNECTION_BAD)
            verbindungWeg(sql);
        for (int i = 0; i < 2; ++i) {
            const ExecStatusType st = teile[i] ? PQresultStatus(teile[i].get()) : PGRES_FATAL_ERROR;
            if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY)
                continue;
            if (i == 1) {
                // The statement failed after the savepoint was set: undo just that statement.
                PgErgebnis zurueck(PQexec(m_c,
                    "ROLLBACK TO SAVEPOINT korvella_schritt; "
                    "RELEASE SAVEPOINT korvella_schritt"));
            }
            fehler(teile[i].get(), sql, tabelle);
        }
        pruefen(teile[2].get(), sql, tabelle);
        return std::move(teile[1]);
    }

    static std::vector<Wert> nachNamen(const pg::ServerSql& s, const Parameter& werte, const QString& sql)
    {
        std::vector<Wert> r;
        r.reserve(static_cast<size_t>(s.parameter.size()));
        for (qsizetype i = 0; i < s.parameter.size(); ++i) {
            const QString& name = s.parameter[i];
            const Wert* w = nullptr;
            if (name.isEmpty()) {
                if (static_cast<size_t>(i) < werte.size())
                    w = &werte[static_cast<size_t>(i)].second;
                else
                    throw DbFehler(fehlernr::ZuWenigeParameter, QStringLiteral("Zu wenige Parameter"), sql);
            } else {
                for (const auto& p : werte)
                    if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                        w = &p.second;
                        break;
                    }
                if (!w)
                    throw DbFehler(fehlernr::ZuWenigeParameter, QStringLiteral("Parameter fehlt: %1").arg(name), sql);
            }
            r.push_back(*w);
        }
        return r;
    }

    // Table and column of a result column as the catalogue names them, cached per table.
    struct KatalogTabelle {
        QString name;
        QHash<int, QString> spalten;
    };

    const KatalogTabelle* katalog(Oid tabelle, int spalte)
    {
        auto it = m_tabellenKatalog.find(tabelle);
        if (it != m_tabellenKatalog.end() && it->spalten.contains(spalte))
            return &*it;
        static const pg::ServerSql abfrage
            = pg::umschreiben(QStringLiteral("SELECT c.relname, a.attnum, a.attname FROM pg_catalog.pg_class c "
                                             "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                                             "WHERE c.oid = ?::oid AND a.attnum > 0 AND NOT a.attisdropped"));
        const PgErgebnis r = roh(abfrage, {Wert(static_cast<qint64>(tabelle))}, QStringLiteral("Katalog"), {});
        KatalogTabelle k;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            k.name = text(PQgetvalue(r.get(), i, 0));
            k.spalten.insert(QByteArray(PQgetvalue(r.get(), i, 1)).toInt(), text(PQgetvalue(r.get(), i, 2)));
        }
        it = m_tabellenKatalog.insert(tabelle, k);
        return it->spalten.contains(spalte) ? &*it : nullptr;
    }

    // The name a result column is given back under: an alias as the SQL wrote it, a plain table
    // column as its table definition spells it, else the SQL's own spelling of the word.
    QString spaltenname(const PGresult* r, int i, const pg::ServerSql& s)
    {
        const QString roh = text(PQfname(r, i));
        if (roh != pg::gefaltet(roh))
            return roh; // quoted in the SQL: already as written
        if (const auto a = s.aliase.constFind(roh); a != s.aliase.constEnd())
            return *a;
        const Oid tabelle = PQftable(r, i);
        const int spalte = PQftablecol(r, i);
        if (tabelle != InvalidOid && spalte > 0) {
            if (const KatalogTabelle* k = katalog(tabelle, spalte); k && k->spalten.value(spalte) == roh)
                return pg::Schreibweisen::programm().spalte(k->name, roh);
        }
        if (const auto w = s.woerter.constFind(roh); w != s.woerter.constEnd())
            return *w;
        const QString wort = pg::Schreibweisen::programm().wort(roh);
        return wort.isEmpty() ? roh : wort;
    }

    template <typename Ziel> void lesen(const PGresult* r, const pg::ServerSql& s, Ziel& ziel)
    {
        const int n = PQnfields(r);
        QStringList spalten;
        std::vector<Oid> typen(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            spalten << spaltenname(r, i, s);
            typen[static_cast<size_t>(i)] = PQftype(r, i);
        }
        ziel.spaltenSetzen(spalten);
        const int zeilen = PQntuples(r);
        for (int z = 0; z < zeilen; ++z) {
            ziel.zeileBeginnen();
            for (int i = 0; i < n; ++i)
                wertLesen(r, z, i, typen[static_cast<size_t>(i)], ziel);
        }
    }

    static qint64 betroffen(const PGresult* r)
    {
        return QByteArray(PQcmdTuples(const_cast<PGresult*>(r))).toLongLong();
    }

    Ergebnis abfragen(const QString& sql, const Parameter& werte) override
    {
        const pg::ServerSql s = pg::umschreiben(sql);
        const PgErgebnis r = roh(s, nachNamen(s, werte, sql), sql, {});
        Ergebnis e;
        e.zeilen.reserve(static_cast<size_t>(PQntuples(r.get())));
        ErgebnisZiel ziel{e};
        lesen(r.get(), s, ziel);
        return e;
    }

    void abfragen(const QString& sql, const Parameter& werte, Zeilenspeicher& ziel) override
    {
        const pg::ServerSql s = pg::umschreiben(sql);
        const PgErgebnis r = roh(s, nachNamen(s, werte, sql), sql, {});
        lesen(r.get(), s, ziel);
    }

    // Outside a transaction the server sends the rows one at a time (libpq's single-row mode),
    // so neither side holds the whole result. Inside one, the statement needs its savepoint and
    // the rows come as one result.
    void abfragenZeilenweise(const QString& sql, const Parameter& werte, ZeilenStrom& strom) override
    {
        const pg::ServerSql s = pg::umschreiben(sql);
        const std::vector<Wert> gebunden = nachNamen(s, werte, sql);
        bereitmachen(sql);
        StromZiel ziel(strom);
        if (PQtransactionStatus(m_c) != PQTRANS_IDLE) {
            const PgErgebnis r = roh(s, gebunden, sql, {});
            lesen(r.get(), s, ziel);
            ziel.abschliessen();
            return;
        }
        const Gebunden g(gebunden);
        // The result's column names are resolved before the rows come: looking a table up in the
        // catalogue is a query of its own, which would cut into the stream.
        {
            const PgErgebnis vorbereitet(PQprepare(m_c, "", s.text.constData(), g.anzahl(), g.typen.data()));
            pruefen(vorbereitet.get(), sql, {});
            const PgErgebnis beschreibung(PQdescribePrepared(m_c, ""));
            pruefen(beschreibung.get(), sql, {});
            for (int i = 0; i < PQnfields(beschreibung.get()); ++i)
                spaltenname(beschreibung.get(), i, s);
        }
        if (!PQsendQueryParams(
                m_c, s.text.constData(), g.anzahl(), g.typen.data(), g.zeiger.data(), nullptr, nullptr, 0))
            fehler(nullptr, sql, {});
        PQsetSingleRowMode(m_c);
        PgErgebnis gescheitert;
        bool kopf = false;
        std::vector<Oid> typen;
        try {
            while (PGresult* teil = PQgetResult(m_c)) {
                PgErgebnis r(teil);
                const ExecStatusType st = PQresultStatus(r.get());
                if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) {
                    if (!gescheitert)
                        gescheitert = std::move(r);
                    continue;
                }
                if (gescheitert)
                    continue;
                if (!kopf) {
                    const int n = PQnfields(r.get());
                    QStringList spalten;
                    for (int i = 0; i < n; ++i) {
                        spalten << spaltenname(r.get(), i, s);
                        typen.push_back(PQftype(r.get(), i));
                    }
                    ziel.spaltenSetzen(spalten);
                    kopf = true;
                }
                for (int z = 0; z < PQntuples(r.get()); ++z) {
                    ziel.zeileBeginnen();
                    for (size_t i = 0; i < typen.size(); ++i)
                        wertLesen(r.get(), z, static_cast<int>(i), typen[i], ziel);
                }
                ziel.abschliessen();
            }
        } catch (...) {
            // The receiver gave up: the rest of the answer must still be read off the connection.
            while (PGresult* rest = PQgetResult(m_c))
                PQclear(rest);
            throw;
        }
        if (gescheitert || PQstatus(m_c) == CONNECTION_BAD)
            fehler(gescheitert.get(), sql, {});
    }

    qint64 ausfuehren(const QString& sql, const Parameter& werte) override
    {
        const pg::ServerSql s = pg::umschreiben(sql);
        const PgErgebnis r = roh(s, nachNamen(s, werte, sql), sql, {});
        if (pg::Schreibweisen::programm().ausAnweisungLernen(sql))
            m_tabellenKatalog.clear();
        return betroffen(r.get());
    }

    qint64 ausfuehrenVorbereitet(const pg::ServerSql& s, const Parameter& werte, const QString& sql)
    {
        const PgErgebnis r = roh(s, nachNamen(s, werte, sql), sql, {});
        return betroffen(r.get());
    }

    void skriptAusfuehren(const QString& skript) override
    {
        const QString kopf = skript.left(200);
        bereitmachen(kopf);
        const QByteArray text = pg::umschreiben(skript).text;
        const bool inTransaktion = PQtransactionStatus(m_c) == PQTRANS_INTRANS;
        if (inTransaktion)
            intern("SAVEPOINT korvella_skript");
        PgErgebnis r(PQexec(m_c, text.constData()));
        const ExecStatusType st = PQresultStatus(r.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
            if (inTransaktion && PQstatus(m_c) == CONNECTION_OK)
                PgErgebnis(PQexec(m_c, "ROLLBACK TO SAVEPOINT korvella_skript; RELEASE SAVEPOINT korvella_skript"));
            fehler(r.get(), kopf, {});
        }
        if (inTransaktion)
            intern("RELEASE SAVEPOINT korvella_skript");
        pg::Schreibweisen::programm().ausAnweisungLernen(skript);
        m_tabellenKatalog.clear();
    }

    std::unique_ptr<Anweisung> vorbereiten(const QString& sql) override
    {
        return std::make_unique<PostgresAnweisung>(*this, sql);
    }

    void beginnen(bool) override
    {
        // Rows are locked as they are written (or read FOR UPDATE); there is no file lock to take.
        bereitmachen(QStringLiteral("BEGIN"));
        intern("BEGIN");
        m_transaktion = true;
    }

    void festschreiben() override
    {
        if (PQstatus(m_c) != CONNECTION_OK)
            verbindungWeg(QStringLiteral("COMMIT"));
        m_transaktion = false;
        const PgErgebnis r = intern("COMMIT");
        // The server answers COMMIT of a failed transaction with a rollback, not an error.
        if (QByteArray(PQcmdStatus(r.get())) == "ROLLBACK")
            throw DbFehler(fehlernr::Allgemein,
                QStringLiteral("Die Transaktion wurde nach einem Fehler zurückgesetzt, nichts wurde gespeichert."),
                QStringLiteral("COMMIT"));
    }

    void zuruecksetzen() override
    {
        m_transaktion = false;
        if (PQstatus(m_c) != CONNECTION_OK)
            return; // the server has rolled it back with the connection
        if (PQtransactionStatus(m_c) != PQTRANS_IDLE)
            intern("ROLLBACK");
    }

    void tabelleLesen(const QString& tabelle, const QString& bedingung, const Parameter& werte,
        const QString& sortierung, Zeilenspeicher& ziel) override
    {
        QString sql = QStringLiteral("SELECT ctid, * FROM %1").arg(pg::bezeichner(tabelle));
        if (!bedingung.isEmpty())
            sql += QStringLiteral(" WHERE ") + bedingung;
        if (!sortierung.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + sortierung;
        abfragen(sql, werte, ziel);
    }

    std::vector<Wert> zeileLesen(const QString& tabelle, const ZeilenId& id) override
    {
        Ergebnis e = abfragen(
            QStringLiteral("SELECT * FROM %1 WHERE ctid = ?::tid").arg(pg::bezeichner(tabelle)), {{QString(), id}});
        if (e.zeilen.empty())
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Lesen"), tabelle);
        return e.zeilen.front().werte();
    }

    ZeilenId zeileEinfuegen(const QString& tabelle, const QStringList& spalten, const std::vector<Wert>& werte) override
    {
        QString sql;
        if (spalten.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ctid").arg(pg::bezeichner(tabelle));
        } else {
            QStringList namen, platz;
            for (const QString& s : spalten) {
                namen << pg::bezeichner(s);
                platz << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ctid")
                      .arg(pg::bezeichner(tabelle), namen.join(u','), platz.join(u','));
        }
        const PgErgebnis r = roh(pg::umschreiben(sql), werte, sql, tabelle);
        return Wert(text(PQgetvalue(r.get(), 0, 0)));
    }

    ZeilenId zeileAendern(
        const QString& tabelle, const ZeilenId& id, const QStringList& spalten, const std::vector<Wert>& werte) override
    {
        if (spalten.isEmpty())
            return id;
        QStringList teile;
        for (const QString& s : spalten)
            teile << pg::bezeichner(s) + QStringLiteral("=?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE ctid=?::tid RETURNING ctid")
                                .arg(pg::bezeichner(tabelle), teile.join(u','));
        std::vector<Wert> alle = werte;
        alle.push_back(id);
        const PgErgebnis r = roh(pg::umschreiben(sql), alle, sql, tabelle);
        if (PQntuples(r.get()) == 0)
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Ändern"), tabelle);
        return Wert(text(PQgetvalue(r.get(), 0, 0)));
    }

    void zeileLoeschen(const QString& tabelle, const ZeilenId& id) override
    {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE ctid=?::tid").arg(pg::bezeichner(tabelle));
        const PgErgebnis r = roh(pg::umschreiben(sql), {id}, sql, tabelle);
        if (betroffen(r.get()) == 0)
            throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"),
                QStringLiteral("Löschen"), tabelle);
    }

    std::unique_ptr<BlobSchreibziel> blobSchreiben(const QString& tabelle, const QString& spalte,
        const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse) override
    {
        return pg::blobSchreiben(*this, tabelle, spalte, schluesselSpalte, schluessel, groesse);
    }
    std::unique_ptr<BlobLesequelle> blobLesen(
        const QString& tabelle, const QString& spalte, const QString& schluesselSpalte, const Wert& schluessel) override
    {
        return pg::blobLesen(*this, tabelle, spalte, schluesselSpalte, schluessel);
    }

    QStringList tabellen() override
    {
        // Base tables only: views hold no rows of their own to copy, count or change.
        static const pg::ServerSql abfrage = pg::umschreiben(QStringLiteral(
            "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')"));
        const PgErgebnis r = roh(abfrage, {}, QStringLiteral("Katalog"), {});
        QStringList namen;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            namen << pg::Schreibweisen::programm().tabelle(text(PQgetvalue(r.get(), i, 0)));
        namen.sort(Qt::CaseSensitive);
        return namen;
    }

    QStringList spalten(const QString& tabelle) override
    {
        static const pg::ServerSql abfrage = pg::umschreiben(
            QStringLiteral("SELECT a.attname FROM pg_catalog.pg_attribute a WHERE a.attrelid = to_regclass(?) "
                           "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"));
        const PgErgebnis r = roh(abfrage, {Wert(pg::bezeichner(tabelle))}, QStringLiteral("Katalog"), tabelle);
        QStringList namen;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            namen << pg::Schreibweisen::programm().spalte(tabelle, text(PQgetvalue(r.get(), i, 0)));
        return namen;
    }

    bool istServer() const override { return true; }
    bool nurLesen() const override { return m_nurLesen; }
    void setzeNurLesen(bool an) override
    {
        bereitmachen(QStringLiteral("SET SESSION CHARACTERISTICS"));
        intern(an ? "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"
                  : "SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE");
        m_nurLesen = an;
    }

private:
    PgHandle m_halter;
    PGconn* m_c;
    QString m_beschreibung;
    bool m_nurLesen = false;
    bool m_transaktion = false;
    QHash<Oid, KatalogTabelle> m_tabellenKatalog;
};

qint64 PostgresAnweisung::ausfuehren(const Parameter& werte)
{
    return m_v.ausfuehrenVorbereitet(m_server, werte, m_sql);
}

// Connects without blocking forever and with verbose messages, so that the SQLSTATE of a refused
// login (wrong password, missing database) can be told apart from an unreachable server.
PGconn* verbinden(const QString& url, const QString& kennwort)
{
    const QByteArray dbname = url.toUtf8();
    const QByteArray passwort = kennwort.toUtf8();
    const QByteArray frist = QByteArray::number(WarteSekunden);
    // Later entries win over the address's own: the address may set its own timeout, while the
    // password is always the separate one.
    std::vector<const char*> schluessel{"connect_timeout", "dbname", "client_encoding", "application_name"};
    std::vector<const char*> werte{frist.constData(), dbname.constData(), "UTF8", "Korvella"};
    if (!passwort.isEmpty()) {
        schluessel.push_back("password");
        werte.push_back(passwort.constData());
    }
    schluessel.push_back(nullptr);
    werte.push_back(nullptr);
    PGconn* c = PQconnectStartParams(schluessel.data(), werte.data(), 1);
    if (!c)
        return nullptr;
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    if (PQstatus(c) == CONNECTION_BAD)
        return c;
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        pollfd p{PQsocket(c), static_cast<short>(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int bereit = poll(&p, 1, WarteSekunden * 1000);
        if (bereit == 0) {
            PQfinish(c);
            return nullptr; // timed out
        }
        st = PQconnectPoll(c);
    }
    return c;
}

} // namespace

std::unique_ptr<BackendVerbindung> postgresOeffnen(const QString& url, const QString& kennwort, bool)
{
    const QString anzeige = pg::ohneKennwort(url);
    if (!url.startsWith(QLatin1String("postgresql://")) && !url.startsWith(QLatin1String("postgres://")))
        throw DbFehler(fehlernr::VerbindungFehlgeschlagen,
            QStringLiteral("Die Serveradresse „%1“ ist ungültig; erwartet wird "
                           "postgresql://benutzer@rechner:port/datenbank.")
                .arg(anzeige),
            QStringLiteral("Öffnen"));
    PgHandle halter(verbinden(url, kennwort));
    PGconn* c = halter.get();
    if (!c)
        throw DbFehler(fehlernr::VerbindungFehlgeschlagen,
            QStringLiteral("Der Datenbankserver %1 antwortet nicht.").arg(anzeige), QStringLiteral("Öffnen"));
    if (PQstatus(c) != CONNECTION_OK) {
        QString meldung = text(PQerrorMessage(c)).trimmed();
        const QByteArray state = pg::sqlStateAusMeldung(meldung);
        meldung = pg::ohneFundstelle(meldung);
        const bool ohnePasswort = PQconnectionNeedsPassword(c);
        halter.reset();
        const EngineFehler engine{0, state, meldung};
        if (state == "28P01" || ohnePasswort)
            throw DbFehler(fehlernr::UngueltigesKennwort,
                QStringLiteral("Der Datenbankserver %1 hat die Anmeldung abgelehnt: "
                               "Benutzername oder Kennwort ist falsch.")
                    .arg(anzeige),
                QStringLiteral("Öffnen"), {}, engine);
        if (state == "3D000")
            throw DbFehler(fehlernr::DateiNichtGefunden,
                QStringLiteral("Die Datenbank %1 gibt es auf dem Server nicht.").arg(anzeige), QStringLiteral("Öffnen"),
                {}, engine);
        throw DbFehler(fehlernr::VerbindungFehlgeschlagen,
            QStringLiteral("Die Verbindung zum Datenbankserver %1 kann nicht hergestellt werden: "
                           "Der Server ist nicht erreichbar.")
                .arg(anzeige),
            QStringLiteral("Öffnen"), {}, engine);
    }
    // Verbose messages were needed for the login's SQLSTATE only. Server notices and warnings
    // (e.g. ANALYZE skipping catalogues it may not touch) are no business of the user's.
    PQsetErrorVerbosity(c, PQERRORS_DEFAULT);
    PQsetNoticeProcessor(
        c, [](void*, const char*) {}, nullptr);
    auto v = std::make_unique<PostgresVerbindung>(std::move(halter), anzeige);
    v->einrichten();
    return v;
}

} // namespace korvella::data
