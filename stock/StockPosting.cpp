#include "stock/StockPosting.h"

#include "core/data/Dialect.h"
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

// The condition under which stock row `a` is the position of line `l`:
// fixed pieces chosen by the rule, never text from the parameter.
QString matchCondition(const StockMatchRule &rule, CostingMode mode)
{
    QString c = rule.condition(QStringLiteral("a"), QStringLiteral("l"));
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

void addToRows(const QMap<qint64, RowSum> &rows, CostingMode mode, const QString &conn)
{
    const QString cost = costExpression(mode);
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
            throw DbError(QStringLiteral("库存记录已被删除,入库未完成,请重新开单"));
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

} // namespace

PostingResult StockPosting::postReceipt(const ReceiptPostingRequest &request, const QString &conn)
{
    Transaction tx(conn);
    const QString lock = Dialect::of(Db::database(conn)).transactionLock(kStockLock);
    if (!lock.isEmpty())
        Sql::exec(lock, {}, conn);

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
        addToRows(rows, request.mode, conn);
    if (!unmatched.isEmpty())
        result.rowsInserted = forIds(
            unmatched,
            QStringLiteral("INSERT INTO KCGL001 (pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm,"
                           " ck, hw, kcsx, kcxx, sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, bz, SOFT_ZFDMC, sys_Code, sys_Name)"
                           " SELECT pjbm, pjmc, pjmc_jm, pjmc_wbjm, cx, cx_jm, tycx, cd, dw, pjfl, gg, ycbm, hhm,"
                           " ck, hw, kcsx, kcxx, sl, jhdj, xsdj, ycdj, pfdj, dbdj, wbdj, pjbz, SOFT_ZFDMC, sys_Code, sys_Name"
                           " FROM JHGL002 WHERE id IN "),
            QStringLiteral(" ORDER BY id"), {}, conn);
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
