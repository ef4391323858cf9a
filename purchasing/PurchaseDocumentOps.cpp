#include "purchasing/PurchaseDocumentOps.h"

#include "core/common/EntryChecks.h"
#include "core/common/LoginContext.h"
#include "core/common/Messages.h"
#include "core/data/Dialect.h"
#include "core/data/HeadLock.h"
#include "core/data/Transaction.h"
#include "masterdata/PartyOps.h"

namespace {

constexpr int kCatalogueLock = 727119;

// Bound text is never NULL: the matching compares columns with "=".
QVariant t(const QString &s) { return QVariant(s.isNull() ? QStringLiteral("") : s); }

const QString kChangeable = QStringLiteral("rk_bs IN ('0', '1', '3')");

// After an UPDATE or DELETE guarded by the changeable states found no row:
// tell approved (or settled) from gone.
[[noreturn]] void refuse(const PurchaseDocumentRef &doc)
{
    if (PurchaseDocumentOps::state(doc).isEmpty())
        throw DbError(PurchaseDocumentOps::missingText(doc.number));
    throw DbError(PurchaseDocumentOps::approvedText());
}

// The head-lock rule: locks the head inside the caller's transaction while
// it is in a state a screen may still change; a head approved, settled or
// voided meanwhile is refused before anything is written.
QString lockChangeable(const PurchaseDocumentRef &doc)
{
    return HeadLock::lock({HeadLock::Table::JHGL001, doc.shop, doc.number, doc.conn},
                          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")}, [&](const QString &found) {
                              throw DocumentChangedElsewhere(found.isEmpty() ? PurchaseDocumentOps::missingText(doc.number)
                                                                             : PurchaseDocumentOps::approvedText());
                          });
}

// What the head boxes take: no text longer than its box. Every head
// written is checked here.
void checkHead(const PurchaseHead &h)
{
    const std::pair<const char *, const QString &> texts[] = {
        {"供应商名称", h.gysmc}, {"供应商名称", h.gysmc_jm}, {"供应商名称", h.gysmc_wbjm}, {"供应商编码", h.gysdm},
        {"联系人", h.lxr},       {"联系电话", h.lxdh},        {"付款方式", h.fkfs},         {"发票类型", h.fplx},
        {"制单员", h.zdy},       {"业务员", h.ywy},           {h.withReturnFields ? "退货摘要" : "备注", h.bz},
        {"退货原因", h.thyy},    {"运输方式", h.ysfs},        {"包装方式", h.bzfs}};
    for (const auto &[caption, value] : texts)
        EntryChecks::text(QString::fromUtf8(caption), value);
}

QVariantList headValues(const PurchaseHead &h)
{
    checkHead(h);
    QVariantList v{t(h.ywrq), t(h.gysmc), t(h.gysmc_jm), t(h.gysmc_wbjm), t(h.gysdm), t(h.lxr), t(h.lxdh),
                   t(h.fkfs), t(h.fplx), h.taxRate.toVariant(), t(h.fkfs_bs), t(h.zdy), t(h.ywy), t(h.bz)};
    if (h.withReturnFields)
        v << t(h.thyy) << t(h.ysfs) << t(h.bzfs);
    return v;
}
// The SET list matching headValues(h).
QString headSet(const PurchaseHead &h)
{
    QString s = QStringLiteral("ywrq = ?, gysmc = ?, gysmc_jm = ?, gysmc_wbjm = ?, gysdm = ?, lxr = ?, lxdh = ?, fkfs = ?,"
                               " fplx = ?, sl = ?, fkfs_bs = ?, zdy = ?, ywy = ?, bz = ?");
    if (h.withReturnFields)
        s += QStringLiteral(", thyy = ?, ysfs = ?, bzfs = ?");
    return s;
}
const QString kLinesTotal = QStringLiteral(
    "(SELECT ROUND(COALESCE(SUM(jhje), 0), 4) FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?)");

// The lines' total after the head lock, checked against what the dialog
// showed (see HeadLock::requireShown).
Decimal settledTotal(const PurchaseDocumentRef &doc, const std::optional<Decimal> &shown)
{
    const Decimal total = HeadLock::linesSum(QStringLiteral("JHGL002"), QStringLiteral("jhje"),
                                             {HeadLock::Table::JHGL001, doc.shop, doc.number, doc.conn});
    if (shown)
        HeadLock::requireShown(*shown, total);
    return total;
}

} // namespace

PurchaseDocumentRef PurchaseDocumentRef::current(const QString &number)
{
    const LoginContextData &c = LoginContext();
    return PurchaseDocumentRef{c.ShopCode, number, c.OperatorCode, c.OperatorName, Db::kConn};
}

PurchasePostingRules PurchasePostingRules::fromParameters()
{
    return PurchasePostingRules{CostingModeFromParameter(SystemParameters().rkjgbz),
                                StockMatchRule::fromParameter(SystemParameters().rkppbz)};
}

QString PurchaseDocumentOps::approvedText() { return QStringLiteral("此单据己被审核,不能再修改!"); }

QString PurchaseDocumentOps::missingText(const QString &number)
{
    return QStringLiteral("业务单号为【") + number + QStringLiteral("】的单据己不存在!");
}

QString PurchaseDocumentOps::state(const PurchaseDocumentRef &doc)
{
    const QVariant v = Sql::scalar(QStringLiteral("SELECT rk_bs FROM JHGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                                   {doc.shop, doc.number}, doc.conn);
    return v.isValid() ? v.toString() : QString();
}

Decimal PurchaseDocumentOps::linesTotal(const PurchaseDocumentRef &doc)
{
    return Decimal::fromVariant(Sql::scalar(QStringLiteral("SELECT COALESCE(SUM(jhje), 0) FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                                            {doc.shop, doc.number}, doc.conn));
}

int PurchaseDocumentOps::lineCount(const PurchaseDocumentRef &doc)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                       {doc.shop, doc.number}, doc.conn).toInt();
}

void PurchaseDocumentOps::saveHead(const PurchaseDocumentRef &doc, const PurchaseHead &head, const QString &time)
{
    Transaction tx(doc.conn);
    lockChangeable(doc);
    QVariantList v = headValues(head);
    QString sql = QStringLiteral("UPDATE JHGL001 SET rk_bs = CASE WHEN rk_bs = '3' THEN '3' ELSE '1' END, ") + headSet(head)
                + QStringLiteral(", zjje = ") + kLinesTotal;
    v << doc.shop << doc.number;
    if (!time.isNull()) {
        sql += QStringLiteral(", ywsj = ?");
        v << time;
    }
    sql += QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND ") + kChangeable;
    v << doc.shop << doc.number;
    if (Sql::exec(sql, v, doc.conn) != 1)
        refuse(doc);
    tx.commit();
}

void PurchaseDocumentOps::checkLine(const PurchaseLine &l)
{
    const std::pair<const char *, const QString &> texts[] = {
        {"配件编码", l.pjbm}, {"配件名称", l.pjmc}, {"配件名称", l.pjmc_jm}, {"配件名称", l.pjmc_wbjm}, {"车型", l.cx},
        {"车型", l.cx_jm},   {"通用车型", l.tycx}, {"产地", l.cd},         {"单位", l.dw},            {"配件分类", l.pjfl},
        {"规格", l.gg},      {"原厂编码", l.ycbm}, {"互换码", l.hhm},      {"仓库", l.ck},            {"货位", l.hw},
        {"备注", l.pjbz}};
    for (const auto &[caption, value] : texts)
        EntryChecks::text(QString::fromUtf8(caption), value);
    EntryChecks::quantityAboveZero(QStringLiteral("数量"), l.sl);
    const std::pair<const char *, const Decimal &> prices[] = {{"进货单价", l.jhdj}, {"销售单价", l.xsdj},
                                                               {"原厂单价", l.ycdj}, {"批发单价", l.pfdj},
                                                               {"调拨单价", l.dbdj}, {"外币单价", l.wbdj}};
    for (const auto &[caption, value] : prices) {
        EntryChecks::priceNotNegative(QString::fromUtf8(caption), value);
        EntryChecks::withinLimit(QString::fromUtf8(caption).left(2) + QStringLiteral("金额"), value * l.sl);
    }
    EntryChecks::withinLimit(QStringLiteral("库存上限"), l.kcsx);
    EntryChecks::withinLimit(QStringLiteral("库存下限"), l.kcxx);
}

namespace {

// Every line, typed or imported, is written with these columns and the
// values of lineValues(), so both get the same defaults.
const QString kLineColumns = QStringLiteral(
    "ywdh, pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm,"
    " ck, hw, kcsx, kcxx, sl, sl_yk, sl_kt, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name");
constexpr int kLineColumnCount = 31;

QVariantList lineValues(const PurchaseDocumentRef &doc, const PurchaseLine &l)
{
    PurchaseDocumentOps::checkLine(l);
    return {doc.number, t(l.pjbm), t(l.pjmc), t(l.pjmc_jm), t(l.pjmc_wbjm), t(l.cx), t(l.cx_jm), t(l.tycx), t(l.cd), t(l.dw),
            t(l.pjfl), t(l.gg), t(l.ycbm), t(l.hhm), t(l.ck), t(l.hw), l.kcsx.toVariant(), l.kcxx.toVariant(),
            l.sl.toVariant(), l.sl.toVariant(), l.sl.toVariant(), l.jhdj.toVariant(), l.xsdj.toVariant(), l.ycdj.toVariant(),
            l.pfdj.toVariant(), l.dbdj.toVariant(), l.wbdj.toVariant(), t(l.pjbz), doc.shop, doc.operatorCode, doc.operatorName};
}

QString lineMarks()
{
    QStringList marks(kLineColumnCount, QStringLiteral("?"));
    return QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Inserts one line under the document's number and returns its id.
qint64 insertLine(const PurchaseDocumentRef &doc, const PurchaseLine &l)
{
    return Sql::insertReturningId(QStringLiteral("INSERT INTO JHGL002 (") + kLineColumns + QStringLiteral(") VALUES ")
                                      + lineMarks() + QStringLiteral(" RETURNING id"),
                                  lineValues(doc, l), doc.conn);
}

// Inserts many lines, in order, several rows per statement, each statement
// prepared once and run again for every chunk; `progress` is told after
// each statement how many are in. SQLite's driver finds each bound value by
// a name looked up in a list as long as the statement's values, so a
// statement there takes a few rows only; PostgreSQL takes a few hundred per
// round trip, well inside its limit of bound values.
void insertLines(const PurchaseDocumentRef &doc, const QList<PurchaseLine> &lines,
                 const std::function<void(int)> &progress)
{
    const int perStatement = Dialect::of(Db::database(doc.conn)).isSqlite() ? 10 : 200;
    auto statement = [&](qsizetype rows) {
        return QStringLiteral("INSERT INTO JHGL002 (") + kLineColumns + QStringLiteral(") VALUES ")
             + QStringList(rows, lineMarks()).join(QStringLiteral(", "));
    };
    SqlQuery whole(doc.conn);
    if (lines.size() >= perStatement)
        whole.prepare(statement(perStatement));
    for (qsizetype from = 0; from < lines.size(); from += perStatement) {
        const qsizetype n = std::min<qsizetype>(perStatement, lines.size() - from);
        SqlQuery last(doc.conn);
        SqlQuery &q = n == perStatement ? whole : last.prepare(statement(n));
        QVariantList values;
        values.reserve(n * kLineColumnCount);
        for (qsizetype i = from; i < from + n; ++i)
            values << lineValues(doc, lines.at(i));
        if (q.bindAll(values).exec().rowsAffected() != n)
            throw DbError(QStringLiteral("导入的配件未能全部写入,没有导入任何数据!"));
        if (progress)
            progress(int(from + n));
    }
}

// Adds the parts of the document's unposted lines (or of line `lineId`
// alone) that the catalogue lacks. The catalogue knows no warehouse; of
// several lines of one new part only the first is copied.
void completeCatalogue(const PurchaseDocumentRef &doc, const StockMatchRule &rule, qint64 lineId)
{
    const QString lock = Dialect::of(Db::database(doc.conn)).transactionLock(kCatalogueLock);
    if (!lock.isEmpty())
        Sql::exec(lock, {}, doc.conn);
    const QString same = rule.condition(QStringLiteral("b"), QStringLiteral("l"), false);
    QString sql = QStringLiteral("INSERT INTO JCDA001 (pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, ycbm, hhm,"
                                 " ckjj, cksj, bz, SOFT_ZFDMC, sys_Code, sys_Name)"
                                 " SELECT pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, ycbm, hhm,"
                                 " jhdj, xsdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name FROM JHGL002 l WHERE ");
    QVariantList v;
    if (lineId > 0) {
        sql += QStringLiteral("l.id = ?");
        v << lineId;
    } else {
        // The first line of each part: one grouped pass over the
        // document's lines, by the columns the rule compares (the shop and
        // the number are the same for all of them).
        QStringList part{QStringLiteral("f.pjmc")};
        if (rule.pjbm)
            part << QStringLiteral("f.pjbm");
        if (rule.cx)
            part << QStringLiteral("f.cx");
        if (rule.cd)
            part << QStringLiteral("f.cd");
        sql += QStringLiteral("l.id IN (SELECT MIN(f.id) FROM JHGL002 f WHERE f.SOFT_ZFDMC = ? AND f.ywdh = ? AND f.rk_bs = '0'"
                              " GROUP BY ")
             + part.join(QStringLiteral(", ")) + QStringLiteral(")");
        v << doc.shop << doc.number;
    }
    sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM JCDA001 b WHERE ") + same + QStringLiteral(") ORDER BY l.id");
    Sql::exec(sql, v, doc.conn);
}

} // namespace

qint64 PurchaseDocumentOps::addLine(const PurchaseDocumentRef &doc, const PurchaseHead &head, const PurchaseLine &l,
                                    bool completeCatalogue, const StockMatchRule &rule)
{
    Transaction tx(doc.conn);
    // The head first: it locks the document row and refuses a document that
    // was settled or approved meanwhile before anything is written.
    lockChangeable(doc);
    const qint64 id = insertLine(doc, l);
    if (completeCatalogue)
        ::completeCatalogue(doc, rule, id);
    saveHead(doc, head);
    tx.commit();
    return id;
}

int PurchaseDocumentOps::importLines(const PurchaseDocumentRef &doc, const PurchaseHead &head, const QList<PurchaseLine> &lines,
                                     const StockMatchRule &rule, const ImportProgress &progress)
{
    const int total = int(lines.size());
    auto tell = [&](ImportStep step, int done) {
        if (progress)
            progress(step, done, total);
    };
    Transaction tx(doc.conn);
    // The head first, as for a typed line: a settled document takes nothing.
    lockChangeable(doc);
    tell(ImportStep::Lines, 0);
    insertLines(doc, lines, [&](int done) { tell(ImportStep::Lines, done); });
    tell(ImportStep::Catalogue, total);
    ::completeCatalogue(doc, rule, 0);
    tell(ImportStep::Head, total);
    saveHead(doc, head);
    tx.commit();
    return total;
}

void PurchaseDocumentOps::deleteLine(const PurchaseDocumentRef &doc, qint64 lineId, const QString &partName)
{
    Transaction tx(doc.conn);
    // Lock and check the head: lines of a settled document stay.
    lockChangeable(doc);
    if (Sql::exec(QStringLiteral("DELETE FROM JHGL002 WHERE id = ? AND SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
                  {lineId, doc.shop, doc.number}, doc.conn) != 1)
        throw DbError(QStringLiteral("此配件己被其它用户删除或入库!"));
    WriteSystemLog(QStringLiteral("删除单据中[") + doc.number + QStringLiteral("]的配件名称为[") + partName
                       + QStringLiteral("]的配件"),
                   QStringLiteral("删除"));
    tx.commit();
}

void PurchaseDocumentOps::voidDocument(const PurchaseDocumentRef &doc, const PurchaseFamily &family)
{
    Transaction tx(doc.conn);
    lockChangeable(doc);
    if (Sql::exec(QStringLiteral("DELETE FROM JHGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND ") + kChangeable,
                  {doc.shop, doc.number}, doc.conn) != 1)
        refuse(doc);
    Sql::exec(QStringLiteral("DELETE FROM JHGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?"), {doc.shop, doc.number}, doc.conn);
    WriteSystemLog(QStringLiteral("作废单号为[") + doc.number + QStringLiteral("]的") + family.logName,
                   QStringLiteral("作废"));
    tx.commit();
}

void PurchaseDocumentOps::closeDocument(const PurchaseDocumentRef &doc, const PurchaseHead &head, const QString &time)
{
    Transaction tx(doc.conn);
    if (state(doc).isEmpty())
        return; // voided: nothing left to close
    // Re-read under the head lock: a document settled meanwhile stays as it is.
    const QString s = HeadLock::lock({HeadLock::Table::JHGL001, doc.shop, doc.number, doc.conn}, {});
    if (s == QLatin1String("0") || s == QLatin1String("1") || s == QLatin1String("3")) {
        if (lineCount(doc) > 0)
            saveHead(doc, head, time);
        else
            Sql::exec(QStringLiteral("DELETE FROM JHGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = '0'"),
                      {doc.shop, doc.number}, doc.conn);
    }
    tx.commit();
}

PostingResult PurchaseDocumentOps::settle(const PurchaseDocumentRef &doc, const PurchaseFamily &family,
                                          const PurchaseHead &head, const PurchaseSettlement &s,
                                          const PurchasePostingRules &rules)
{
    // What the screen checks before it opens the settlement, and what the
    // dialog's amount boxes take.
    EntryChecks::settledHead(QStringLiteral("供应商名称"), head.gysmc, head.fkfs, head.fplx);
    EntryChecks::withinLimit(QStringLiteral("运输费"), s.freight);
    EntryChecks::withinLimit(family.stock == PurchaseFamily::StockEffect::OutOf ? QStringLiteral("本次收款")
                                                                                : QStringLiteral("本次付款"),
                             s.payment);
    EntryChecks::withinLimit(QStringLiteral("核销金额"), s.writeOff);
    Transaction tx(doc.conn);
    // The head first: its state decides, and the row stays locked until the
    // end, so the same document cannot be settled twice.
    lockChangeable(doc);
    QVariantList v;
    v << (s.forApproval ? QStringLiteral("3") : QStringLiteral("2"));
    v << headValues(head);
    v << settledTotal(doc, s.shownTotal).toVariant();
    v << s.freight.toVariant() << s.payment.toVariant() << s.payment.toVariant() << s.writeOff.toVariant()
      << t(s.time) << doc.operatorCode << doc.operatorName << doc.shop << doc.number;
    if (Sql::exec(QStringLiteral("UPDATE JHGL001 SET rk_bs = ?, ") + headSet(head) + QStringLiteral(", zjje = ?")
                      + QStringLiteral(", yfyf = ?, sfje = ?, dsfke = ?, hxje = ?, ywsj = ?, sys_Code = ?, sys_Name = ?"
                                       " WHERE SOFT_ZFDMC = ? AND ywdh = ? AND ")
                      + kChangeable,
                  v, doc.conn) != 1)
        refuse(doc);

    PostingResult posted;
    if (!s.forApproval) {
        if (family.stock == PurchaseFamily::StockEffect::Into)
            posted = StockPosting::postReceipt(
                ReceiptPostingRequest{doc.shop, doc.number, head.taxRate, rules.mode, rules.rule}, doc.conn);
        else if (family.stock == PurchaseFamily::StockEffect::OutOf)
            posted = StockPosting::postReturn(
                ReturnPostingRequest{doc.shop, doc.number, head.taxRate, rules.mode, rules.rule}, doc.conn);
    }
    Sql::exec(QStringLiteral("UPDATE JHGL002 SET zzsl = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {head.taxRate.toVariant(), doc.shop, doc.number}, doc.conn);
    if (family.stock != PurchaseFamily::StockEffect::None || s.forApproval)
        PR_KHGL002_RK(head.gysmc, head.gysmc_jm, head.gysmc_wbjm, doc.shop, doc.operatorCode, doc.operatorName, doc.conn);
    tx.commit();
    return posted;
}

void PurchaseDocumentOps::settleOrder(const PurchaseDocumentRef &doc, const PurchaseHead &head, const OrderSettlement &s)
{
    // What the screen checks before it opens the settlement, and what the
    // order's settlement dialog boxes take.
    EntryChecks::settledHead(QStringLiteral("供应商名称"), head.gysmc, head.fkfs, head.fplx);
    for (const auto &[caption, value] : {std::pair{"运输方式", &s.ysfs}, {"包装方式", &s.bzfs}, {"到站地点", &s.dhdd}})
        EntryChecks::text(QString::fromUtf8(caption), *value);
    Transaction tx(doc.conn);
    lockChangeable(doc);
    QVariantList v;
    v << (s.forApproval ? QStringLiteral("3") : QStringLiteral("2"));
    v << headValues(head);
    v << settledTotal(doc, s.shownTotal).toVariant();
    v << t(s.time) << t(s.dhdd) << t(s.ysfs) << t(s.bzfs) << t(s.yjdhrq) << doc.operatorCode << doc.operatorName << doc.shop
      << doc.number;
    if (Sql::exec(QStringLiteral("UPDATE JHGL001 SET rk_bs = ?, ") + headSet(head) + QStringLiteral(", zjje = ?")
                      + QStringLiteral(", ywsj = ?, dhdd = ?, ysfs = ?, bzfs = ?, yjdhrq = ?, sys_Code = ?, sys_Name = ?"
                                       " WHERE SOFT_ZFDMC = ? AND ywdh = ? AND ")
                      + kChangeable,
                  v, doc.conn) != 1)
        refuse(doc);
    Sql::exec(QStringLiteral("UPDATE JHGL002 SET zzsl = ? WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {head.taxRate.toVariant(), doc.shop, doc.number}, doc.conn);
    if (s.forApproval)
        PR_KHGL002_RK(head.gysmc, head.gysmc_jm, head.gysmc_wbjm, doc.shop, doc.operatorCode, doc.operatorName, doc.conn);
    tx.commit();
}

std::optional<PurchaseHead> PurchaseDocumentOps::openHead(const QString &shop, const QString &number)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT gysmc, gysmc_jm, gysmc_wbjm, gysdm, lxr, lxdh, fkfs, fplx, ywy, bz, ywrq, thyy, ysfs, bzfs FROM JHGL001"
                         " WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs IN ('1', '3')"),
          {shop, number});
    if (!q.next())
        return std::nullopt;
    PurchaseHead h;
    h.gysmc = q.text(0), h.gysmc_jm = q.text(1), h.gysmc_wbjm = q.text(2), h.gysdm = q.text(3);
    h.lxr = q.text(4), h.lxdh = q.text(5), h.fkfs = q.text(6), h.fplx = q.text(7);
    h.ywy = q.text(8), h.bz = q.text(9), h.ywrq = q.text(10);
    h.thyy = q.text(11), h.ysfs = q.text(12), h.bzfs = q.text(13);
    return h;
}

ReportQuery PurchaseDocumentOps::printLines(const QString &shop, const QString &number, bool archivedToo)
{
    return ReportQuery{QStringLiteral("SELECT pjbm, pjmc, cx, cd, dw, sl, jhdj, jhje, se, zzsl / 100 AS zzsl, zzsl AS zzsl_tz, ck, hw FROM ")
                           + (archivedToo ? QStringLiteral("VIEW_JHGL002_ALL_JHGL005") : QStringLiteral("JHGL002"))
                           + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id"),
                       {shop, number}};
}
