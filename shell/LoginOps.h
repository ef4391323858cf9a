#pragma once
// Operations of the way into the program: account sets, login, the built-in
// administrator of a new installation.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct AccountSet {
    qint64 id = 0;
    QString ztm, sjk, ljc, sj, bs, sfsy;
};

struct LoginUser {
    qint64 id = 0;
    QString qymc, yhdm, yhmc, cxfw, zfdbs, nzgly, cldj;
};

namespace LoginOps {

// The account sets of FZ001 in the built-in database, ordered by id.
QList<AccountSet> listAccountSets();
// Makes `set` the current account set: the business connection is moved to
// the set's database when it is not already there, and only then does the
// login context name the set. Raises DbError (the context is then unchanged).
void pickAccountSet(const AccountSet &set);
// Names offered in the login window: enabled users that are not built-in administrators.
QStringList loginUserNames();
// The enabled user of that name whose password matches, if any. Raises DbError.
std::optional<LoginUser> authenticate(const QString &name, const QString &password);
// Fills the user fields of the login context after a successful login.
void fillLoginContext(const LoginUser &user);

bool hasBuiltinAdministrator();
// Creates the built-in administrator "admin" with the given password and
// every right of the user screen.
void createBuiltinAdministrator(const QString &password);

} // namespace LoginOps
