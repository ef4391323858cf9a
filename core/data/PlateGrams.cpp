/*
 * Fills the table of plate pieces in a single INSERT ... SELECT when vehicles exist but no piece
 * does. The condition is tested twice: first without a transaction, so that the usual case takes
 * no write lock, and again once the write transaction has begun.
 */
#include "core/data/PlateGrams.h"

#include "core/data/Dialect.h"
#include "core/data/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// "(1), (2), ..." up to the longest piece, as the triggers list them.
QString widths()
{
    QStringList w;
    for (int i = 1; i <= PlateGrams::kLongest; ++i)
        w << QStringLiteral("(%1)").arg(i);
    return w.join(QStringLiteral(", "));
}

} // namespace

int PlateGrams::fillIfEmpty(QSqlDatabase &db)
{
    // Gives a row only when there is a vehicle and not one piece; a single stored piece counts as
    // filled.
    const QString needed = QStringLiteral("SELECT 1 FROM KHGL003 WHERE NOT EXISTS (SELECT 1 FROM KHGL003_PLATE_GRAM) LIMIT 1");
    {
        SqlQuery q(db);
        q.run(needed);
        if (!q.next())
            return 0;
    }
    const Dialect d = Dialect::of(db);
    // The same pieces as the triggers make, for every vehicle at once.
    const QString positions = d.isSqlite()
                                  ? QStringLiteral("(WITH RECURSIVE c(column1) AS (SELECT 1 UNION ALL SELECT column1 + 1 FROM c "
                                                   "WHERE column1 < 32) SELECT column1 FROM c)")
                                  : QStringLiteral("(SELECT generate_series(1, 32) AS column1)");
    // n is the start and w the length of a piece, and the WHERE keeps those that end inside the
    // text: "AB12" gives 4 + 3 + 2 = 9 pieces. A NULL text gives none, and DISTINCT drops pieces a
    // vehicle has twice, for example from both its plate and its initials.
    const QString fill = QStringLiteral(
        "INSERT INTO KHGL003_PLATE_GRAM (vehicle_id, SOFT_ZFDMC, gram, cphm) "
        "SELECT DISTINCT v.id, v.SOFT_ZFDMC, substr(UPPER(x.s), n.column1, w.column1), v.cphm "
        "FROM (SELECT id, cphm AS s FROM KHGL003 UNION ALL SELECT id, cphm_jm FROM KHGL003) x "
        "JOIN KHGL003 v ON v.id = x.id, (VALUES %1) w, %2 n "
        "WHERE n.column1 + w.column1 - 1 <= length(x.s)")
                             .arg(widths(), positions);
    SqlQuery(db).run(d.beginWrite());
    try {
        if (!d.migrationLock().isEmpty())
            SqlQuery(db).run(d.migrationLock());
        int added = 0;
        SqlQuery again(db);
        again.run(needed); // another workstation may have filled it meanwhile
        if (again.next()) {
            SqlQuery q(db);
            q.run(fill);
            added = q.rowsAffected();
        }
        SqlQuery(db).run(QStringLiteral("COMMIT"));
        return added;
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}
