#pragma once
// Opening stock: the stock a shop holds when it starts, entered part by part
// as stock rows KCGL001 marked qckc_bs "1"; and the line of a purchase
// document (JHGL002) that the stock-line dialog edits for the goods receipt,
// the transfer in and the purchase order.

#include "core/common/Decimal.h"

#include <QString>

// One stock row or purchase line as the entry controls show it. Texts are
// kept as typed; `bz` is the remark (pjbz on a purchase line).
struct StockLine {
    qint64 id = 0; // 0: not stored yet
    QString pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, bz;
    Decimal kcsx, kcxx;            // stock upper and lower limit
    Decimal sl;                    // the quantity entered
    Decimal jhdj;                  // cost price
    Decimal xsdj, ycdj, pfdj, dbdj, wbdj; // sales, maker's, wholesale, transfer, foreign-currency price
};

// The five selling prices a cost price gives by the ratios bl_xsdj, bl_ycdj,
// bl_pfdj, bl_dbdj and bl_wbdj of the parameters.
struct SellingPrices {
    Decimal xsdj, ycdj, pfdj, dbdj, wbdj;
};
SellingPrices SellingPricesFor(const Decimal &cost);

namespace OpeningStockOps {

enum class Result {
    Saved,
    EmptyName,      // "[配件名称]不能为空!"
    ZeroQuantity,   // "入库[数量]不能为零!"
    EmptyWarehouse, // "[仓库]不能为空!"
    Duplicate,      // "您期初库存中己录入相同配件,不能再录入!"
    ReceiptPosted,  // "您己从入库单中做配件入库处理,期初库存不能再录入!"
    Initialised,    // opening stock initialised (csh_kc "Y") meanwhile
    Gone,           // the row or line was deleted meanwhile
    Posted,         // the purchase line was posted to stock meanwhile
};
QString messageFor(Result result);

// A new opening row: name and a quantity other than zero are required; then,
// in one transaction under the stock lock, the flag csh_kc, the receipt lock
// (a stock row not made as an opening row) and a stock row of the shop with
// the same code, name, model, origin and warehouse refuse it; otherwise the
// row is inserted with sl = qcsl = the quantity, the model's initials, the
// shop and the operator stamp. Raises DbError.
Result add(StockLine &line);

// Changes an opening row: name and warehouse are required; in one
// transaction under the stock lock, csh_kc and the duplicate test (other
// rows only) refuse it; otherwise the row's columns are written, qcsl
// becomes the quantity and sl moves by the difference of the opening
// quantities (sl = sl + new qcsl - old qcsl), so what was issued meanwhile
// stays issued. Raises DbError.
Result update(const StockLine &line);

// Deletes an opening row with its log "删除期初库存,配件名称为[name]", unless
// csh_kc is set. Raises DbError.
Result remove(qint64 id, QString *name = nullptr);

// The opening row (or a row with id 0 when it is gone). Raises DbError.
StockLine load(qint64 id);

// A purchase line not yet posted (rk_bs "0"): name and warehouse are
// required; the line's columns are written, sl, sl_yk and sl_kt all get the
// quantity, pjbz the remark. Raises DbError.
Result updatePurchaseLine(const StockLine &line);
StockLine loadPurchaseLine(qint64 id);

} // namespace OpeningStockOps
