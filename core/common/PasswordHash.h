#pragma once
// The one password verifier of the program. Passwords are stored as
// libsodium's Argon2id string ("$argon2id$v=19$m=...,t=...,p=...$salt$key"),
// memory-hard, with the interactive limits and a random salt per password.
// Hashes of the earlier form
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// still verify; `needsRehash` tells the login to replace them. Nothing else
// ever stores, compares, logs or shows a password.

#include <QString>

namespace PasswordHash {
QString make(const QString &password);
// True when `password` matches `stored`. An empty or malformed stored value
// never matches.
bool verify(const QString &password, const QString &stored);
bool looksHashed(const QString &stored);
// True when `stored` is not an Argon2id hash with the current limits: after a
// successful verification the caller stores make(password) in its place.
bool needsRehash(const QString &stored);
}
