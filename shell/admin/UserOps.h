#pragma once
// Users, their rights and passwords (SJWH004). Every lookup of a user goes by
// the row's id, the key login fills into LoginContext().UserId.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct UserRow {
    qint64 id = 0;
    QString qymc, yhdm, yhmc, cxfw, bz, cldj, ckls, zhty, yhqx;
};

struct UserInput {
    qint64 id = 0;          // 0 for a new user
    QString qymc;           // the user's shop (所属企业)
    QString yhdm, yhmc, bz;
    QString password;       // empty on an edit keeps the stored password
    bool passwordTyped = false;
    QString cxfw;           // stored form: @A@,@B@
    bool disabled = false;  // zhty
    bool otherOperators = true; // cldj
    bool otherHistory = true;   // ckls
};

namespace UserOps {

// The users the screen lists: the administrator sees every user of every
// shop, anyone else those created under the own shop. Built-in
// administrators are never listed.
QList<UserRow> listUsers();
// The names of the rights drop-down: all users for the administrator, else
// the enabled users of the own shop.
QList<UserRow> rightsDropDown();
std::optional<UserRow> user(qint64 id);
QStringList shops(); // zfdjc of SJWH001 in id order

enum class SaveResult { Saved, DuplicateName };
// Adds or updates a user; refuses a name the shop already has. Returns the
// new id through *id on an add.
SaveResult saveUser(const UserInput &in, qint64 *id = nullptr);
// Deletes a user and logs it; the logged-in user's own row is refused.
enum class DeleteResult { Deleted, OwnAccount, Missing };
DeleteResult deleteUser(qint64 id);
// Stores the rights of a user and logs it.
void setRights(qint64 id, const QStringList &codes);
QString buildPermissionString(const QStringList &codes);

// "@own@" followed by ",@shop@" for every ticked shop in list order.
QString buildScope(const QString &ownShop, const QStringList &tickedShops);
// The scope as shown: the shop names without the "@" signs.
QString displayScope(const QString &stored);

enum class PasswordChange { Changed, WrongOldPassword };
// Changes the logged-in user's password after checking the old one.
PasswordChange changeOwnPassword(const QString &oldPassword, const QString &newPassword);

} // namespace UserOps
