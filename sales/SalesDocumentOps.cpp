/*
 * Carries out the changes to a sales document, one head row in XSGL001 with its lines in XSGL002,
 * and the checks and reads around them. A change opens a transaction, locks the head, touches the
 * lines and then rewrites the head, whose new state comes from SalesStates::next. The state found
 * under the lock is used again in the WHERE clause of the head update, so a head that moved on is
 * refused instead of overwritten. Errors are thrown before the commit, so line, stock and head
 * changes on the document's connection stand or fall together. Quantities already returned or
 * converted set a lower bound for later edits.
 */
#include "sales/SalesDocumentOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/common/ShortCodes.h"
#include "core/data/Dialect.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "masterdata/PartyOps.h"
#include "sales/SalesDialogKind.h"
#include "stock/StockPosting.h"
#include "stock/UrgentRegisterOps.h"

namespace {

// A column of the face form: the printed value on a line of kind "1"
// (ck_dd), the real one on any other.
QString faceColumn(const char *column, bool faceForm)
{
    const QString c = QString::fromLatin1(column);
    // For "sl" the face form gives CASE WHEN ck_dd = '1' THEN sl_dd ELSE sl END AS sl. The alias
    // keeps the column name equal in both forms, so a report can bind to one name.
    return faceForm ? QStringLiteral("CASE WHEN ck_dd = '1' THEN ") + c + QStringLiteral("_dd ELSE ") + c
                          + QStringLiteral(" END AS ") + c
                    : c;
}

// Turns a null QString into an empty one, so that text columns receive '' and not a null value.
QVariant t(const QString &s) { return QVariant(s.isNull() ? QStringLiteral("") : s); }

// The placeholders are filled by position from headValues; a column added, removed or moved here
// needs the same change there. In the head, sl holds the tax rate, not a quantity.
const QString kHeadSet = QStringLiteral(
    "ywrq = ?, khmc = ?, khmc_jm = ?, khmc_wbjm = ?, khdm = ?, lxr = ?, lxdh = ?, fkfs = ?, fkfs_bs = ?, fplx = ?,"
    " sl = ?, zdy = ?, ywy = ?, bz = ?, ysfs = ?, bzfs = ?, hkrq = ?, hkbs = ?, thyy = ?");

// What the head boxes take: no text longer than its box. Every head written
// is checked here.
void checkHead(const SalesHead &h)
{
    // The pairs hold pointers to the head's own strings, so h must outlive the loop. The three
    // forms of the customer name share one caption, and an error in any of them is reported under
    // it.
    for (const auto &[caption, value] :
         {std::pair{"客户名称", &h.khmc}, {"客户名称", &h.khmc_jm}, {"客户名称", &h.khmc_wbjm}, {"客户编码", &h.khdm},
          {"联系人", &h.lxr}, {"联系电话", &h.lxdh}, {"付款方式", &h.fkfs}, {"发票类型", &h.fplx}, {"制单员", &h.zdy},
          {"业务员", &h.ywy}, {"备注", &h.bz}, {"运输方式", &h.ysfs}, {"包装方式", &h.bzfs}, {"退货原因", &h.thyy}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
}

// Returns the values in the placeholder order of kHeadSet. The chase flag is stored in hkbs as the
// text "1" or "0", which readHead turns back into a bool.
QVariantList headValues(const SalesHead &h)
{
    // Checking here means that no caller can bind a head unchecked. In the line methods this
    // happens after the line was written, so they depend on the error leaving them before the
    // commit.
    checkHead(h);
    return {t(h.ywrq), t(h.khmc), t(h.khmc_jm), t(h.khmc_wbjm), t(h.khdm), t(h.lxr), t(h.lxdh), t(h.fkfs),
            t(h.fkfs_bs), t(h.fplx), h.taxRate.toVariant(), t(h.zdy), t(h.ywy), t(h.bz), t(h.ysfs), t(h.bzfs),
            t(h.hkrq), h.chase ? QStringLiteral("1") : QStringLiteral("0"), t(h.thyy)};
}

// Posted returns against a line l of the document: the returnable quantity
// was lowered, or a posted return line points to it.
const QString kReturned = QStringLiteral(
    "(COALESCE(l.sl, 0) - COALESCE(l.sl_kt, 0) <> 0 OR EXISTS (SELECT 1 FROM XSGL002 r WHERE r.glth_id = l.id"
    " AND r.SOFT_ZFDMC = l.SOFT_ZFDMC AND r.ywdh LIKE 'TH%' AND r.rk_bs = '1'))");

// Whether the document's lines took goods out of stock that a delete or a
// void gives back, and may have been returned since: not a quotation (never
// moves stock) and not a return (a return on its screen was never posted).
bool movesStock(const SalesDocumentRef &doc)
{
    const SalesFamily *f = SalesFamily::ofNumber(doc.number);
    // A number that belongs to no known family counts as moving stock, so the check for returned
    // goods is applied to it as well.
    return !f || f->stock == SalesFamily::StockEffect::Out;
}

// A line update by id that found no row: another workstation deleted it.
void requireLine(int rows)
{
    if (rows != 1)
        throw DbError(QStringLiteral("此配件己被其它用户删除!"));
}

// The head-lock rule: locks the head row and returns its state; refuses a
// head that is gone or that moved away from `expected`.
QString lockHead(const SalesDocumentRef &doc, const QString &expected)
{
    // Must run inside an open transaction, as the row lock ends with it. An empty `expected`
    // passes an empty list of states, so the caller names no particular state. The callback gets
    // the state found: empty text is reported as a missing document, any other as one already
    // approved.
    return HeadLock::lock({HeadLock::Table::XSGL001, doc.shop, doc.number, doc.conn},
                          expected.isEmpty() ? QStringList() : QStringList{expected}, [&](const QString &found) {
                              throw DocumentChangedElsewhere(found.isEmpty() ? SalesDocumentOps::missingText(doc.number)
                                                                             : SalesDocumentOps::approvedText());
                          });
}

// Locks the document's lines (one line with `lineId`, else all) before they
// are read: a return posting elsewhere lowers a sold line's returnable
// quantity sl_kt under the same row lock, so a line's sold and returned
// quantities are read and changed as one. The write transaction does it on
// SQLite.
void lockLines(const SalesDocumentRef &doc, qint64 lineId)
{
    // SQLite has no FOR UPDATE clause, so the statement below would fail there.
    if (!Dialect::of(Db::database(doc.conn)).isPostgres())
        return;
    QString sql = QStringLiteral("SELECT id FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?");
    QVariantList v{doc.shop, doc.number};
    // Ids of zero or below select the whole document; voidDocument passes 0 for this.
    if (lineId > 0) {
        sql += QStringLiteral(" AND id = ?");
        v << lineId;
    }
    Sql::exec(sql + QStringLiteral(" FOR UPDATE"), v, doc.conn);
}

// Writes the head from state `from` by `action`.
QString writeHead(const SalesDocumentRef &doc, const SalesHead &head, SalesStates::Action action, const QString &from,
                  const QString &time)
{
    // The new state is worked out from the locked state, not from what the screen last showed.
    const QString to = SalesStates::next(action, from);
    // The values must follow the order of the placeholders: new state, head values, shop and
    // number for the subquery, the optional time, then the three values of the WHERE clause.
    QVariantList v{to};
    v << headValues(head) << doc.shop << doc.number;
    // zjje is summed again from the lines by the same statement, so callers must change the lines
    // first. If lines of 100 and 50 remain after a delete, the head gets 150; without lines it
    // gets 0.
    QString sql = QStringLiteral("UPDATE XSGL001 SET rk_bs = ?, ") + kHeadSet
                + QStringLiteral(", zjje = (SELECT ROUND(COALESCE(SUM(xsje), 0), 4) FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?)");
    // Tests for null, not for empty: a null time leaves ywsj as it is, while an empty but non-null
    // string would overwrite it. The line methods pass QString() to keep the stored time.
    if (!time.isNull()) {
        sql += QStringLiteral(", ywsj = ?");
        v << time;
    }
    // The old state in the condition is a second guard next to the lock. If the head no longer has
    // it, no row matches and the change is refused.
    sql += QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = ?");
    v << doc.shop << doc.number << from;
    if (Sql::exec(sql, v, doc.conn) != 1)
        throw DbError(SalesDocumentOps::approvedText());
    return to;
}

} // namespace

// Takes shop and operator from the login at the time of the call and binds the reference to the
// main connection. The values are then carried along in the reference, so the operations need not
// ask the login again.
SalesDocumentRef SalesDocumentRef::current(const QString &number)
{
    const LoginContextData &c = LoginContext();
    return SalesDocumentRef{c.ShopCode, number, c.OperatorCode, c.OperatorName, Db::kConn};
}

// Used both when the lock finds another state than expected and when a guarded head statement
// matches no row.
QString SalesDocumentOps::approvedText() { return QStringLiteral("此单据己被审核,不能再修改!"); }

QString SalesDocumentOps::missingText(const QString &number)
{
    return QStringLiteral("业务单号为【") + number + QStringLiteral("】的单据己不存在!");
}

QString SalesDocumentOps::returnedVoidText() { return QStringLiteral("此单据中的配件己有退货,不能作废!"); }
QString SalesDocumentOps::postedVoidText() { return QStringLiteral("此退货单己入库,不能作废!"); }
QString SalesDocumentOps::returnedDeleteText() { return QStringLiteral("此配件己有退货,不能删除!"); }
QString SalesDocumentOps::belowReturnedText() { return QStringLiteral("数量不能小于己退货数量!"); }
QString SalesDocumentOps::belowConvertedText() { return QStringLiteral("数量不能小于己转入销售单的数量!"); }

QString SalesDocumentOps::state(const SalesDocumentRef &doc)
{
    const QVariant v = Sql::scalar(QStringLiteral("SELECT rk_bs FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                                   {doc.shop, doc.number}, doc.conn);
    // An empty result stands for a missing head, which is how closeDocument reads it. A head whose
    // rk_bs is null or empty looks the same.
    return v.isValid() ? v.toString() : QString();
}

int SalesDocumentOps::lineCount(const SalesDocumentRef &doc)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                       {doc.shop, doc.number}, doc.conn).toInt();
}

Decimal SalesDocumentOps::linesTotal(const SalesDocumentRef &doc)
{
    // SUM over no rows is null in SQL; COALESCE makes a document without lines total 0.
    return Decimal::fromVariant(Sql::scalar(
        QStringLiteral("SELECT COALESCE(SUM(xsje), 0) FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
        {doc.shop, doc.number}, doc.conn));
}

SalesReprintHead SalesDocumentOps::reprintHead(const QString &shop, const QString &number)
{
    // No connection is passed here, unlike in the methods that take a SalesDocumentRef, so a
    // caller working on another connection does not get its own uncommitted head through this
    // query.
    SqlQuery q;
    q.run(QStringLiteral("SELECT khmc, lxdh, fkfs, fplx, ywrq, ywsj, bz, ywy, sl, yhje, yfyf, zjje, ysje, zjje_dd, ysje_dd"
                         " FROM VIEW_XSGL001_JOIN_XSGL006 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {shop, number});
    if (!q.next())
        throw DbError(missingText(number));
    SalesReprintHead h;
    // The fields are read by position, so the indexes must move along with the SELECT list. Both
    // the real totals and their _dd counterparts are fetched, which leaves the choice to the
    // caller.
    h.khmc = q.text(0);
    h.lxdh = q.text(1);
    h.fkfs = q.text(2);
    h.fplx = q.text(3);
    h.ywrq = q.text(4);
    h.ywsj = q.text(5);
    h.bz = q.text(6);
    h.ywy = q.text(7);
    h.taxRate = q.dec(8);
    h.yhje = q.dec(9);
    h.yfyf = q.dec(10);
    h.zjje = q.dec(11);
    h.ysje = q.dec(12);
    h.zjje_dd = q.dec(13);
    h.ysje_dd = q.dec(14);
    return h;
}

QString SalesDocumentOps::saveHead(const SalesDocumentRef &doc, const SalesHead &head, SalesStates::Action action,
                                   const QString &expected, const QString &time)
{
    Transaction tx(doc.conn);
    // lockHead is an argument and so finishes before writeHead starts; the state it returns
    // becomes the `from` of the update.
    const QString to = writeHead(doc, head, action, lockHead(doc, expected), time);
    tx.commit();
    return to;
}

void SalesDocumentOps::checkLine(const SalesLine &l)
{
    // The face texts are checked whether or not l.face is set, so an overlong one refuses the line
    // even when it would not be stored.
    for (const auto &[caption, value] : {std::pair{"配件编码", &l.pjbm}, {"配件名称", &l.pjmc}, {"车型", &l.cx}, {"产地", &l.cd},
                                          {"配件编码", &l.pjbm_dd}, {"配件名称", &l.pjmc_dd}, {"车型", &l.cx_dd},
                                          {"产地", &l.cd_dd}, {"备注", &l.bz_dd}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::quantityAboveZero(QStringLiteral("数量"), l.sl);
    EntryChecks::priceNotNegative(QStringLiteral("销售单价"), l.xsdj);
    // Quantity and price can each be within the limit while their product is not, hence the
    // separate check of the amount. The face quantity and price below get only limit checks, not
    // the rule that a quantity is above zero.
    EntryChecks::withinLimit(QStringLiteral("销售金额"), l.sl * l.xsdj);
    EntryChecks::withinLimit(QStringLiteral("数量"), l.sl_dd);
    EntryChecks::withinLimit(QStringLiteral("单价"), l.xsdj_dd);
    EntryChecks::withinLimit(QStringLiteral("金额"), l.sl_dd * l.xsdj_dd);
}

void SalesDocumentOps::checkUrgentLine(const SalesUrgentLine &l, bool adding)
{
    for (const auto &[caption, value] : {std::pair{"配件编码", &l.pjbm}, {"配件名称", &l.pjmc}, {"车型", &l.cx}, {"产地", &l.cd},
                                          {"单位", &l.dw}, {"拿货人", &l.nhr}, {"付款方式", &l.fkfs}, {"备注", &l.bz},
                                          {"供应商名称", &l.gysmc}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    EntryChecks::quantityAboveZero(QStringLiteral("数量"), l.sl);
    EntryChecks::priceNotNegative(QStringLiteral("销售单价"), l.xsdj);
    EntryChecks::withinLimit(QStringLiteral("销售金额"), l.sl * l.xsdj);
    // Only adding stores the pickup quantity and price; editUrgentLine does not write them and
    // therefore passes false.
    if (adding) {
        EntryChecks::quantityAboveZero(QStringLiteral("拿货数量"), l.sl_nh);
        EntryChecks::priceNotNegative(QStringLiteral("拿货单价"), l.jhdj);
        EntryChecks::withinLimit(QStringLiteral("拿货金额"), l.sl_nh * l.jhdj);
    }
}

qint64 SalesDocumentOps::addLine(const SalesDocumentRef &doc, const SalesHead &head, const SalesLine &l,
                                 const QString &expected, QString *newState)
{
    // Runs before the transaction opens, so bad input is refused without locking anything.
    checkLine(l);
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    const QString face = l.face ? QStringLiteral("1") : QStringLiteral("0");
    // A line without face values stores empty texts and zero numbers, whatever the caller left in
    // those fields.
    const auto faceText = [&](const QString &s) { return l.face ? t(s) : QVariant(QStringLiteral("")); };
    const auto faceNum = [&](const Decimal &d) { return l.face ? d.toVariant() : Decimal().toVariant(); };
    // The stock row's own columns are copied in the statement itself.
    qint64 id = 0;
    {
    SqlQuery ins(doc.conn);
    // INSERT ... SELECT takes the unit, warehouse, location and cost price from the stock row as
    // it is now, and the edited texts from the caller. The quantity is bound three times, for sl,
    // sl_yk and sl_kt: a new line of 5 starts with 5 - 5 = 0 returned. Adding a line does not
    // lower the stock here; settle posts the issue.
    ins.run(
        QStringLiteral(
            "INSERT INTO XSGL002 (glkc_id, ywdh, ck_dd, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck, hw,"
            " sl, sl_yk, sl_kt, jhdj, xsdj, zzsl, pjbm_dd, pjmc_dd, pjmc_jm_dd, cx_dd, cx_jm_dd, cd_dd, sl_dd, xsdj_dd,"
            " pjbz, SOFT_ZFDMC, sys_Code, sys_Name)"
            " SELECT k.id, ?, ?, ?, ?, k.pjmc_jm, k.pjmc_wbjm, ?, k.cx_jm, ?, k.dw, k.ck, k.hw, CAST(? AS NUMERIC),"
            " CAST(? AS NUMERIC), CAST(? AS NUMERIC), k.jhdj, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
            " ?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, ?, ?, ?"
            " FROM KCGL001 k WHERE k.id = ? AND k.SOFT_ZFDMC = ? RETURNING id"),
        {doc.number, face, t(l.pjbm), t(l.pjmc), t(l.cx), t(l.cd), l.sl.toVariant(), l.sl.toVariant(), l.sl.toVariant(),
         l.xsdj.toVariant(), head.taxRate.toVariant(), faceText(l.pjbm_dd), faceText(l.pjmc_dd),
         faceText(PinyinInitials(l.pjmc_dd)), faceText(l.cx_dd), faceText(PinyinInitials(l.cx_dd)), faceText(l.cd_dd),
         faceNum(l.sl_dd), faceNum(l.xsdj_dd), faceText(l.bz_dd), doc.shop, doc.operatorCode, doc.operatorName,
         l.stockRowId, doc.shop});
    // The SELECT yields nothing if the stock row was deleted or belongs to another shop; then
    // nothing was inserted and RETURNING gives no id.
    if (!ins.next())
        throw DbError(QStringLiteral("配件[") + l.pjmc + QStringLiteral("]的库存记录己不存在!"));
    id = ins.integer(0);
    }
    // Comes after the insert so that the new line is part of the recalculated zjje.
    const QString to = writeHead(doc, head, SalesStates::Action::LineChange, from, QString());
    tx.commit();
    // Set only after the commit, so a failed call leaves the caller's state untouched. Callers
    // that don't need it pass nullptr.
    if (newState)
        *newState = to;
    return id;
}

QString SalesDocumentOps::editLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId,
                                   const SalesLine &l, const QString &expected)
{
    checkLine(l);
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    // The head is locked first and the lines second, as in the other methods that lock both.
    // Keeping this order stops two of them from waiting for each other on the same document.
    lockLines(doc, lineId);
    Decimal returned, converted;
    {
        SqlQuery q(doc.conn);
        q.run(QStringLiteral("SELECT sl, sl_kt, sl_yr FROM XSGL002 WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ?"),
              {lineId, doc.shop, doc.number});
        if (!q.next())
            throw DbError(QStringLiteral("此配件己被其它用户删除!"));
        // The returned quantity is not stored but derived: sl 10 with sl_kt 7 means 3 were
        // returned. A new quantity of 2 is then refused, while 3 is accepted and leaves nothing
        // returnable.
        returned = q.dec(0) - q.dec(1);
        converted = q.dec(2);
    }
    if (returned > Decimal() && l.sl < returned)
        throw DbError(belowReturnedText());
    // A quotation line keeps at least what was already turned into sales orders.
    if (converted > Decimal() && l.sl < converted)
        throw DbError(belowConvertedText());
    const QString face = l.face ? QStringLiteral("1") : QStringLiteral("0");
    const auto faceText = [&](const QString &s) { return l.face ? t(s) : QVariant(QStringLiteral("")); };
    const auto faceNum = [&](const Decimal &d) { return l.face ? d.toVariant() : Decimal().toVariant(); };
    // The right-hand sides of an SQL UPDATE see the old row, so COALESCE(sl, 0) is still the old
    // quantity although sl is set in the same statement. Changing 10 to 6 with sl_kt 7 gives 7 + 6
    // - 10 = 3, and 6 - 3 keeps the 3 returned. Overwriting sl_kt with the new quantity would lose
    // them.
    if (Sql::exec(QStringLiteral("UPDATE XSGL002 SET ck_dd = ?, cx = ?, cd = ?, sl_kt = ROUND(COALESCE(sl_kt, 0) + CAST(? AS NUMERIC) - COALESCE(sl, 0), 4),"
                                 " sl = ?, sl_yk = ?, xsdj = ?, pjbm_dd = ?, pjmc_dd = ?, pjmc_jm_dd = ?, cx_dd = ?,"
                                 " cx_jm_dd = ?, cd_dd = ?, sl_dd = ?, xsdj_dd = ?"
                                 " WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ?"),
                  {face, t(l.cx), t(l.cd), l.sl.toVariant(), l.sl.toVariant(), l.sl.toVariant(), l.xsdj.toVariant(),
                   faceText(l.pjbm_dd), faceText(l.pjmc_dd), faceText(PinyinInitials(l.pjmc_dd)), faceText(l.cx_dd),
                   faceText(PinyinInitials(l.cx_dd)), faceText(l.cd_dd), faceNum(l.sl_dd), faceNum(l.xsdj_dd), lineId,
                   doc.shop, doc.number},
                  doc.conn)
        != 1)
        throw DbError(QStringLiteral("此配件己被其它用户删除!"));
    const QString to = writeHead(doc, head, SalesStates::Action::LineChange, from, QString());
    tx.commit();
    return to;
}

QString SalesDocumentOps::deleteLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId,
                                     const QString &expected)
{
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    lockLines(doc, lineId);
    // Evaluated under the line lock and before anything is given back. Quotations and returns skip
    // it, because their lines never took goods out of stock.
    if (movesStock(doc)
        && Sql::scalar(QStringLiteral("SELECT 1 FROM XSGL002 l WHERE l.id = ? AND l.SOFT_ZFDMC = ? AND l.ywdh = ? AND ")
                           + kReturned,
                       {lineId, doc.shop, doc.number}, doc.conn)
               .isValid())
        throw DbError(returnedDeleteText());
    // This call removes the line as well; the last argument says whether its goods go back into
    // stock. An empty deletedParts means no line matched, which is reported as deleted by another
    // user.
    const RepairReturnResult r = StockPosting::returnSalesLines(doc.shop, doc.number, lineId, doc.conn, movesStock(doc));
    if (r.deletedParts.isEmpty())
        throw DbError(QStringLiteral("此配件己被其它用户删除!"));
    // first() may be read only because the empty list was refused above.
    WriteSystemLog(QStringLiteral("删除单据中[") + doc.number + QStringLiteral("]的配件名称为[") + r.deletedParts.first()
                       + QStringLiteral("]的配件"),
                   QStringLiteral("删除"));
    const QString to = writeHead(doc, head, SalesStates::Action::LineChange, from, QString());
    tx.commit();
    return to;
}

QString SalesDocumentOps::addUrgentLine(const SalesDocumentRef &doc, const SalesHead &head, const SalesUrgentLine &l,
                                        const QString &expected)
{
    checkUrgentLine(l, true);
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    // An urgent line has no stock row: glkc_id is '0', ck_dd is '2', and the warehouse and
    // location are fixed texts. The initials are therefore computed here instead of being copied
    // from stock as in addLine. editUrgentLine finds these lines by ck_dd = '2', so the marker
    // must stay the same in both.
    Sql::exec(QStringLiteral("INSERT INTO XSGL002 (glkc_id, ck_dd, ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck,"
                             " hw, sl, sl_yk, sl_kt, jhdj, xsdj, zzsl, pjbz, gysmc_jj, gysmc_jj_jm, SOFT_ZFDMC, sys_Code,"
                             " sys_Name) VALUES ('0', '2', ?, ?, ?, ?, ?, ?, ?, ?, ?, '急件库', '*JJ*', CAST(? AS NUMERIC),"
                             " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                             " CAST(? AS NUMERIC), ?, ?, ?, ?, ?, ?)"),
              {doc.number, t(l.pjbm), t(l.pjmc), t(PinyinInitials(l.pjmc)), t(WubiInitials(l.pjmc)), t(l.cx),
               t(PinyinInitials(l.cx)), t(l.cd), t(l.dw), l.sl.toVariant(), l.sl.toVariant(), l.sl.toVariant(),
               l.jhdj.toVariant(), l.xsdj.toVariant(), head.taxRate.toVariant(), t(l.bz), t(l.gysmc),
               t(PinyinInitials(l.gysmc)), doc.shop, doc.operatorCode, doc.operatorName},
              doc.conn);
    // Registers the pickup on the same connection, so the line and its register entry are
    // committed together. The entry keeps both quantities: 10 picked up (sl_nh) and 8 sold (sl)
    // may differ, and jhdj serves as the cost price of the line too.
    UrgentRegisterOps::add(UrgentRegisterEntry{doc.number, l.nhrq, l.nhr, l.fkfs, l.bz, l.gysmc, l.pjbm, l.pjmc, l.cx, l.cd,
                                            l.dw, l.sl_nh, l.jhdj, l.sl, l.xsdj},
                        doc.shop, doc.operatorCode, doc.operatorName, doc.conn);
    const QString to = writeHead(doc, head, SalesStates::Action::LineChange, from, QString());
    tx.commit();
    return to;
}

QString SalesDocumentOps::editUrgentLine(const SalesDocumentRef &doc, const SalesHead &head, qint64 lineId,
                                         const SalesUrgentLine &l, const QString &expected)
{
    checkUrgentLine(l, false);
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    lockLines(doc, lineId);
    Decimal returned, converted;
    {
        SqlQuery q(doc.conn);
        // The condition on ck_dd makes an ordinary line look missing here, so it cannot be changed
        // by way of this method. The COALESCE calls let a line with null quantities count as 0
        // returned and 0 converted.
        q.run(QStringLiteral("SELECT COALESCE(sl, 0) - COALESCE(sl_kt, 0), COALESCE(sl_yr, 0) FROM XSGL002"
                             " WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND ck_dd = '2'"),
              {lineId, doc.shop, doc.number});
        if (!q.next())
            throw DbError(QStringLiteral("此配件己被其它用户删除!"));
        returned = q.dec(0);
        converted = q.dec(1);
    }
    if (returned > Decimal() && l.sl < returned)
        throw DbError(belowReturnedText());
    // Needs no test for zero: checkUrgentLine has already refused quantities that are not above
    // zero. With 4 converted, a new quantity of 3 is refused and 4 is accepted.
    if (l.sl < converted)
        throw DbError(belowConvertedText());
    // What was returned stays returned: sl_kt moves with sl.
    requireLine(Sql::exec(QStringLiteral("UPDATE XSGL002 SET pjbm = ?, pjmc = ?, cx = ?, cd = ?, dw = ?,"
                                         " sl_kt = ROUND(COALESCE(sl_kt, 0) + CAST(? AS NUMERIC) - COALESCE(sl, 0), 4),"
                                         " sl = CAST(? AS NUMERIC), sl_yk = CAST(? AS NUMERIC),"
                                         " xsdj = CAST(? AS NUMERIC) WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND ck_dd = '2'"),
                          {t(l.pjbm), t(l.pjmc), t(l.cx), t(l.cd), t(l.dw), l.sl.toVariant(), l.sl.toVariant(),
                           l.sl.toVariant(), l.xsdj.toVariant(), lineId, doc.shop, doc.number},
                          doc.conn));
    // The register entry and the cost price remain as they were first entered; only the line and
    // the head change.
    const QString to = writeHead(doc, head, SalesStates::Action::LineChange, from, QString());
    tx.commit();
    return to;
}

void SalesDocumentOps::voidDocument(const SalesDocumentRef &doc, const SalesFamily &family, const QString &expected)
{
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    // Locks all lines before the two checks below, so that on PostgreSQL a return posted elsewhere
    // cannot lower a line's sl_kt between the check and the give-back.
    lockLines(doc, 0);
    // The stock effect comes from the family passed in, whereas deleteLine derives it from the
    // document number; the caller must pass the family that fits the number.
    const bool out = family.stock == SalesFamily::StockEffect::Out;
    // Goods a return brought into stock (and the sold lines' returnable
    // quantities it lowered) cannot be given back by a void: a return with
    // posted lines stays.
    if (family.stock == SalesFamily::StockEffect::In
        && Sql::scalar(QStringLiteral("SELECT 1 FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '1' LIMIT 1"),
                       {doc.shop, doc.number}, doc.conn)
               .isValid())
        throw DbError(postedVoidText());
    if (out
        && Sql::scalar(QStringLiteral("SELECT 1 FROM XSGL002 l WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND ") + kReturned,
                       {doc.shop, doc.number}, doc.conn)
               .isValid())
        throw DbError(returnedVoidText());
    // Line id 0 takes all lines. A document without lines is no error here, so the result is not
    // examined as it is in deleteLine.
    StockPosting::returnSalesLines(doc.shop, doc.number, 0, doc.conn, out);
    // The head goes last and only in the state that was locked. If no row matches, the error
    // leaves before the commit, and the removed lines are not committed either.
    if (Sql::exec(QStringLiteral("DELETE FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = ?"),
                  {doc.shop, doc.number, from}, doc.conn)
        != 1)
        throw DbError(approvedText());
    WriteSystemLog(QStringLiteral("作废单号为[") + doc.number + QStringLiteral("]的") + family.logName,
                   QStringLiteral("作废"));
    tx.commit();
}

void SalesDocumentOps::closeDocument(const SalesDocumentRef &doc, const SalesHead &head, const QString &time,
                                     const QString &expected)
{
    Transaction tx(doc.conn);
    const QString s = state(doc);
    // Closing a document that is already gone is not an error, so this returns quietly where the
    // other methods throw.
    if (s.isEmpty())
        return;
    // A document with lines is parked and its head saved with the given time. The lock, and with
    // it the test against `expected`, applies only on this path.
    if (lineCount(doc) > 0) {
        writeHead(doc, head, SalesStates::Action::Park, lockHead(doc, expected), time);
    } else {
        // A document without lines is dropped, but only in state '0'. In another state the
        // statement matches nothing and the head stays, without an error.
        Sql::exec(QStringLiteral("DELETE FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
                  {doc.shop, doc.number}, doc.conn);
    }
    tx.commit();
}

Decimal SalesDocumentOps::customerDebt(const QString &shop, const QString &customer, const QString &conn)
{
    // Sums per customer name, not per code, so the name must match the stored one exactly. Only
    // documents in state '2' or '4' count, quotations never do, and a customer without any owes 0.
    return Decimal::fromVariant(Sql::scalar(
        QStringLiteral("SELECT COALESCE(SUM(sqje_fh), 0) FROM VIEW_XSGL001_TJ WHERE SOFT_ZFDMC = ? AND khmc = ?"
                       " AND rk_bs IN ('2', '4') AND ywdh NOT LIKE 'BJ%'"),
        {shop, customer}, conn));
}

bool SalesDocumentOps::creditRefused(const Decimal &debt, const QString &limitFlag, const Decimal &limit)
{
    // The limit applies only while the flag holds exactly this text. A debt equal to the limit is
    // still allowed: with a limit of 1000, 1000 passes and 1000.01 is refused.
    return limitFlag == QStringLiteral("己启用") && debt > limit;
}

LineCheck SalesDocumentOps::quantityCheck(const Decimal &toIssue, const Decimal &available, const QString &ckslsz)
{
    // Issuing exactly what is available passes: 5 of 5 is fine, 6 of 5 is not.
    if (!(toIssue > available))
        return LineCheck::Pass;
    // Only "N" refuses; any other setting, an empty one included, leaves the decision to the user.
    return ckslsz == QLatin1String("N") ? LineCheck::Refuse : LineCheck::Ask;
}

LineCheck SalesDocumentOps::priceCheck(const Decimal &price, const Decimal &cost, const QString &ckjgsz)
{
    // Selling at cost passes; only a price below it is refused or asked about, by the same "N"
    // rule as in quantityCheck.
    if (!(price < cost))
        return LineCheck::Pass;
    return ckjgsz == QLatin1String("N") ? LineCheck::Refuse : LineCheck::Ask;
}

LineStockFigures SalesDocumentOps::lineStock(const SalesDocumentRef &doc, qint64 lineId)
{
    SqlQuery q(doc.conn);
    // The LEFT JOIN keeps a line whose glkc_id matches no stock row, as with urgent lines stored
    // with '0'. With an inner join such a line would be reported as deleted.
    q.run(QStringLiteral("SELECT k.sl, k.jhdj, l.sl_1 FROM XSGL002 l LEFT JOIN KCGL001 k ON k.id = l.glkc_id"
                         " WHERE l.id = ? AND l.SOFT_ZFDMC = ? AND l.ywdh = ?"),
          {lineId, doc.shop, doc.number});
    if (!q.next())
        throw DbError(QStringLiteral("此配件己被其它用户删除!"));
    return LineStockFigures{q.dec(0), q.dec(1), q.dec(2)};
}

QString SalesDocumentOps::overpayText() { return QStringLiteral("本次收款不能大于应收金额!"); }

Decimal SalesDocumentOps::receivedElsewhere(const SalesDocumentRef &doc)
{
    // yisje includes the amount of this document's last settlement, dsjke. With yisje 300 and
    // dsjke 100, 200 came from elsewhere; taking dsjke out keeps a repeated settlement from
    // counting its own earlier payment against itself.
    return Decimal::fromVariant(Sql::scalar(
        QStringLiteral("SELECT COALESCE(yisje, 0) - COALESCE(dsjke, 0) FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
        {doc.shop, doc.number}, doc.conn));
}

QString SalesDocumentOps::settle(const SalesDocumentRef &doc, const SalesFamily &family, const SalesHead &givenHead,
                                 const SalesSettlement &s, const QString &expected)
{
    const SalesDialogKind *kind = SalesDialogKind::of(family);
    if (!kind)
        throw DbError(QStringLiteral("此单据不能在这里开单!"));
    // What the screen checks before it opens the settlement, what the head
    // boxes and the settlement dialog's amount boxes take, before anything
    // is posted.
    EntryChecks::settledHead(QStringLiteral("客户名称"), givenHead.khmc, givenHead.fkfs, givenHead.fplx);
    checkHead(givenHead);
    EntryChecks::withinLimit(QStringLiteral("总金额"), s.total);
    EntryChecks::withinLimit(QStringLiteral("优惠"), s.discount);
    EntryChecks::withinLimit(QStringLiteral("运输费"), s.freight);
    // chopped(1) cuts the colon off the caption, so the message names the field as "本次收款" or, on a
    // return, "本次付款".
    EntryChecks::withinLimit(kind->receivedCaption.chopped(1), s.received);
    EntryChecks::withinLimit(QStringLiteral("核销金额"), s.writeOff);
    SalesHead head = givenHead;
    // Works on the copy, so the caller's head keeps its values while the stored one gets hkbs '0'
    // and an empty hkrq.
    if (!kind->takesPayment) {
        head.chase = false;
        head.hkrq.clear();
    }
    Transaction tx(doc.conn);
    const QString from = lockHead(doc, expected);
    // The totals come from the lines as they are now; a line another desk
    // added, changed or deleted since the dialog read them refuses the
    // settlement before anything moves.
    const HeadLock::Head lines{HeadLock::Table::XSGL001, doc.shop, doc.number, doc.conn};
    const Decimal total = HeadLock::linesSum(QStringLiteral("XSGL002"), QStringLiteral("xsje"), lines);
    // Compares the total the dialog showed with the sum just taken, before any stock is posted.
    HeadLock::requireShown(s.total, total);
    // With a total of 500, discount 20, freight 10 and 200 received elsewhere, at most 500 - 20 +
    // 10 - 200 = 290 can be received; exactly 290 passes. The check comes after the lock so that
    // the earlier receipts cannot change before the update below.
    if (kind->takesPayment && kind->refusesOverpay
        && s.received > total - s.discount + s.freight - receivedElsewhere(doc))
        throw DbError(overpayText());

    // Settling for approval posts nothing: neither stock nor the lines' rk_bs is touched by this
    // block, and only the head moves to the state for approval.
    if (!s.forApproval) {
        if (family.stock == SalesFamily::StockEffect::Out)
            StockPosting::postSalesIssue(SalesIssueRequest{doc.shop, doc.number, head.taxRate}, doc.conn);
        else if (family.stock == SalesFamily::StockEffect::In)
            StockPosting::postSalesReturn(
                SalesReturnPostingRequest{doc.shop, doc.number, head.taxRate,
                                          CostingModeFromParameter(SystemParameters().rkjgbz),
                                          StockMatchRule::fromParameter(SystemParameters().rkppbz),
                                          SalesReturnWarehouse::SoldFrom},
                doc.conn);
        else
            Sql::exec(QStringLiteral("UPDATE XSGL002 SET rk_bs = '1' WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                      {doc.shop, doc.number}, doc.conn);
    }
    // Brings all lines to the head's tax rate, for approval too, since lines keep the rate that
    // was valid when they were added.
    Sql::exec(QStringLiteral("UPDATE XSGL002 SET zzsl = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {head.taxRate.toVariant(), doc.shop, doc.number}, doc.conn);
    PR_KHGL001_XS(head.khmc, PinyinInitials(head.khmc), WubiInitials(head.khmc), doc.shop, doc.operatorCode,
                  doc.operatorName, doc.conn);

    const QString to = SalesStates::next(s.forApproval ? SalesStates::Action::SettleForApproval
                                                       : SalesStates::Action::Settle,
                                         from);
    // on a return ck_dd names the target store: no face values
    const Decimal printed = HeadLock::linesSum(QStringLiteral("XSGL002"),
                                               family.stock == SalesFamily::StockEffect::In
                                                   ? QStringLiteral("xsje")
                                                   : QStringLiteral("CASE WHEN ck_dd = '1' THEN xsje_dd ELSE xsje END"),
                                               lines);
    // From here the SQL text and the value list grow side by side; each optional column appends
    // its values directly, so both must keep the same order.
    QVariantList v{to};
    v << headValues(head);
    v << total.toVariant() << s.discount.toVariant() << s.freight.toVariant() << t(s.time) << doc.operatorCode
      << doc.operatorName << printed.toVariant();
    QString sql = QStringLiteral("UPDATE XSGL001 SET rk_bs = ?, ") + kHeadSet
                + QStringLiteral(", zjje = ?, yhje = ?, yfyf = ?, ywsj = ?, sys_Code = ?, sys_Name = ?, zjje_dd = ?");
    // The cost total is read after the posting above, so it is summed from the lines as the
    // posting left them. Kinds without it leave jhje in the head unchanged.
    if (kind->writesCost) {
        sql += QStringLiteral(", jhje = ?");
        v << HeadLock::linesSum(QStringLiteral("XSGL002"), QStringLiteral("jhje"), lines).toVariant();
    }
    if (kind->takesPayment) {
        // Replaces this document's earlier receipt instead of adding to it: yisje 300 with dsjke
        // 100 and a new receipt of 150 gives 300 - 100 + 150 = 350, and dsjke becomes 150. The old
        // dsjke is still visible to the first expression, which is why one statement can do both.
        sql += QStringLiteral(", yisje = ROUND(COALESCE(yisje, 0) - COALESCE(dsjke, 0) + CAST(? AS NUMERIC), 4),"
                              " dsjke = ?, hxje = ?");
        v << s.received.toVariant() << s.received.toVariant() << s.writeOff.toVariant();
    }
    sql += QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = ?");
    v << doc.shop << doc.number << from;
    // A missed row refuses the whole settlement; the stock postings made above on the same
    // connection are then not committed.
    if (Sql::exec(sql, v, doc.conn) != 1)
        throw DbError(approvedText());
    tx.commit();
    return to;
}

QString SalesDocumentOps::lockForChange(const SalesDocumentRef &doc, const QString &expected)
{
    // Opens no transaction of its own. The caller must hold one on doc.conn and make its changes
    // before it ends, or the lock protects nothing.
    return lockHead(doc, expected);
}

SalesHead SalesDocumentOps::readHead(const SalesDocumentRef &doc, QString *state)
{
    SqlQuery q(doc.conn);
    // A plain read without a lock, so the state may be out of date by the time it is used. Passing
    // it back as `expected` lets the writing methods notice that.
    q.run(QStringLiteral("SELECT ywrq, khmc, khmc_jm, khmc_wbjm, khdm, lxr, lxdh, fkfs, fkfs_bs, fplx, sl, zdy, ywy, bz,"
                         " ysfs, bzfs, hkrq, hkbs, rk_bs, thyy FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {doc.shop, doc.number});
    if (!q.next())
        throw DbError(missingText(doc.number));
    SalesHead h;
    // The order of the pointers equals the first ten columns of the SELECT; the loop relies on it.
    // The remaining fields are read by fixed index, with rk_bs at 18 placed before thyy at 19.
    QString *texts[] = {&h.ywrq, &h.khmc, &h.khmc_jm, &h.khmc_wbjm, &h.khdm, &h.lxr, &h.lxdh, &h.fkfs, &h.fkfs_bs, &h.fplx};
    for (int i = 0; i < int(std::size(texts)); ++i)
        *texts[i] = q.text(i);
    h.taxRate = q.dec(10);
    h.zdy = q.text(11);
    h.ywy = q.text(12);
    h.bz = q.text(13);
    h.ysfs = q.text(14);
    h.bzfs = q.text(15);
    h.hkrq = q.text(16);
    // Anything but "1", an empty value included, reads as no chase.
    h.chase = q.text(17) == QLatin1String("1");
    h.thyy = q.text(19);
    if (state)
        *state = q.text(18);
    return h;
}

ReportQuery SalesDocumentOps::printLines(const QString &shop, const QString &number, bool givenFaceForm)
{
    // On a return ck_dd names the target store, not printed face values.
    const bool faceForm = givenFaceForm && !number.startsWith(SalesFamily::returnIn().prefix);
    // Only builds the statement and its values; nothing is run here. The column order is the same
    // with and without the face form.
    QStringList cols;
    for (const char *c : {"pjbm", "pjmc", "cx", "cd"})
        cols << faceColumn(c, faceForm);
    // The unit has no printed counterpart and is taken as it is, between the two groups that may
    // be switched.
    cols << QStringLiteral("dw");
    for (const char *c : {"sl", "xsdj", "xsje", "se"})
        cols << faceColumn(c, faceForm);
    // Gives the rate twice: a stored 17 becomes 0.17 as zzsl and stays 17 as zzsl_tz. Dividing by
    // 100.0 instead of 100 avoids integer division, which would turn 17 into 0.
    cols << QStringLiteral("zzsl / 100.0 AS zzsl") << QStringLiteral("zzsl AS zzsl_tz") << QStringLiteral("ck")
         << QStringLiteral("hw");
    // Ordering by id gives repeated prints the same line sequence.
    return ReportQuery{QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
                           + QStringLiteral(" FROM VIEW_XSGL001_2_ALL_XSGL006_7 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id"),
                       {shop, number}};
}
