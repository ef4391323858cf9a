/*
 * Turns a database into sorted text and compares two such texts. The dump lists the tables, finds
 * the numeric columns of each, and writes every row as name=value cells. The overload taking a
 * locator opens a connection of its own, runs the same dump and removes the connection.
 * firstDifference() relies on the sorted order, since it compares rows by position.
 */
#include "DumpDatabase.h"

#include "core/common/Decimal.h"
#include "core/data/ContainsMirrors.h"
#include "core/data/Db.h"
#include "core/data/Dialect.h"

#include <QSet>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>

namespace TestSupport {

QMap<QString, QStringList> dumpDatabase(const QSqlDatabase &db)
{
    const bool sqlite = Dialect::of(db).isSqlite();
    QStringList tables;
    {
        SqlQuery q(db);
        // An underscore is a wildcard in LIKE, so it is escaped: only names starting with
        // "sqlite_" drop out, and a table called sqlitex would stay. On PostgreSQL relkind 'r'
        // keeps ordinary tables and leaves out views and indexes.
        q.run(sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                     : QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                      "WHERE n.nspname = current_schema() AND c.relkind = 'r'"));
        while (q.next()) {
            // The search mirrors are derived from their tables, as indexes
            // are, and made again when a restored database is opened.
            if (!ContainsMirrors::isMirrorTable(q.text(0)))
                tables << q.text(0);
        }
    }
    QMap<QString, QStringList> out;
    for (const QString &table : tables) {
        // Numeric columns are told by their declared type, because SQLite may hand back the same
        // amount as an integer, a real or text from row to row.
        QSet<QString> numeric;
        {
            SqlQuery q(db);
            // table_xinfo also lists generated columns, which table_info omits but SELECT *
            // returns.
            if (sqlite)
                q.run(QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE UPPER(type) LIKE 'NUMERIC%' OR UPPER(type) = 'REAL'"), {table});
            else
                q.run(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND table_name = ? AND data_type = 'numeric'"),
                      {table});
            while (q.next())
                numeric.insert(q.text(0).toLower());
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Asks the driver for numerics as text, so that no digits are lost through a double.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // A table name cannot be bound as a parameter, so it is quoted into the statement.
        if (!q.exec(QStringLiteral("SELECT * FROM ") + Dialect::quoteIdentifier(table)))
            qFatal("cannot read %s", qPrintable(table));
        QStringList rows;
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QStringList cells;
            for (int i = 0; i < rec.count(); ++i) {
                const QString name = rec.fieldName(i).toLower();
                const QVariant v = q.value(i);
                // NULL is tested first, so that an empty numeric does not pass for a zero. A
                // numeric 2.5 becomes 2.5000, and the bytes 01 FF become x01ff.
                QString text;
                if (v.isNull())
                    text = QStringLiteral("NULL");
                else if (v.typeId() == QMetaType::QByteArray)
                    text = QStringLiteral("x") + QString::fromLatin1(v.toByteArray().toHex());
                else if (numeric.contains(name))
                    text = Decimal::fromVariant(v).toString(4);
                else
                    text = v.toString();
                cells << name + QLatin1Char('=') + text;
            }
            // Sorting by cell removes the effect of column order, which may differ between two
            // copies of a table.
            std::sort(cells.begin(), cells.end());
            rows << cells.join(QStringLiteral("|"));
        }
        // SELECT without ORDER BY promises no order. Duplicate rows stay in the list, so their
        // number counts in the comparison.
        std::sort(rows.begin(), rows.end());
        out.insert(table.toLower(), rows);
    }
    return out;
}

QMap<QString, QStringList> dumpDatabase(const QString &locator)
{
    // A fresh name keeps this connection from replacing one that is already open.
    const QString name = QStringLiteral("dump_") + QUuid::createUuid().toString(QUuid::Id128);
    QMap<QString, QStringList> out;
    {
        // The block ends the life of db before removeDatabase(), which Qt requires: no copy of the
        // connection may be left when it is removed.
        QSqlDatabase db = Db::openRaw(name, *Locator::parse(locator));
        out = dumpDatabase(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

QString firstDifference(const QMap<QString, QStringList> &a, const QMap<QString, QStringList> &b)
{
    // Equal key lists guarantee that each lookup in b below finds its table.
    if (a.keys() != b.keys())
        return QStringLiteral("tables differ: [%1] vs [%2]").arg(a.keys().join(QLatin1Char(',')), b.keys().join(QLatin1Char(',')));
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QStringList &other = b.value(it.key());
        // The sizes are compared first, so the index below is valid in both lists.
        if (it.value().size() != other.size())
            return QStringLiteral("%1: %2 rows vs %3").arg(it.key()).arg(it.value().size()).arg(other.size());
        for (int i = 0; i < other.size(); ++i) {
            // i is the place in the sorted list, not a row id. A changed cell can move its row, so
            // the pair shown may be two different records.
            if (it.value().at(i) != other.at(i))
                return QStringLiteral("%1 row %2:\n  %3\n  %4").arg(it.key()).arg(i).arg(it.value().at(i), other.at(i));
        }
    }
    return {};
}

} // namespace TestSupport
