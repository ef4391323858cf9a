/*
 * Stores, changes, deletes and loads opening-stock rows, and edits purchase lines through the same
 * StockLine. Two column tables drive both the writing and the reading, so the two kinds of row
 * differ only in their quantity and remark columns and their conditions. Writes to opening stock
 * open a transaction, take the lock, test the flag and then the other refusals, and commit last.
 * Refusals are returned as a Result that messageFor turns into text, while database failures
 * travel as exceptions.
 */
#include "masterdata/OpeningStockOps.h"

#include "masterdata/OpeningFlagsOps.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/Transaction.h"

namespace {

// Makes the opening-stock writes of several workstations queue up, so the
// duplicate test and the insert see each other.
constexpr int kOpeningStockLock = 727051;

// Call this after the Transaction has been opened, because the lock belongs to the transaction. An
// empty statement means the database in use has none to run, and the step is skipped.
void takeLock()
{
    const QString lock = Dialect::of(Db::database()).transactionLock(kOpeningStockLock);
    if (!lock.isEmpty())
        SqlQuery().run(lock);
}

// Ties a column name to a StockLine member, so that columnValues and readLine work from the same
// list. A column added to the table is written and read without further code, but it must exist in
// both KCGL001 and JHGL002.
struct TextColumn {
    const char *name;
    QString StockLine::*member;
};
// Columns shared by stock rows and purchase lines (the remark aside).
const TextColumn kTexts[] = {
    {"pjbm", &StockLine::pjbm}, {"pjmc", &StockLine::pjmc}, {"pjmc_jm", &StockLine::pjmc_jm},
    {"pjmc_wbjm", &StockLine::pjmc_wbjm}, {"cx", &StockLine::cx}, {"tycx", &StockLine::tycx},
    {"cd", &StockLine::cd},     {"dw", &StockLine::dw},     {"pjfl", &StockLine::pjfl},
    {"gg", &StockLine::gg},     {"ycbm", &StockLine::ycbm}, {"hhm", &StockLine::hhm},
    {"ck", &StockLine::ck},     {"hw", &StockLine::hw},
};
struct AmountColumn {
    const char *name;
    Decimal StockLine::*member;
};
// The quantity sl is left out on purpose of this table: an opening row stores it in sl and qcsl, a
// purchase line in sl, sl_yk and sl_kt, so the callers add it themselves.
const AmountColumn kAmounts[] = {
    {"kcsx", &StockLine::kcsx}, {"kcxx", &StockLine::kcxx}, {"jhdj", &StockLine::jhdj},
    {"xsdj", &StockLine::xsdj}, {"ycdj", &StockLine::ycdj}, {"pfdj", &StockLine::pfdj},
    {"dbdj", &StockLine::dbdj}, {"wbdj", &StockLine::wbdj},
};

// The shared columns with their values, the model's initials and the remark
// under `remarkColumn`.
void columnValues(const StockLine &l, const QString &remarkColumn, QStringList &names, QVariantList &values)
{
    // Names and values must grow in step, because the statements bind them by position. Callers
    // that append further columns have to keep the same order in both lists.
    for (const TextColumn &c : kTexts) {
        names << QString::fromLatin1(c.name);
        values << l.*(c.member);
    }
    for (const AmountColumn &c : kAmounts) {
        names << QString::fromLatin1(c.name);
        values << (l.*(c.member)).toVariant();
    }
    names << QStringLiteral("cx_jm") << remarkColumn;
    // The initials are computed from the model at each write, so they follow a changed model.
    // StockLine has no member for them.
    values << PinyinInitials(l.cx) << l.bz;
}

// The row of `select` (which names the quantity entered "entered" and the
// remark "remark"); a line with id 0 when there is none.
StockLine readLine(const QString &select, qint64 id)
{
    // The statement must yield the columns of both tables under their own names, plus id, entered
    // and remark; the aliases let one reader serve both kinds of row.
    SqlQuery q;
    q.run(select, {id});
    StockLine l;
    if (!q.next())
        return l;
    l.id = q.integer(QStringLiteral("id"));
    for (const TextColumn &c : kTexts)
        l.*(c.member) = q.text(QString::fromLatin1(c.name));
    for (const AmountColumn &c : kAmounts)
        l.*(c.member) = q.dec(QString::fromLatin1(c.name));
    l.sl = q.dec(QStringLiteral("entered"));
    l.bz = q.text(QStringLiteral("remark"));
    return l;
}

// Another stock row of the shop with the same code, name, model, origin and
// warehouse, compared as typed.
bool sameStockRow(const StockLine &l)
{
    // The line's own id is excluded so that an edited row does not match itself. The quantity and
    // the prices play no part: the same part in another warehouse is a different row, but the same
    // part at another price is a duplicate.
    return Sql::scalar(QStringLiteral("SELECT id FROM KCGL001 WHERE SOFT_ZFDMC = ? AND pjbm = ? AND pjmc = ? AND cx = ? "
                                      "AND cd = ? AND ck = ? AND id <> ? LIMIT 1"),
                       {LoginContext().ShopCode, l.pjbm, l.pjmc, l.cx, l.cd, l.ck, l.id})
        .isValid();
}

} // namespace

// Multiplies the cost by the ratio of each price without rounding here. A cost of 100 with bl_xsdj
// at 1.3 gives a sales price of 130.
SellingPrices SellingPricesFor(const Decimal &cost)
{
    const SystemParametersData &p = SystemParameters();
    return SellingPrices{cost * p.bl_xsdj, cost * p.bl_ycdj, cost * p.bl_pfdj, cost * p.bl_dbdj, cost * p.bl_wbdj};
}

QString OpeningStockOps::messageFor(Result result)
{
    switch (result) {
    case Result::EmptyName:
        return QStringLiteral("[配件名称]不能为空!");
    case Result::ZeroQuantity:
        return QStringLiteral("入库[数量]不能为零!");
    case Result::EmptyWarehouse:
        return QStringLiteral("[仓库]不能为空!");
    case Result::Duplicate:
        return QStringLiteral("您期初库存中己录入相同配件,不能再录入!");
    case Result::ReceiptPosted:
        return QStringLiteral("您己从入库单中做配件入库处理,期初库存不能再录入!");
    case Result::Initialised:
        return QStringLiteral("期初库存己初始化,不能再录入、修改、删除!");
    case Result::Gone:
        return QStringLiteral("该记录已被删除,不能修改!");
    case Result::Posted:
        return QStringLiteral("该配件己入库,不能修改!");
    case Result::Saved:
        break;
    }
    // Saved has no message, so callers must test the result before showing the text.
    return {};
}

OpeningStockOps::Result OpeningStockOps::add(StockLine &l)
{
    if (l.pjmc.isEmpty())
        return Result::EmptyName;
    // Only zero is refused; a negative quantity passes this test.
    if (l.sl == Decimal())
        return Result::ZeroQuantity;
    QStringList names;
    QVariantList values;
    columnValues(l, QStringLiteral("bz"), names, values);
    const LoginContextData &login = LoginContext();
    names << QStringLiteral("qckc_bs") << QStringLiteral("sl") << QStringLiteral("qcsl") << QStringLiteral("SOFT_ZFDMC")
          << QStringLiteral("sys_Code") << QStringLiteral("sys_Name");
    // The quantity is bound twice, for sl (on hand) and qcsl (opening). They start equal, and
    // update relies on qcsl to work out later corrections. The mark "1" is what load and update
    // look for.
    values << QStringLiteral("1") << l.sl.toVariant() << l.sl.toVariant() << login.ShopCode << login.OperatorCode
           << login.OperatorName;

    Transaction tx;
    // The lock comes before the tests: if it were taken after them, two workstations could both
    // find no duplicate and both insert.
    takeLock();
    if (OpeningFlagsOps::isInitialised(OpeningKind::Stock))
        return Result::Initialised;
    if (OpeningFlagsOps::stockMovementPosted())
        return Result::ReceiptPosted;
    // With id 0 the duplicate test leaves out no stored row, even if the caller passes a line that
    // was loaded earlier.
    l.id = 0;
    if (sameStockRow(l))
        return Result::Duplicate;
    const qint64 id = Sql::insertRow(QStringLiteral("KCGL001"), names, values);
    tx.commit();
    // The id is handed over only after the commit, so a line whose insert failed keeps id 0 and
    // still counts as not stored.
    l.id = id;
    return Result::Saved;
}

// Writes the shared columns first and then moves the quantities in a second statement. Suppose 10
// were entered and 3 issued, so sl is 7; correcting the opening quantity to 12 gives 7 + 12 - 10 =
// 9. The qcsl on the right-hand side is still the old value, as standard SQL evaluates it.
OpeningStockOps::Result OpeningStockOps::update(const StockLine &l)
{
    if (l.pjmc.isEmpty())
        return Result::EmptyName;
    if (l.ck.isEmpty())
        return Result::EmptyWarehouse;
    QStringList names;
    QVariantList values;
    columnValues(l, QStringLiteral("bz"), names, values);

    Transaction tx;
    takeLock();
    if (OpeningFlagsOps::isInitialised(OpeningKind::Stock))
        return Result::Initialised;
    if (sameStockRow(l))
        return Result::Duplicate;
    // No row changed means it was deleted in the meantime. The second statement also asks for the
    // opening mark, and failing there returns before the commit, so the columns written here are
    // not kept.
    if (Sql::updateRow(QStringLiteral("KCGL001"), names, values, l.id) == 0)
        return Result::Gone;
    // The quantity on hand moves by the change of the opening quantity, in
    // the database, so issues made meanwhile elsewhere stay counted.
    if (Sql::exec(QStringLiteral("UPDATE KCGL001 SET sl = ROUND(sl + ? - qcsl, 4), qcsl = ? WHERE id = ? AND qckc_bs = '1'"),
                  {l.sl.toVariant(), l.sl.toVariant(), l.id})
        != 1)
        return Result::Gone;
    tx.commit();
    return Result::Saved;
}

OpeningStockOps::Result OpeningStockOps::remove(qint64 id, QString *name)
{
    Transaction tx;
    takeLock();
    if (OpeningFlagsOps::isInitialised(OpeningKind::Stock))
        return Result::Initialised;
    // The name is read from the row being deleted, for the log text and for the caller's optional
    // pointer.
    if (!DeleteAndLog(QStringLiteral("KCGL001"), id, QStringLiteral("pjmc"), QStringLiteral("删除期初库存,配件名称为["),
                      QStringLiteral("]"), name))
        return Result::Gone;
    tx.commit();
    return Result::Saved;
}

StockLine OpeningStockOps::load(qint64 id)
{
    // The entered quantity is qcsl, not sl, so the dialog shows what was typed as opening stock
    // even after issues have lowered sl. A row without the opening mark is treated as not found.
    return readLine(QStringLiteral("SELECT *, qcsl AS entered, bz AS remark FROM KCGL001 WHERE id = ? AND qckc_bs = '1'"), id);
}

OpeningStockOps::Result OpeningStockOps::updatePurchaseLine(const StockLine &l)
{
    if (l.pjmc.isEmpty())
        return Result::EmptyName;
    if (l.ck.isEmpty())
        return Result::EmptyWarehouse;
    QStringList names;
    QVariantList values;
    columnValues(l, QStringLiteral("pjbz"), names, values);
    names << QStringLiteral("sl") << QStringLiteral("sl_yk") << QStringLiteral("sl_kt");
    values << l.sl.toVariant() << l.sl.toVariant() << l.sl.toVariant();
    // The id goes last because its placeholder stands in the WHERE clause, behind those of the
    // columns. Joining the names with " = ?, " and closing with " = ?" turns pjbm and pjmc into
    // "pjbm = ?, pjmc = ?".
    values << l.id;
    // The posted test is part of the UPDATE itself, so no posting can slip in between test and
    // write. When no row matches, a second query tells the two causes apart: a line that still
    // exists was posted, otherwise it is gone.
    Transaction tx;
    // Only a line not yet posted to stock (rk_bs "0") may change.
    if (Sql::exec(QStringLiteral("UPDATE JHGL002 SET %1 = ? WHERE id = ? AND rk_bs = '0'").arg(names.join(QStringLiteral(" = ?, "))),
                  values)
        == 0)
        return Sql::scalar(QStringLiteral("SELECT id FROM JHGL002 WHERE id = ?"), {l.id}).isValid() ? Result::Posted : Result::Gone;
    tx.commit();
    return Result::Saved;
}

StockLine OpeningStockOps::loadPurchaseLine(qint64 id)
{
    // Posted lines are loaded too; it is updatePurchaseLine that refuses to change them.
    return readLine(QStringLiteral("SELECT *, sl AS entered, pjbz AS remark FROM JHGL002 WHERE id = ?"), id);
}
