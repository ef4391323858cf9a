/*
 * Makes Argon2id strings and checks passwords against them or against the older PBKDF2 form, told
 * apart by prefix. verify asks looksHashed first, so unrecognised text fails before any key is
 * derived. needsRehash looks only at the stored text, never at a password, so its answer is useful
 * only after verify has succeeded.
 */
#include "core/common/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>

#include <sodium.h>

#include <stdexcept>

namespace {
constexpr int kKeyLength = 32;
const QString kPbkdf2Prefix = QStringLiteral("pbkdf2-sha256$");
const QString kArgonPrefix = QStringLiteral(crypto_pwhash_STRPREFIX);

void requireSodium()
{
    // A static local runs sodium_init once per process; a negative result means failure, while 1
    // only means it was already initialised.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

bool verifyPbkdf2(const QString &password, const QString &stored)
{
    // Exactly three separators give four parts, so the indexes 1 to 3 below exist.
    if (stored.count(QLatin1Char('$')) != 3)
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count comes from the stored text, so the upper limit bounds the time one check can take.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || key.size() != kKeyLength)
        return false;
    const QByteArray derived =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyLength);
    return constantTimeEqual(derived, key);
}
} // namespace

QString PasswordHash::make(const QString &password)
{
    requireSodium();
    const QByteArray p = password.toUtf8();
    // The size includes the terminating zero, which fromLatin1 relies on to find the end.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, p.constData(), quint64(p.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool PasswordHash::looksHashed(const QString &stored)
{
    // Strictly shorter, because the buffer size counts the terminating zero as well.
    if (stored.startsWith(kArgonPrefix))
        return stored.size() < crypto_pwhash_STRBYTES;
    return stored.startsWith(kPbkdf2Prefix) && stored.count(QLatin1Char('$')) == 3;
}

bool PasswordHash::verify(const QString &password, const QString &stored)
{
    if (!looksHashed(stored))
        return false;
    if (stored.startsWith(kPbkdf2Prefix))
        return verifyPbkdf2(password, stored);
    requireSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), p.constData(), quint64(p.size())) == 0;
}

bool PasswordHash::needsRehash(const QString &stored)
{
    if (!stored.startsWith(kArgonPrefix) || !looksHashed(stored))
        return true;
    requireSodium();
    const QByteArray s = stored.toLatin1();
    // Non-zero covers both other limits (1) and a string libsodium cannot parse (-1); either way
    // the hash is to be replaced.
    return crypto_pwhash_str_needs_rehash(s.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}
