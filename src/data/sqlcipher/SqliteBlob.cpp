/*
 * Streams one column value of one row through the engine's incremental blob handles: the writer
 * fills a value that already has its final size piece by piece, and the reader hands out byte
 * ranges of it. Both wrap a BlobHandle, which owns the engine handle and turns each failed engine
 * call into a DbFehler through blobFehler. A writer must receive exactly the announced number of
 * bytes before abschliessen closes the handle, because closing is where buffered writes reach the
 * pages. The two factory functions return them behind the Backend interfaces.
 */
#include "SqliteBlob.h"

#include "../DbFehler.h"
#include "SqlCipherBackend.h"

#include <limits>

namespace korvella::data {
namespace {

// The connection's extended code is kept only when its low byte matches rc (rc 10 with extended
// 266 keeps 266); a code whose low byte differs falls back to rc. The text from deutscherText
// replaces the engine's message unless it is empty.
[[noreturn]] void blobFehler(sqlite3* db, int rc, const QString& vorgang, const QString& tabelle)
{
    EngineFehler e;
    e.code = sqlite3_extended_errcode(db);
    if (e.code == 0 || (e.code & 0xff) != (rc & 0xff))
        e.code = rc;
    e.text = QString::fromUtf8(sqlite3_errmsg(db));
    const int nr = sqliteFehlernummer(e.code, vorgang, e.text);
    const QString deutsch = deutscherText(nr, e);
    throw DbFehler(nr, deutsch.isEmpty() ? e.text : deutsch, vorgang, tabelle, std::move(e));
}

// Owns the engine's handle; closing it is where buffered writes reach the pages.
class BlobHandle {
public:
    BlobHandle(sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte, bool schreiben)
        : m_db(db)
        , m_tabelle(tabelle)
    {
        const int rc = sqlite3_blob_open(
            db, "main", tabelle.toUtf8().constData(), spalte.toUtf8().constData(), zeile, schreiben ? 1 : 0, &m_blob);
        if (rc != SQLITE_OK) {
            // Whatever the open left in m_blob is closed before throwing, because the destructor
            // does not run for a constructor that throws.
            sqlite3_blob_close(m_blob);
            m_blob = nullptr;
            blobFehler(db, rc, QStringLiteral("Binärwert öffnen"), tabelle);
        }
    }
    // Also runs after schliessen has set m_blob to null (closing null does nothing) and after a
    // failed write, so an abandoned writer still releases its handle.
    ~BlobHandle() { sqlite3_blob_close(m_blob); }
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;

    sqlite3_blob* get() const { return m_blob; }
    qint64 groesse() const { return sqlite3_blob_bytes(m_blob); }
    void schliessen()
    {
        // The handle is dropped before the result is checked, so a failed close is not tried again
        // by the destructor.
        const int rc = sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        if (rc != SQLITE_OK)
            fehler(rc, QStringLiteral("Binärwert schließen"));
    }
    [[noreturn]] void fehler(int rc, const QString& vorgang) const { blobFehler(m_db, rc, vorgang, m_tabelle); }

private:
    sqlite3* m_db;
    QString m_tabelle;
    sqlite3_blob* m_blob = nullptr;
};

class SqliteBlobSchreiber : public BlobSchreibziel {
public:
    SqliteBlobSchreiber(sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte)
        : m_blob(db, zeile, tabelle, spalte, true)
        , m_groesse(m_blob.groesse())
    {
    }

    void schreiben(QByteArrayView teil) override
    {
        if (teil.isEmpty())
            return;
        // The value cannot grow through the handle, so a piece past the announced size, or longer
        // than the engine's int length, is refused before any byte is written; with size 100,
        // position 90 and a piece of 20 this throws.
        if (teil.size() > m_groesse - m_position || teil.size() > std::numeric_limits<int>::max())
            throw DbFehler(fehlernr::Allgemein, QStringLiteral("Mehr Daten als angekündigt."),
                QStringLiteral("Binärwert schreiben"));
        const int rc = sqlite3_blob_write(
            m_blob.get(), teil.data(), static_cast<int>(teil.size()), static_cast<int>(m_position));
        if (rc != SQLITE_OK)
            m_blob.fehler(rc, QStringLiteral("Binärwert schreiben"));
        m_position += teil.size();
    }

    void abschliessen() override
    {
        // Only a value filled to its exact size is accepted; the close that follows can still
        // fail, since buffered writes reach the pages there.
        if (m_position != m_groesse)
            throw DbFehler(fehlernr::Allgemein, QStringLiteral("Weniger Daten als angekündigt."),
                QStringLiteral("Binärwert schreiben"));
        m_blob.schliessen();
    }

private:
    BlobHandle m_blob;
    qint64 m_groesse;
    qint64 m_position = 0;
};

class SqliteBlobLeser : public BlobLesequelle {
public:
    SqliteBlobLeser(sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte)
        : m_blob(db, zeile, tabelle, spalte, false)
        , m_groesse(m_blob.groesse())
    {
    }

    qint64 groesse() const override { return m_groesse; }

    QByteArray lesen(qint64 ab, qint64 anzahl) override
    {
        // Negative or out-of-range requests give an empty array rather than an error, which also
        // covers every read of an empty value.
        if (ab < 0 || anzahl < 0 || ab >= m_groesse)
            return {};
        // A read near the end is shortened: size 10, ab 8, anzahl 5 gives n = 2. The int limit
        // matches the engine's length and offset parameters.
        const qint64 n = std::min({anzahl, m_groesse - ab, qint64(std::numeric_limits<int>::max())});
        QByteArray teil(n, Qt::Uninitialized);
        const int rc = sqlite3_blob_read(m_blob.get(), teil.data(), static_cast<int>(n), static_cast<int>(ab));
        if (rc != SQLITE_OK)
            m_blob.fehler(rc, QStringLiteral("Binärwert lesen"));
        return teil;
    }

private:
    BlobHandle m_blob;
    qint64 m_groesse;
};

} // namespace

std::unique_ptr<BlobSchreibziel> sqliteBlobSchreiben(
    sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte)
{
    return std::make_unique<SqliteBlobSchreiber>(db, zeile, tabelle, spalte);
}

std::unique_ptr<BlobLesequelle> sqliteBlobLesen(
    sqlite3* db, sqlite3_int64 zeile, const QString& tabelle, const QString& spalte)
{
    return std::make_unique<SqliteBlobLeser>(db, zeile, tabelle, spalte);
}

} // namespace korvella::data
