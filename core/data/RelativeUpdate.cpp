/*
 * Builds and runs a single-row UPDATE that adds a delta to a stored number. statement and values
 * read the same RelativeChange and must stay in step, since the values are matched to the question
 * marks by position.
 */
#include "core/data/RelativeUpdate.h"

#include <QRegularExpression>

namespace {

// Names cannot be bound as values and go into the SQL text, so anything but a plain identifier is
// refused.
const QString &identifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("不是合法的列名或表名: %1").arg(name));
    return name;
}

} // namespace

QString RelativeUpdate::statement(const RelativeChange &c)
{
    const QString &col = identifier(c.column);
    // Bound numbers are cast, so SQLite compares them as numbers and not as text.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ROUND(COALESCE(%2, 0) + CAST(? AS NUMERIC), %3) WHERE id = ?")
                      .arg(identifier(c.table), col)
                      .arg(c.places);
    // WHERE sees the old value, hence the repeated sum: with 10 stored and floor 0, -3 gives 7 and
    // passes, -12 gives -2 and matches no row.
    if (c.floor)
        sql += QStringLiteral(" AND ROUND(COALESCE(%1, 0) + CAST(? AS NUMERIC), %2) >= CAST(? AS NUMERIC)").arg(col).arg(c.places);
    if (!c.extraCondition.isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(c.extraCondition);
    return sql;
}

QVariantList RelativeUpdate::values(const RelativeChange &c)
{
    QVariantList v{c.delta.toVariant(), c.id};
    if (c.floor)
        v << c.delta.toVariant() << c.floor->toVariant();
    v << c.extraValues;
    return v;
}

bool RelativeUpdate::apply(const RelativeChange &c, const QString &connection)
{
    const int rows = Sql::exec(statement(c), values(c), connection);
    if (rows > 1)
        throw DbError(QStringLiteral("%1 中 id 为 %2 的记录不唯一").arg(c.table).arg(c.id));
    return rows == 1;
}
