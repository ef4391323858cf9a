/*
 * Turns the choice of engine into SQL text that the caller runs; the only thing read from a
 * connection is its driver name. An empty string from a lock method means the engine needs no
 * statement there.
 */
#include "core/data/Dialect.h"
#include "backup/SchemaScript.h"

#include <QSqlDatabase>
#include <QSqlDriver>

Dialect Dialect::of(const QSqlDatabase &db)
{
    // Any driver other than QPSQL is taken for SQLite.
    return Dialect(db.driverName() == QStringLiteral("QPSQL") ? Kind::Postgres : Kind::Sqlite);
}

QString Dialect::expandDdl(QString sql) const
{
    // One expansion for the program and the restore of a backup.
    return BackupFormat::SchemaScript::expand(std::move(sql), isSqlite());
}

QString Dialect::beginWrite() const
{
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::migrationLock() const
{
    return isPostgres() ? QStringLiteral("SELECT pg_advisory_xact_lock(727001)") : QString();
}

QString Dialect::transactionLock(int key) const
{
    // Shares one key space with migrationLock: a caller passing 727001 would also wait for schema
    // upgrades.
    return isPostgres() ? QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(key) : QString();
}

QString Dialect::byteOrder() const
{
    return isPostgres() ? QStringLiteral(" COLLATE \"C\"") : QStringLiteral(" COLLATE BINARY");
}

QString Dialect::textEquals(const QString &column) const
{
    // The explicit COLLATE takes precedence over the column's own collation.
    return isSqlite() ? column + QStringLiteral(" = ? COLLATE NOCASE") : portableTextEquals(column);
}

QString Dialect::textLike(const QString &column) const
{
    return isSqlite() ? column + QStringLiteral(" LIKE ? ESCAPE '\\'") : portableTextLike(column);
}

QString Dialect::portableTextEquals(const QString &column)
{
    return QStringLiteral("UPPER(%1) = UPPER(?)").arg(column);
}

QString Dialect::portableTextLike(const QString &column)
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(column);
}

QString Dialect::quoteIdentifier(const QString &name)
{
    // A doubled quote stands for one quote inside the name: a"b becomes "a""b".
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
