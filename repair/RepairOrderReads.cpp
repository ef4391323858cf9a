/*
 * Reads one repair order by shop and number, from the current tables alone or, with withArchive,
 * through views and a union that take in the archive too. lines() runs no SQL: it only describes
 * the rows in a ListSource, which a grid then opens. receptionNotes() and head() run their queries
 * at once and hand back plain values, empty where no row was found.
 */
#include "repair/RepairOrderReads.h"

#include "core/data/Sql.h"
#include "toolkit/SqlCondition.h"

#include <QSqlRecord>

ListSource RepairOrderReads::lines(const OrderKey &key, RepairLineTable table, bool withArchive)
{
    ListSource s;
    switch (table) {
    case RepairLineTable::Labour:
        s.from = withArchive ? QStringLiteral("VIEW_WXGL002_ALL_WXGL022") : QStringLiteral("WXGL002");
        break;
    case RepairLineTable::Parts:
        s.from = withArchive ? QStringLiteral("VIEW_WXGL003_ALL_WXGL023") : QStringLiteral("WXGL003");
        break;
    case RepairLineTable::Fees:
        s.from = withArchive ? QStringLiteral("VIEW_WXGL004_ALL_WXGL024") : QStringLiteral("WXGL004");
        break;
    }
    s.where = SqlCondition::equals(QStringLiteral("SOFT_ZFDMC"), key.shop)
           && SqlCondition::equals(QStringLiteral("ywdh"), key.ywdh);
    s.orderBy = QStringLiteral("id ASC");
    return s;
}

RepairOrderReads::ReceptionNotes RepairOrderReads::receptionNotes(const OrderKey &key, bool withArchive)
{
    ReceptionNotes notes;
    SqlQuery q;
    // The union has two placeholders in each SELECT, so shop and number are bound twice; text and
    // values must change together. ORDER BY 3 sorts by the third column, id.
    q.run(withArchive ? QStringLiteral("SELECT mc, scfj, id FROM WXGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ?"
                                       " UNION ALL SELECT mc, scfj, id FROM WXGL025 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY 3")
                      : QStringLiteral("SELECT mc, scfj, id FROM WXGL005 WHERE SOFT_ZFDMC = ? AND ywdh = ? ORDER BY id"),
          withArchive ? QVariantList{key.shop, key.ywdh, key.shop, key.ywdh} : QVariantList{key.shop, key.ywdh});
    // insert() replaces an earlier mark of the same item, so of two rows with the same mc the
    // later one in id order counts.
    while (q.next())
        notes.checklist.insert(q.text(0), q.text(1));
    q.run(QStringLiteral("SELECT khcs, gzzd FROM ")
              + (withArchive ? QStringLiteral("VIEW_WXGL001_JOIN_WXGL021") : QStringLiteral("WXGL001"))
              + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {key.shop, key.ywdh});
    if (q.next()) {
        notes.complaint = q.text(0);
        notes.diagnosis = q.text(1);
    }
    return notes;
}

QHash<QString, QVariant> RepairOrderReads::head(const OrderKey &key, bool withArchive)
{
    SqlQuery q;
    q.run(QStringLiteral("SELECT * FROM ") + (withArchive ? QStringLiteral("VIEW_WXGL001_JOIN_WXGL021") : QStringLiteral("WXGL001"))
              + QStringLiteral(" WHERE SOFT_ZFDMC = ? AND ywdh = ?"),
          {key.shop, key.ywdh});
    QHash<QString, QVariant> h;
    if (!q.next())
        return h;
    const QSqlRecord r = q.raw().record();
    // Names are lower-cased so that a lookup does not depend on how the database spells the
    // column.
    for (int i = 0; i < r.count(); ++i)
        h.insert(r.fieldName(i).toLower(), q.value(i));
    return h;
}
