/*
 * Stores, loads and deletes the rows of WXGL009 and converts between tick boxes and the role text
 * kept in lb. kStaffRoles ties the two together: a role's position there is its position in the
 * flag lists of JoinRoles and RolesOf. save and load each rely on value lists that run in the same
 * order as the columns of their SQL.
 */
#include "repair/StaffOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "repair/RepairDataOps.h"

#include <QStringList>

// The texts are matched against stored lb values, so changing one stops RolesOf from recognising
// rows saved with the old text.
const std::array<StaffRole, 8> kStaffRoles = {{
    {"lb1", "接车员"},
    {"lb2", "修理工"},
    {"lb3", "领料员"},
    {"lb4", "仓管员"},
    {"lb5", "业务员"},
    {"lb6", "回访员"},
    {"lb7", "结算/出纳"},
    {"lb8", "索赔员"},
}};

QString StaffOps::JoinRoles(const QList<bool> &ticked)
{
    // A flag list shorter than kStaffRoles is accepted, the rest counting as not ticked. With the
    // second and seventh flags set the result is "修理工,结算/出纳".
    QStringList roles;
    for (int i = 0; i < int(kStaffRoles.size()) && i < ticked.size(); ++i) {
        if (ticked.at(i))
            roles << QString::fromUtf8(kStaffRoles[i].text);
    }
    return roles.join(QLatin1Char(','));
}

QList<bool> StaffOps::RolesOf(const QString &lb)
{
    QList<bool> out;
    for (const StaffRole &r : kStaffRoles)
        out << lb.contains(QString::fromUtf8(r.text));
    return out;
}

bool StaffOps::save(StaffRow &row)
{
    // These 16 values serve both statements below, so a new column has to go to the same place in
    // both. The initials are made anew on each save and so follow a changed name.
    const QVariantList values{row.wxbz, row.tcbl.toVariant(), row.gh, row.xm, PinyinInitials(row.xm), row.xb,
                              row.csrq, row.jg, row.sfzh, row.dh, row.sj, row.dx.toVariant(), row.jt.toVariant(),
                              row.zz, row.lb, row.bz};
    if (row.id == 0) {
        const LoginContextData &login = LoginContext();
        row.id = Sql::insertReturningId(
            QStringLiteral("INSERT INTO WXGL009 (wxbz, tcbl, gh, xm, xm_jm, xb, csrq, jg, sfzh, dh, sj, dx, jt, zz, lb, bz, "
                           "SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "RETURNING id"),
            values + QVariantList{login.ShopCode, login.OperatorCode, login.OperatorName});
        return true;
    }
    // The shop and operator stamps stay as they were inserted.
    return Sql::exec(QStringLiteral("UPDATE WXGL009 SET wxbz = ?, tcbl = ?, gh = ?, xm = ?, xm_jm = ?, xb = ?, csrq = ?, "
                                    "jg = ?, sfzh = ?, dh = ?, sj = ?, dx = ?, jt = ?, zz = ?, lb = ?, bz = ? WHERE id = ?"),
                     values + QVariantList{row.id})
        == 1;
}

StaffRow StaffOps::load(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, gh, xm, xb, csrq, jg, sfzh, dh, sj, zz, wxbz, lb, bz, dx, jt, tcbl FROM WXGL009 WHERE id = ?"),
          {id});
    StaffRow r;
    if (!q.next())
        return r;
    r.id = q.integer(0);
    // In the order of SELECT columns 1 to 12; the three decimals follow as 13 to 15.
    QString *texts[] = {&r.gh, &r.xm, &r.xb, &r.csrq, &r.jg, &r.sfzh, &r.dh, &r.sj, &r.zz, &r.wxbz, &r.lb, &r.bz};
    for (int i = 0; i < 12; ++i)
        *texts[i] = q.text(i + 1);
    r.dx = q.dec(13);
    r.jt = q.dec(14);
    r.tcbl = q.dec(15);
    return r;
}

bool StaffOps::remove(qint64 id)
{
    Transaction tx;
    // Read before the delete because the log entry needs the name.
    const QVariant name = Sql::scalar(QStringLiteral("SELECT xm FROM WXGL009 WHERE id = ?"), {id});
    if (!name.isValid())
        return false;
    Sql::exec(QStringLiteral("DELETE FROM WXGL009 WHERE id = ?"), {id});
    WriteSystemLog(QStringLiteral("删除员工资料,员工姓名为[") + name.toString() + QStringLiteral("]"), QStringLiteral("删除"));
    tx.commit();
    return true;
}

QList<RepairTeam> StaffOps::teams()
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT mc, bs FROM WXGL006 WHERE SOFT_ZFDMC = ? AND lb = ? ORDER BY id"),
          {LoginContext().ShopCode, RepairDataOps::kTeams});
    QList<RepairTeam> out;
    while (q.next())
        out << RepairTeam{q.text(0), q.text(1)};
    return out;
}
