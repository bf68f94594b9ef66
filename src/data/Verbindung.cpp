/*
 * Pools engine connections in one process-wide, mutex-guarded Pool, keyed by engine, source
 * description and password. A Verbindung either takes an idle backend from that pool or opens a
 * new one. The first open of a key in this process upgrades the layout and marks sources written
 * by a newer program read-only. On destruction, an open transaction is rolled back and the backend
 * goes back to the pool, at most four per key, unless a rollback failed. Stored queries are looked
 * up in the Abfragen table, and Transaktion wraps Begin/Commit/Rollback with rollback on scope
 * exit.
 */
#include "Verbindung.h"

#include "DbFehler.h"
#include "Schema.h"
#include "postgres/PostgresBackend.h"
#include "sqlcipher/SqlCipherBackend.h"

#include <QMutex>
#include <QSet>

#include <map>

namespace korvella::data {
namespace {

struct Pool {
    QMutex sperre;
    // frei holds idle backends per pool key; geprueft and nurLesen remember, per key, the layout
    // check and the read-only verdict until PoolLeeren.
    std::map<QString, std::vector<std::unique_ptr<BackendVerbindung>>> frei;
    QSet<QString> geprueft; // sources whose layout was checked in this process
    QSet<QString> nurLesen; // sources written by a newer program
};

Pool& pool()
{
    static Pool p;
    return p;
}

// The prefix keeps the two engines apart, and the unit separator \x1f keeps description and
// password apart. Including the password means a connection opened with one password is never
// handed to a request made with another.
QString poolSchluessel(const Datenquelle& q)
{
    return (q.art == Datenquelle::Art::Eingebettet ? QStringLiteral("file:") : QStringLiteral("pg:")) + q.beschreibung()
        + u'\x1f' + q.kennwort;
}

std::unique_ptr<BackendVerbindung> neuOeffnen(const Datenquelle& q, bool anlegen)
{
    if (q.art == Datenquelle::Art::Server)
        return postgresOeffnen(q.serverUrl, q.kennwort, anlegen);
    return sqlCipherOeffnen(q.pfad, q.kennwort, anlegen);
}

} // namespace

Verbindung::Verbindung(const Datenquelle& quelle, Modus modus)
    : m_quelle(quelle)
{
    const QString key = poolSchluessel(quelle);
    Pool& p = pool();
    {
        QMutexLocker l(&p.sperre);
        auto it = p.frei.find(key);
        // The mutex is held only while taking a backend, not while opening one. Modus::Anlegen
        // never reuses a pooled backend and skips the layout check.
        if (modus == Modus::Oeffnen && it != p.frei.end() && !it->second.empty()) {
            m_backend = std::move(it->second.back());
            it->second.pop_back();
        }
    }
    // A pooled backend keeps the read-only flag it was given when it was first opened.
    if (m_backend)
        return;
    m_backend = neuOeffnen(quelle, modus == Modus::Anlegen);
    if (modus == Modus::Anlegen)
        return;
    bool pruefen = false;
    {
        QMutexLocker l(&p.sperre);
        pruefen = !p.geprueft.contains(key);
        if (p.nurLesen.contains(key))
            m_backend->setzeNurLesen(true);
    }
    // The check runs outside the lock. The key is marked as checked only after Aktualisieren and
    // StandLesen succeed. If either throws, the constructor fails, the new backend is destroyed
    // rather than pooled, and the next open checks again.
    if (pruefen) {
        schema::Aktualisieren(*this);
        const bool neuer = schema::IstNeuererStand(schema::StandLesen(*this));
        QMutexLocker l(&p.sperre);
        p.geprueft.insert(key);
        if (neuer) {
            p.nurLesen.insert(key);
            m_backend->setzeNurLesen(true);
        }
    }
}

Verbindung::Verbindung(const Datenquelle& quelle, std::unique_ptr<BackendVerbindung> backend)
    : m_quelle(quelle)
    , m_backend(std::move(backend))
{
}

Verbindung::~Verbindung()
{
    // A moved-from Verbindung has no backend and has nothing to give back.
    if (!m_backend)
        return;
    if (m_transaktion) {
        m_transaktion = false;
        try {
            m_backend->zuruecksetzen();
        } catch (const std::exception&) {
            m_verwerfen = true;
        }
    }
    // A connection that could not roll back may still hold locks or half a transaction:
    // it is closed here, not handed to the next operation.
    if (m_verwerfen)
        return;
    Pool& p = pool();
    QMutexLocker l(&p.sperre);
    auto& liste = p.frei[poolSchluessel(m_quelle)];
    // At most four idle backends are kept per key; a fifth is closed when m_backend is destroyed
    // at the end of this destructor.
    if (liste.size() < 4)
        liste.push_back(std::move(m_backend));
}

Verbindung::Verbindung(Verbindung&& o) noexcept
    : m_quelle(std::move(o.m_quelle))
    , m_backend(std::move(o.m_backend))
    , m_transaktion(o.m_transaktion)
    , m_verwerfen(o.m_verwerfen)
{
    // The source's flag is cleared so that its destructor, which has no backend left anyway, does
    // not count a transaction.
    o.m_transaktion = false;
}

Verbindung& Verbindung::operator=(Verbindung&& o) noexcept
{
    if (this != &o) {
        // The connection given up here goes the way of any other.
        Verbindung alt(std::move(*this));
        m_quelle = std::move(o.m_quelle);
        m_backend = std::move(o.m_backend);
        m_transaktion = o.m_transaktion;
        m_verwerfen = o.m_verwerfen;
        o.m_transaktion = false;
    }
    return *this;
}

void Verbindung::PoolLeeren()
{
    Pool& p = pool();
    QMutexLocker l(&p.sperre);
    // Clearing geprueft and nurLesen as well makes the next open of any source check the layout
    // again, as a replaced file needs.
    p.frei.clear();
    p.geprueft.clear();
    p.nurLesen.clear();
}

size_t Verbindung::PoolGroesse(const Datenquelle& quelle)
{
    Pool& p = pool();
    QMutexLocker l(&p.sperre);
    const auto it = p.frei.find(poolSchluessel(quelle));
    return it == p.frei.end() ? 0 : it->second.size();
}

void Verbindung::pruefeOffen() const
{
    if (!m_backend)
        throw DbFehler(fehlernr::ObjektGeschlossen, QStringLiteral("Die Verbindung ist geschlossen."));
}

BackendVerbindung& Verbindung::backend()
{
    pruefeOffen();
    return *m_backend;
}

bool Verbindung::NurLesen() const
{
    pruefeOffen();
    return m_backend->nurLesen();
}

Ergebnis Verbindung::Abfragen(const QString& sql, const Parameter& werte)
{
    return backend().abfragen(sql, werte);
}

qint64 Verbindung::Ausfuehren(const QString& sql, const Parameter& werte)
{
    return backend().ausfuehren(sql, werte);
}

std::unique_ptr<Anweisung> Verbindung::Vorbereiten(const QString& sql)
{
    return backend().vorbereiten(sql);
}

QString Verbindung::AbfrageText(const QString& name)
{
    // Callers name a query as it is stored: the key finds it at once. Only a name in other
    // letter case is looked for among all of them, with the case folded.
    const Parameter parameter = {{QStringLiteral("name"), name}};
    Ergebnis e = backend().abfragen(
        QStringLiteral("SELECT SqlText, SqlTextServer FROM Abfragen WHERE Name = :name"), parameter);
    if (e.zeilen.empty())
        e = backend().abfragen(
            QStringLiteral("SELECT SqlText, SqlTextServer FROM Abfragen WHERE lower(Name) = lower(:name)"), parameter);
    if (e.zeilen.empty())
        throw DbFehler(fehlernr::UnbekannterName, QStringLiteral("Gespeicherte Abfrage nicht gefunden: %1").arg(name),
            QStringLiteral("Abfrage"));
    const auto& z = e.zeilen.front();
    // On a server, the server text wins only when it is present and not empty. If SqlTextServer is
    // NULL or empty, the common SqlText is used.
    if (m_backend->istServer() && !z[1].istNull() && !z[1].alsText().isEmpty())
        return z[1].alsText();
    return z[0].alsText();
}

Ergebnis Verbindung::AbfrageLesen(const QString& name, const Parameter& werte)
{
    return Abfragen(AbfrageText(name), werte);
}

void Verbindung::AbfrageZeilenweise(const QString& name, const Parameter& werte, ZeilenStrom& ziel)
{
    const QString sql = AbfrageText(name);
    backend().abfragenZeilenweise(sql, werte, ziel);
}

qint64 Verbindung::AbfrageAusfuehren(const QString& name, const Parameter& werte)
{
    return Ausfuehren(AbfrageText(name), werte);
}

QStringList Verbindung::Abfragen()
{
    QStringList r;
    const Ergebnis e = backend().abfragen(QStringLiteral("SELECT Name FROM Abfragen ORDER BY Name"), {});
    for (const auto& z : e.zeilen)
        r << z[0].alsText();
    return r;
}

void Verbindung::Begin(bool schreibsperre)
{
    if (m_transaktion)
        throw DbFehler(
            fehlernr::Allgemein, QStringLiteral("Es läuft bereits eine Transaktion."), QStringLiteral("Begin"));
    // The flag is set only after the engine has begun, so a failed begin leaves no transaction
    // recorded.
    backend().beginnen(schreibsperre);
    m_transaktion = true;
}

void Verbindung::Commit()
{
    if (!m_transaktion)
        throw DbFehler(fehlernr::Allgemein, QStringLiteral("Keine offene Transaktion."), QStringLiteral("Commit"));
    // A failed commit leaves m_transaktion set, so the destructor still rolls back.
    backend().festschreiben();
    m_transaktion = false;
}

void Verbindung::Rollback()
{
    if (!m_transaktion)
        throw DbFehler(fehlernr::Allgemein, QStringLiteral("Keine offene Transaktion."), QStringLiteral("Rollback"));
    // The flag is cleared before the attempt, so a failed rollback is not retried by the
    // destructor. m_verwerfen makes the destructor drop the backend instead of pooling it.
    m_transaktion = false;
    try {
        backend().zuruecksetzen();
    } catch (...) {
        m_verwerfen = true;
        throw;
    }
}

QStringList Verbindung::Tabellen()
{
    return backend().tabellen();
}

QStringList Verbindung::Spalten(const QString& tabelle)
{
    return backend().spalten(TabellenName(tabelle));
}

// The comparison ignores letter case, and the first catalogue entry that matches is returned.
QString Verbindung::TabellenName(const QString& name)
{
    for (const QString& t : backend().tabellen())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    throw DbFehler(fehlernr::UnbekannterName, QStringLiteral("Tabelle nicht gefunden: %1").arg(name),
        QStringLiteral("Katalog"), name);
}

QString Verbindung::SpaltenName(const QString& tabelle, const QString& spalte)
{
    // Spalten resolves the table through TabellenName first, so an unknown table throws the table
    // error before any column is compared.
    for (const QString& s : Spalten(tabelle))
        if (s.compare(spalte, Qt::CaseInsensitive) == 0)
            return s;
    throw DbFehler(fehlernr::UnbekannterName, QStringLiteral("Spalte nicht gefunden: %1").arg(spalte),
        QStringLiteral("Katalog"), tabelle);
}

Transaktion::Transaktion(Verbindung& verbindung, bool schreibsperre)
    : m_verbindung(verbindung)
{
    m_verbindung.Begin(schreibsperre);
}

Transaktion::~Transaktion()
{
    if (m_offen) {
        try {
            m_verbindung.Rollback();
        } catch (const DbFehler&) {
            // The destructor must not throw; a failed rollback leaves the connection unpooled.
        }
    }
}

void Transaktion::Commit()
{
    if (!m_offen)
        throw DbFehler(fehlernr::Allgemein, QStringLiteral("Die Transaktion ist bereits abgeschlossen."),
            QStringLiteral("Commit"));
    // m_offen stays true if Commit throws, so the destructor still rolls back.
    m_verbindung.Commit();
    m_offen = false;
}

void Transaktion::Rollback()
{
    if (!m_offen)
        throw DbFehler(fehlernr::Allgemein, QStringLiteral("Die Transaktion ist bereits abgeschlossen."),
            QStringLiteral("Rollback"));
    // Cleared first, so a rollback that throws is not tried a second time by the destructor.
    m_offen = false;
    m_verbindung.Rollback();
}

} // namespace korvella::data
