/*
 * Collects the numbered schema changes from the compiled-in SQL files and from registered code
 * steps, and runs the ones a database lacks. all() merges and sorts both sources; apply() compares
 * that list with the rows of schema_version and records each change it runs. Everything apply()
 * does on the connection, the creation of schema_version included, lies between one beginWrite and
 * one COMMIT.
 */
#include "core/data/Migrations.h"
#include "backup/SchemaScript.h"
#include "core/data/Dialect.h"
#include "core/data/Sql.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {
// Registrars can be built during static initialization, whose order across source files is not
// fixed; a function-local static exists by the time the first one appends to it.
QList<Migrations::Migration> &codeMigrations()
{
    static QList<Migrations::Migration> m;
    return m;
}

void rawExec(QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.run(sql);
}
} // namespace

Migrations::Registrar::Registrar(int version, const char *name, Step step)
{
    Migration m;
    m.version = version;
    m.name = QString::fromUtf8(name);
    m.step = std::move(step);
    codeMigrations().append(m);
}

QStringList Migrations::splitStatements(const QString &text, bool sqlite)
{
    // One splitter for the program and the restore of a backup.
    return BackupFormat::SchemaScript::splitStatements(text, sqlite);
}

QList<Migrations::Migration> Migrations::all()
{
    QList<Migration> list;
    // "0012_add_index.sql" gives version 12 and name "add_index"; a file name of another form is
    // passed over.
    static const QRegularExpression re(QStringLiteral("^(\\d+)_(.+)\\.sql$"));
    QDirIterator it(QStringLiteral(":/core/data/schema"), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const auto m = re.match(it.fileName());
        if (!m.hasMatch())
            continue;
        QFile f(it.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        Migration mig;
        mig.version = m.captured(1).toInt();
        mig.name = m.captured(2);
        mig.statements = QStringList{QString::fromUtf8(f.readAll())}; // split per engine at apply time
        list << mig;
    }
    list << codeMigrations();
    // Sorting puts equal numbers next to each other, so the loop below needs to compare neighbours
    // only.
    std::sort(list.begin(), list.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    for (int i = 1; i < list.size(); ++i) {
        if (list[i].version == list[i - 1].version)
            qFatal("two schema migrations share the number %d", list[i].version);
    }
    return list;
}

int Migrations::latestVersion()
{
    const auto l = all();
    return l.isEmpty() ? 0 : l.last().version;
}

int Migrations::currentVersion(QSqlDatabase &db)
{
    SqlQuery q(db);
    try {
        q.run(QStringLiteral("SELECT MAX(version) FROM schema_version"));
    } catch (const DbError &) {
        // A failed query counts as version 0, as for a new database without the table; an empty
        // table gives NULL, which also reads as 0.
        return 0;
    }
    return q.next() ? q.value(0).toInt() : 0;
}

int Migrations::apply(QSqlDatabase &db)
{
    const Dialect d = Dialect::of(db);
    const QList<Migration> list = all();
    rawExec(db, d.beginWrite());
    int ran = 0;
    try {
        if (!d.migrationLock().isEmpty())
            rawExec(db, d.migrationLock());
        rawExec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at TEXT NOT NULL)"));
        QSet<int> done;
        {
            // The inner block ends this query before any migration runs, since an unfinished
            // SELECT can keep SQLite from altering or dropping tables.
            SqlQuery q(db);
            q.run(QStringLiteral("SELECT version FROM schema_version"));
            while (q.next())
                done.insert(q.value(0).toInt());
        }
        for (const Migration &m : list) {
            // Tested by number and not against the highest one: with 1 and 3 recorded, a list of 1
            // to 4 runs 2 and 4.
            if (done.contains(m.version))
                continue;
            if (m.step) {
                // A step runs inside the open transaction, so it must neither commit nor roll back
                // itself.
                m.step(db);
            } else {
                for (const QString &stmt : splitStatements(m.statements.join(QLatin1Char('\n')), d.isSqlite())) {
                    try {
                        rawExec(db, d.expandDdl(stmt));
                    } catch (const DbError &e) {
                        throw DbError(QStringLiteral("数据库结构升级失败(%1 %2): %3").arg(m.version).arg(m.name, e.text()));
                    }
                }
            }
            // Written in the same transaction as the change, so a rollback takes back the record
            // together with the change.
            SqlQuery(db).run(QStringLiteral("INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, ?)"),
                             {m.version, m.name, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
            ++ran;
        }
        rawExec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // A plain QSqlQuery reports failure by its return value; SqlQuery would throw here and
        // hide the error being passed on.
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return ran;
}
