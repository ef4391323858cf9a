/*
 * Copies lines of one document into another within the same table and books the moved quantity on
 * the source lines. The open quantity of a line is sl minus sl_yr. copyOpen moves everything still
 * open, while copyChosen moves given quantities keyed by line id and needs a non-empty map, such
 * as taken returns. Both insert first and then update the source, without opening a transaction,
 * so the caller must supply one. sourceState reads the outcome back from the lines.
 */
#include "core/data/LineTransfer.h"

namespace {

// INSERT of the copied lines of source alias q under the target number (the
// first bound value), with the quantity expression `quantity` FROM `from`
// WHERE `where` (all fixed text).
QString copyStatement(const LineTransferSpec &spec, const QString &quantity, const QString &from, const QString &where)
{
    QStringList source;
    for (const QString &c : spec.copied)
        source << QStringLiteral("q.") + c;
    // The link column receives the source number q.ywdh, so a copied line points back to its
    // origin. The same quantity fills sl, sl_yk and sl_kt; ordering by q.id inserts the copies in
    // source order.
    return QStringLiteral("INSERT INTO ") + spec.table + QStringLiteral(" (ywdh, ") + spec.link + QStringLiteral(", ")
         + spec.copied.join(QStringLiteral(", ")) + QStringLiteral(", sl, sl_yk, sl_kt) SELECT ?, q.ywdh, ")
         + source.join(QStringLiteral(", ")) + QStringLiteral(", ") + quantity + QStringLiteral(", ") + quantity
         + QStringLiteral(", ") + quantity + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + where
         + QStringLiteral(" ORDER BY q.id");
}

// NULL counts as 0 on both sides, and rounding to four places keeps binary noise from making a
// fully taken line look open.
const QString kOpen = QStringLiteral("ROUND(COALESCE(q.sl, 0) - COALESCE(q.sl_yr, 0), 4)");

} // namespace

bool LineTransfer::anyOpen(const LineTransferSpec &spec, const QString &shop, const QString &source, const QString &conn)
{
    return Sql::scalar(QStringLiteral("SELECT COUNT(*) FROM ") + spec.table
                           + QStringLiteral(" q WHERE q.SOFT_ZFDMC = ? AND q.ywdh = ? AND ") + kOpen
                           + QStringLiteral(" > 0"),
                       {shop, source}, conn)
               .toLongLong()
           > 0;
}

int LineTransfer::copyOpen(const LineTransferSpec &spec, const QString &shop, const QString &source, const QString &target,
                           const QString &conn)
{
    // The copy must run before the update below, which closes the very lines this condition
    // selects. With sl 10 and sl_yr 4, the new line gets 6 and the source then stands at sl_yr 10.
    const int copied = Sql::exec(copyStatement(spec, kOpen, spec.table + QStringLiteral(" q"),
                                               QStringLiteral("q.SOFT_ZFDMC = ? AND q.ywdh = ? AND ") + kOpen
                                                   + QStringLiteral(" > 0")),
                                 {target, shop, source}, conn);
    // A line already taken beyond its quantity keeps its higher sl_yr: sl 5 with sl_yr 7 stays at
    // 7. sl_bc is reset on every line of the source, copied or not.
    Sql::exec(QStringLiteral("UPDATE ") + spec.table
                  + QStringLiteral(" SET sl_yr = CASE WHEN COALESCE(sl, 0) > COALESCE(sl_yr, 0) THEN sl ELSE sl_yr END,"
                                   " sl_bc = 0 WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
              {shop, source}, conn);
    return copied;
}

void LineTransfer::copyChosen(const LineTransferSpec &spec, const QString &shop, const QString &source,
                              const QString &target, const QMap<qint64, Decimal> &quantities, const QString &conn)
{
    QStringList tuples;
    QVariantList values;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        // The casts give the bound values definite types, which PostgreSQL cannot infer inside a
        // VALUES list.
        tuples << QStringLiteral("(CAST(? AS BIGINT), CAST(? AS NUMERIC))");
        values << it.key() << it.value().toVariant();
    }
    const QString chosen = QStringLiteral("(VALUES ") + tuples.join(QStringLiteral(", ")) + QStringLiteral(") AS v");
    QVariantList insert{target};
    insert << values << shop << source;
    const int inserted = Sql::exec(copyStatement(spec, QStringLiteral("v.column2"),
                                                 spec.table + QStringLiteral(" q JOIN ") + chosen
                                                     + QStringLiteral(" ON q.id = v.column1"),
                                                 QStringLiteral("q.SOFT_ZFDMC = ? AND q.ywdh = ?")),
                                   insert, conn);
    QVariantList update = values;
    update << shop << source;
    const QString &t = spec.table;
    const int updated = Sql::exec(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET sl_yr = ROUND(COALESCE(") + t
                                      + QStringLiteral(".sl_yr, 0) + v.column2, 4), sl_bc = 0 FROM ") + chosen
                                      + QStringLiteral(" WHERE ") + t + QStringLiteral(".id = v.column1 AND ") + t
                                      + QStringLiteral(".SOFT_ZFDMC = ? AND ") + t + QStringLiteral(".ywdh = ?"),
                                  update, conn);
    // A line that is gone or belongs to another document matches no row, so either count falls
    // short. The throw comes after both writes; only the caller's rollback undoes them.
    if (inserted != int(quantities.size()) || updated != int(quantities.size()))
        throw DbError(spec.changedText);
}

QString LineTransfer::sourceState(const LineTransferSpec &spec, const QString &shop, const QString &source,
                                  const QString &conn)
{
    // One line whose sl_yr differs from sl, in either direction, gives "1"; otherwise the result
    // is "2", also when the document has no lines.
    return Sql::scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM ") + spec.table
                           + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ? AND COALESCE(sl_yr, 0) <> COALESCE(sl, 0))"
                                            " THEN '1' ELSE '2' END"),
                       {shop, source}, conn)
        .toString();
}

QMap<qint64, Decimal> LineTransfer::taken(const QMap<qint64, Decimal> &quantities, const QString &negativeText,
                                          const QString &zeroText)
{
    QMap<qint64, Decimal> out;
    for (auto it = quantities.cbegin(); it != quantities.cend(); ++it) {
        if (it.value() < Decimal())
            throw DbError(negativeText);
        // Zero entries are dropped so that copyChosen creates no empty lines: {7: 0, 9: 3} becomes
        // {9: 3}. An empty input ends in the same error as one holding only zeros.
        if (!it.value().isZero())
            out.insert(it.key(), it.value());
    }
    if (out.isEmpty())
        throw DbError(zeroText);
    return out;
}
