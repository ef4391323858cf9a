/*
 * Copies lines of a purchase order into a goods receipt and keeps both heads, which are rows of
 * JHGL001, in step. transferWhole and transferPart take the same path: document lock, transaction,
 * order head, receipt head, lines, then finish, which fetches the order's new state and writes it
 * back with the total and the links. The refusals in lockOrder, requireReceipt and finish are
 * thrown as DbError before the commit. The returned OrderHeadValues carry the order's head and its
 * state after the transfer.
 */
#include "purchasing/OrderTransferOps.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "core/data/LineTransfer.h"
#include "core/data/Transaction.h"

namespace {

// The order lines go into the receipt with these columns as they stand.
const LineTransferSpec &lines()
{
    // Quantities and amounts, such as sl and jhje, are not among these columns, because they need
    // not cross over unchanged.
    static const LineTransferSpec spec{
        QStringLiteral("JHGL002"),
        QStringLiteral("ywdh_dh"),
        QStringLiteral("pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm, ck, hw, kcsx, kcxx,"
                       " jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name")
            .split(QStringLiteral(", ")),
        QStringLiteral("订货单的配件己被修改,请重新查询后再转入!")};
    return spec;
}

// Holds the order's document lock for the time of one transfer.
class OrderLock : public ScopedDocumentLock {
public:
    OrderLock(const PurchaseDocumentRef &doc, const QString &order, const QString &supplier)
        : ScopedDocumentLock(order, doc.shop, LoginContext().ComputerIP, doc.conn,
                             [&] { return OrderTransferOps::heldText(supplier, order); })
    {
    }
};

QString supplierOf(const PurchaseDocumentRef &doc, const QString &order)
{
    // Serves only the text shown when another user holds the order; an unknown order gives an
    // empty name here and is refused later by lockOrder.
    return Sql::scalar(QStringLiteral("SELECT gysmc FROM JHGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {doc.shop, order},
                       doc.conn)
        .toString();
}

// Locks the order head and reads it; refuses what may not be transferred.
OrderHeadValues lockOrder(const PurchaseDocumentRef &doc, const QString &order, bool whole)
{
    // Setting dh_bs to itself changes no value but locks the row until the transaction ends, so
    // the state read next cannot change before finish writes it. A missing order, or one whose
    // rk_bs is neither '2' nor '4', matches no row.
    if (Sql::exec(QStringLiteral("UPDATE JHGL001 SET dh_bs = dh_bs WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs IN ('2', '4')"),
                  {doc.shop, order}, doc.conn)
        != 1)
        throw DbError(QStringLiteral("订货单号为【") + order + QStringLiteral("】的单据己不存在或未开单,不能转入!"));
    SqlQuery q(doc.conn);
    q.run(QStringLiteral("SELECT gysmc, gysmc_jm, gysmc_wbjm, gysdm, lxr, lxdh, fkfs, fkfs_bs, fplx, ywy, bz, sl, dh_bs"
                         " FROM JHGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {doc.shop, order});
    q.next();
    // Columns 0 to 11 fill the members by position, after the number; dh_bs, column 12, is only
    // tested. transferState stays empty until finish.
    OrderHeadValues h{order,      q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6),
                      q.text(7),  q.text(8), q.text(9), q.text(10), q.dec(11), QString()};
    const QString state = q.text(12);
    if (state == QLatin1String("2"))
        throw DbError(OrderTransferOps::fullyTransferredText(order));
    if (whole && state == QLatin1String("1"))
        throw DbError(OrderTransferOps::partlyTransferredText(order));
    return h;
}

// After the lines moved: the order's state, both heads.
void finish(const PurchaseDocumentRef &doc, OrderHeadValues &h, bool stampReceipt)
{
    h.transferState = LineTransfer::sourceState(lines(), doc.shop, h.number, doc.conn);
    // The binds follow the question marks in textual order: shop and number for the sum, then
    // dh_bs if it is stamped, then shop and number again for the WHERE.
    QVariantList v{h.number, h.gysmc, h.gysmc_jm, h.gysmc_wbjm, h.gysdm, h.lxr, h.lxdh, h.fkfs, h.fkfs_bs, h.fplx,
                   h.taxRate.toVariant(), doc.shop, doc.number};
    // An rk_bs of '3' is kept, while '0' and '1' become '1'. zjje is summed from the receipt's
    // stored lines, 0 when there are none: amounts 10.5 and 20.25 give 30.75.
    QString sql = QStringLiteral(
        "UPDATE JHGL001 SET ywdh_dh = ?, gysmc = ?, gysmc_jm = ?, gysmc_wbjm = ?, gysdm = ?, lxr = ?, lxdh = ?,"
        " fkfs = ?, fkfs_bs = ?, fplx = ?, sl = ?, rk_bs = CASE WHEN rk_bs = '3' THEN '3' ELSE '1' END,"
        " zjje = (SELECT ROUND(COALESCE(SUM(jhje), 0), 4) FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?)");
    if (stampReceipt) {
        sql += QStringLiteral(", dh_bs = ?");
        v << h.transferState;
    }
    sql += QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs IN ('0', '1', '3')");
    v << doc.shop << doc.number;
    // No row matched, for one of two reasons: an empty state is reported as a missing receipt, any
    // other as one already approved.
    if (Sql::exec(sql, v, doc.conn) != 1)
        throw DbError(PurchaseDocumentOps::state(doc).isEmpty() ? PurchaseDocumentOps::missingText(doc.number)
                                                                : PurchaseDocumentOps::approvedText());
    // The link runs both ways: the receipt names the order, and the order names the receipt that
    // last took lines from it.
    if (Sql::exec(QStringLiteral("UPDATE JHGL001 SET ywdh_dh = ?, dh_bs = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                  {doc.number, h.transferState, doc.shop, h.number}, doc.conn)
        != 1)
        throw DbError(QStringLiteral("订货单号为【") + h.number + QStringLiteral("】的单据己不存在!"));
}

void requireReceipt(const PurchaseDocumentRef &doc)
{
    // Locks the receipt head and refuses a receipt settled meanwhile.
    if (Sql::exec(QStringLiteral("UPDATE JHGL001 SET rk_bs = rk_bs WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs IN ('0', '1', '3')"),
                  {doc.shop, doc.number}, doc.conn)
        != 1)
        throw DbError(PurchaseDocumentOps::state(doc).isEmpty() ? PurchaseDocumentOps::missingText(doc.number)
                                                                : PurchaseDocumentOps::approvedText());
}

} // namespace

QString OrderTransferOps::heldText(const QString &supplier, const QString &order)
{
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("供应商名称:") + supplier + cr2 + QStringLiteral("业务单号为:") + order + cr2
         + QStringLiteral("的单据己经被其它用户转入,你不能再转入!");
}

QString OrderTransferOps::zeroText() { return QStringLiteral("本次入库数全部为零，不能转入库！"); }
QString OrderTransferOps::negativeText() { return QStringLiteral("本次入库数不能为负数！"); }
QString OrderTransferOps::fullyTransferredText(const QString &order)
{
    return QStringLiteral("订货单号为【") + order + QStringLiteral("】的配件己全部入库,不能再转入!");
}
QString OrderTransferOps::partlyTransferredText(const QString &order)
{
    return QStringLiteral("订货单号为【") + order + QStringLiteral("】的单据己部分转入,请用[部分转入]转入其余配件!");
}

OrderHeadValues OrderTransferOps::transferWhole(const PurchaseDocumentRef &doc, const QString &order)
{
    // Declared outside the inner block, so the document lock outlives the transaction and is
    // released only after it has ended.
    OrderLock lock(doc, order, supplierOf(doc, order));
    OrderHeadValues h;
    {
        Transaction tx(doc.conn);
        h = lockOrder(doc, order, true);
        requireReceipt(doc);
        LineTransfer::copyOpen(lines(), doc.shop, order, doc.number, doc.conn);
        finish(doc, h, false);
        tx.commit();
    }
    return h;
}

OrderHeadValues OrderTransferOps::transferPart(const PurchaseDocumentRef &doc, const QString &order,
                                              const QMap<qint64, Decimal> &quantities)
{
    // Done before the lock and the transaction, so quantities refused here leave nothing held or
    // changed.
    const QMap<qint64, Decimal> taken = LineTransfer::taken(quantities, negativeText(), zeroText());
    OrderLock lock(doc, order, supplierOf(doc, order));
    OrderHeadValues h;
    {
        Transaction tx(doc.conn);
        h = lockOrder(doc, order, false);
        requireReceipt(doc);
        LineTransfer::copyChosen(lines(), doc.shop, order, doc.number, taken, doc.conn);
        finish(doc, h, true);
        tx.commit();
    }
    return h;
}

// Unless all is set, only lines whose sl_wr is not 0 come back. It reads the default connection
// and the login's shop, where the transfers use those of doc.
RowSet OrderTransferOps::pickLines(const QString &order, bool all)
{
    // One document's lines: read with one statement.
    return RowSet::read(Db::kConn,
                        QStringLiteral("SELECT id, pjbm, pjmc, cx, sl, sl_yr, sl_wr, sl_bc, jhdj, jhje, cd, dw, ycbm, hhm, pjfl, gg, pjbz"
                                       " FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?")
                            + (all ? QString() : QStringLiteral(" AND sl_wr <> 0")) + QStringLiteral(" ORDER BY id"),
                        {LoginContext().ShopCode, order}, RowSet::Reading::OneStatement);
}
