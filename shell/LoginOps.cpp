#include "shell/LoginOps.h"
#include "core/common/Permissions.h"
#include "shell/admin/RightsCatalogue.h"
#include "core/common/LoginContext.h"
#include "core/common/PasswordHash.h"
#include "core/common/Workstation.h"
#include "core/data/TData.h"
#include "core/data/Transaction.h"

#include <QUuid>

namespace {
// The connection to read an account set's users from: Conn when the set is
// the current one, else a connection of its own for the read, closed again
// when this object goes. A set whose database is missing is an error, never
// created on the way.
class SetConnection {
public:
    explicit SetConnection(const QString &locator)
    {
        if (locator.isEmpty() || TData::isCurrentBusiness(locator))
            return;
        const auto loc = Locator::parse(locator);
        if (!loc)
            throw DbError(QStringLiteral("无效的数据库位置: %1").arg(locator));
        if (!Db::databaseExists(*loc))
            throw DbError(QStringLiteral("帐套数据库不存在: %1").arg(loc->isSqlite() ? loc->path : loc->database));
        m_name = QStringLiteral("set_") + QUuid::createUuid().toString(QUuid::Id128);
        Db::openRaw(m_name, *loc);
    }
    ~SetConnection()
    {
        if (m_name == Db::kConn)
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    SetConnection(const SetConnection &) = delete;
    SetConnection &operator=(const SetConnection &) = delete;
    const QString &name() const { return m_name; }

private:
    QString m_name = Db::kConn;
};

QStringList userNamesOn(const QString &conn)
{
    QStringList names;
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT yhmc FROM SJWH004 WHERE zhty = 'N' AND nzgly = 'N' ORDER BY id"));
    while (q.next())
        names << q.text(0);
    return names;
}

std::optional<LoginUser> authenticateOn(const QString &conn, const QString &name, const QString &password)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT id, qymc, yhdm, yhmc, cxfw, zfdbs, nzgly, cldj, yhmm FROM SJWH004 "
                         "WHERE yhmc = ? AND zhty = 'N' ORDER BY id"),
          {name});
    while (q.next()) {
        const QString stored = q.text(8);
        if (!PasswordHash::verify(password, stored))
            continue;
        LoginUser u;
        u.id = q.integer(0);
        u.qymc = q.text(1);
        u.yhdm = q.text(2);
        u.yhmc = q.text(3);
        u.cxfw = q.text(4);
        u.zfdbs = q.text(5);
        u.nzgly = q.text(6);
        u.cldj = q.text(7);
        // A hash of an older kind is replaced while the password is at hand;
        // the row keeps its hash when another workstation changed it meanwhile.
        if (PasswordHash::needsRehash(stored))
            Sql::exec(QStringLiteral("UPDATE SJWH004 SET yhmm = ? WHERE id = ? AND yhmm = ?"),
                      {PasswordHash::make(password), u.id, stored}, conn);
        return u;
    }
    return std::nullopt;
}
} // namespace

QList<AccountSet> LoginOps::listAccountSets()
{
    QList<AccountSet> out;
    SqlQuery q(Db::kConnZt);
    q.run(QStringLiteral("SELECT id, ztm, sjk, ljc, sj, bs, sfsy FROM FZ001 ORDER BY id ASC"));
    while (q.next()) {
        AccountSet s;
        s.id = q.integer(0);
        s.ztm = q.text(1);
        s.sjk = q.text(2);
        s.sj = q.text(4);
        s.bs = q.text(5);
        s.sfsy = q.text(6);
        // The row keeps the database name; where it lives comes from the
        // installation, so a restored or moved set opens where it now is.
        s.ljc = TData::setLocator(s.sjk, s.bs, q.text(3));
        out << s;
    }
    return out;
}

void LoginOps::pickAccountSet(const AccountSet &set)
{
    TData::switchBusiness(set.ljc);
    LoginContextData &c = LoginContext();
    c.CurrentDatabase = set.sjk;
    c.CurrentConnectionString = set.ljc;
    c.AccountSetName = set.ztm;
}

QStringList LoginOps::loginUserNames() { return userNamesOn(Db::kConn); }

QStringList LoginOps::loginUserNames(const QString &setLocator)
{
    SetConnection c(setLocator);
    return userNamesOn(c.name());
}

std::optional<LoginUser> LoginOps::authenticate(const QString &name, const QString &password)
{
    return authenticateOn(Db::kConn, name, password);
}

std::optional<LoginUser> LoginOps::authenticate(const QString &name, const QString &password, const QString &setLocator)
{
    SetConnection c(setLocator);
    return authenticateOn(c.name(), name, password);
}

std::optional<LoginUser> LoginOps::changeUser(const QString &name, const QString &password, const std::optional<AccountSet> &pendingSet)
{
    const auto user = authenticate(name, password, pendingSet ? pendingSet->ljc : QString());
    if (!user)
        return std::nullopt;
    const bool setChanges = pendingSet
                         && (!TData::isCurrentBusiness(pendingSet->ljc) || pendingSet->sjk != LoginContext().CurrentDatabase);
    // The new connection is opened before anything of the login changes.
    if (pendingSet)
        pickAccountSet(*pendingSet);
    fillLoginContext(*user);
    if (setChanges) {
        SystemParameters() = SystemParametersData();
        CompanyInfo() = CompanyInfoData();
    }
    return user;
}

void LoginOps::fillLoginContext(const LoginUser &u)
{
    LoginContextData &c = LoginContext();
    c.ShopCode = QStringLiteral("MORVIX");
    c.ShopCodeTag = QStringLiteral("@MORVIX@");
    c.ShopFlag = u.zfdbs;
    c.QueryScope = u.cxfw;
    c.OperatorCode = u.yhdm;
    c.OperatorName = u.yhmc;
    c.UserId = u.id;
    c.BuiltInAdminFlag = u.nzgly;
    c.ComputerName = Workstation::computerName();
    c.ComputerIP = Workstation::computerIP();
    c.OwnDocumentsFilter = u.cldj == QStringLiteral("N") ? LoginContextData::DocumentsFilter::OwnOnly
                                                         : LoginContextData::DocumentsFilter::All;
}

bool LoginOps::hasBuiltinAdministrator()
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM SJWH004 WHERE nzgly = 'Y'")).toInt() > 0;
}

void LoginOps::createBuiltinAdministrator(const QString &password)
{
    // Every right the rights screen can grant is stored for him as well;
    // what he holds is decided by heldRights, which reads the catalogue.
    const QString rights = AllRightsString();
    Transaction tx;
    if (!hasBuiltinAdministrator()) {
        Sql::exec(QStringLiteral("INSERT INTO SJWH004 (qymc, zfdbs, yhdm, yhmc, yhmm, bz, cxfw, cldj, ckls, zhty, nzgly, yhqx, "
                                 "SOFT_ZFDMC, sys_Code, sys_Name) "
                                 "VALUES ('MORVIX', '', 'admin', 'admin', ?, '', '@MORVIX@', 'Y', 'Y', 'N', 'Y', ?, 'MORVIX', 'admin', 'admin')"),
                  {PasswordHash::make(password), rights});
    }
    tx.commit();
}

QString LoginOps::heldRights(qint64 userId)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT nzgly, yhqx FROM SJWH004 WHERE id = ?"), {userId});
    if (!q.next())
        return QString();
    if (q.text(0) == QStringLiteral("Y"))
        return AllRightsString();
    return q.text(1);
}
