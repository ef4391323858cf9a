/*
 * Writes the lines of a purchase return and supplies the list of received lines they are taken
 * from. Return lines and received lines share the table JHGL002, and a return line points to its
 * source through glth_id. addLine() and editLine() follow one order: check the input, open a
 * transaction, save the head, check the quantity against the database, write the line, save the
 * head again and commit. The remaining functions only read or build conditions and leave the data
 * unchanged.
 */
#include "purchasing/ReturnLineOps.h"

#include "core/common/EntryChecks.h"
#include "core/data/Transaction.h"
#include "toolkit/DateRangeFilter.h"

// Turns the warehouse flag into the code stored in ck_dd: "CCK" gives "1", "SBK" gives "2", and
// anything else, an empty flag included, gives "0".
QString ReturnLineOps::warehouseKind(const QString &ck_bs)
{
    if (ck_bs == QLatin1String("CCK"))
        return QStringLiteral("1");
    if (ck_bs == QLatin1String("SBK"))
        return QStringLiteral("2");
    return QStringLiteral("0");
}

// An empty result means the quantity is allowed. The form uses the text as a message and
// checkQuantity() raises it as an error, so both apply the same limits: of 3 returnable, 3 passes
// and 4 is refused.
QString ReturnLineOps::quantityRefusal(const Decimal &quantity, const Decimal &returnable)
{
    if (quantity <= Decimal(0))
        return QStringLiteral("[退货数量不能为零,请输入退货数量!");
    if (quantity > returnable)
        return QStringLiteral("[退货数量:") + quantity.toString() + QStringLiteral("] 大于 [可退数量:") + returnable.toString()
             + QStringLiteral("],不能退货!");
    return QString();
}

namespace {

Decimal returnableOf(const PurchaseDocumentRef &doc, qint64 receivedId)
{
    const QVariant v = Sql::scalar(QStringLiteral("SELECT sl_kt FROM JHGL002 WHERE id = ? AND SOFT_ZFDMC = ?"),
                                   {receivedId, doc.shop}, doc.conn);
    // A line that is gone must be told apart from one with nothing left to return, so it gets its
    // own error.
    if (!v.isValid())
        throw DbError(QStringLiteral("入库记录己不存在,不能退货!"));
    return Decimal::fromVariant(v);
}

// Throwing here ends addLine() or editLine() before its commit().
void checkQuantity(const Decimal &quantity, const Decimal &returnable)
{
    const QString refusal = ReturnLineOps::quantityRefusal(quantity, returnable);
    if (!refusal.isEmpty())
        throw DbError(refusal);
}

} // namespace

void ReturnLineOps::checkInput(const ReturnLineInput &in)
{
    EntryChecks::text(QStringLiteral("仓库"), in.ck);
    EntryChecks::text(QStringLiteral("退货备注"), in.remark);
    EntryChecks::withinLimit(QStringLiteral("退回数量"), in.quantity);
    EntryChecks::withinLimit(QStringLiteral("退回单价"), in.price);
    // The product is checked as well, since two values within the limit can multiply to one beyond
    // it: 2000 at 3000 is tested as 6000000.
    EntryChecks::withinLimit(QStringLiteral("退回金额"), in.quantity * in.price);
}


qint64 ReturnLineOps::addLine(const PurchaseDocumentRef &doc, const PurchaseHead &head, qint64 receivedId,
                              const ReturnLineInput &in)
{
    // Input is checked before the transaction opens, so a refusal costs no database work.
    checkInput(in);
    Transaction tx(doc.conn);
    // The head first: a settled or approved return is refused before anything is written.
    PurchaseDocumentOps::saveHead(doc, head);
    // A return document holds at most one line per received line. A second attempt is refused and
    // the user is told to edit the existing line.
    if (Sql::scalar(QStringLiteral("SELECT id FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND glth_id = ?"),
                    {doc.shop, doc.number, receivedId}, doc.conn)
            .isValid())
        throw DbError(QStringLiteral("此配件己经退货,您只能修改此配件!"));
    // The form has already compared with the listed figure, which may be out of date by now; this
    // reads the current one.
    checkQuantity(in.quantity, returnableOf(doc, receivedId));
    // Part data is copied inside the database from the received line. Its id becomes glth_id, its
    // document number ywdh_dh, its warehouse ck_y_th and its quantity sl_yk, while warehouse,
    // quantity, price and remark come from the input. The placeholders are bound by position, so a
    // new column needs its value at the matching place.
    const QVariant id = Sql::scalar(QStringLiteral("INSERT INTO JHGL002 (glth_id, ck_dd, ywdh, ywdh_dh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw,"
                         " ck, ck_bs, ck_y_th, hw, sl, sl_yk, jhdj, xsdj, zzsl, pjbz, SOFT_ZFDMC, sys_Code, sys_Name)"
                         " SELECT id, ?, ?, ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw,"
                         " ?, ?, ck, hw, ?, sl, ?, xsdj, ?, ?, SOFT_ZFDMC, ?, ?"
                         " FROM JHGL002 WHERE id = ? AND SOFT_ZFDMC = ? RETURNING id"),
        {warehouseKind(in.ck_bs), doc.number, in.ck, in.ck_bs, in.quantity.toVariant(), in.price.toVariant(),
         head.taxRate.toVariant(), in.remark, doc.operatorCode, doc.operatorName, receivedId, doc.shop},
        doc.conn);
    // No returned id means the SELECT found no source row, so nothing was inserted.
    if (!id.isValid())
        throw DbError(QStringLiteral("入库记录己不存在,不能退货!"));
    PurchaseDocumentOps::saveHead(doc, head); // the total with the new line
    tx.commit();
    return id.toLongLong();
}

void ReturnLineOps::editLine(const PurchaseDocumentRef &doc, const PurchaseHead &head, qint64 lineId,
                             const ReturnLineInput &in)
{
    checkInput(in);
    Transaction tx(doc.conn);
    // Saved before the line, as in addLine(), so that a return which may no longer change is
    // refused first.
    PurchaseDocumentOps::saveHead(doc, head);
    // The received line's id comes from the stored return line, not from the caller. The condition
    // rk_bs = '0' also hides lines whose state has moved on.
    const QVariant received = Sql::scalar(
        QStringLiteral("SELECT glth_id FROM JHGL002 WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
        {lineId, doc.shop, doc.number}, doc.conn);
    if (!received.isValid())
        throw DbError(QStringLiteral("此配件己被其它用户删除或己退货,不能修改!"));
    checkQuantity(in.quantity, returnableOf(doc, received.toLongLong()));
    // The conditions are repeated in the UPDATE and exactly one row must change; otherwise the
    // line was altered since the read above and the edit is refused. The link to the received line
    // and the tax rate stay as they were.
    if (Sql::exec(QStringLiteral("UPDATE JHGL002 SET ck = ?, ck_bs = ?, ck_dd = ?, sl = ?, jhdj = ?, pjbz = ?"
                                 " WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
                  {in.ck, in.ck_bs, warehouseKind(in.ck_bs), in.quantity.toVariant(), in.price.toVariant(), in.remark, lineId,
                   doc.shop, doc.number},
                  doc.conn)
        != 1)
        throw DbError(QStringLiteral("此配件己被其它用户删除或己退货,不能修改!"));
    // The second save brings the head's total in line with the changed quantity and price.
    PurchaseDocumentOps::saveHead(doc, head);
    tx.commit();
}

ListSource ReturnLineOps::receivedLines(const QString &shop, const ReceivedLineFilter &f)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop);
    // With transfers, every number is listed except those containing DH; without them, only
    // numbers containing RK are.
    c &= f.withTransfers ? !SqlCondition::contains(QStringLiteral("ywdh"), QStringLiteral("DH"))
                         : SqlCondition::contains(QStringLiteral("ywdh"), QStringLiteral("RK"));
    // Adds one search box to the condition. Blank text adds nothing; otherwise the columns are
    // joined by OR and the result by AND, so a supplier text " ab " matches ab in gysmc or in
    // gysmc_jm, together with all other filters.
    auto term = [&c](const QStringList &columns, const QString &text) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        SqlCondition any;
        // The first column starts the condition, because there is nothing yet to join it to with
        // OR.
        for (const QString &col : columns)
            any = any.isEmpty() ? SqlCondition::contains(col, t) : (any || SqlCondition::contains(col, t));
        c &= any;
    };
    term({QStringLiteral("gysmc"), QStringLiteral("gysmc_jm")}, f.supplier);
    term({QStringLiteral("ywdh")}, f.number);
    term({QStringLiteral("pjbm")}, f.partCode);
    term({QStringLiteral("pjmc"), QStringLiteral("pjmc_jm")}, f.partName);
    term({QStringLiteral("cx")}, f.model);
    term({QStringLiteral("cd")}, f.origin);
    c &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    ListSource src;
    src.from = QStringLiteral("VIEW_JHGL001_JOIN_JHGL002");
    src.where = c;
    // Higher document numbers come first, and the lines within a document keep the order of their
    // ids.
    src.orderBy = QStringLiteral("ywdh DESC, id ASC");
    return src;
}

// Answers the question addLine() asks before inserting, without raising an error. addLine()
// repeats the test in its transaction, so a true or false here is only a preview.
bool ReturnLineOps::hasLineFor(const PurchaseDocumentRef &doc, qint64 receivedId)
{
    return Sql::scalar(QStringLiteral("SELECT id FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND glth_id = ?"),
                       {doc.shop, doc.number, receivedId}, doc.conn)
        .isValid();
}

// Reads the figure from the view that receivedLines() lists. A missing row is not reported here;
// returnableOf() does that when the line is written.
Decimal ReturnLineOps::returnableNow(const QString &shop, qint64 receivedId, const QString &conn)
{
    return Decimal::fromVariant(
        Sql::scalar(QStringLiteral("SELECT sl_kt FROM VIEW_JHGL001_JOIN_JHGL002 WHERE id = ? AND SOFT_ZFDMC = ?"),
                    {receivedId, shop}, conn));
}
