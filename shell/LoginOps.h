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
// The same names read from another account set's database (by its locator),
// opened for this read only; an empty locator, or Conn's own, reads Conn.
// Raises DbError (also when the set's database does not exist).
QStringList loginUserNames(const QString &setLocator);
// The enabled user of that name whose password matches, if any. Raises DbError.
std::optional<LoginUser> authenticate(const QString &name, const QString &password);
// The same check in another account set's database, as loginUserNames(setLocator).
std::optional<LoginUser> authenticate(const QString &name, const QString &password, const QString &setLocator);
// Change of user, optionally to another account set. The user is checked in
// the pending set (or the current one). When accepted and a set is pending,
// the business connection moves there first: a failure raises DbError and
// leaves set, user and connection as they were. Then the set and user fields
// of the login context are filled; when the set changed, the parameters and
// company data of the old set are dropped (defaults until the main window
// reloads them). nullopt for an unknown user or a wrong password.
std::optional<LoginUser> changeUser(const QString &name, const QString &password, const std::optional<AccountSet> &pendingSet);
// Fills the user fields of the login context after a successful login.
void fillLoginContext(const LoginUser &user);

bool hasBuiltinAdministrator();
// Creates the built-in administrator "admin" with the given password, holding
// every right of the main menu.
void createBuiltinAdministrator(const QString &password);
// The rights user `userId` holds: the rights stored for him, or for the
// built-in administrator every right of the catalogue, whatever was stored
// when he was created, so a right a later version adds reaches him.
// Raises DbError.
QString heldRights(qint64 userId);

} // namespace LoginOps
