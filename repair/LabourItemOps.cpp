/*
 * Stores, loads and deletes the rows of the labour catalogue WXGL011. save chooses between INSERT
 * and UPDATE by the item's id and writes a new id back into the caller's item, so saving the same
 * object again updates its row instead of adding a second one.
 */
#include "repair/LabourItemOps.h"

#include "core/common/LoginContext.h"
#include "core/common/ShortCodes.h"
#include "core/data/Sql.h"

Decimal LabourItemOps::InternalValue(const Decimal &standard, const Decimal &ratio)
{
    // Only the product is rounded, not the factors: 1.25 at a ratio of 0.85 is 1.0625 and gives
    // 1.06.
    return (standard * ratio).rounded(2);
}

bool LabourItemOps::save(LabourItem &item)
{
    // The order must match the column lists of both statements below, which append the shop and
    // operator stamp or the id after these eleven values.
    const QVariantList values{item.xmbh, item.xmmc, item.xmmc_jm, WubiInitials(item.xmmc), item.wxcxfl, item.gz,
                              item.bzgs.toVariant(), item.bzdj.toVariant(), item.nbgs.toVariant(), item.nbdj.toVariant(),
                              item.bz};
    if (item.id == 0) {
        const LoginContextData &login = LoginContext();
        item.id = Sql::insertReturningId(
            QStringLiteral("INSERT INTO WXGL011 (xmbh, xmmc, xmmc_jm, xmmc_wbjm, wxcxfl, gz, bzgs, bzdj, nbgs, nbdj, bz, "
                           "SOFT_ZFDMC, sys_Code, sys_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
            values + QVariantList{login.ShopCode, login.OperatorCode, login.OperatorName});
        return true;
    }
    // The shop and operator columns are left out, so they keep what the insert stored.
    return Sql::exec(QStringLiteral("UPDATE WXGL011 SET xmbh = ?, xmmc = ?, xmmc_jm = ?, xmmc_wbjm = ?, wxcxfl = ?, gz = ?, "
                                    "bzgs = ?, bzdj = ?, nbgs = ?, nbdj = ?, bz = ? WHERE id = ?"),
                     values + QVariantList{item.id})
        == 1;
}

LabourItem LabourItemOps::load(qint64 id)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT id, xmbh, xmmc, xmmc_jm, wxcxfl, gz, bz, bzgs, bzdj, nbgs, nbdj FROM WXGL011 WHERE id = ?"), {id});
    LabourItem item;
    if (!q.next())
        return item;
    item.id = q.integer(0);
    item.xmbh = q.text(1);
    item.xmmc = q.text(2);
    item.xmmc_jm = q.text(3);
    item.wxcxfl = q.text(4);
    item.gz = q.text(5);
    item.bz = q.text(6);
    item.bzgs = q.dec(7);
    item.bzdj = q.dec(8);
    item.nbgs = q.dec(9);
    item.nbdj = q.dec(10);
    return item;
}

bool LabourItemOps::remove(qint64 id)
{
    return Sql::exec(QStringLiteral("DELETE FROM WXGL011 WHERE id = ?"), {id}) == 1;
}
