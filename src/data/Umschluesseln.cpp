/*
 * Gives an embedded database file a new password. It empties this process's pool and opens the
 * file with the old key. A brief exclusive transaction tests that no other connection is inside,
 * then the engine rekeys the file. The file is reopened with the new key as proof. fehler maps
 * engine errors to wrong password, in use, or general.
 */
#include "Umschluesseln.h"

#include "DbFehler.h"
#include "Verbindung.h"
#include "sqlcipher/SqlCipherBackend.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>

namespace korvella::data {
namespace {

const QString Vorgang = QStringLiteral("Umschlüsseln");

// The connection is closed on every way out.
struct Datei {
    sqlite3* db = nullptr;
    ~Datei() { sqlite3_close_v2(db); }
};

[[noreturn]] void fehler(sqlite3* db, int rc)
{
    // The mask keeps the primary code, so every extended variant of BUSY, LOCKED or NOTADB lands
    // in the same branch.
    const int code = (db ? sqlite3_extended_errcode(db) : rc) & 0xff;
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (code == SQLITE_NOTADB)
        throw DbFehler(fehlernr::UngueltigesKennwort,
            QStringLiteral("Kennwort falsch oder die Datei ist keine Korvella-Datenbank."), Vorgang);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw DbFehler(fehlernr::Gesperrt,
            QStringLiteral("Die Datenbank wird gerade benutzt; bitte alle Arbeitsplätze schließen. (%1)").arg(text),
            Vorgang);
    throw DbFehler(fehlernr::Allgemein, text, Vorgang);
}

void oeffnen(Datei& d, const QString& pfad, const QString& kennwort)
{
    // Without SQLITE_OPEN_CREATE, a path that vanished after the isFile check fails instead of
    // creating an empty file.
    const int rc = sqlite3_open_v2(pfad.toUtf8().constData(), &d.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        fehler(d.db, rc);
    const QByteArray schluessel = kennwort.toUtf8();
    // A wrong key is not reported here; it shows up in sqlCipherAufschliessen as SQLITE_NOTADB and
    // becomes the wrong-password error.
    sqlite3_key(d.db, schluessel.constData(), static_cast<int>(schluessel.size()));
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, 5000);
    // The pages keep their size: the engine re-encrypts them in place.
    if (sqlCipherAufschliessen(d.db, pfad) != SQLITE_OK)
        fehler(d.db, SQLITE_ERROR);
}

} // namespace

void DatenbankUmschluesseln(const QString& pfad, const QString& altesKennwort, const QString& neuesKennwort)
{
    if (!QFileInfo(pfad).isFile())
        throw DbFehler(fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Datenbankdatei wurde nicht gefunden: %1").arg(pfad), Vorgang);
    if (neuesKennwort.isEmpty())
        throw DbFehler(fehlernr::Allgemein, QStringLiteral("Das neue Kennwort ist leer."), Vorgang);
    Verbindung::PoolLeeren();
    {
        Datei d;
        oeffnen(d, pfad, altesKennwort);
        // Nobody else may be inside while the pages change their key.
        if (sqlite3_exec(d.db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            fehler(d.db, SQLITE_ERROR);
        const QByteArray neu = neuesKennwort.toUtf8();
        if (sqlite3_rekey(d.db, neu.constData(), static_cast<int>(neu.size())) != SQLITE_OK)
            fehler(d.db, SQLITE_ERROR);
    }
    // Proof that the file now opens with the new password.
    Datei probe;
    oeffnen(probe, pfad, neuesKennwort);
}

} // namespace korvella::data
