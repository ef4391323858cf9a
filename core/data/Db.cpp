#include "core/data/Db.h"
#include "core/data/ChinaWbM.h"
#include "core/data/ContainsMirrors.h"
#include "core/data/PlateGrams.h"
#include "core/data/Dialect.h"
#include "core/data/Migrations.h"
#include "core/data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QUuid>

namespace {

QHash<QString, QString> &locators()
{
    static QHash<QString, QString> l;
    return l;
}

// The readers opened for a connection: by reader name, the connection and,
// while in use, what to call when it is closed from outside.
struct Reader {
    QString of;
    std::function<void()> closing; // empty while idle
};
QHash<QString, Reader> &readers()
{
    static QHash<QString, Reader> r;
    return r;
}
// Guards readers(): a thread closing its own connection reads it too.
QMutex &readersMutex()
{
    static QMutex m;
    return m;
}

void removeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString sqlErrorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    return t.isEmpty() ? QStringLiteral("无法连接数据库") : t;
}

QSqlDatabase addConnection(const QString &name, const Locator &loc)
{
    if (loc.isSqlite()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        const QString file = loc.absolutePath();
        QDir().mkpath(QFileInfo(file).absolutePath());
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
        return db;
    }
    const InstallSettings &s = InstallSettings::instance();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(loc.host);
    db.setPort(loc.port);
    db.setDatabaseName(loc.database);
    // A locator that names its own login is used unchanged (the password
    // then comes from the standard libpq password file).
    if (!loc.login.isEmpty()) {
        db.setUserName(loc.login);
    } else {
        db.setUserName(s.serverLogin());
        db.setPassword(s.serverPassword());
    }
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    // NUMERIC values arrive as their text, never through a double, so
    // Decimal::fromVariant reads every stored amount exactly.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return db;
}

void configure(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (Dialect::of(db).isSqlite()) {
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } else {
        q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // The lists read every row of their cursor (RowSet): plan cursors
        // for all rows, not for the first tenth, which walked the id index
        // of a whole table to find a few hundred rows in order.
        q.exec(QStringLiteral("SET cursor_tuple_fraction TO 1"));
    }
}

QString scratchName()
{
    return QStringLiteral("scratch_") + QUuid::createUuid().toString(QUuid::Id128);
}

Locator requireLocator(const QString &text)
{
    const auto loc = Locator::parse(text);
    if (!loc)
        throw DbError(QStringLiteral("无效的数据库位置: %1").arg(text));
    return *loc;
}

} // namespace

QSqlDatabase Db::openRaw(const QString &connectionName, const Locator &loc)
{
    QSqlDatabase db = addConnection(connectionName, loc);
    if (!db.open()) {
        const QString t = sqlErrorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(t);
    }
    configure(db);
    return db;
}

void Db::open(const QString &connectionName, const QString &locatorText)
{
    const Locator loc = requireLocator(locatorText);
    // A missing SQLite file is an error: opening it would make an empty one.
    if (loc.isSqlite() && !QFileInfo::exists(loc.absolutePath()))
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(loc.path));
    const QString tmp = scratchName();
    {
        QSqlDatabase db = openRaw(tmp, loc);
        try {
            Migrations::apply(db);
            // A start-up step rather than a migration: a database opened
            // before the Wubi dictionary was installed is filled later.
            ChinaWbM::fillIfEmpty(db);
            // The search mirrors of the large tables (SQLite), made and
            // filled here so that their one definition is in code.
            ContainsMirrors::ensure(db);
            // The plate pieces of a database whose vehicles came before them.
            PlateGrams::fillIfEmpty(db);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(tmp);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(tmp);

    close(connectionName);
    QSqlDatabase db = openRaw(connectionName, loc);
    locators().insert(connectionName, loc.toString());
}

QString Db::takeReader(const QString &connectionName, const std::function<void()> &closing)
{
    const QString locator = locatorOf(connectionName);
    if (locator.isEmpty())
        return {};
    QMutexLocker lock(&readersMutex());
    for (auto it = readers().begin(); it != readers().end(); ++it) {
        if (it->of == connectionName && !it->closing) {
            it->closing = closing;
            return it.key();
        }
    }
    const QString name = QStringLiteral("reader_") + scratchName();
    openRaw(name, requireLocator(locator));
    readers().insert(name, Reader{connectionName, closing});
    return name;
}

void Db::giveBackReader(const QString &readerName, bool sound)
{
    QMutexLocker lock(&readersMutex());
    auto it = readers().find(readerName);
    if (it == readers().end())
        return;
    if (!sound) {
        readers().erase(it);
        removeConnection(readerName);
        return;
    }
    // Two idle readers a connection are kept: a long list reads its rows
    // on one and counts its footers on the other.
    int idle = 0;
    for (auto other = readers().cbegin(); other != readers().cend(); ++other) {
        if (other.key() != readerName && other->of == it->of && !other->closing)
            ++idle;
    }
    if (idle >= 2) {
        readers().erase(it);
        removeConnection(readerName);
        return;
    }
    it->closing = nullptr;
}

void Db::close(const QString &connectionName)
{
    {
        QMutexLocker lock(&readersMutex());
        for (const QString &name : readers().keys()) {
            const Reader r = readers().value(name);
            if (r.of != connectionName)
                continue;
            if (r.closing)
                r.closing();
            readers().remove(name);
            removeConnection(name);
        }
    }
    if (QSqlDatabase::contains(connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            // SQLite keeps no statistics by itself: the tables this
            // connection searched are measured now when they have none or
            // have grown, so its planner knows, for example, that a shop
            // code does not narrow a one-shop database (PostgreSQL gathers
            // its statistics by itself). A sample of each index suffices.
            // A failure here costs speed only, so it is not reported.
            if (db.isOpen() && Dialect::of(db).isSqlite()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("PRAGMA analysis_limit = 1000"));
                q.exec(QStringLiteral("PRAGMA optimize"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    locators().remove(connectionName);
}

QString Db::locatorOf(const QString &connectionName)
{
    return locators().value(connectionName);
}

namespace {
// A connection to the server's maintenance database, for CREATE/DROP DATABASE.
struct Maintenance {
    QString name = scratchName();
    QSqlDatabase db;
    explicit Maintenance(const Locator &loc)
    {
        Locator m = loc;
        m.database = QStringLiteral("postgres");
        db = Db::openRaw(name, m);
    }
    ~Maintenance()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};
} // namespace

bool Db::databaseExists(const Locator &loc)
{
    if (loc.isSqlite())
        return QFileInfo::exists(loc.absolutePath());
    Maintenance m(loc);
    SqlQuery q(m.db);
    q.run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {loc.database});
    return q.next();
}

void Db::createDatabase(const Locator &loc)
{
    if (loc.isSqlite()) {
        const QString file = loc.absolutePath();
        if (QFileInfo::exists(file))
            throw DbError(QStringLiteral("数据库文件已存在: %1").arg(QFileInfo(file).fileName()));
        QDir().mkpath(QFileInfo(file).absolutePath());
        const QString tmp = scratchName();
        {
            QSqlDatabase db = openRaw(tmp, loc);
            SqlQuery(db).run(QStringLiteral("PRAGMA user_version = 0"));
            db.close();
        }
        QSqlDatabase::removeDatabase(tmp);
        OwnerOnly(file);
        return;
    }
    // Text is ordered by its bytes (the order of the characters' code
    // points), as on SQLite, whatever locale the server was set up with:
    // lists sort alike on both engines and document numbers compare in the
    // order the numbering expects.
    Maintenance m(loc);
    SqlQuery(m.db).run(QStringLiteral("CREATE DATABASE ") + Dialect::quoteIdentifier(loc.database)
                       + QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C' TEMPLATE template0"));
}

void Db::dropDatabase(const Locator &loc)
{
    if (loc.isSqlite()) {
        const QString file = loc.absolutePath();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
            if (QFileInfo::exists(file + suffix) && !QFile::remove(file + suffix))
                throw DbError(QStringLiteral("无法删除数据库文件: %1").arg(QFileInfo(file + suffix).fileName()));
        }
        return;
    }
    Maintenance m(loc);
    SqlQuery(m.db).run(QStringLiteral("DROP DATABASE ") + Dialect::quoteIdentifier(loc.database));
}
