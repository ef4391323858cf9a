/*
 * Moves lines of a quotation into a sales order; both kinds of document keep their heads in
 * XSGL001 and their lines in XSGL002. The whole and the partial conversion take the same path:
 * document lock, transaction, lockQuotation, lockForChange on the order, copying through
 * LineTransfer, finish, commit. The QuotationHead read at the start is completed with the new
 * states by finish and returned to the caller. An exception on the way leaves before the commit.
 */
#include "sales/SalesConversionOps.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "core/data/LineTransfer.h"
#include "core/data/Transaction.h"

namespace {

// The quotation lines go into the sales order with these columns as they stand.
const LineTransferSpec &lines()
{
    // Built on first use and shared by both conversions and the state check. The list leaves out
    // sl and xsje, as quantity and amount depend on how much of a line is taken.
    static const LineTransferSpec spec{
        QStringLiteral("XSGL002"),
        QStringLiteral("ywdh_bj"),
        {QStringLiteral("glkc_id"), QStringLiteral("ck_dd"), QStringLiteral("pjbm"), QStringLiteral("pjmc"),
         QStringLiteral("pjmc_jm"), QStringLiteral("pjmc_wbjm"), QStringLiteral("cx"), QStringLiteral("cx_jm"),
         QStringLiteral("cd"), QStringLiteral("dw"), QStringLiteral("ck"), QStringLiteral("hw"), QStringLiteral("jhdj"),
         QStringLiteral("xsdj"), QStringLiteral("zzsl"), QStringLiteral("pjbm_dd"), QStringLiteral("pjmc_dd"),
         QStringLiteral("pjmc_jm_dd"), QStringLiteral("cx_dd"), QStringLiteral("cx_jm_dd"), QStringLiteral("cd_dd"),
         QStringLiteral("sl_dd"), QStringLiteral("xsdj_dd"), QStringLiteral("pjbz"), QStringLiteral("SOFT_ZFDMC"),
         QStringLiteral("sys_Code"), QStringLiteral("sys_Name")},
        QStringLiteral("报价单的配件己被修改,请重新查询后再转入!")};
    return spec;
}

// Holds the quotation's document lock for the time of one conversion.
class QuotationLock : public ScopedDocumentLock {
public:
    // The callback supplies the text for a lock held elsewhere, looking up the customer's name so
    // that the user can recognise the quotation.
    QuotationLock(const SalesDocumentRef &doc, const QString &quotation)
        : ScopedDocumentLock(quotation, doc.shop, LoginContext().ComputerIP, doc.conn, [&] {
              const QString customer = Sql::scalar(QStringLiteral("SELECT khmc FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                                                   {doc.shop, quotation}, doc.conn)
                                           .toString();
              return SalesConversionOps::heldText(customer, quotation);
          })
    {
    }
};

// Locks the quotation head and reads it; refuses what may not be converted.
QuotationHead lockQuotation(const SalesDocumentRef &doc, const QString &quotation)
{
    // Setting bj_bs to itself changes no value, but it locks the row and tests its state in one
    // statement, so no other transaction can alter the head between check and copy. A null bj_bs
    // counts as "0", which lets a quotation never converted before pass. Any count but 1 means it
    // is missing, in another state or fully converted.
    if (Sql::exec(QStringLiteral("UPDATE XSGL001 SET bj_bs = bj_bs WHERE SOFT_ZFDMC = ? AND ywdh = ?"
                                 " AND rk_bs IN ('2', '4') AND COALESCE(bj_bs, '0') <> '2'"),
                  {doc.shop, quotation}, doc.conn)
        != 1)
        throw DbError(QStringLiteral("报价单号为【") + quotation + QStringLiteral("】的单据己全部转入或己不存在,不能再转入!"));
    SqlQuery q(doc.conn);
    q.run(QStringLiteral("SELECT khmc, khmc_jm, khmc_wbjm, khdm, lxr, lxdh, fkfs, fkfs_bs, fplx, ywy, bz, ysfs, bzfs, sl"
                         " FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {doc.shop, quotation});
    // The row is certain to be there, since the update above has just matched it in the same
    // transaction.
    q.next();
    QuotationHead h;
    h.number = quotation;
    // The order must follow the SELECT list: these 13 fields take columns 0 to 12, and the tax
    // rate is column 13. A column added in one place only would shift values into the wrong
    // fields.
    QString *fields[] = {&h.khmc, &h.khmc_jm, &h.khmc_wbjm, &h.khdm, &h.lxr, &h.lxdh, &h.fkfs,
                         &h.fkfs_bs, &h.fplx, &h.ywy, &h.bz, &h.ysfs, &h.bzfs};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = q.text(i);
    // On the head, sl is the tax rate; on the lines in XSGL002, the column of the same name is a
    // quantity.
    h.taxRate = q.dec(13);
    return h;
}

// After the lines moved: the quotation's state and both heads.
void finish(const SalesDocumentRef &doc, QuotationHead &h, const QString &from)
{
    // Must run after the copy, so that the quantities just taken count towards the state.
    h.conversionState = LineTransfer::sourceState(lines(), doc.shop, h.number, doc.conn);
    h.orderState = SalesStates::next(SalesStates::Action::LineChange, from);
    // The total is summed again over all lines of the order, old and new: 100 already there plus
    // 50 copied gives 150. The condition on rk_bs accepts the order only in the state it was
    // locked in; otherwise the exception prevents the commit. The values ywy, bz, ysfs and bzfs
    // are not written here and only go back to the caller.
    if (Sql::exec(QStringLiteral("UPDATE XSGL001 SET rk_bs = ?, ywdh_bj = ?, bj_bs = ?, khmc = ?, khmc_jm = ?, khmc_wbjm = ?,"
                                 " khdm = ?, lxr = ?, lxdh = ?, fkfs = ?, fkfs_bs = ?, fplx = ?, sl = ?,"
                                 " zjje = (SELECT ROUND(COALESCE(SUM(xsje), 0), 4) FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?)"
                                 " WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = ?"),
                  {h.orderState, h.number, h.conversionState, h.khmc, h.khmc_jm, h.khmc_wbjm, h.khdm, h.lxr, h.lxdh, h.fkfs,
                   h.fkfs_bs, h.fplx, h.taxRate.toVariant(), doc.shop, doc.number, doc.shop, doc.number, from},
                  doc.conn)
        != 1)
        throw DbError(SalesDocumentOps::approvedText());
    // The two heads point at each other through ywdh_bj. A quotation converted in parts into
    // several orders keeps the number of the latest one.
    Sql::exec(QStringLiteral("UPDATE XSGL001 SET ywdh_bj = ?, bj_bs = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {doc.number, h.conversionState, doc.shop, h.number}, doc.conn);
}

} // namespace

QString SalesConversionOps::heldText(const QString &customer, const QString &quotation)
{
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("客户名称为:") + customer + cr2 + QStringLiteral("业务单号为:") + quotation + cr2
         + QStringLiteral("的单据己经被其它用户转入,你不能再转入!");
}

QString SalesConversionOps::allConvertedText(const QString &quotation)
{
    return QStringLiteral("报价单号为【") + quotation + QStringLiteral("】的单据己全部转入,不能再转入!");
}

QString SalesConversionOps::zeroText() { return QStringLiteral("本次销售数量全部为零，不能转入销售单！"); }
QString SalesConversionOps::negativeText() { return QStringLiteral("本次转入数量必须大于零！"); }

QuotationHead SalesConversionOps::convertWhole(const SalesDocumentRef &doc, const QString &quotation,
                                               const QString &expected)
{
    // Declared outside the transaction's block, so it is destroyed after the transaction, also
    // when an exception is thrown.
    QuotationLock lock(doc, quotation);
    QuotationHead h;
    {
        Transaction tx(doc.conn);
        h = lockQuotation(doc, quotation);
        // Reached when parts took more than was quoted: 10 quoted and 12 taken is not an exact
        // conversion, so the state stayed "1" although nothing is open. The mark needs its own
        // commit, and returning here leaves the order unlocked and unchanged.
        if (!LineTransfer::anyOpen(lines(), doc.shop, quotation, doc.conn)) {
            Sql::exec(QStringLiteral("UPDATE XSGL001 SET bj_bs = '2' WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                      {doc.shop, quotation}, doc.conn);
            tx.commit();
            h.conversionState = QStringLiteral("2");
            h.nothingOpen = true;
            return h;
        }
        // Both conversions lock the quotation head first and the order second. Keeping that
        // sequence stops two of them from waiting on each other in opposite order.
        const QString from = SalesDocumentOps::lockForChange(doc, expected);
        LineTransfer::copyOpen(lines(), doc.shop, quotation, doc.number, doc.conn);
        finish(doc, h, from);
        tx.commit();
    }
    return h;
}

QuotationHead SalesConversionOps::convertPart(const SalesDocumentRef &doc, const QString &quotation,
                                              const QMap<qint64, Decimal> &quantities, const QString &expected)
{
    // The quantities are checked before any lock is taken, so bad input holds up no other desk.
    const QMap<qint64, Decimal> taken = LineTransfer::taken(quantities, negativeText(), zeroText());
    QuotationLock lock(doc, quotation);
    QuotationHead h;
    {
        Transaction tx(doc.conn);
        h = lockQuotation(doc, quotation);
        const QString from = SalesDocumentOps::lockForChange(doc, expected);
        // Unlike the whole conversion, this path does not ask whether anything is open, because
        // more than the remaining quantity may be taken.
        LineTransfer::copyChosen(lines(), doc.shop, quotation, doc.number, taken, doc.conn);
        finish(doc, h, from);
        tx.commit();
    }
    return h;
}

// The test is for a remainder other than 0, not above 0. A line quoted at 10 with 12 taken has -2
// left and is still listed, though a whole conversion would not copy it.
RowSet SalesConversionOps::pickLines(const QString &quotation, bool all)
{
    // One document's lines: read with one statement.
    return RowSet::read(Db::kConn,
                        QStringLiteral("SELECT id, pjbm, pjmc, cx, sl, sl_yr, sl_wr, sl_bc, xsdj, xsje, cd, dw, ycbm, hhm, pjfl, gg, pjbz"
                                       " FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?")
                            + (all ? QString() : QStringLiteral(" AND sl_wr <> 0")) + QStringLiteral(" ORDER BY id"),
                        {LoginContext().ShopCode, quotation}, RowSet::Reading::OneStatement);
}
