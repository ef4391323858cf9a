/*
 * Reads, writes, deletes and lists the entries of ZYGL005 for one book at a time. Single entries
 * are found by id, bs and shop together, so an id from the other book or another shop counts as
 * gone and raises DbError. The list functions only build a condition and hand it to
 * ListSource::shopTable.
 */
#include "accounts/MoneyBookOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"

namespace {
// Shared by load and save: a text in another format would load as an invalid date.
const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kGone = QStringLiteral("该记录已不存在");
} // namespace

MoneyEntry MoneyBookOps::load(const MoneyBook &book, qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT fymc, je, zffs, jbr, rq, bz FROM ZYGL005 WHERE id = ? AND bs = ? AND SOFT_ZFDMC = ?"),
          {id, book.kind, LoginContext().ShopCode});
    if (!q.next())
        throw DbError(kGone);
    MoneyEntry e;
    e.id = id;
    e.fymc = q.text(0);
    e.je = q.dec(1);
    e.zffs = q.text(2);
    e.jbr = q.text(3);
    // An empty text gives an invalid QDate, which save turns back into an empty text, so an entry
    // without a date survives editing.
    e.rq = QDate::fromString(q.text(4), kDay);
    e.bz = q.text(5);
    return e;
}

qint64 MoneyBookOps::save(const MoneyBook &book, const MoneyEntry &e)
{
    // What the entry dialog refuses, with its texts.
    EntryChecks::required(e.fymc, book.emptyNameMessage());
    EntryChecks::text(book.nameLabel, e.fymc);
    for (const auto &[caption, value] : {std::pair{"支付方式", &e.zffs}, {"经办人", &e.jbr}, {"备注", &e.bz}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::withinLimit(book.amountLabel, e.je);
    const LoginContextData &c = LoginContext();
    // Both statements below begin with these seven values, so the order here must match the first
    // seven columns of each.
    const QVariantList values{e.fymc, PinyinInitials(e.fymc), e.je.toVariant(), e.zffs, e.jbr,
                              e.rq.isValid() ? e.rq.toString(kDay) : QString(), e.bz};
    // The operator is recorded on insert only; a later change leaves sys_Code and sys_Name as they
    // were.
    if (e.id == 0)
        return Sql::insertReturningId(
            QStringLiteral("INSERT INTO ZYGL005 (fymc, fymc_jm, je, zffs, jbr, rq, bz, bs, SOFT_ZFDMC, sys_Code, sys_Name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            values + QVariantList{book.kind, c.ShopCode, c.OperatorCode, c.OperatorName});
    const int n = Sql::exec(QStringLiteral("UPDATE ZYGL005 SET fymc = ?, fymc_jm = ?, je = ?, zffs = ?, jbr = ?, rq = ?, bz = ? "
                                           "WHERE id = ? AND bs = ? AND SOFT_ZFDMC = ?"),
                            values + QVariantList{e.id, book.kind, c.ShopCode});
    if (n != 1)
        throw DbError(kGone);
    return e.id;
}

void MoneyBookOps::remove(const MoneyBook &book, qint64 id)
{
    Transaction tx;
    const QVariantList key{id, book.kind, LoginContext().ShopCode};
    // The name is fetched before the delete because the log text needs it afterwards.
    const QVariant name = Sql::scalar(QStringLiteral("SELECT fymc FROM ZYGL005 WHERE id = ? AND bs = ? AND SOFT_ZFDMC = ?"), key);
    // An invalid value means no row was found, and the delete is then not tried. Either failure
    // throws ahead of the log entry and the commit.
    if (!name.isValid() || Sql::exec(QStringLiteral("DELETE FROM ZYGL005 WHERE id = ? AND bs = ? AND SOFT_ZFDMC = ?"), key) != 1)
        throw DbError(kGone);
    WriteSystemLog(book.logText.arg(name.toString()), QStringLiteral("删除"));
    tx.commit();
}

SqlCondition MoneyBookOps::kindCondition(const MoneyBook &book) { return SqlCondition::equals(QStringLiteral("bs"), book.kind); }

SqlCondition MoneyBookOps::condition(const MoneyBook &book, const MoneyBookQuery &q)
{
    SqlCondition c = kindCondition(book);
    // The right side is built first, so the choice between name and initials stays one term inside
    // the kind condition and cannot let in rows of the other book.
    if (!q.name.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("fymc"), q.name) || SqlCondition::contains(QStringLiteral("fymc_jm"), q.name);
    if (!q.method.isEmpty())
        c &= SqlCondition::contains(QStringLiteral("zffs"), q.method);
    return c && DateFilterCondition(QStringLiteral("rq"), q.dateFrom, q.dateTo);
}

ListSource MoneyBookOps::list(const MoneyBook &book, const MoneyBookQuery &q)
{
    return ListSource::shopTable(QStringLiteral("ZYGL005"), condition(book, q), QStringLiteral("id DESC"));
}

ListSource MoneyBookOps::list(const MoneyBook &book)
{
    return ListSource::shopTable(QStringLiteral("ZYGL005"), kindCondition(book), QStringLiteral("id DESC"));
}
