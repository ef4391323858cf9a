/*
 * Opens short-lived, uniquely named Qt SQL connections to SQLite or PostgreSQL and runs statements
 * on them, turning failures into BackupError. A DatabaseRef says where to connect,
 * ScopedConnection holds the connection, and detail::run executes on it. Checking for, creating
 * and dropping a PostgreSQL database go through the server's maintenance database. Queries and
 * database handles must be gone before their ScopedConnection ends.
 */
#include "backup/BackupDatabase.h"
#include "backup/BackupError.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace BackupFormat {

DatabaseRef DatabaseRef::sqlite(const QString &path)
{
    DatabaseRef r;
    r.engine = Engine::Sqlite;
    r.sqlitePath = path;
    return r;
}

DatabaseRef DatabaseRef::postgres(const ServerLogin &server, const QString &database)
{
    DatabaseRef r;
    r.engine = Engine::Postgres;
    r.server = server;
    r.database = database;
    return r;
}

// Keeps host, port and login and swaps only the database name, since a server database cannot be
// created or dropped from a connection to itself.
DatabaseRef DatabaseRef::maintenance() const
{
    DatabaseRef r = *this;
    r.database = QStringLiteral("postgres");
    return r;
}

QString DatabaseRef::describe() const
{
    return isSqlite() ? sqlitePath : database;
}

QString detail::errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t.isEmpty() ? QStringLiteral("数据库操作失败") : t;
}

QSqlQuery detail::run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    // Must be set before execution; the rows can then be read only once, front to back, without
    // caching them all.
    q.setForwardOnly(true);
    bool ok;
    // Statements without values are sent directly, because PostgreSQL cannot prepare commands such
    // as CREATE DATABASE.
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok)
        throw BackupError(errorText(q.lastError()));
    return q;
}

ScopedConnection::ScopedConnection(const DatabaseRef &ref, bool readOnly)
    : m_name(QStringLiteral("backupfmt_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QString error;
    {
        // The inner block destroys the local handle before removeDatabase below; Qt warns that a
        // connection is still in use otherwise.
        QSqlDatabase db;
        if (ref.isSqlite()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(ref.sqlitePath);
            db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=15000")
                                          : QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
            db.setHostName(ref.server.host);
            db.setPort(ref.server.port);
            db.setDatabaseName(ref.database);
            db.setUserName(ref.server.login);
            db.setPassword(ref.server.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        }
        if (db.open()) {
            if (!ref.isSqlite())
                QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO WARNING"));
            return;
        }
        error = detail::errorText(db.lastError());
    }
    // A constructor that throws never reaches the destructor, so the registered name has to be
    // removed here.
    QSqlDatabase::removeDatabase(m_name);
    throw BackupError(error);
}

ScopedConnection::~ScopedConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ScopedConnection::db() const
{
    // Passing false stops Qt from silently reopening a connection that close() has shut.
    return QSqlDatabase::database(m_name, false);
}

void ScopedConnection::close()
{
    QSqlDatabase d = QSqlDatabase::database(m_name, false);
    if (d.isOpen())
        d.close();
}

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    // For example, a"b becomes "a""b", so a quote cannot end the identifier early.
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool databaseExists(const DatabaseRef &ref)
{
    if (ref.isSqlite())
        return QFileInfo(ref.sqlitePath).isFile();
    ScopedConnection m(ref.maintenance());
    // Declared after the connection, the query is destroyed before it, as removing the connection
    // requires.
    QSqlQuery q = detail::run(m.db(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {ref.database});
    return q.next();
}

// Text is ordered by its bytes, as in the databases the program makes
// itself, so a restored database sorts its lists alike.
void createPostgresDatabase(const DatabaseRef &ref)
{
    ScopedConnection m(ref.maintenance());
    if (detail::run(m.db(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {ref.database}).next())
        throw BackupError(BackupError::Kind::Exists, QStringLiteral("数据库 %1 已存在").arg(ref.database));
    // Names cannot be bound as values, hence the quoting. template0 is used because PostgreSQL
    // accepts a differing encoding or collation only from that template.
    detail::run(m.db(), QStringLiteral("CREATE DATABASE ") + quoteIdentifier(ref.database)
                            + QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C' TEMPLATE template0"));
}

void dropPostgresDatabase(const DatabaseRef &ref)
{
    ScopedConnection m(ref.maintenance());
    // A database that is already absent is no error, but one with open sessions makes the server
    // refuse, which surfaces as BackupError.
    detail::run(m.db(), QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(ref.database));
}

} // namespace BackupFormat
