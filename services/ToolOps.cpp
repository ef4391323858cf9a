/*
 * Checks and stores tools, lendings and returns, and keeps a tool's state in step with its
 * lendings. Lending marks the tool in GJGL001 and adds a row to GJGL002; returning closes that
 * row, frees the tool and copies the lending to GJGL003. Steps that belong together share one
 * Transaction and count only after commit, so the early returns and exceptions before it leave
 * nothing stored. Conditional updates, whose row count is tested, decide who wins when two
 * requests meet.
 */
#include "services/ToolOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/Seams.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "toolkit/SearchClause.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");

QString dayText(const std::optional<QDate> &d) { return d ? d->toString(kDay) : QString(); }
// A date is stored as two columns, the text and this flag. A missing date gives an empty text and
// "0".
QString flag(const std::optional<QDate> &d) { return d ? QStringLiteral("1") : QStringLiteral("0"); }

// Reverses dayText and flag. The flag decides first: with "0" a text left in the date column is
// ignored. Only the first ten characters are parsed, so "2024-03-05 00:00:00" gives 2024-03-05,
// and a text that is no date gives no value.
std::optional<QDate> storedDay(const QString &flagText, const QString &date)
{
    if (flagText != QLatin1String("1"))
        return std::nullopt;
    const QDate d = QDate::fromString(date.left(10), kDay);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

QStringList ToolOps::states()
{
    return {kFree, kLent, QStringLiteral("送检"), QStringLiteral("维修"), QStringLiteral("损坏"), QStringLiteral("丢失"),
            QStringLiteral("采购")};
}

// The claim in lend spells out the same rule in SQL, with NULL counting as empty; change both
// together.
bool ToolOps::isFree(const QString &state) { return state.isEmpty() || state == kFree; }

QString ToolOps::emptyNameMessage() { return QStringLiteral("[名称]不能为空!"); }

ToolOps::SaveResult ToolOps::save(Tool &t)
{
    // Only the test trims; the name is stored as typed.
    if (t.mc.trimmed().isEmpty())
        return SaveResult::EmptyName;
    // What the register dialog's boxes take (the remark box has no limit).
    for (const auto &[caption, value] : {std::pair{"编号", &t.bh}, {"名称", &t.mc}, {"状态", &t.zt}, {"保修期", &t.bxq},
                                          {"供货商", &t.ghs}, {"保管员", &t.bgy}, {"检测周期", &t.jczq}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::withinLimit(QStringLiteral("数量"), t.sl);
    EntryChecks::withinLimit(QStringLiteral("总价值"), t.jz);
    // The order must match the column lists of both statements below, since the values are bound
    // by position. These 16 values are followed by three stamp values in the insert, 19 in all, or
    // by the id in the update, 17 in all.
    const QVariantList values{t.bh, t.mc, PinyinInitials(t.mc), WubiInitials(t.mc), t.zt, t.sl.toVariant(),
                              t.jz.toVariant(), dayText(t.gzrq), flag(t.gzrq), t.bxq, t.ghs, t.bgy,
                              dayText(t.zjjc), flag(t.zjjc), t.jczq, t.bz};
    if (t.id == 0) {
        const LoginContextData &login = LoginContext();
        QVariantList binds = values;
        binds << login.ShopCode << login.OperatorCode << login.OperatorName;
        // The new id goes back into t, so saving the same Tool again updates this row instead of
        // adding a second one.
        t.id = Sql::insertReturningId(
            QStringLiteral("INSERT INTO GJGL001 (bh, mc, mc_jm, mc_wbjm, zt, sl, jz, gzrq, gzrq_bs, bxq, ghs, bgy, zjjc, "
                           "zjjc_bs, jczq, bz, SOFT_ZFDMC, sys_Code, sys_Name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            binds);
    } else {
        QVariantList binds = values;
        binds << t.id;
        Sql::exec(QStringLiteral("UPDATE GJGL001 SET bh = ?, mc = ?, mc_jm = ?, mc_wbjm = ?, zt = ?, sl = ?, jz = ?, "
                                 "gzrq = ?, gzrq_bs = ?, bxq = ?, ghs = ?, bgy = ?, zjjc = ?, zjjc_bs = ?, jczq = ?, "
                                 "bz = ? WHERE id = ?"),
                  binds);
    }
    return SaveResult::Saved;
}

ToolOps::Tool ToolOps::load(qint64 id)
{
    Tool t;
    SqlQuery q;
    q.run(QStringLiteral("SELECT bh, mc, zt, sl, jz, gzrq, gzrq_bs, bxq, ghs, bgy, zjjc, zjjc_bs, jczq, bz "
                         "FROM GJGL001 WHERE id = ?"),
          {id});
    if (!q.next())
        return t;
    // Set only once the row is found; the early return above hands back a Tool whose id is still
    // 0.
    t.id = id;
    t.bh = q.text(QStringLiteral("bh"));
    t.mc = q.text(QStringLiteral("mc"));
    t.zt = q.text(QStringLiteral("zt"));
    t.sl = q.dec(QStringLiteral("sl"));
    t.jz = q.dec(QStringLiteral("jz"));
    t.gzrq = storedDay(q.text(QStringLiteral("gzrq_bs")), q.text(QStringLiteral("gzrq")));
    t.bxq = q.text(QStringLiteral("bxq"));
    t.ghs = q.text(QStringLiteral("ghs"));
    t.bgy = q.text(QStringLiteral("bgy"));
    t.zjjc = storedDay(q.text(QStringLiteral("zjjc_bs")), q.text(QStringLiteral("zjjc")));
    t.jczq = q.text(QStringLiteral("jczq"));
    t.bz = q.text(QStringLiteral("bz"));
    return t;
}

bool ToolOps::removeTool(qint64 id)
{
    return DeleteAndLog(QStringLiteral("GJGL001"), id, QStringLiteral("mc"), QStringLiteral("删除工具登记中工具名称为["),
                        QStringLiteral("]的工具"));
}

SqlCondition ToolOps::searchCondition(bool exact, const QString &name, const QString &code)
{
    // Both parts must hold. Only the name is also matched by its initials.
    return TextFilter(QStringLiteral("mc"), name, exact, Initials::PinyinAndWubi)
        && TextFilter(QStringLiteral("bh"), code, exact);
}

SqlCondition ToolOps::lendingSearchCondition(const QString &typed)
{
    // The brackets matter: && binds tighter than ||, so without them tools of other shops would
    // match by their initials. The state is not tested here, so a lent tool can be found too; lend
    // refuses it.
    return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), LoginContext().ShopCode)
        && (SqlCondition::startsWith(QStringLiteral("mc"), typed) || SqlCondition::startsWith(QStringLiteral("mc_jm"), typed));
}

QString ToolOps::messageFor(LendResult result)
{
    switch (result) {
    case LendResult::EmptyName:
        return QStringLiteral("借用工具名称不能为空!");
    case LendResult::NoTool:
        return QStringLiteral("请在[名称]框中查询出要借出的工具!");
    case LendResult::NoBorrower:
        return QStringLiteral("请输入[借用人]!");
    case LendResult::NotFree:
        return QStringLiteral("该工具不在空闲状态!");
    // Success has no message, so Lent falls through to the empty string.
    case LendResult::Lent:
        break;
    }
    return {};
}

ToolOps::LendResult ToolOps::lend(const Lending &l, qint64 *id, const QString &conn)
{
    // The checks run in this order and the first failure is the one reported; all of them come
    // before the transaction opens.
    if (l.mc.trimmed().isEmpty())
        return LendResult::EmptyName;
    if (l.glid == 0)
        return LendResult::NoTool;
    if (l.jyr.trimmed().isEmpty())
        return LendResult::NoBorrower;
    // What the lending dialog's boxes take (the remark box has no limit).
    for (const auto &[caption, value] : {std::pair{"名称", &l.mc}, {"编号", &l.bh}, {"借用人", &l.jyr},
                                          {"借用天数", &l.jyts}, {"经办人", &l.jbr}})
        EntryChecks::text(QString::fromUtf8(caption), *value);

    const LoginContextData &login = LoginContext();
    const QString day = l.rq.toString(kDay);
    // Every statement below must be given conn as well, or it would run outside this transaction
    // when the caller passes another connection.
    Transaction tx(conn);
    // The claim: only a free tool of the shop turns "借出"; a tool another
    // workstation lent (or set aside) after it was chosen changes no row.
    const int claimed = Sql::exec(QStringLiteral("UPDATE GJGL001 SET zt = ?, zjjyr = ?, zjjyrq = ? "
                                                 "WHERE id = ? AND SOFT_ZFDMC = ? AND (zt = ? OR zt = '' OR zt IS NULL)"),
                                  {kLent, l.jyr, day, l.glid, login.ShopCode, kFree}, conn);
    // If two workstations chose tool 7, the first update changes one row and sets "借出"; the second
    // then finds no free row, gets 0 and ends here without a lending.
    if (claimed != 1)
        return LendResult::NotFree;
    // The tool's number and name are copied into the lending, so the row can be read without the
    // register. ghbs is not among the columns, so the table itself must start it as '0', the value
    // that returnLending and removeLending look for.
    const qint64 newId = Sql::insertReturningId(
        QStringLiteral("INSERT INTO GJGL002 (glid, bh, mc, mc_jm, mc_wbjm, rq, jbr, jyr, jyts, zt, bz, SOFT_ZFDMC, "
                       "sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        {l.glid, l.bh, l.mc, PinyinInitials(l.mc), WubiInitials(l.mc), day, l.jbr, l.jyr, l.jyts, kLent, l.bz,
         login.ShopCode, login.OperatorCode, login.OperatorName},
        conn);
    tx.commit();
    // Handed out only after the commit, so the caller never gets the id of a lending that was
    // rolled back; id may be null.
    if (id)
        *id = newId;
    return LendResult::Lent;
}

bool ToolOps::returnLending(qint64 id, const QString &conn)
{
    const LoginContextData &login = LoginContext();
    // Taken once, so the lending and the return log carry the same day even around midnight.
    const QString today = Clock::today().toString(kDay);
    Transaction tx(conn);
    // The one statement that decides the return: a second request for the
    // same lending (a double click, another workstation) changes no row.
    const int returned = Sql::exec(QStringLiteral("UPDATE GJGL002 SET ghbs = '1', ghrq = ?, ghjbr = ? "
                                                  "WHERE id = ? AND SOFT_ZFDMC = ? AND ghbs = '0'"),
                                   {today, login.OperatorName, id, login.ShopCode}, conn);
    if (returned != 1)
        return false;
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT glid, jyr, rq FROM GJGL002 WHERE id = ?"), {id});
    // The update above has just matched this row, so a failed read is an error and not a refusal;
    // the throw comes before the commit and undoes the return.
    if (!q.next())
        throw DbError(QStringLiteral("借用记录读取失败"));
    // The row count is not tested: the tool may have been deleted from the register meanwhile, and
    // the return is still recorded.
    Sql::exec(QStringLiteral("UPDATE GJGL001 SET zt = ?, zjjyr = ?, zjjyrq = ? WHERE id = ? AND SOFT_ZFDMC = ?"),
              {kFree, q.text(1), q.text(2), q.integer(0), login.ShopCode}, conn);
    // The four leading values fill ghrq, the shop and the stamp; the fifth is the lending's id.
    // The stamp is that of the operator taking the return, while jbr is copied from the lending.
    Sql::exec(QStringLiteral("INSERT INTO GJGL003 (bh, mc, mc_jm, mc_wbjm, rq, jbr, jyr, jyts, bz, ghrq, SOFT_ZFDMC, "
                             "sys_Code, sys_Name) "
                             "SELECT bh, mc, mc_jm, mc_wbjm, rq, jbr, jyr, jyts, bz, ?, ?, ?, ? FROM GJGL002 WHERE id = ?"),
              {today, login.ShopCode, login.OperatorCode, login.OperatorName, id}, conn);
    tx.commit();
    return true;
}

bool ToolOps::removeLending(qint64 id)
{
    Transaction tx;
    SqlQuery q;
    q.run(QStringLiteral("SELECT glid, mc FROM GJGL002 WHERE id = ? AND ghbs = '0'"), {id});
    if (!q.next())
        return false;
    // Both are read before the delete, because the tool's update and the log text need them
    // afterwards.
    const qint64 tool = q.integer(0);
    const QString name = q.text(1);
    // Tests ghbs again, so a lending returned since the read above is not deleted.
    if (Sql::exec(QStringLiteral("DELETE FROM GJGL002 WHERE id = ? AND ghbs = '0'"), {id}) != 1)
        return false;
    Sql::exec(QStringLiteral("UPDATE GJGL001 SET zt = ?, zjjyr = '', zjjyrq = '' WHERE id = ? AND SOFT_ZFDMC = ?"),
              {kFree, tool, LoginContext().ShopCode});
    WriteSystemLog(QStringLiteral("删除工具借用中工具名称为[") + name + QStringLiteral("]的工具"), QStringLiteral("删除"));
    tx.commit();
    return true;
}

bool ToolOps::removeReturn(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM GJGL003 WHERE id = ?"), {id}) == 1;
}
