#include "stock/StockPosting.h"

#include <functional>

#include "core/data/Dialect.h"
#include "core/data/RelativeUpdate.h"
#include "core/data/Transaction.h"

#include <QMap>
#include <QStringList>

CostingMode CostingModeFromParameter(const QString &rkjgbz)
{
    const QString m = rkjgbz.trimmed().toUpper();
    if (m == QLatin1String("JJRK"))
        return CostingMode::MovingAverage;
    if (m == QLatin1String("XRWZ"))
        return CostingMode::FirstIn;
    if (m == QLatin1String("HRWZ"))
        return CostingMode::LastIn;
    return CostingMode::ByCost;
}

StockMatchRule StockMatchRule::fromParameter(const QString &rkppbz)
{
    StockMatchRule r;
    if (rkppbz.trimmed().isEmpty())
        return r; // code and name
    // The stored text names each compared column once ("a.pjbm=b.pjbm and ",
    // ..., "a.ck=b.ck and"); only which columns appear is read from it.
    r.pjbm = rkppbz.contains(QLatin1String("pjbm"), Qt::CaseInsensitive);
    r.cx = rkppbz.contains(QLatin1String("a.cx"), Qt::CaseInsensitive);
    r.cd = rkppbz.contains(QLatin1String("a.cd"), Qt::CaseInsensitive);
    r.ck = rkppbz.contains(QLatin1String("a.ck"), Qt::CaseInsensitive);
    return r;
}

QString StockMatchRule::condition(const QString &a, const QString &l, bool withWarehouse) const
{
    auto same = [&](const char *column) {
        const QString c = QString::fromLatin1(column);
        return a + QLatin1Char('.') + c + QStringLiteral(" = ") + l + QLatin1Char('.') + c;
    };
    QString c = same("SOFT_ZFDMC") + QStringLiteral(" AND ") + same("pjmc");
    if (pjbm)
        c += QStringLiteral(" AND ") + same("pjbm");
    if (cx)
        c += QStringLiteral(" AND ") + same("cx");
    if (cd)
        c += QStringLiteral(" AND ") + same("cd");
    if (ck && withWarehouse)
        c += QStringLiteral(" AND ") + same("ck");
    return c;
}

namespace {

constexpr int kChunk = 400; // rows per statement: well below every engine's limit of bound values

struct Line {
    qint64 id = 0;
    Decimal quantity;
    Decimal price;
    Decimal value;
    qint64 target = 0; // 0: no stock row matches
};

struct RowSum {
    Decimal quantity;
    Decimal value;
    Decimal lastPrice; // price of the row's last line (highest id)
};

// The condition under which stock row `a` is the position of receipt line
// `l`: fixed pieces chosen by the rule, never text from the parameter. A
// receipt brings goods into the parts store, so only parts-store rows
// (ck_bs "0", the kind the rows it makes get) receive them, never a row of
// the defective or warranty store that shares the warehouse name.
QString matchCondition(const StockMatchRule &rule, CostingMode mode)
{
    QString c = rule.condition(QStringLiteral("a"), QStringLiteral("l")) + QStringLiteral(" AND a.ck_bs = '0'");
    if (mode == CostingMode::ByCost)
        c += QStringLiteral(" AND a.jhdj = l.jhdj");
    return c;
}

QString placeholders(int n)
{
    QStringList p;
    p.reserve(n);
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QStringLiteral(", "));
}

// The cost column's new value for the rows of `v` (column2 received
// quantity, column3 received value, column4 price), or empty to keep it.
QString costExpression(CostingMode mode)
{
    switch (mode) {
    case CostingMode::MovingAverage:
        // With nothing or less on hand the old value means nothing: the
        // received average price (column4) is the cost. When the quantities
        // come to zero the divisor is zero: the cost stays.
        return QStringLiteral("CASE WHEN KCGL001.sl <= 0 THEN COALESCE(v.column4, KCGL001.jhdj)"
                              " WHEN KCGL001.sl + v.column2 = 0 THEN KCGL001.jhdj"
                              " ELSE ROUND((KCGL001.jhje + v.column3) * 1.0 / (KCGL001.sl + v.column2), 2) END");
    case CostingMode::LastIn:
        return QStringLiteral("v.column4");
    case CostingMode::FirstIn:
    case CostingMode::ByCost:
        break;
    }
    return QString();
}

// Adds the sums to their stock rows (a return passes negative quantities and
// values) with the cost expression `cost` (empty: the cost stays).
void addToRows(const QMap<qint64, RowSum> &rows, CostingMode mode, const QString &cost, const QString &lostRow,
               const QString &conn)
{
    const QString set = QStringLiteral("sl = ROUND(KCGL001.sl + v.column2, 4)")
                      + (cost.isEmpty() ? QString() : QStringLiteral(", jhdj = ") + cost);
    static const QString tuple = QStringLiteral(
        "(CAST(? AS BIGINT), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC))");
    auto it = rows.cbegin();
    while (it != rows.cend()) {
        QStringList tuples;
        QVariantList values;
        for (int n = 0; n < kChunk && it != rows.cend(); ++n, ++it) {
            const RowSum &s = it.value();
            QVariant price;
            if (mode == CostingMode::LastIn)
                price = s.lastPrice.toVariant();
            else if (mode == CostingMode::MovingAverage && !s.quantity.isZero())
                price = (s.value / s.quantity).rounded(2).toVariant();
            tuples << tuple;
            values << it.key() << s.quantity.toVariant() << s.value.toVariant() << price;
        }
        SqlQuery q(conn);
        q.run(QStringLiteral("UPDATE KCGL001 SET ") + set + QStringLiteral(" FROM (VALUES ")
                  + tuples.join(QStringLiteral(", ")) + QStringLiteral(") AS v WHERE KCGL001.id = v.column1"),
              values);
        if (q.rowsAffected() != int(tuples.size()))
            throw DbError(lostRow);
    }
}

// Runs `sqlHead` + "(?, ?, ...)" + `sqlTail` over the ids in chunks; returns
// the rows changed.
int forIds(const QList<qint64> &ids, const QString &sqlHead, const QString &sqlTail, const QVariantList &lead,
           const QString &conn)
{
    int changed = 0;
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        const QList<qint64> part = ids.mid(from, kChunk);
        QVariantList values = lead;
        for (qint64 id : part)
            values << id;
        SqlQuery q(conn);
        q.run(sqlHead + QStringLiteral("(") + placeholders(int(part.size())) + QStringLiteral(")") + sqlTail, values);
        changed += q.rowsAffected();
    }
    return changed;
}

// Makes one stock row of each line of `ids` (JHGL002) with the line's
// attributes and prices and the quantity `quantity` (a column expression
// written in code: "sl" or "-sl"); returns the rows made.
int insertRowsForLines(const QList<qint64> &ids, const QString &quantity, const QString &conn)
{
    return forIds(ids,
                  QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm,"
                                 " ck, hw, kcsx, kcxx, sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, bz, SOFT_ZFDMC, sys_Code, sys_Name)"
                                 " SELECT pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm,"
                                 " ck, hw, kcsx, kcxx, ")
                      + quantity
                      + QStringLiteral(", jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name"
                                       " FROM JHGL002 WHERE id IN "),
                  QStringLiteral(" ORDER BY id"), {}, conn);
}

// Lowers the returnable quantity sl_kt of the sold or received lines
// (`table`, keyed by id and number) by the quantities returned, only where
// enough is left, in one statement per chunk; a line that is gone or has
// too little left raises DbError naming the part, so the caller's
// transaction rolls everything back. `record` names the kind of line in
// the messages ("入库记录", "销售记录").
void lowerReturnable(const QString &table, const QMap<QPair<qint64, QString>, Decimal> &returned,
                     const QMap<QPair<qint64, QString>, QString> &partOf, const QString &shop, const QString &record,
                     const QString &conn)
{
    static const QString tuple = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS NUMERIC))");
    auto it = returned.cbegin();
    while (it != returned.cend()) {
        QStringList tuples;
        QVariantList values;
        QList<QPair<qint64, QString>> keys;
        for (int n = 0; n < kChunk && it != returned.cend(); ++n, ++it) {
            tuples << tuple;
            values << it.key().first << it.key().second << it.value().toVariant();
            keys << it.key();
        }
        values << shop;
        SqlQuery q(conn);
        q.run(QStringLiteral("UPDATE %1 SET sl_kt = ROUND(%1.sl_kt - v.column3, 4) FROM (VALUES ").arg(table)
                  + tuples.join(QStringLiteral(", "))
                  + QStringLiteral(") AS v WHERE %1.id = v.column1 AND %1.ywdh = v.column2"
                                   " AND %1.SOFT_ZFDMC = ? AND %1.sl_kt >= v.column3").arg(table),
              values);
        if (q.rowsAffected() == int(keys.size()))
            continue;
        // Name the first line that is gone or has too little left.
        for (const auto &key : keys) {
            const QVariant left = Sql::scalar(QStringLiteral("SELECT sl_kt FROM %1 WHERE id = ? AND ywdh = ? AND SOFT_ZFDMC = ?").arg(table),
                                              {key.first, key.second, shop}, conn);
            if (!left.isValid())
                throw DbError(QStringLiteral("配件[") + partOf.value(key) + QStringLiteral("]的") + record
                              + QStringLiteral("己不存在,不能退货!"));
            if (Decimal::fromVariant(left) < returned.value(key))
                throw DbError(QStringLiteral("配件[") + partOf.value(key) + QStringLiteral("]的退货数量超过了可退数量")
                              + Decimal::fromVariant(left).toString() + QStringLiteral(",不能退货!"));
        }
        throw DbError(record + QStringLiteral("己被其它用户修改,本次退货己撤销"));
    }
}

// A line of a purchase or sales return as its posting reads it: the line,
// the stock row it goes to (0: none), the received or sold line it gives
// back (id and number) and whether it goes back to the row it came from.
struct ReturnLine {
    qint64 id;
    Decimal quantity, price, value;
    qint64 target;
    qint64 source;
    QString sourceNumber, part;
    bool backToSourceRow = false;
};

// Refuses lines that take out nothing or name no received or sold line, then
// lowers the returnable quantities of those lines by the sums returned.
void checkAndLowerReturnable(const QList<ReturnLine> &lines, const QString &table, const QString &record,
                             const QString &shop, const QString &conn)
{
    QMap<QPair<qint64, QString>, Decimal> returned;
    QMap<QPair<qint64, QString>, QString> partOf;
    for (const ReturnLine &l : lines) {
        if (l.quantity <= Decimal(0))
            throw DbError(QStringLiteral("配件[") + l.part + QStringLiteral("]的退货数量必须大于0!"));
        if (l.source == 0)
            throw DbError(QStringLiteral("配件[") + l.part + QStringLiteral("]没有对应的") + record
                          + QStringLiteral(",不能退货!"));
        const QPair<qint64, QString> key{l.source, l.sourceNumber};
        returned[key] += l.quantity;
        partOf.insert(key, l.part);
    }
    lowerReturnable(table, returned, partOf, shop, record, conn);
}

} // namespace

PostingResult StockPosting::postReceipt(const ReceiptPostingRequest &request, const QString &conn)
{
    Transaction tx(conn);
    lockStock(conn);

    // Every unposted line with the one stock row it goes to.
    QList<Line> lines;
    {
        SqlQuery q(conn);
        q.run(QStringLiteral("SELECT l.id, l.sl, l.jhdj, l.jhje, (SELECT MIN(a.id) FROM KCGL001 a WHERE ")
                  + matchCondition(request.rule, request.mode)
                  + QStringLiteral(") FROM JHGL002 l WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.rk_bs = '0' ORDER BY l.id"),
              {request.shop, request.number});
        while (q.next())
            lines.append(Line{q.integer(0), q.dec(1), q.dec(2), q.dec(3), q.value(4).isNull() ? 0 : q.integer(4)});
    }
    PostingResult result;
    if (lines.isEmpty()) {
        tx.commit();
        return result;
    }

    QMap<qint64, RowSum> rows; // by stock row id, in id order
    QList<qint64> unmatched, all;
    for (const Line &l : lines) {
        all << l.id;
        if (l.target == 0) {
            unmatched << l.id;
            continue;
        }
        RowSum &s = rows[l.target];
        s.quantity += l.quantity;
        s.value += l.value;
        s.lastPrice = l.price;
    }

    if (!rows.isEmpty())
        addToRows(rows, request.mode, costExpression(request.mode),
                  QStringLiteral("库存记录已被删除,入库未完成,请重新开单"), conn);
    if (!unmatched.isEmpty())
        result.rowsInserted = insertRowsForLines(unmatched, QStringLiteral("sl"), conn);
    const int marked = forIds(all, QStringLiteral("UPDATE JHGL002 SET rk_bs = '1', zzsl = ? WHERE rk_bs = '0' AND id IN "),
                              QString(), {request.taxRate.toVariant()}, conn);
    if (marked != int(all.size()))
        throw DbError(QStringLiteral("单据配件已被其它用户入库,本次入库已撤销"));
    if (result.rowsInserted != int(unmatched.size()))
        throw DbError(QStringLiteral("新增库存记录失败,本次入库已撤销"));

    result.linesPosted = marked;
    result.rowsUpdated = int(rows.size());
    tx.commit();
    return result;
}

namespace {

// Adds `deltas` (negative: takes away) to the quantities of stock rows of
// the shop in set-based chunks. A row that is not there (deleted, or of
// another shop) raises DbError naming the part, so the caller's transaction
// rolls everything back.
void changeRowQuantities(const QMap<qint64, Decimal> &deltas, const QString &shop, const QMap<qint64, QString> &partOfRow,
                         const QString &what, const QString &conn)
{
    static const QString tuple = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS NUMERIC))");
    auto it = deltas.cbegin();
    while (it != deltas.cend()) {
        QStringList tuples;
        QVariantList values;
        QList<qint64> ids;
        for (int n = 0; n < kChunk && it != deltas.cend(); ++n, ++it) {
            tuples << tuple;
            values << it.key() << it.value().toVariant();
            ids << it.key();
        }
        values << shop;
        SqlQuery q(conn);
        q.run(QStringLiteral("UPDATE KCGL001 SET sl = ROUND(KCGL001.sl + v.column2, 4) FROM (VALUES ")
                  + tuples.join(QStringLiteral(", "))
                  + QStringLiteral(") AS v WHERE KCGL001.id = v.column1 AND KCGL001.SOFT_ZFDMC = ?"),
              values);
        if (q.rowsAffected() == int(ids.size()))
            continue;
        for (qint64 id : ids)
            if (!Sql::scalar(QStringLiteral("SELECT id FROM KCGL001 WHERE id = ? AND SOFT_ZFDMC = ?"), {id, shop}, conn).isValid())
                throw DbError(QStringLiteral("配件[") + partOfRow.value(id) + QStringLiteral("]的库存记录己不存在,不能") + what
                              + QStringLiteral("!"));
        throw DbError(QStringLiteral("库存记录己被其它用户修改,本次") + what + QStringLiteral("己撤销"));
    }
}

// Line kinds that move stock: normal and replacement parts.
bool movesStock(const QString &dd_bs)
{
    return dd_bs == QLatin1String("0") || dd_bs == QLatin1String("1");
}

} // namespace

namespace {

// What one issue of a document's lines needs to know about its table.
struct IssueSpec {
    QString table;      // WXGL003 or XSGL002 (fixed text)
    QString kindColumn; // the line kind column
    std::function<bool(const QString &)> moves; // kinds that take stock
    QString extraSet;   // more ", column = ..." assignments (fixed text, values in extraValues)
    QVariantList extraValues;
    QString changedText; // a line changed by another workstation meanwhile
};

// Issues the lines of one document of the shop: the lines are locked
// (after the stock lock) and read once; each line's delta sl - sl_1 is
// computed once from that reading and is both taken from its stock row
// (lines whose kind moves stock and that name a row; lines sharing a row
// are summed, a negative delta gives back) and added to the line's sl_1.
// Every line is marked posted (rk_bs "1"). A second issue finds every
// delta 0 and moves nothing.
RepairIssueResult issueLines(const IssueSpec &spec, const QString &shop, const QString &number, const QString &conn)
{
    Transaction tx(conn);
    const Dialect dialect = Dialect::of(Db::database(conn));
    StockPosting::lockStock(conn);

    struct IssueLine {
        qint64 id;
        Decimal delta;
    };
    QList<IssueLine> lines;
    QMap<qint64, Decimal> rows;
    QMap<qint64, QString> partOfRow;
    {
        SqlQuery q(conn);
        q.run(QStringLiteral("SELECT id, glkc_id, ") + spec.kindColumn + QStringLiteral(", sl, sl_1, pjmc FROM ") + spec.table
                  + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id")
                  + (dialect.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
              {shop, number});
        while (q.next()) {
            const IssueLine l{q.integer(0), q.dec(3) - q.dec(4)};
            lines << l;
            if (spec.moves(q.text(2)) && !q.value(1).isNull() && !l.delta.isZero()) {
                rows[q.integer(1)] -= l.delta;
                partOfRow.insert(q.integer(1), q.text(5));
            }
        }
    }
    RepairIssueResult result;
    if (lines.isEmpty()) {
        tx.commit();
        return result;
    }
    for (auto it = rows.begin(); it != rows.end();)
        it = it.value().isZero() ? rows.erase(it) : std::next(it);
    changeRowQuantities(rows, shop, partOfRow, QStringLiteral("出库"), conn);

    static const QString tuple = QStringLiteral("(CAST(? AS BIGINT), CAST(? AS NUMERIC))");
    const QString &t = spec.table;
    int marked = 0;
    for (qsizetype from = 0; from < lines.size(); from += kChunk) {
        QStringList tuples;
        QVariantList values = spec.extraValues;
        for (const IssueLine &l : lines.mid(from, kChunk)) {
            tuples << tuple;
            values << l.id << l.delta.toVariant();
        }
        values << shop << number;
        SqlQuery q(conn);
        q.run(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET rk_bs = '1', sl_1 = ROUND(") + t
                  + QStringLiteral(".sl_1 + v.column2, 4)") + spec.extraSet + QStringLiteral(" FROM (VALUES ")
                  + tuples.join(QStringLiteral(", ")) + QStringLiteral(") AS v WHERE ") + t + QStringLiteral(".id = v.column1 AND ")
                  + t + QStringLiteral(".SOFT_ZFDMC = ? AND ") + t + QStringLiteral(".ywdh = ?"),
              values);
        marked += q.rowsAffected();
    }
    if (marked != int(lines.size()))
        throw DbError(spec.changedText);
    result.linesIssued = marked;
    result.rowsMoved = int(rows.size());
    tx.commit();
    return result;
}

} // namespace

RepairIssueResult StockPosting::postRepairIssue(const RepairIssueRequest &request, const QString &conn)
{
    IssueSpec spec{QStringLiteral("WXGL003"), QStringLiteral("dd_bs"), movesStock, QString(), {},
                   QStringLiteral("维修单的配件己被其它用户修改,本次出库己撤销")};
    if (!request.issueDate.isEmpty()) {
        spec.extraSet = QStringLiteral(", cksj = CASE WHEN COALESCE(WXGL003.cksj, '') = '' THEN ? ELSE WXGL003.cksj END");
        spec.extraValues = {request.issueDate};
    }
    return issueLines(spec, request.shop, request.number, conn);
}

RepairIssueResult StockPosting::postSalesIssue(const SalesIssueRequest &request, const QString &conn)
{
    const IssueSpec spec{QStringLiteral("XSGL002"), QStringLiteral("ck_dd"),
                         [](const QString &kind) { return kind != QLatin1String("2"); },
                         QStringLiteral(", zzsl = CAST(? AS NUMERIC)"), {request.taxRate.toVariant()},
                         QStringLiteral("单据的配件己被其它用户修改,本次出库己撤销")};
    return issueLines(spec, request.shop, request.number, conn);
}

namespace {

// Deletes lines of one document (`table` is fixed text: WXGL003 or XSGL002;
// `kindColumn` its line kind) and gives back to their stock rows exactly the
// quantity sl_1 the deleted rows had issued (issued lines whose kind moves
// stock). The rows this statement deleted, and only those, give back.
RepairReturnResult deleteAndGiveBack(const QString &table, const QString &kindColumn,
                                     const std::function<bool(const QString &)> &moves, const QString &shop,
                                     const QString &number, qint64 lineId, const QString &conn)
{
    Transaction tx(conn);
    const QString lock = Dialect::of(Db::database(conn)).transactionLock(StockPosting::kStockLock);
    if (!lock.isEmpty())
        Sql::exec(lock, {}, conn);

    QMap<qint64, QString> deleted; // by line id
    QMap<qint64, Decimal> rows;
    QMap<qint64, QString> partOfRow;
    {
        QVariantList values{shop, number};
        if (lineId != 0)
            values << lineId;
        SqlQuery q(conn);
        q.run(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?")
                  + (lineId != 0 ? QStringLiteral(" AND id = ?") : QString())
                  + QStringLiteral(" RETURNING id, glkc_id, ") + kindColumn + QStringLiteral(", rk_bs, sl_1, pjmc"),
              values);
        while (q.next()) {
            deleted.insert(q.integer(0), q.text(5));
            if (q.text(3) == QLatin1String("1") && moves(q.text(2)) && !q.value(1).isNull() && q.integer(1) != 0
                && !q.dec(4).isZero()) {
                rows[q.integer(1)] += q.dec(4);
                partOfRow.insert(q.integer(1), q.text(5));
            }
        }
    }
    changeRowQuantities(rows, shop, partOfRow, QStringLiteral("退回库存"), conn);
    RepairReturnResult result;
    result.deletedParts = deleted.values();
    result.rowsMoved = int(rows.size());
    tx.commit();
    return result;
}

} // namespace

RepairReturnResult StockPosting::returnRepairLines(const QString &shop, const QString &number, qint64 lineId,
                                                   const QString &conn)
{
    return deleteAndGiveBack(QStringLiteral("WXGL003"), QStringLiteral("dd_bs"), movesStock, shop, number, lineId, conn);
}

RepairReturnResult StockPosting::returnSalesLines(const QString &shop, const QString &number, qint64 lineId,
                                                  const QString &conn, bool giveBack)
{
    // Urgent-part lines ("2") were never taken from a stock row.
    return deleteAndGiveBack(QStringLiteral("XSGL002"), QStringLiteral("ck_dd"),
                             [giveBack](const QString &kind) { return giveBack && kind != QLatin1String("2"); }, shop,
                             number, lineId, conn);
}

PostingResult StockPosting::postReturn(const ReturnPostingRequest &request, const QString &conn)
{
    Transaction tx(conn);
    const Dialect dialect = Dialect::of(Db::database(conn));
    lockStock(conn);

    // The unposted return lines, locked and read once, with the stock row of
    // their warehouse each goes to.
    QString match = request.rule.condition(QStringLiteral("a"), QStringLiteral("l"), false)
                  + QStringLiteral(" AND a.ck = l.ck");
    if (request.mode == CostingMode::ByCost)
        match += QStringLiteral(" AND a.jhdj = l.jhdj");
    QList<ReturnLine> lines;
    {
        SqlQuery q(conn);
        q.run(QStringLiteral("SELECT l.id, l.sl, l.jhdj, l.jhje, (SELECT MIN(a.id) FROM KCGL001 a WHERE ") + match
                  + QStringLiteral("), l.glth_id, l.ywdh_dh, l.pjmc FROM JHGL002 l"
                                   " WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.rk_bs = '0' ORDER BY l.id")
                  + (dialect.isPostgres() ? QStringLiteral(" FOR UPDATE OF l") : QString()),
              {request.shop, request.number});
        while (q.next())
            lines.append(ReturnLine{q.integer(0), q.dec(1), q.dec(2), q.dec(3), q.value(4).isNull() ? 0 : q.integer(4),
                                    q.value(5).isNull() ? 0 : q.integer(5), q.text(6), q.text(7)});
    }
    PostingResult result;
    if (lines.isEmpty()) {
        tx.commit();
        return result;
    }

    // Returnable quantities, per received line, lowered only where enough is left.
    checkAndLowerReturnable(lines, QStringLiteral("JHGL002"), QStringLiteral("入库记录"), request.shop, conn);

    // Stock decrease on the matched rows; unmatched lines stand negative.
    QMap<qint64, RowSum> rows;
    QList<qint64> unmatched, all;
    for (const ReturnLine &l : lines) {
        all << l.id;
        if (l.target == 0) {
            unmatched << l.id;
            continue;
        }
        RowSum &s = rows[l.target];
        s.quantity -= l.quantity;
        s.value -= l.value;
        s.lastPrice = l.price;
    }
    if (!rows.isEmpty()) {
        QString cost;
        if (request.mode == CostingMode::MovingAverage)
            cost = QStringLiteral("CASE WHEN KCGL001.sl + v.column2 <= 0 THEN KCGL001.jhdj"
                                  " ELSE ROUND((KCGL001.jhje + v.column3) * 1.0 / (KCGL001.sl + v.column2), 2) END");
        else if (request.mode == CostingMode::LastIn)
            cost = QStringLiteral("v.column4");
        addToRows(rows, request.mode, cost, QStringLiteral("库存记录已被删除,退货未完成,请重新开单"), conn);
    }
    if (!unmatched.isEmpty())
        result.rowsInserted = insertRowsForLines(unmatched, QStringLiteral("-sl"), conn);
    const int marked = forIds(all, QStringLiteral("UPDATE JHGL002 SET rk_bs = '1', zzsl = ? WHERE rk_bs = '0' AND id IN "),
                              QString(), {request.taxRate.toVariant()}, conn);
    if (marked != int(all.size()))
        throw DbError(QStringLiteral("退货单配件已被其它用户处理,本次退货已撤销"));
    if (result.rowsInserted != int(unmatched.size()))
        throw DbError(QStringLiteral("新增库存记录失败,本次退货已撤销"));
    result.linesPosted = marked;
    result.rowsUpdated = int(rows.size());
    tx.commit();
    return result;
}

PostingResult StockPosting::postSalesReturn(const SalesReturnPostingRequest &request, const QString &conn)
{
    Transaction tx(conn);
    const Dialect dialect = Dialect::of(Db::database(conn));
    lockStock(conn);

    // The unposted return lines, locked and read once. Lines of kind "0" go
    // back to the stock row they were sold from (when it is still there);
    // lines for the defective-goods or warranty stores go to the lowest
    // matching row of that kind of store, the warehouse term comparing the
    // column the caller names.
    QString match = request.rule.condition(QStringLiteral("a"), QStringLiteral("l"), false)
                  + QStringLiteral(" AND a.ck_bs = l.ck_bs");
    if (request.rule.ck)
        match += request.warehouse == SalesReturnWarehouse::SoldFrom ? QStringLiteral(" AND a.ck = l.ck_y_th")
                                                                     : QStringLiteral(" AND a.ck = l.ck");
    if (request.mode == CostingMode::ByCost)
        match += QStringLiteral(" AND a.jhdj = l.jhdj");
    QList<ReturnLine> lines;
    {
        SqlQuery q(conn);
        q.run(QStringLiteral("SELECT l.id, l.sl, l.jhdj, l.jhje, CASE WHEN l.ck_dd = '0'"
                             " THEN (SELECT a.id FROM KCGL001 a WHERE a.id = l.glkc_id AND a.SOFT_ZFDMC = l.SOFT_ZFDMC)"
                             " ELSE (SELECT MIN(a.id) FROM KCGL001 a WHERE ")
                  + match
                  + QStringLiteral(") END, l.glth_id, l.ywdh_bj, l.pjmc, l.ck_dd FROM XSGL002 l"
                                   " WHERE l.SOFT_ZFDMC = ? AND l.ywdh = ? AND l.rk_bs = '0' ORDER BY l.id")
                  + (dialect.isPostgres() ? QStringLiteral(" FOR UPDATE OF l") : QString()),
              {request.shop, request.number});
        while (q.next())
            lines.append(ReturnLine{q.integer(0), q.dec(1), q.dec(2), q.dec(3), q.value(4).isNull() ? 0 : q.integer(4),
                                    q.value(5).isNull() ? 0 : q.integer(5), q.text(6), q.text(7),
                                    q.text(8) == QLatin1String("0")});
    }
    PostingResult result;
    if (lines.isEmpty()) {
        tx.commit();
        return result;
    }

    checkAndLowerReturnable(lines, QStringLiteral("XSGL002"), QStringLiteral("销售记录"), request.shop, conn);

    // Goods back into stock: the matched rows take the sums of their lines,
    // the others become rows of their own in the line's target warehouse.
    QMap<qint64, RowSum> soldRows, storeRows;
    QList<qint64> unmatched, all;
    for (const ReturnLine &l : lines) {
        all << l.id;
        if (l.target == 0) {
            unmatched << l.id;
            continue;
        }
        RowSum &s = l.backToSourceRow ? soldRows[l.target] : storeRows[l.target];
        s.quantity += l.quantity;
        s.value += l.value;
        s.lastPrice = l.price;
    }
    const QString lost = QStringLiteral("库存记录已被删除,退货未完成,请重新开单");
    if (!soldRows.isEmpty())
        addToRows(soldRows, CostingMode::FirstIn, QString(), lost, conn);
    if (!storeRows.isEmpty())
        addToRows(storeRows, request.mode, costExpression(request.mode), lost, conn);
    if (!unmatched.isEmpty())
        result.rowsInserted = forIds(
            unmatched,
            QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck, ck_bs, hw, sl, jhdj, xsdj,"
                           " bz, SOFT_ZFDMC, sys_Code, sys_Name)"
                           " SELECT pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, cd, dw, ck, CASE WHEN COALESCE(ck_bs, '') = '' THEN '0' ELSE ck_bs END, hw, sl, jhdj, xsdj,"
                           " pjbz, SOFT_ZFDMC, sys_Code, sys_Name FROM XSGL002 WHERE id IN "),
            QStringLiteral(" ORDER BY id"), {}, conn);
    const int marked = forIds(all, QStringLiteral("UPDATE XSGL002 SET rk_bs = '1', zzsl = ? WHERE rk_bs = '0' AND id IN "),
                              QString(), {request.taxRate.toVariant()}, conn);
    if (marked != int(all.size()))
        throw DbError(QStringLiteral("退货单配件已被其它用户处理,本次退货已撤销"));
    if (result.rowsInserted != int(unmatched.size()))
        throw DbError(QStringLiteral("新增库存记录失败,本次退货已撤销"));
    result.linesPosted = marked;
    result.rowsUpdated = int(soldRows.size() + storeRows.size());
    tx.commit();
    return result;
}

void StockPosting::lockStock(const QString &conn)
{
    const QString lock = Dialect::of(Db::database(conn)).transactionLock(kStockLock);
    if (!lock.isEmpty())
        Sql::exec(lock, {}, conn);
}

void StockPosting::changeQuantity(qint64 row, const Decimal &delta, const QString &conn)
{
    Transaction tx(conn);
    lockStock(conn);
    RelativeChange c;
    c.table = QStringLiteral("KCGL001");
    c.column = QStringLiteral("sl");
    c.id = row;
    c.delta = delta;
    if (!RelativeUpdate::apply(c, conn))
        throw DbError(QStringLiteral("库存记录(编号 %1)已不存在").arg(row));
    tx.commit();
}

void StockPosting::changeQuantities(const QString &shop, const QMap<qint64, Decimal> &deltas, const QMap<qint64, QString> &parts,
                                   const QString &what, const QString &conn)
{
    if (deltas.isEmpty())
        return;
    Transaction tx(conn);
    lockStock(conn);
    changeRowQuantities(deltas, shop, parts, what, conn);
    tx.commit();
}

qint64 StockPosting::createRowFrom(qint64 source, const Decimal &quantity, const QString &warehouse, const QString &conn)
{
    Transaction tx(conn);
    lockStock(conn);
    static const QString copied = QStringLiteral(
        "pjbm, pjmc, pjmc_jm, pjmc_wbjm, ycbm, hhm, pjfl, cx, cx_jm, tycx, cd, dw, jhdj, ycdj, xsdj, pfdj, dbdj, wbdj,"
        " hw, kcsx, kcxx, bz, SOFT_ZFDMC, sys_Code, sys_Name");
    SqlQuery q(conn);
    q.run(QStringLiteral("INSERT INTO KCGL001 (") + copied + QStringLiteral(", sl, ck, glkc_id) SELECT ") + copied
              + QStringLiteral(", CAST(? AS NUMERIC), ?, id FROM KCGL001 WHERE id = ? RETURNING id"),
          {quantity.toVariant(), warehouse, source});
    if (!q.next())
        throw DbError(QStringLiteral("库存记录(编号 %1)已不存在").arg(source));
    const qint64 id = q.integer(0);
    if (q.next())
        throw DbError(QStringLiteral("库存记录(编号 %1)不唯一").arg(source));
    tx.commit();
    return id;
}
