/*
 * Reads and changes the user rows of SJWH004. Queries for whole rows share kColumns and go through
 * readAll() and readRow(), while LoginContext() decides which users are listed and whose password
 * is changed. Changes run in a Transaction that looks at the stored data before writing and calls
 * commit() last; a failed check leaves without it. Edits, deletions, rights and password changes
 * also write a system log entry ahead of the commit.
 */
#include "shell/admin/UserOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/PasswordHash.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

namespace {
// readRow() reads these by position, from id at 0 to yhqx at 9, so both must change together. The
// password hash in yhmm is left out and does not reach a UserRow.
const QString kColumns = QStringLiteral("id, qymc, yhdm, yhmc, cxfw, bz, cldj, ckls, zhty, yhqx");

UserRow readRow(SqlQuery &q)
{
    UserRow r;
    r.id = q.integer(0);
    r.qymc = q.text(1);
    r.yhdm = q.text(2);
    r.yhmc = q.text(3);
    r.cxfw = q.text(4);
    r.bz = q.text(5);
    r.cldj = q.text(6);
    r.ckls = q.text(7);
    r.zhty = q.text(8);
    r.yhqx = q.text(9);
    return r;
}

QList<UserRow> readAll(const QString &sql, const QVariantList &values)
{
    QList<UserRow> out;
    SqlQuery q;
    q.run(sql, values);
    while (q.next())
        out << readRow(q);
    return out;
}

QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
} // namespace

// The shop filter uses SOFT_ZFDMC, which saveUser() fills from the user's shop on an insert and
// does not touch on an update.
QList<UserRow> UserOps::listUsers()
{
    if (LoginContext().isBuiltInAdmin())
        return readAll(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM SJWH004 WHERE nzgly = 'N' ORDER BY id"), {});
    return readAll(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM SJWH004 WHERE nzgly = 'N' AND SOFT_ZFDMC = ? ORDER BY id"),
                   {LoginContext().ShopCode});
}

// Outside the administrator's branch this filters on qymc and on zhty = 'N', which is what
// saveUser() stores for a user who is not disabled. The administrator gets disabled users as well.
QList<UserRow> UserOps::rightsDropDown()
{
    if (LoginContext().isBuiltInAdmin())
        return listUsers();
    return readAll(QStringLiteral("SELECT ") + kColumns
                       + QStringLiteral(" FROM SJWH004 WHERE nzgly = 'N' AND zhty = 'N' AND qymc = ? ORDER BY id"),
                   {LoginContext().ShopCode});
}

// Has no nzgly condition, unlike the lists, so it finds a built-in administrator by id too.
std::optional<UserRow> UserOps::user(qint64 id)
{
    const auto rows = readAll(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM SJWH004 WHERE id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QStringList UserOps::shops()
{
    QStringList out;
    SqlQuery q;
    q.run(QStringLiteral("SELECT zfdjc FROM SJWH001 ORDER BY id"));
    while (q.next())
        out << q.text(0);
    return out;
}

UserOps::SaveResult UserOps::saveUser(const UserInput &in, qint64 *idOut)
{
    const LoginContextData &c = LoginContext();
    Transaction tx;
    // The row's own id is left out of the count, so an edit may keep its name. The same name in
    // another shop does not count as a duplicate.
    const int dup = Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM SJWH004 WHERE SOFT_ZFDMC = ? AND yhmc = ? AND id <> ?"),
                                {in.qymc, in.yhmc, in.id})
                        .toInt();
    if (dup > 0)
        return SaveResult::DuplicateName;
    // An update does not write qymc, so a user stays with the shop he was created for. An insert
    // starts with empty rights in yhqx; they are granted later through setRights().
    if (in.id != 0) {
        // Read before the update because the log entry needs the old name: renaming A to B is
        // logged as 修改[A]为[B].
        const auto old = user(in.id);
        if (!old)
            throw DbError(QStringLiteral("该用户已不存在"));
        Sql::exec(QStringLiteral("UPDATE SJWH004 SET yhdm = ?, yhmc = ?, bz = ?, cxfw = ?, cldj = ?, ckls = ?, zhty = ? WHERE id = ?"),
                  {in.yhdm, in.yhmc, in.bz, in.cxfw, yn(in.otherOperators), yn(in.otherHistory), yn(in.disabled), in.id});
        // passwordTyped alone decides whether the hash is replaced; whether the password is empty
        // is not looked at here.
        if (in.passwordTyped)
            Sql::exec(QStringLiteral("UPDATE SJWH004 SET yhmm = ? WHERE id = ?"), {PasswordHash::make(in.password), in.id});
        WriteSystemLog(QStringLiteral("修改[") + old->yhmc + QStringLiteral("]为[") + in.yhmc + QStringLiteral("]"), QStringLiteral("修改"));
        if (idOut)
            *idOut = in.id;
    } else {
        // The shop goes into qymc as well, so login, rights and password
        // changes find the user under the shop it was created for.
        const qint64 id = Sql::insertReturningId(
            QStringLiteral("INSERT INTO SJWH004 (qymc, zfdbs, yhdm, yhmc, yhmm, bz, cxfw, cldj, ckls, zhty, nzgly, yhqx, SOFT_ZFDMC, sys_Code, sys_Name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', '', ?, ?, ?) RETURNING id"),
            {in.qymc, c.ShopFlag, in.yhdm, in.yhmc, PasswordHash::make(in.password), in.bz, in.cxfw, yn(in.otherOperators),
             yn(in.otherHistory), yn(in.disabled), in.qymc, c.OperatorCode, c.OperatorName});
        if (idOut)
            *idOut = id;
    }
    // idOut is already set at this point, so the caller should rely on it only once Saved has been
    // returned.
    tx.commit();
    return SaveResult::Saved;
}

UserOps::DeleteResult UserOps::deleteUser(qint64 id)
{
    if (id == LoginContext().UserId)
        return DeleteResult::OwnAccount;
    Transaction tx;
    // Fetched before the row is deleted, since the log entry needs the user's name.
    const auto u = user(id);
    if (!u)
        return DeleteResult::Missing;
    Sql::exec(QStringLiteral("DELETE FROM SJWH004 WHERE id = ? AND nzgly = 'N'"), {id});
    WriteSystemLog(QStringLiteral("删除[") + u->yhmc + QStringLiteral("]"), QStringLiteral("删除"));
    tx.commit();
    return DeleteResult::Deleted;
}

// The codes qx1 and qx20 give "*qx1@,*qx20@", and an empty list gives an empty string. The token
// form must stay the same as that of PermissionToken(), which HasPermission() searches for.
QString UserOps::buildPermissionString(const QStringList &codes)
{
    QStringList tokens;
    for (const QString &c : codes)
        tokens << QStringLiteral("*") + c + QStringLiteral("@");
    return tokens.join(QLatin1Char(','));
}

// Replaces the whole rights string instead of adding to it, so codes must hold everything the user
// is to keep. An empty list takes all rights away.
void UserOps::setRights(qint64 id, const QStringList &codes)
{
    Transaction tx;
    const auto u = user(id);
    if (!u)
        throw DbError(QStringLiteral("该用户已不存在"));
    Sql::exec(QStringLiteral("UPDATE SJWH004 SET yhqx = ? WHERE id = ?"), {buildPermissionString(codes), id});
    WriteSystemLog(QStringLiteral("设定用户[") + u->yhmc + QStringLiteral("]权限"), QStringLiteral("权限"));
    tx.commit();
}

// Own shop A with B and C ticked gives "@A@,@B@,@C@". Duplicates are not removed: if the own shop
// is among the ticked ones, it appears twice.
QString UserOps::buildScope(const QString &ownShop, const QStringList &tickedShops)
{
    QString s = QStringLiteral("@") + ownShop + QStringLiteral("@");
    for (const QString &shop : tickedShops)
        s += QStringLiteral(",@") + shop + QStringLiteral("@");
    return s;
}

// Turns "@A@,@B@" into "A,B". remove() changes the string in place, hence the copy.
QString UserOps::displayScope(const QString &stored)
{
    QString s = stored;
    return s.remove(QLatin1Char('@'));
}

UserOps::PasswordChange UserOps::changeOwnPassword(const QString &oldPassword, const QString &newPassword)
{
    Transaction tx;
    const QVariant stored = Sql::scalar(QStringLiteral("SELECT yhmm FROM SJWH004 WHERE id = ?"), {LoginContext().UserId});
    // A missing row gives the same answer as a wrong password, so the caller cannot tell the two
    // apart.
    if (!stored.isValid() || !PasswordHash::verify(oldPassword, stored.toString()))
        return PasswordChange::WrongOldPassword;
    Sql::exec(QStringLiteral("UPDATE SJWH004 SET yhmm = ? WHERE id = ?"), {PasswordHash::make(newPassword), LoginContext().UserId});
    WriteSystemLog(QStringLiteral("修改用户[") + LoginContext().OperatorName + QStringLiteral("]密码"), QStringLiteral("修改"));
    tx.commit();
    return PasswordChange::Changed;
}
