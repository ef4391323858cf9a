#pragma once
// Driver-neutral database locator, the form kept in FZ001.ljc:
//   sqlite:Data/TARNDB1.db          (relative paths are inside the data folder)
//   postgresql://host:5432/tarndb1  (login and password come from the installation)
// A locator never carries a password.

#include <QString>
#include <optional>

struct Locator {
    enum class Engine { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    QString path;      // SQLite: file path as written
    QString host;      // PostgreSQL
    int port = 5432;
    QString database;  // PostgreSQL database name
    QString login;     // PostgreSQL login carried by the locator itself (optional)

    static std::optional<Locator> parse(const QString &text);
    QString toString() const;
    // SQLite: the absolute file path (relative to the data folder).
    QString absolutePath() const;
    bool isSqlite() const { return engine == Engine::Sqlite; }
    // A locator for another database on the same engine and server; for
    // SQLite the file Data/<name>.db.
    Locator sibling(const QString &databaseName) const;
};
