#pragma once
// Which database a backup is read from or restored into, and the small
// connection helper the backup format uses. It depends on Qt SQL only, so the
// main program and the restore tool can both use it.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace BackupFormat {

struct ServerLogin {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString login;
    QString password; // never shown, logged or written anywhere
};

struct DatabaseRef {
    enum class Engine { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    QString sqlitePath; // SQLite: absolute file path
    ServerLogin server; // PostgreSQL
    QString database;   // PostgreSQL database name

    static DatabaseRef sqlite(const QString &path);
    static DatabaseRef postgres(const ServerLogin &server, const QString &database);
    bool isSqlite() const { return engine == Engine::Sqlite; }
    // The server's maintenance database (CREATE / DROP DATABASE run there).
    DatabaseRef maintenance() const;
    // What messages name: the file or the database, never the login.
    QString describe() const;
};

// A connection under a name of its own, removed again with this object.
class ScopedConnection {
public:
    explicit ScopedConnection(const DatabaseRef &ref, bool readOnly = false);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    QSqlDatabase db() const;
    void close();

private:
    QString m_name;
};

// Whether the database exists (SQLite: the file; PostgreSQL: pg_database).
bool databaseExists(const DatabaseRef &ref);
// Creates an empty PostgreSQL database; BackupError(Exists) when it is there.
void createPostgresDatabase(const DatabaseRef &ref);
void dropPostgresDatabase(const DatabaseRef &ref);
// "name" with embedded quotes doubled: an identifier for either engine.
QString quoteIdentifier(const QString &name);

namespace detail {
// Runs one statement on db (prepared and bound when values are given) and
// returns the query positioned before its first row. Raises BackupError with
// the database's text.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
QString errorText(const QSqlError &e);
// One field of a row in COPY's text form with its escapes undone (`\N`,
// the empty value, is the caller's).
QByteArray unescapeCopyField(const char *p, qsizetype n);
} // namespace detail

} // namespace BackupFormat
