/*
 * Hashes and checks passwords in libsodium's Argon2id string format. Both paths start the library
 * first, fold the password to upper case as UTF-8, and wipe that plain copy before returning or
 * throwing.
 */
#include "Kennwort.h"

#include <sodium.h>

#include <stdexcept>

namespace korvella::core {
namespace {

void sodiumStarten()
{
    // Function-local static: sodium_init runs once, and a failed start is remembered, so every
    // later call throws as well.
    static const bool bereit = sodium_init() >= 0;
    if (!bereit)
        throw std::runtime_error("libsodium konnte nicht gestartet werden");
}

} // namespace

QString KennwortHashBilden(const QString& kennwort)
{
    sodiumStarten();
    QByteArray klar = kennwort.toUpper().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(hash, klar.constData(), static_cast<unsigned long long>(klar.size()),
        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(klar.data(), static_cast<size_t>(klar.size()));
    if (rc != 0)
        throw std::runtime_error("Kennwort-Hash konnte nicht gebildet werden");
    return QString::fromLatin1(hash);
}

bool KennwortPruefen(const QString& hash, const QString& eingabe)
{
    sodiumStarten();
    const QByteArray h = hash.toLatin1();
    // The verify call needs a NUL-terminated string inside a STRBYTES buffer; an empty stored
    // hash, or one too long to leave room for the terminator, is rejected without calling it.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    char puffer[crypto_pwhash_STRBYTES] = {};
    std::copy(h.begin(), h.end(), puffer);
    QByteArray klar = eingabe.toUpper().toUtf8();
    const bool ok
        = crypto_pwhash_str_verify(puffer, klar.constData(), static_cast<unsigned long long>(klar.size())) == 0;
    sodium_memzero(klar.data(), static_cast<size_t>(klar.size()));
    return ok;
}

} // namespace korvella::core
