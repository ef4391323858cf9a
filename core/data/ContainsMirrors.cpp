/*
 * Keeps FTS5 trigram tables in step with one constant list and builds the conditions that search
 * them. statementsOf turns a list entry into CREATE statements, planFor compares these with the
 * text in sqlite_master, and ensure drops and recreates what differs. prefilter reads the same
 * list but checks neither engine nor database, so ensure must have run on that SQLite database
 * first.
 */
#include "core/data/ContainsMirrors.h"

#include "core/data/Dialect.h"
#include "core/data/Sql.h"

#include <QHash>
#include <QSet>

namespace ContainsMirrors {

// find and planFor hand out pointers into this list, so it must stay static and constant. Column
// order is part of the CREATE text: reordering names makes ensure rebuild that mirror.
const QList<Mirror> &all()
{
    // The tables that grow with the shop's parts and vehicles: the part
    // names, the catalogue, the stock rows and the vehicles (the labour
    // catalogue and the other tables stay small enough to read whole).
    static const QList<Mirror> list{
        {QStringLiteral("JCDA003"), QStringLiteral("id"),
         {QStringLiteral("pjmc"), QStringLiteral("pjmc_jm"), QStringLiteral("pjmc_wbjm")}},
        {QStringLiteral("JCDA001"), QStringLiteral("id"),
         {QStringLiteral("pjbm"), QStringLiteral("hhm"), QStringLiteral("pjmc"), QStringLiteral("pjmc_jm"),
          QStringLiteral("pjmc_wbjm")}},
        {QStringLiteral("KCGL001"), QStringLiteral("id"),
         {QStringLiteral("pjbm"), QStringLiteral("hhm"), QStringLiteral("pjmc"), QStringLiteral("pjmc_jm"),
          QStringLiteral("pjmc_wbjm")}},
        {QStringLiteral("KHGL003"), QStringLiteral("id"),
         {QStringLiteral("cphm"), QStringLiteral("cphm_jm"), QStringLiteral("khmc"), QStringLiteral("khmc_jm")}},
    };
    return list;
}

const Mirror *find(const QString &table)
{
    for (const Mirror &m : all()) {
        if (m.table.compare(table, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

bool isMirrorTable(const QString &name)
{
    // The tables FTS5 keeps for an external-content table without column sizes.
    static const QStringList shadows{QStringLiteral("_data"), QStringLiteral("_idx"), QStringLiteral("_config"),
                                     QStringLiteral("_docsize"), QStringLiteral("_content")};
    for (const Mirror &m : all()) {
        const QString base = m.name();
        if (name.compare(base, Qt::CaseInsensitive) == 0)
            return true;
        if (!name.startsWith(base, Qt::CaseInsensitive))
            continue;
        for (const QString &s : shadows) {
            // The length test pins the suffix directly to the base: JCDA003_fts_data has 11 + 5 =
            // 16 characters and matches, JCDA003_fts_x_data has 18 and does not.
            if (name.size() == base.size() + s.size() && name.endsWith(s, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

namespace {

QString joined(const QStringList &columns, const QString &prefix)
{
    QStringList out;
    for (const QString &c : columns)
        out << prefix + c;
    return out.join(QStringLiteral(", "));
}

// name -> CREATE statement of the mirror and its triggers, as ensure() makes them.
QList<QPair<QString, QString>> statementsOf(const Mirror &m)
{
    const QString fts = m.name();
    const QString cols = joined(m.columns, {});
    const QString insertNew = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.%3, %4);")
                                  .arg(fts, cols, m.key, joined(m.columns, QStringLiteral("new.")));
    // An external-content table holds no copy of the text, so removing a row's entries takes the
    // very values that were indexed; other values would leave the index out of step.
    const QString deleteOld = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.%3, %4);")
                                  .arg(fts, cols, m.key, joined(m.columns, QStringLiteral("old.")));
    // UPDATE OF fires when a column is named in SET, even if its value stays the same, so the
    // values are compared too. IS NOT treats NULL as a value: NULL to 'abc' counts as a change,
    // where an ordinary inequality would yield NULL and skip the trigger.
    QStringList changed{QStringLiteral("old.%1 IS NOT new.%1").arg(m.key)};
    for (const QString &c : m.columns)
        changed << QStringLiteral("old.%1 IS NOT new.%1").arg(c);
    return {
        {fts, QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='%4', "
                             "columnsize=0, tokenize='trigram')")
                  .arg(fts, cols, m.table, m.key)},
        {fts + QStringLiteral("_ai"),
         QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON %2 BEGIN %3 END").arg(fts, m.table, insertNew)},
        {fts + QStringLiteral("_ad"),
         QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON %2 BEGIN %3 END").arg(fts, m.table, deleteOld)},
        // Only a change of a mirrored column (or of the key) touches the
        // mirror: the postings that update quantities and amounts do not.
        {fts + QStringLiteral("_au"),
         QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE OF %2, %3 ON %4 WHEN %5 BEGIN %6 %7 END")
             .arg(fts, m.key, cols, m.table, changed.join(QStringLiteral(" OR ")), deleteOld, insertNew)},
    };
}

void exec(QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.run(sql);
}

struct Plan {
    QList<const Mirror *> make;
    QStringList dropStale; // mirrors of tables no longer listed
    bool empty() const { return make.isEmpty() && dropStale.isEmpty(); }
};

Plan planFor(QSqlDatabase &db)
{
    QHash<QString, QString> present; // lower-case name -> CREATE statement
    QStringList mirrorsPresent;
    {
        SqlQuery q(db);
        q.run(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'trigger') "
                             "AND name LIKE '%\\_fts%' ESCAPE '\\'"));
        while (q.next()) {
            present.insert(q.text(1).toLower(), q.text(2));
            if (q.text(0) == QLatin1String("table") && q.text(2).startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive)
                && q.text(1).endsWith(QLatin1String("_fts"), Qt::CaseInsensitive))
                mirrorsPresent << q.text(1);
        }
    }
    Plan p;
    for (const Mirror &m : all()) {
        for (const auto &[name, sql] : statementsOf(m)) {
            // A missing name yields a null string, which differs from every statement, so missing
            // and outdated are one case. The comparison is exact: even a changed space in
            // statementsOf causes a rebuild.
            if (present.value(name.toLower()) != sql) {
                p.make << &m;
                break;
            }
        }
    }
    for (const QString &name : mirrorsPresent) {
        // A virtual table ending in _fts whose name does not come from all() gets dropped by
        // ensure, so no other FTS table may use that ending.
        if (!isMirrorTable(name))
            p.dropStale << name;
    }
    return p;
}

// The triggers belong to the source table and would outlive the mirror; one left behind would make
// writes to that table fail.
void drop(QSqlDatabase &db, const QString &fts)
{
    for (const char *suffix : {"_ai", "_ad", "_au"})
        exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(fts, QLatin1String(suffix)));
    exec(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(fts));
}

} // namespace

void ensure(QSqlDatabase &db)
{
    const Dialect d = Dialect::of(db);
    if (!d.isSqlite() || planFor(db).empty())
        return;
    exec(db, d.beginWrite());
    try {
        // Looked at again under the write lock: another program may have
        // made the mirrors meanwhile.
        const Plan p = planFor(db);
        for (const QString &stale : p.dropStale)
            drop(db, stale);
        for (const Mirror *m : p.make) {
            drop(db, m->name());
            for (const auto &[name, sql] : statementsOf(*m))
                exec(db, sql);
            // Creating the mirror indexes no existing rows and the triggers see only later
            // changes, so the index is filled from the source table here.
            exec(db, QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(m->name()));
        }
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // QSqlQuery reports failure by its return value, so a failing ROLLBACK does not replace
        // the error being rethrown.
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Inside the quotes, FTS5 operators such as AND are plain text. Column pjmc and text 5"a give pjmc
// : "5""a".
QString matchExpression(const QString &column, const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return column + QStringLiteral(" : \"") + quoted + QLatin1Char('"');
}

std::optional<Prefilter> prefilter(const QString &column, const QString &text, const QString &table)
{
    // Counts code points, not UTF-16 units: two characters outside the basic plane have size 4 as
    // a QString but form no trigram.
    if (text.toUcs4().size() < kMinChars)
        return std::nullopt;
    const qsizetype dot = column.indexOf(QLatin1Char('.'));
    const QString qualifier = dot < 0 ? QString() : column.left(dot);
    const QString bare = dot < 0 ? column : column.mid(dot + 1);
    // With k.cphm and table KHGL003 the condition tests k.id against KHGL003_fts; without the
    // table, k itself is looked up, is not listed, and gives nothing.
    const Mirror *m = find(table.isEmpty() ? qualifier : table);
    if (!m)
        return std::nullopt;
    for (const QString &c : m->columns) {
        if (c.compare(bare, Qt::CaseInsensitive) != 0)
            continue;
        const QString fts = m->name();
        return Prefilter{QStringLiteral("%1.%2 IN (SELECT rowid FROM %3 WHERE %3 MATCH ?)")
                             .arg(qualifier.isEmpty() ? m->table : qualifier, m->key, fts),
                         matchExpression(c, text)};
    }
    return std::nullopt;
}

} // namespace ContainsMirrors
