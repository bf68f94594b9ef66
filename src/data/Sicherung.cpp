/*
 * Implements the folder locks that keep a backup from replacing an embedded database file while
 * connections are open, and writes and checks compacted, encrypted copies of such a file.
 * Nutzungsmarke takes a shared flock on the directory that holds the file and retries every 50 ms
 * until its timeout. Alleinnutzung first empties this process's connection pool and then tries an
 * exclusive flock on that directory without waiting. DatenbankVerdichten deletes any earlier copy
 * and has kopieSchreiben export the source into an attached file under the same password,
 * comparing row counts per table in the same read transaction. It then reopens the copy for
 * DatenbankPruefen's integrity check and fsyncs it, removing the copy on any failure. Engine
 * errors become DbFehler through fehler.
 */
#include "Sicherung.h"

#include "DbFehler.h"
#include "Verbindung.h"
#include "sqlcipher/SqlCipherBackend.h"

#include <sqlcipher/sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvella::data {
namespace {

const QString Vorgang = QStringLiteral("Datensicherung");

// Opens the directory that holds the database, not the file, so the flock taken on this descriptor
// is the folder lock. It returns -1 with errno set on failure. O_CLOEXEC keeps the descriptor, and
// with it the lock, out of programs started by exec.
int ordnerOeffnen(const QString& datenbank)
{
    const QByteArray ordner = QFile::encodeName(QFileInfo(datenbank).absolutePath());
    return ::open(ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

[[noreturn]] void inBenutzung(const QString& text)
{
    throw DbFehler(fehlernr::Gesperrt, text, Vorgang);
}

// The connection is closed on every way out.
struct Datei {
    sqlite3* db = nullptr;
    Datei() = default;
    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;
    ~Datei() { sqlite3_close_v2(db); }
};

// Prefers the connection's extended error code and falls back to `rc` when there is no handle or
// the handle reports 0. The text follows the same choice. The program's error number comes from
// the code, the SQL and the text. When no German text is known for it, a generic sentence with the
// engine's own message is used. The function never returns.
[[noreturn]] void fehler(sqlite3* db, int rc, const QString& sql = {})
{
    EngineFehler e;
    e.code = db ? sqlite3_extended_errcode(db) : rc;
    if (e.code == 0)
        e.code = rc;
    e.text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int nummer = sqliteFehlernummer(e.code, sql, e.text);
    QString text = deutscherText(nummer, e);
    if (text.isEmpty())
        text = QStringLiteral("Die Datenbank kann nicht gesichert werden: %1").arg(e.text);
    throw DbFehler(nummer, text, Vorgang, {}, std::move(e));
}

void ausfuehren(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fehler(db, rc, QString::fromUtf8(sql));
}

// Opened as the program opens it: key, extended codes, busy wait and the program's own functions
// (the export fills the expression indexes of the copy with its letter-case folding, which the
// program looks names up with).
void oeffnen(Datei& d, const QString& pfad, const QString& kennwort, int flags = SQLITE_OPEN_READWRITE)
{
    // Even when opening fails, the handle it may leave in d.db reaches fehler and is closed by
    // Datei's destructor.
    const int rc = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &d.db, flags, nullptr);
    if (rc != SQLITE_OK)
        fehler(d.db, rc);
    const QByteArray schluessel = kennwort.toUtf8();
    if (sqlite3_key(d.db, schluessel.constData(), static_cast<int>(schluessel.size())) != SQLITE_OK)
        fehler(d.db, SQLITE_ERROR);
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, 5000);
    const int probe = sqlCipherAufschliessen(d.db, pfad);
    if (probe != SQLITE_OK) {
        // The mask reduces an extended code to its primary code (for example, SQLITE_IOERR_READ
        // 266 & 0xff = 10, SQLITE_IOERR). A wrong key shows up as SQLITE_NOTADB once the first
        // page is read.
        if ((sqlite3_extended_errcode(d.db) & 0xff) == SQLITE_NOTADB)
            throw DbFehler(fehlernr::UngueltigesKennwort,
                QStringLiteral("Kennwort falsch oder die Datei ist keine Korvella-Datenbank."), Vorgang);
        fehler(d.db, probe);
    }
    sqlCipherFunktionenAnmelden(d.db);
}

struct Anweisung {
    sqlite3_stmt* s = nullptr;
    Anweisung() = default;
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;
    ~Anweisung() { sqlite3_finalize(s); }
};

// The length is passed explicitly, so the engine does not scan for a terminating NUL. A failure
// throws with the SQL text attached.
void vorbereiten(sqlite3* db, Anweisung& a, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &a.s, nullptr);
    if (rc != SQLITE_OK)
        fehler(db, rc, sql);
}

// Collects column 0 of every row as text; a NULL value becomes an empty string. Any end other than
// SQLITE_DONE throws, so a partial list is never returned.
QStringList texteLesen(sqlite3* db, const QString& sql)
{
    Anweisung a;
    vorbereiten(db, a, sql);
    QStringList werte;
    int rc;
    while ((rc = sqlite3_step(a.s)) == SQLITE_ROW)
        werte << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.s, 0)));
    if (rc != SQLITE_DONE)
        fehler(db, rc, sql);
    return werte;
}

// Quotes an identifier for SQL text by doubling embedded quotes; a"b becomes "a""b".
QString bezeichner(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// errno is saved before close() so that the close cannot overwrite the reason shown to the user.
void aufPlatteBringen(const QString& pfad)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int nr = errno;
        if (fd >= 0)
            ::close(fd);
        throw DbFehler(fehlernr::DatentraegerFehler,
            QStringLiteral("Die Kopie %1 kann nicht auf den Datenträger geschrieben werden: %2")
                .arg(pfad, QString::fromLocal8Bit(strerror(nr))),
            Vorgang);
    }
    ::close(fd);
}

void kopieSchreiben(const QString& quelle, const QString& kennwort, const QString& ziel)
{
    if (!QFileInfo(quelle).isFile())
        throw DbFehler(fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(quelle), Vorgang);
    // An attached database is opened with the main one's flags: CREATE makes the new copy.
    Datei d;
    oeffnen(d, quelle, kennwort, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    {
        Anweisung a;
        // The path and key are bound as parameters, so they need no quoting. SQLITE_TRANSIENT
        // makes the engine copy them, because the byte arrays are locals. The block finalizes the
        // ATTACH statement before the export starts.
        const QString sql = QStringLiteral("ATTACH DATABASE ?1 AS kompakt KEY ?2");
        vorbereiten(d.db, a, sql);
        const QByteArray pfad = QFile::encodeName(ziel);
        const QByteArray schluessel = kennwort.toUtf8();
        sqlite3_bind_text(a.s, 1, pfad.constData(), static_cast<int>(pfad.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(a.s, 2, schluessel.constData(), static_cast<int>(schluessel.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(a.s);
        if (rc != SQLITE_DONE)
            fehler(d.db, rc, sql);
    }
    // The copy is a new file: it gets the page size of new files, whatever the source has (a
    // file of an earlier version moves from 1 KiB to 4 KiB pages with its first compaction).
    const QByteArray seiten = "PRAGMA kompakt.cipher_page_size = " + QByteArray::number(NeueSeitengroesse);
    ausfuehren(d.db, seiten.constData());
    // One read transaction: the export and the row counts see the same state of the file.
    ausfuehren(d.db, "BEGIN");
    // The export copies the schema and every row of main into the attached file.
    ausfuehren(d.db, "SELECT sqlcipher_export('kompakt')");
    // rootpage > 0 leaves out tables without storage of their own. The escaped underscore is
    // matched literally, so only names beginning "sqlite_" are dropped; a table named "sqliteX" is
    // still counted.
    const QStringList tabellen = texteLesen(d.db,
        QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND rootpage > 0 "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    for (const QString& t : tabellen) {
        const QString sql = QStringLiteral("SELECT (SELECT count(*) FROM main.%1) = (SELECT count(*) FROM kompakt.%1)")
                                .arg(bezeichner(t));
        // value(0) yields an empty string if no row came back, which also counts as a mismatch.
        // The throw leaves the transaction open; Datei's destructor closes the connection, and
        // DatenbankVerdichten's catch deletes the file.
        if (texteLesen(d.db, sql).value(0) != u"1")
            throw DbFehler(fehlernr::DateiBeschaedigt,
                QStringLiteral("Die verdichtete Kopie enthält in der Tabelle %1 nicht alle Datensätze.").arg(t),
                Vorgang, t);
    }
    // Ends the read transaction before the copy is detached.
    ausfuehren(d.db, "COMMIT");
    ausfuehren(d.db, "DETACH DATABASE kompakt");
}

} // namespace

// A backup holding the folder makes flock fail with EWOULDBLOCK. EINTR is simply retried. Both
// wait 50 ms per round, so the default 60000 ms allows about 1200 tries before DbFehler. Any other
// error gives up without a hold and without an exception. The descriptor is closed before the
// throw, because a constructor that throws runs no destructor.
Nutzungsmarke::Nutzungsmarke(const QString& datenbank, int wartenMs)
    : m_fd(ordnerOeffnen(datenbank))
{
    if (m_fd < 0)
        return;
    QElapsedTimer uhr;
    uhr.start();
    while (::flock(m_fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        if (uhr.elapsed() >= wartenMs) {
            ::close(m_fd);
            m_fd = -1;
            inBenutzung(QStringLiteral("Die Datenbank wird gerade gesichert. Bitte versuchen Sie es nach dem Ende "
                                       "der Datensicherung erneut."));
        }
        QThread::msleep(50);
    }
}

Nutzungsmarke::~Nutzungsmarke()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Alleinnutzung::Alleinnutzung(const QString& datenbank)
{
    // Idle pooled connections of this process would otherwise keep their shared hold and make the
    // exclusive lock fail against this process itself.
    Verbindung::PoolLeeren();
    m_fd = ordnerOeffnen(datenbank);
    // -1 stands for "no descriptor"; errno then still carries the reason from open().
    const int gesperrt = m_fd < 0 ? -1 : ::flock(m_fd, LOCK_EX | LOCK_NB);
    // No descriptor, or any lock error other than EWOULDBLOCK, is reported as no access, with the
    // system's text. Unlike Nutzungsmarke, this never goes on without a lock.
    if (gesperrt != 0 && (m_fd < 0 || errno != EWOULDBLOCK)) {
        const int nr = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        throw DbFehler(fehlernr::KeinZugriff,
            QStringLiteral("Der Ordner der Datenbank %1 kann nicht gesperrt werden: %2")
                .arg(datenbank, QString::fromLocal8Bit(strerror(nr))),
            Vorgang);
    }
    // EWOULDBLOCK means some connection holds the folder; the caller gets "in use" at once, with
    // no waiting.
    if (gesperrt != 0) {
        ::close(m_fd);
        m_fd = -1;
        inBenutzung(QStringLiteral("Die Datenbank ist noch geöffnet (in einem anderen Fenster, Programm oder an "
                                   "einem anderen Arbeitsplatz)."));
    }
}

Alleinnutzung::~Alleinnutzung()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DatenbankVerdichten(const QString& quelle, const QString& kennwort, const QString& ziel)
{
    if (!QFileInfo(quelle).isFile())
        throw DbFehler(fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(quelle), Vorgang);
    // Removes the copy and its rollback journal. It runs first, so ATTACH always creates a fresh
    // file rather than exporting into an old one, and again after any failure.
    const auto entfernen = [&] {
        QFile::remove(ziel);
        QFile::remove(ziel + QStringLiteral("-journal"));
    };
    entfernen();
    try {
        // The copy is written, checked on a fresh connection, and only then forced to disk. catch
        // (...) rethrows the original exception unchanged after the cleanup.
        kopieSchreiben(quelle, kennwort, ziel);
        DatenbankPruefen(ziel, kennwort);
        aufPlatteBringen(ziel);
    } catch (...) {
        entfernen();
        throw;
    }
}

void DatenbankPruefen(const QString& pfad, const QString& kennwort)
{
    if (!QFileInfo(pfad).isFile())
        throw DbFehler(fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(pfad), Vorgang);
    Datei d;
    // Read-only, so the check itself cannot change the file. A wrong password already throws
    // inside oeffnen.
    oeffnen(d, pfad, kennwort, SQLITE_OPEN_READONLY);
    const QStringList befund = texteLesen(d.db, QStringLiteral("PRAGMA integrity_check"));
    // A sound file yields exactly one row, "ok". Otherwise at most the first three findings are
    // joined with "; " into the message.
    if (befund != QStringList{QStringLiteral("ok")})
        throw DbFehler(fehlernr::DateiBeschaedigt,
            QStringLiteral("Die Datenbankdatei %1 ist beschädigt: %2")
                .arg(pfad, befund.mid(0, 3).join(QStringLiteral("; "))),
            Vorgang);
}

} // namespace korvella::data
