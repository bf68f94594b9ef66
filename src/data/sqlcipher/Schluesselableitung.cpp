/*
 * Derives the key of an existing encrypted file from the password and the file's first 16 bytes,
 * using a PBKDF2-HMAC-SHA1 built on copyable SHA-1 states. The result is passed to the engine as a
 * raw hex key. The work is done only when the engine itself reports generation 3 and 64000 default
 * rounds; otherwise an empty result makes the caller hand over the password. The key, the password
 * and the intermediate state are overwritten once they are no longer needed.
 */
#include "Schluesselableitung.h"

// The one-shot SHA-1 functions keep their state in a plain struct that can be copied between
// rounds; the library marks them deprecated in favour of the generic interface that costs the
// time saved here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvella::data {
namespace {

// The engine generation whose key settings this derivation reproduces.
constexpr int Runden = 64000;
// 32 key bytes become 64 hex digits in the raw key.
constexpr int Schluessellaenge = 32;
constexpr int Salzlaenge = 16;

// True when the engine derives keys as reproduced here: generation 3 with its default rounds.
bool engineLeitetSoAb()
{
    // The engine is probed once per process, on a private in-memory database.
    static const bool ja = [] {
        sqlite3* db = nullptr;
        // The open call may return a handle even when it fails, so the handle is closed either
        // way.
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        QByteArray version;
        QByteArray runden;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            version = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_default_kdf_iter", -1, &s, nullptr) == SQLITE_OK
            && sqlite3_step(s) == SQLITE_ROW)
            runden = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return version.startsWith("3.") && runden.toInt() == Runden;
    }();
    return ja;
}

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray& kennwort, const QByteArray& salz, int runden, int laenge)
{
    unsigned char k[SHA_CBLOCK] = {};
    // As HMAC requires, a key longer than one 64-byte block is first hashed to 20 bytes; a shorter
    // key is padded with zeros.
    if (kennwort.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(kennwort.constData()), static_cast<size_t>(kennwort.size()), k);
    else
        std::memcpy(k, kennwort.constData(), static_cast<size_t>(kennwort.size()));
    unsigned char block[SHA_CBLOCK];
    SHA_CTX innen;
    SHA_CTX aussen;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        block[i] = k[i] ^ 0x36;
    // The inner and outer pad blocks are hashed only once. Each HMAC after that starts from copies
    // of these two states.
    SHA1_Init(&innen);
    SHA1_Update(&innen, block, SHA_CBLOCK);
    for (int i = 0; i < SHA_CBLOCK; ++i)
        block[i] = k[i] ^ 0x5c;
    SHA1_Init(&aussen);
    SHA1_Update(&aussen, block, SHA_CBLOCK);

    QByteArray aus(laenge, Qt::Uninitialized);
    unsigned char u[SHA_DIGEST_LENGTH];
    unsigned char t[SHA_DIGEST_LENGTH];
    SHA_CTX c;
    // Output blocks are numbered from 1, and each number is appended to the salt as 4 big-endian
    // bytes. Example: a length of 32 takes 20 bytes from block 1 and 12 bytes from block 2.
    for (int nr = 1, pos = 0; pos < laenge; ++nr) {
        const unsigned char zaehler[4] = {static_cast<unsigned char>(nr >> 24), static_cast<unsigned char>(nr >> 16),
            static_cast<unsigned char>(nr >> 8), static_cast<unsigned char>(nr)};
        c = innen;
        SHA1_Update(&c, salz.constData(), static_cast<size_t>(salz.size()));
        SHA1_Update(&c, zaehler, sizeof zaehler);
        SHA1_Final(u, &c);
        c = aussen;
        SHA1_Update(&c, u, SHA_DIGEST_LENGTH);
        SHA1_Final(u, &c);
        std::memcpy(t, u, SHA_DIGEST_LENGTH);
        // The remaining runden - 1 HMACs each hash the previous one's output, and all outputs are
        // XORed into t. With runden of 1 or less, the block is the first HMAC alone.
        for (int r = 1; r < runden; ++r) {
            c = innen;
            SHA1_Update(&c, u, SHA_DIGEST_LENGTH);
            SHA1_Final(u, &c);
            c = aussen;
            SHA1_Update(&c, u, SHA_DIGEST_LENGTH);
            SHA1_Final(u, &c);
            for (int j = 0; j < SHA_DIGEST_LENGTH; ++j)
                t[j] ^= u[j];
        }
        const int n = std::min(SHA_DIGEST_LENGTH, laenge - pos);
        std::memcpy(aus.data() + pos, t, static_cast<size_t>(n));
        pos += n;
    }
    OPENSSL_cleanse(k, sizeof k);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    OPENSSL_cleanse(&innen, sizeof innen);
    OPENSSL_cleanse(&aussen, sizeof aussen);
    OPENSSL_cleanse(&c, sizeof c);
    return aus;
}

QByteArray RohschluesselAbleiten(const QString& pfad, const QByteArray& kennwort)
{
    // An empty password yields an empty result, as does an engine whose settings differ.
    if (kennwort.isEmpty() || !engineLeitetSoAb())
        return {};
    // The salt is the file's first 16 bytes; a new or empty file has none yet.
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salz = f.read(Salzlaenge);
    // A file shorter than 16 bytes has no salt yet.
    if (salz.size() != Salzlaenge)
        return {};
    QByteArray schluessel = Pbkdf2HmacSha1(kennwort, salz, Runden, Schluessellaenge);
    static constexpr char Ziffern[] = "0123456789abcdef";
    // The result is 67 bytes: x, a quote, 64 hex digits and a closing quote.
    QByteArray roh(2 * Schluessellaenge + 3, Qt::Uninitialized);
    char* p = roh.data();
    *p++ = 'x';
    *p++ = '\'';
    for (const char b : std::as_const(schluessel)) {
        *p++ = Ziffern[(static_cast<unsigned char>(b) >> 4) & 0xf];
        *p++ = Ziffern[static_cast<unsigned char>(b) & 0xf];
    }
    *p = '\'';
    // Only the binary key is wiped here; the returned text holds the same secret and is left to
    // its receiver.
    SchluesselLoeschen(schluessel);
    return roh;
}

void SchluesselLoeschen(QByteArray& schluessel)
{
    // Nothing is done for an empty array.
    if (schluessel.isEmpty())
        return;
    // data() makes the bytes this object's own first: a copy held elsewhere keeps its own.
    OPENSSL_cleanse(schluessel.data(), static_cast<size_t>(schluessel.size()));
    schluessel.clear();
}

} // namespace korvella::data
