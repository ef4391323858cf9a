#include "sales/SalesConversionOps.h"

#include "core/common/LoginContext.h"
#include "core/data/DocumentLock.h"
#include "core/data/Transaction.h"

namespace {

// The line columns a conversion copies from the quotation line.
const QStringList kCopied = {
    QStringLiteral("glkc_id"),    QStringLiteral("ck_dd"),   QStringLiteral("pjbm"),       QStringLiteral("pjmc"),
    QStringLiteral("pjmc_jm"),    QStringLiteral("pjmc_wbjm"), QStringLiteral("cx"),       QStringLiteral("cx_jm"),
    QStringLiteral("cd"),         QStringLiteral("dw"),      QStringLiteral("ck"),         QStringLiteral("hw"),
    QStringLiteral("jhdj"),       QStringLiteral("xsdj"),    QStringLiteral("zzsl"),       QStringLiteral("pjbm_dd"),
    QStringLiteral("pjmc_dd"),    QStringLiteral("pjmc_jm_dd"), QStringLiteral("cx_dd"),   QStringLiteral("cx_jm_dd"),
    QStringLiteral("cd_dd"),      QStringLiteral("sl_dd"),   QStringLiteral("xsdj_dd"),    QStringLiteral("pjbz"),
    QStringLiteral("SOFT_ZFDMC"), QStringLiteral("sys_Code"), QStringLiteral("sys_Name")};

// INSERT of the copied lines under `ywdh` = ?, ywdh_bj = the quotation's
// number, with the quantity `quantity` (a column expression of q written in
// code) FROM `from` (fixed text) WHERE `where`.
QString copyLines(const QString &quantity, const QString &from, const QString &where)
{
    QStringList source;
    for (const QString &c : kCopied)
        source << QStringLiteral("q.") + c;
    return QStringLiteral("INSERT INTO XSGL002 (ywdh, ywdh_bj, ") + kCopied.join(QStringLiteral(", "))
         + QStringLiteral(", sl, sl_yk, sl_kt) SELECT ?, q.ywdh, ") + source.join(QStringLiteral(", ")) + QStringLiteral(", ")
         + quantity + QStringLiteral(", ") + quantity + QStringLiteral(", ") + quantity + QStringLiteral(" FROM ") + from
         + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY q.id");
}

// Holds the quotation's document lock for the time of one conversion.
class QuotationLock : public ScopedDocumentLock {
public:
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
    if (Sql::exec(QStringLiteral("UPDATE XSGL001 SET bj_bs = bj_bs WHERE SOFT_ZFDMC = ? AND ywdh = ?"
                                 " AND rk_bs IN ('2', '4') AND COALESCE(bj_bs, '0') <> '2'"),
                  {doc.shop, quotation}, doc.conn)
        != 1)
        throw DbError(QStringLiteral("报价单号为【") + quotation + QStringLiteral("】的单据己全部转入或己不存在,不能再转入!"));
    SqlQuery q(doc.conn);
    q.run(QStringLiteral("SELECT khmc, khmc_jm, khmc_wbjm, khdm, lxr, lxdh, fkfs, fkfs_bs, fplx, ywy, bz, ysfs, bzfs, sl"
                         " FROM XSGL001 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {doc.shop, quotation});
    q.next();
    QuotationHead h;
    h.number = quotation;
    QString *fields[] = {&h.khmc, &h.khmc_jm, &h.khmc_wbjm, &h.khdm, &h.lxr, &h.lxdh, &h.fkfs,
                         &h.fkfs_bs, &h.fplx, &h.ywy, &h.bz, &h.ysfs, &h.bzfs};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = q.text(i);
    h.taxRate = q.dec(13);
    return h;
}

// After the lines moved: the quotation's state and both heads.
void finish(const SalesDocumentRef &doc, QuotationHead &h, const QString &from)
{
    h.conversionState = Sql::scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM XSGL002 WHERE SOFT_ZFDMC = ?"
                                                   " AND ywdh = ? AND COALESCE(sl_yr, 0) <> COALESCE(sl, 0)) THEN '1' ELSE '2' END"),
                                    {doc.shop, h.number}, doc.conn)
                            .toString();
    h.orderState = SalesStates::next(SalesStates::Action::LineChange, from);
    if (Sql::exec(QStringLiteral("UPDATE XSGL001 SET rk_bs = ?, ywdh_bj = ?, bj_bs = ?, khmc = ?, khmc_jm = ?, khmc_wbjm = ?,"
                                 " khdm = ?, lxr = ?, lxdh = ?, fkfs = ?, fkfs_bs = ?, fplx = ?, sl = ?,"
                                 " zjje = (SELECT COALESCE(SUM(xsje), 0) FROM XSGL002 WHERE SOFT_ZFDMC = ? AND ywdh = ?)"
                                 " WHERE SOFT_ZFDMC = ? AND ywdh = ? AND rk_bs = ?"),
                  {h.orderState, h.number, h.conversionState, h.khmc, h.khmc_jm, h.khmc_wbjm, h.khdm, h.lxr, h.lxdh, h.fkfs,
                   h.fkfs_bs, h.fplx, h.taxRate.toVariant(), doc.shop, doc.number, doc.shop, doc.number, from},
                  doc.conn)
        != 1)
        throw DbError(SalesDocumentOps::approvedText());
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

QString SalesConversionOps::zeroText() { return QStringLiteral("本次销售数量全部为零，不能转入销售单！"); }
QString SalesConversionOps::negativeText() { return QStringLiteral("本次转入数量必须大于零！"); }

QuotationHead SalesConversionOps::convertWhole(const SalesDocumentRef &doc, const QString &quotation,
                                               const QString &expected)
{
    QuotationLock lock(doc, quotation);
    QuotationHead h;
    {
        Transaction tx(doc.conn);
        h = lockQuotation(doc, quotation);
        const QString from = SalesDocumentOps::lockForChange(doc, expected);
        Sql::exec(copyLines(QStringLiteral("q.sl_wr"), QStringLiteral("XSGL002 q"),
                            QStringLiteral("q.SOFT_ZFDMC = ? AND q.ywdh = ? AND q.sl_wr > 0")),
                  {doc.number, doc.shop, quotation}, doc.conn);
        Sql::exec(QStringLiteral("UPDATE XSGL002 SET sl_yr = CASE WHEN sl_wr > 0 THEN sl ELSE sl_yr END, sl_bc = 0"
                                 " WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
                  {doc.shop, quotation}, doc.conn);
        finish(doc, h, from);
        tx.commit();
    }
    return h;
}

QuotationHead SalesConversionOps::convertPart(const SalesDocumentRef &doc, const QString &quotation,
                                              const QMap<qint64, Decimal> &quantities, const QString &expected)
{
    QMap<qint64, Decimal> taken;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        if (it.value() < Decimal())
            throw DbError(negativeText());
        if (!it.value().isZero())
            taken.insert(it.key(), it.value());
    }
    if (taken.isEmpty())
        throw DbError(zeroText());
    QuotationLock lock(doc, quotation);
    QuotationHead h;
    {
        Transaction tx(doc.conn);
        h = lockQuotation(doc, quotation);
        const QString from = SalesDocumentOps::lockForChange(doc, expected);
        QStringList tuples;
        QVariantList values;
        for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
            tuples << QStringLiteral("(CAST(? AS BIGINT), CAST(? AS NUMERIC))");
            values << it.key() << it.value().toVariant();
        }
        const QString table = QStringLiteral("(VALUES ") + tuples.join(QStringLiteral(", ")) + QStringLiteral(") AS v");
        QVariantList insert{doc.number};
        insert << values << doc.shop << quotation;
        const int inserted = Sql::exec(copyLines(QStringLiteral("v.column2"), QStringLiteral("XSGL002 q JOIN ") + table
                                                                                   + QStringLiteral(" ON q.id = v.column1"),
                                                 QStringLiteral("q.SOFT_ZFDMC = ? AND q.ywdh = ?")),
                                       insert, doc.conn);
        QVariantList update = values;
        update << doc.shop << quotation;
        const int updated = Sql::exec(QStringLiteral("UPDATE XSGL002 SET sl_yr = ROUND(COALESCE(XSGL002.sl_yr, 0) + v.column2, 4),"
                                                     " sl_bc = 0 FROM ")
                                          + table
                                          + QStringLiteral(" WHERE XSGL002.id = v.column1 AND XSGL002.SOFT_ZFDMC = ?"
                                                           " AND XSGL002.ywdh = ?"),
                                      update, doc.conn);
        if (inserted != int(taken.size()) || updated != int(taken.size()))
            throw DbError(QStringLiteral("报价单的配件己被修改,请重新查询后再转入!"));
        finish(doc, h, from);
        tx.commit();
    }
    return h;
}
