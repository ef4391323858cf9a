/*
 * Keeps the asset list in ZYGL003 and the disposals in ZYGL004, and moves an asset from one to the
 * other. Statements that read, change or delete by id also test the shop, so an id from another
 * shop counts as missing. Checks on the entries run before the database is touched, and a row that
 * is no longer there raises DbError with one common text. Changes of more than one step commit
 * last, so an exception on the way leaves none of them committed.
 */
#include "accounts/FixedAssetOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Transaction.h"

namespace {

const QString kDay = QStringLiteral("yyyy-MM-dd");
const QString kGone = QStringLiteral("该资产记录已不存在");

// An invalid date is stored as empty text, which load reads back as an invalid date; a missing
// date therefore survives saving and loading.
QString day(const QDate &d) { return d.isValid() ? d.toString(kDay) : QString(); }

// Deletes one row of the shop by id and logs the name it held.
void removeLogged(const QString &table, qint64 id, const QString &logText)
{
    Transaction tx;
    // The name has to be read before the delete, as the log text needs it afterwards.
    const QVariant name = Sql::scalar(QStringLiteral("SELECT zcmc FROM %1 WHERE id = ? AND SOFT_ZFDMC = ?").arg(table),
                                      {id, LoginContext().ShopCode});
    // The delete must hit exactly one row. If another workstation removes the row between the two
    // statements, the count is 0 and this throws before anything is logged.
    if (!name.isValid() ||
        Sql::exec(QStringLiteral("DELETE FROM %1 WHERE id = ? AND SOFT_ZFDMC = ?").arg(table), {id, LoginContext().ShopCode}) != 1)
        throw DbError(kGone);
    // Logged before the commit, so an exception while logging also keeps the delete from being
    // committed.
    WriteSystemLog(logText.arg(name.toString()), QStringLiteral("删除"));
    tx.commit();
}

} // namespace

AssetRow FixedAssetOps::load(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT rzrq, zcbh, zcmc, ggxh, gjje, ssbm, dqzk, cfwz, bz FROM ZYGL003 WHERE id = ? AND SOFT_ZFDMC = ?"),
          {id, LoginContext().ShopCode});
    if (!q.next())
        throw DbError(kGone);
    AssetRow a;
    a.id = id;
    // Fields are read by position, so the SELECT list and these indexes have to change together.
    a.rzrq = QDate::fromString(q.text(0), kDay);
    a.zcbh = q.text(1);
    a.zcmc = q.text(2);
    a.ggxh = q.text(3);
    a.gjje = q.dec(4);
    a.ssbm = q.text(5);
    a.dqzk = q.text(6);
    a.cfwz = q.text(7);
    a.bz = q.text(8);
    return a;
}

// An id of 0 inserts a new asset and returns the id the database gave it; any other id updates
// that row and returns the same id.
qint64 FixedAssetOps::save(const AssetRow &a)
{
    // What the asset dialog refuses, with its texts.
    EntryChecks::required(a.zcmc, QStringLiteral("[资产名称]不能为空!"));
    // The pairs hold pointers to the strings, so the loop checks the caller's own values without
    // copying them.
    for (const auto &[caption, value] : {std::pair{"资产编号", &a.zcbh}, {"资产名称", &a.zcmc}, {"规格型号", &a.ggxh},
                                          {"所属部门", &a.ssbm}, {"当前状况", &a.dqzk}, {"存放位置", &a.cfwz}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::withinLimit(QStringLiteral("购进金额"), a.gjje);
    // These nine values serve both statements and must keep the column order of each. The insert
    // adds three, making twelve; the update adds id and shop, making eleven.
    const QVariantList values{day(a.rzrq), a.zcbh, a.zcmc, a.ggxh, a.gjje.toVariant(), a.ssbm, a.dqzk, a.cfwz, a.bz};
    const LoginContextData &c = LoginContext();
    if (a.id == 0)
        return Sql::insertReturningId(
            QStringLiteral("INSERT INTO ZYGL003 (rzrq, zcbh, zcmc, ggxh, gjje, ssbm, dqzk, cfwz, bz, SOFT_ZFDMC, sys_Code, sys_Name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            values + QVariantList{c.ShopCode, c.OperatorCode, c.OperatorName});
    // sys_Code and sys_Name are left out, so an edited asset keeps the operator who first entered
    // it.
    const int n = Sql::exec(QStringLiteral("UPDATE ZYGL003 SET rzrq = ?, zcbh = ?, zcmc = ?, ggxh = ?, gjje = ?, ssbm = ?, "
                                           "dqzk = ?, cfwz = ?, bz = ? WHERE id = ? AND SOFT_ZFDMC = ?"),
                            values + QVariantList{a.id, c.ShopCode});
    if (n != 1)
        throw DbError(kGone);
    return a.id;
}

void FixedAssetOps::remove(qint64 id)
{
    removeLogged(QStringLiteral("ZYGL003"), id, QStringLiteral("删除资产列表中资产名称为[%1]记录"));
}

// Records the disposal and removes the asset in one transaction. The record takes its number, name
// and model from the given AssetDisposal, not from the stored asset row.
void FixedAssetOps::dispose(qint64 assetId, const AssetDisposal &d)
{
    // What the disposal dialog refuses, with its texts.
    for (const auto &[caption, value] : {std::pair{"资产编号", &d.zcbh}, {"资产名称", &d.zcmc}, {"规格型号", &d.ggxh},
                                          {"减少方式", &d.jsfs}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::withinLimit(QStringLiteral("所得金额"), d.sdje);
    const LoginContextData &c = LoginContext();
    Transaction tx;
    Sql::exec(QStringLiteral("INSERT INTO ZYGL004 (zcbh, zcmc, ggxh, jsrq, jsfs, sdje, bz, SOFT_ZFDMC, sys_Code, sys_Name) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {d.zcbh, d.zcmc, d.ggxh, day(d.jsrq), d.jsfs, d.sdje.toVariant(), d.bz, c.ShopCode, c.OperatorCode, c.OperatorName});
    // If two workstations dispose of one asset, the second delete finds no row and throws, so its
    // disposal record is not committed and the asset is not recorded as disposed of twice.
    if (Sql::exec(QStringLiteral("DELETE FROM ZYGL003 WHERE id = ? AND SOFT_ZFDMC = ?"), {assetId, c.ShopCode}) != 1)
        throw DbError(kGone);
    tx.commit();
}

// Deletes only the disposal record; the asset is not put back into ZYGL003.
void FixedAssetOps::removeDisposal(qint64 id)
{
    removeLogged(QStringLiteral("ZYGL004"), id, QStringLiteral("删除资产减少中资产名称为[%1]记录"));
}

// Descending id puts the latest entries at the top.
ListSource FixedAssetOps::assets() { return ListSource::shopTable(QStringLiteral("ZYGL003"), {}, QStringLiteral("id DESC")); }

ListSource FixedAssetOps::disposals() { return ListSource::shopTable(QStringLiteral("ZYGL004"), {}, QStringLiteral("id DESC")); }
