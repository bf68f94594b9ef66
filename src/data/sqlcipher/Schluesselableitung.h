#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace korvella::data {

// The key of an existing encrypted file, derived here rather than by the engine. The engine
// derives it from the password and the file's salt with PBKDF2-HMAC-SHA1 (64 000 rounds) through
// the generic digest interface of the crypto library, which spends most of its time allocating
// and wiping contexts: about 50 ms of every open. The same derivation with the digest's state
// kept between rounds takes a third of that; the engine then gets the raw key, "x'<hex>'", and
// uses the file as before. Empty when the fast way does not apply (an engine of another
// generation or other key settings, a file without a salt yet); the caller then hands the
// engine the password.
QByteArray RohschluesselAbleiten(const QString& pfad, const QByteArray& kennwort);

// PBKDF2-HMAC-SHA1 of `kennwort` and `salz`, `laenge` bytes (exposed for the test against the
// crypto library's own).
QByteArray Pbkdf2HmacSha1(const QByteArray& kennwort, const QByteArray& salz, int runden, int laenge);

// Overwrites the bytes of a key or password before they are freed.
void SchluesselLoeschen(QByteArray& schluessel);

} // namespace korvella::data
