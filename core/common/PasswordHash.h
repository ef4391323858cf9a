#pragma once
// The one password verifier of the program. Passwords are stored as
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// with a random 16-byte salt per password. Nothing else ever stores,
// compares, logs or shows a password.

#include <QString>

namespace PasswordHash {
QString make(const QString &password);
// True when `password` matches `stored`. An empty or malformed stored value
// never matches.
bool verify(const QString &password, const QString &stored);
bool looksHashed(const QString &stored);
}
