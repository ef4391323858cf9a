/*
 * Lists the sold lines a return may take back and writes return lines against them. The search and
 * the limit check build on one shared condition, so both judge shop, document kind and posting
 * state alike. Adding and changing a line follow the same order: check the input, open the
 * transaction, lock the head, look the line up, check the quantity, write the line, save the head,
 * commit. The refusals written here are thrown as DbError, so the commit is reached only when each
 * step before it has passed.
 */
#include "sales/SalesReturnOps.h"

#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"

namespace {

// The sold lines a return may take back, as a condition on the view's
// columns: posted lines (rk_bs "1") of settled or approved heads (dj_rk_bs
// "2", "4") of sales orders, with transfers also of sales transfers.
SqlCondition returnable(const QString &shop, bool withTransfers)
{
    // The kind of a document is read from the prefix of its number ywdh. Both kinds are joined
    // with OR into one term before the shop and state terms are added with AND.
    SqlCondition kind = SqlCondition::startsWith(QStringLiteral("ywdh"), SalesFamily::order().prefix);
    if (withTransfers)
        kind = kind || SqlCondition::startsWith(QStringLiteral("ywdh"), SalesFamily::transfer().prefix);
    return SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop) && kind
        && SqlCondition::in(QStringLiteral("dj_rk_bs"), {QStringLiteral("2"), QStringLiteral("4")})
        && SqlCondition::equals(QStringLiteral("rk_bs"), QStringLiteral("1"));
}

// sl_kt of a returnable sold line, or nothing.
std::optional<Decimal> returnableOf(const QString &shop, qint64 soldId, const QString &conn)
{
    // Transfers are let in here whatever the search was set to, because the sold line may come
    // from a search that included them.
    const SqlCondition c = returnable(shop, true) && SqlCondition::equals(QStringLiteral("id"), soldId);
    // COALESCE turns a NULL sl_kt into 0, so an existing line without a figure reads as nothing
    // left, while an invalid result means that no row matched.
    const QVariant v = Sql::scalar(QStringLiteral("SELECT COALESCE(sl_kt, 0) FROM VIEW_XSGL001_JOIN_XSGL002 WHERE ")
                                       + c.text(),
                                   c.values(), conn);
    if (!v.isValid())
        return std::nullopt;
    return Decimal::fromVariant(v);
}

// Reads the limit at the moment of the call, so the figure a dialog showed earlier does not count.
// With sl_kt 3 a quantity of 4 is refused; an empty refusal text means the quantity is accepted.
void checkQuantity(const QString &shop, qint64 soldId, const Decimal &quantity, const QString &conn)
{
    const std::optional<Decimal> left = returnableOf(shop, soldId, conn);
    if (!left)
        throw DbError(QStringLiteral("销售记录己不存在或不能退货!"));
    const QString refusal = ReturnLineOps::quantityRefusal(quantity, *left);
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

// Qt binds a null QString as SQL NULL; this binds an empty text instead.
QVariant t(const QString &s) { return QVariant(s.isNull() ? QStringLiteral("") : s); }

} // namespace

QString SalesReturnOps::targetKind(const QString &ck_bs) { return ReturnLineOps::warehouseKind(ck_bs); }

ListSource SalesReturnOps::soldLines(const QString &shop, const SoldLineFilter &f)
{
    SqlCondition c = returnable(shop, f.withTransfers);
    // Adds one search box to the condition: its columns are alternatives joined with OR, and the
    // group as a whole is joined to the rest with AND. A box holding only blanks adds nothing.
    auto term = [&c](QStringList columns, const QString &text) {
        const QString typed = text.trimmed();
        if (typed.isEmpty())
            return;
        SqlCondition any;
        for (const QString &col : columns)
            any = any.isEmpty() ? SqlCondition::contains(col, typed) : (any || SqlCondition::contains(col, typed));
        c &= any;
    };
    // With face values on, a part code matches in pjbm or pjbm_dd; with them off only pjbm is
    // searched.
    const auto face = [&f](QStringList own, const QStringList &printed) {
        if (f.withFaceValues)
            own << printed;
        return own;
    };
    term({QStringLiteral("khmc"), QStringLiteral("khmc_jm")}, f.customer);
    term({QStringLiteral("ywdh")}, f.number);
    term(face({QStringLiteral("pjbm")}, {QStringLiteral("pjbm_dd")}), f.partCode);
    term(face({QStringLiteral("pjmc"), QStringLiteral("pjmc_jm")}, {QStringLiteral("pjmc_dd"), QStringLiteral("pjmc_dd_jm")}),
         f.partName);
    term(face({QStringLiteral("cx")}, {QStringLiteral("cx_dd")}), f.model);
    term(face({QStringLiteral("cd")}, {QStringLiteral("cd_dd")}), f.origin);
    c &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    ListSource src;
    src.from = QStringLiteral("VIEW_XSGL001_JOIN_XSGL002");
    src.where = c;
    src.orderBy = QStringLiteral("ywdh DESC, id ASC");
    return src;
}

// The line counts whatever its rk_bs is, since the statement does not test it.
bool SalesReturnOps::hasLineFor(const SalesDocumentRef &doc, qint64 soldId)
{
    return Sql::scalar(QStringLiteral("SELECT id FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND glth_id = ?"),
                       {doc.shop, doc.number, soldId}, doc.conn)
        .isValid();
}

// A line that is gone and a line with nothing left both read as 0 here; checkQuantity is the one
// that tells them apart.
Decimal SalesReturnOps::returnableNow(const QString &shop, qint64 soldId, const QString &conn)
{
    return returnableOf(shop, soldId, conn).value_or(Decimal());
}

QString SalesReturnOps::addLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 soldId,
                                const ReturnLineInput &in, const QString &expected)
{
    ReturnLineOps::checkInput(in);
    Transaction tx(doc.conn);
    // The head first: a return that moved on (approved) is refused before anything is written.
    SalesDocumentOps::lockForChange(doc, expected);
    if (hasLineFor(doc, soldId))
        throw DbError(QStringLiteral("此配件己经退货,您只能修改此配件!"));
    checkQuantity(doc.shop, soldId, in.quantity, doc.conn);
    // Copies the sold row in one statement: its id becomes glth_id, its ywdh becomes ywdh_bj, its
    // ck is kept in ck_y_th and its sl in sl_yk, while ck, sl and xsdj take the entered values.
    // The bound values must keep the order of the placeholders, which ends with the sold line's id
    // and the shop for the WHERE clause.
    const int rows = Sql::exec(
        QStringLiteral("INSERT INTO XSGL002 (glth_id, ywdh_bj, glkc_id, ck_dd, ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd,"
                       " dw, ck, ck_bs, ck_y_th, hw, sl, sl_yk, jhdj, xsdj, zzsl, pjbz, SOFT_ZFDMC, sys_Code, sys_Name)"
                       " SELECT id, ywdh, glkc_id, ?, ?, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd,"
                       " dw, ?, ?, ck, hw, CAST(? AS NUMERIC), sl, jhdj, CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?,"
                       " SOFT_ZFDMC, ?, ? FROM XSGL002 WHERE id = ? AND SOFT_ZFDMC = ?"),
        {targetKind(in.ck_bs), doc.number, t(in.ck), t(in.ck_bs), in.quantity.toVariant(), in.price.toVariant(),
         head.taxRate.toVariant(), t(in.remark), doc.operatorCode, doc.operatorName, soldId, doc.shop},
        doc.conn);
    // An INSERT from a SELECT that finds no row succeeds with a count of 0, so the count has to be
    // tested.
    if (rows != 1)
        throw DbError(QStringLiteral("销售记录己不存在或不能退货!"));
    const QString to = SalesDocumentOps::saveHead(doc, head, SalesStates::Action::LineChange, expected);
    tx.commit();
    return to;
}

QString SalesReturnOps::editLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId,
                                 const ReturnLineInput &in, const QString &expected)
{
    ReturnLineOps::checkInput(in);
    Transaction tx(doc.conn);
    SalesDocumentOps::lockForChange(doc, expected);
    // The sold line is taken from the stored return line, not from the caller. The row must belong
    // to this shop and document and still be unposted (rk_bs '0').
    const QVariant sold = Sql::scalar(
        QStringLiteral("SELECT glth_id FROM XSGL002 WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
        {lineId, doc.shop, doc.number}, doc.conn);
    if (!sold.isValid())
        throw DbError(QStringLiteral("此配件己被其它用户删除!"));
    // The new quantity replaces the old one and is compared with the whole sl_kt, because an
    // unsettled return has not lowered it: with sl_kt 5 and 3 stored on the line, up to 5 may be
    // entered.
    checkQuantity(doc.shop, sold.toLongLong(), in.quantity, doc.conn);
    // Repeats the conditions of the lookup, so a row that no longer meets them gives a count of 0
    // and is refused. The copied part data, jhdj and zzsl stay as they were when the line was
    // added.
    if (Sql::exec(QStringLiteral("UPDATE XSGL002 SET ck = ?, ck_bs = ?, ck_dd = ?, sl = CAST(? AS NUMERIC),"
                                 " xsdj = CAST(? AS NUMERIC), pjbz = ?"
                                 " WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
                  {t(in.ck), t(in.ck_bs), targetKind(in.ck_bs), in.quantity.toVariant(), in.price.toVariant(),
                   t(in.remark), lineId, doc.shop, doc.number},
                  doc.conn)
        != 1)
        throw DbError(QStringLiteral("此配件己被其它用户删除!"));
    const QString to = SalesDocumentOps::saveHead(doc, head, SalesStates::Action::LineChange, expected);
    tx.commit();
    return to;
}
