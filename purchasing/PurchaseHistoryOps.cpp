#include "purchasing/PurchaseHistoryOps.h"

#include "toolkit/DateRangeFilter.h"

namespace {

SqlCondition textTerm(const QString &column, const QString &text, bool exact)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    return exact ? SqlCondition::equalsText(column, t) : SqlCondition::contains(column, t);
}

} // namespace

QString PurchaseHistoryOps::documentsTable(HistorySource source)
{
    switch (source) {
    case HistorySource::Archive:
        return QStringLiteral("JHGL004");
    case HistorySource::Both:
        return QStringLiteral("VIEW_JHGL001_ALL_JHGL004");
    case HistorySource::Current:
        break;
    }
    return QStringLiteral("JHGL001");
}

SqlCondition PurchaseHistoryOps::documentsCondition(const QString &shop, const PurchaseHistoryFilter &f)
{
    SqlCondition c = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), shop)
                  && SqlCondition::contains(QStringLiteral("ywdh"), f.kind)
                  && SqlCondition::in(QStringLiteral("rk_bs"), {QStringLiteral("2"), QStringLiteral("4")});
    const QString supplier = f.supplier.trimmed();
    if (!supplier.isEmpty())
        c &= textTerm(QStringLiteral("gysmc"), supplier, f.exact) || textTerm(QStringLiteral("gysmc_jm"), supplier, f.exact);
    c &= textTerm(QStringLiteral("ywdh"), f.number, f.exact);
    c &= textTerm(QStringLiteral("fkfs"), f.payMethod, f.exact);
    c &= textTerm(QStringLiteral("fplx"), f.invoiceType, f.exact);
    c &= textTerm(QStringLiteral("zdy"), f.clerk, f.exact);
    c &= textTerm(QStringLiteral("ywy"), f.salesman, f.exact);
    const QString state = f.payState.trimmed();
    if (state == QStringLiteral("全部付清"))
        c &= SqlCondition::raw(QStringLiteral("sqje = 0"));
    else if (state == QStringLiteral("部分付款"))
        c &= SqlCondition::raw(QStringLiteral("sqje > 0 AND sqje < yfje"));
    else if (state == QStringLiteral("尚未付款"))
        c &= SqlCondition::raw(QStringLiteral("sqje = yfje"));
    c &= DateFilterCondition(QStringLiteral("ywrq"), f.from, f.to);
    return c;
}

QString PurchaseHistoryOps::documentsSql(const QString &shop, const PurchaseHistoryFilter &f, QVariantList *values)
{
    const SqlCondition c = documentsCondition(shop, f);
    *values = c.values();
    return QStringLiteral("SELECT * FROM ") + documentsTable(f.source) + QStringLiteral(" WHERE ") + c.text()
         + QStringLiteral(" ORDER BY id DESC");
}

PurchaseReprintHead PurchaseHistoryOps::reprintHead(const QString &shop, const QString &number, HistorySource source,
                                                    const QString &conn)
{
    SqlQuery q(conn);
    q.run(QStringLiteral("SELECT ywdh, ywrq, ywsj, gysmc, lxdh, fkfs, fplx, bz, ywy, zdy, sl, zjje, yfyf, hxje FROM ")
              + documentsTable(source) + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {shop, number});
    if (!q.next())
        throw DbError(QStringLiteral("单号为[") + number + QStringLiteral("]的业务单据己不存在!"));
    PurchaseReprintHead h;
    h.ywdh = q.text(0);
    h.ywrq = q.text(1);
    h.ywsj = q.text(2);
    h.gysmc = q.text(3);
    h.lxdh = q.text(4);
    h.fkfs = q.text(5);
    h.fplx = q.text(6);
    h.bz = q.text(7);
    h.ywy = q.text(8);
    h.zdy = q.text(9);
    h.taxRate = q.dec(10);
    h.zjje = q.dec(11);
    h.yfyf = q.dec(12);
    h.hxje = q.dec(13);
    return h;
}

QString PurchaseHistoryOps::reprintLinesSql()
{
    return QStringLiteral("SELECT * FROM VIEW_JHGL002_ALL_JHGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id");
}
