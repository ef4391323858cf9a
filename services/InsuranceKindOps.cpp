/*
 * Adds, changes and deletes rows of BXGL003 and words the refusals for the user. add and change
 * share one sequence: blank check, transaction, lock, look for the name, write, commit. A refusal
 * comes back as a Result, which addMessage and changeMessage put into words for their own case.
 * Returns taken before the commit leave the table as it was.
 */
#include "services/InsuranceKindOps.h"

#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

namespace {

// Makes the kind writes of several workstations queue up, so that the
// look for a name and the write that follows it see the same list.
constexpr int kInsuranceKindLock = 727420;

// Call it after the Transaction on the same conn has been opened: the lock belongs to that
// transaction. A dialect that gives an empty statement gets no lock query.
void takeKindLock(const QString &conn)
{
    const QString lock = Dialect::of(Db::database(conn)).transactionLock(kInsuranceKindLock);
    if (!lock.isEmpty())
        SqlQuery(conn).run(lock);
}

// exceptId leaves one row out of the count: change passes its own id, add passes 0 because its row
// does not exist yet.
bool nameTaken(const QString &name, qint64 exceptId, const QString &conn)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM BXGL003 WHERE SOFT_ZFDMC = ? AND mc = ? AND id <> ?"),
                       {LoginContext().ShopCode, name, exceptId}, conn)
               .toInt()
        > 0;
}

const QString kDuplicate = QStringLiteral("数据库中己存在相同的险种名称,请重新输入!");

} // namespace

QString InsuranceKindOps::addMessage(Result result)
{
    switch (result) {
    case Result::EmptyName:
        return QStringLiteral("请输入您要保存的[险种名称]!");
    case Result::DuplicateName:
        return kDuplicate;
    // Neither outcome has a text here: add does not return Gone, and Done is success.
    case Result::Gone:
    case Result::Done:
        break;
    }
    return {};
}

QString InsuranceKindOps::changeMessage(Result result)
{
    switch (result) {
    case Result::EmptyName:
        return QStringLiteral("请双击选择您要修改的[险种名称]!");
    case Result::DuplicateName:
        return kDuplicate;
    case Result::Gone:
        return QStringLiteral("该险种己被删除!");
    case Result::Done:
        break;
    }
    return {};
}

InsuranceKindOps::Result InsuranceKindOps::add(const QString &name, const Decimal &amount, qint64 *id, const QString &conn)
{
    if (name.trimmed().isEmpty())
        return Result::EmptyName;
    const LoginContextData &login = LoginContext();
    Transaction tx(conn);
    takeKindLock(conn);
    if (nameTaken(name, 0, conn))
        return Result::DuplicateName;
    const qint64 newId = Sql::insertReturningId(
        QStringLiteral("INSERT INTO BXGL003 (mc, bxje, bfje, SOFT_ZFDMC, sys_Code, sys_Name) "
                       "VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
        {name, amount.toVariant(), amount.toVariant(), login.ShopCode, login.OperatorCode, login.OperatorName}, conn);
    tx.commit();
    if (id)
        *id = newId;
    return Result::Done;
}

InsuranceKindOps::Result InsuranceKindOps::change(qint64 id, const QString &name, const Decimal &amount, const QString &conn)
{
    if (name.trimmed().isEmpty())
        return Result::EmptyName;
    Transaction tx(conn);
    takeKindLock(conn);
    if (nameTaken(name, id, conn))
        return Result::DuplicateName;
    // Exactly one updated row counts as success. With 0 rows the id no longer exists, and
    // returning here skips the commit.
    if (Sql::exec(QStringLiteral("UPDATE BXGL003 SET mc = ?, bxje = ?, bfje = ? WHERE id = ?"),
                  {name, amount.toVariant(), amount.toVariant(), id}, conn)
        != 1)
        return Result::Gone;
    tx.commit();
    return Result::Done;
}

bool InsuranceKindOps::remove(qint64 id)
{
    return DeleteAndLog(QStringLiteral("BXGL003"), id, QStringLiteral("mc"), QStringLiteral("删除保险险种定义中险种为["),
                        QStringLiteral("]的项"));
}
