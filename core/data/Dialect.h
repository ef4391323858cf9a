#pragma once
// The few places where SQLite and PostgreSQL differ. Everything else is
// written once in the portable subset both engines accept.

#include <QString>

class QSqlDatabase;

class Dialect {
public:
    enum class Kind { Sqlite, Postgres };

    explicit Dialect(Kind k) : m_kind(k) {}
    static Dialect of(const QSqlDatabase &db);

    Kind kind() const { return m_kind; }
    bool isSqlite() const { return m_kind == Kind::Sqlite; }
    bool isPostgres() const { return m_kind == Kind::Postgres; }

    // Expands the schema placeholders of the migration files:
    //   {{ID}}     integer key the database assigns
    //   {{MONEY}}  money and quantities: NUMERIC(18,4) on PostgreSQL, REAL on
    //              SQLite (values rounded to four places at every write)
    //   {{BLOB}}   binary column
    QString expandDdl(QString sql) const;

    // Statement that opens a write transaction (SQLite takes the write lock
    // at once, so two workstations never deadlock on an upgrade).
    QString beginWrite() const;
    // Statement run inside a transaction that serialises schema upgrades of
    // several workstations; empty where the write lock already does it.
    QString migrationLock() const;
    // Statement run inside a transaction that makes other workstations wait
    // for the same `key` until it ends (PostgreSQL advisory lock); empty on
    // SQLite, whose write transactions are serialised already.
    QString transactionLock(int key) const;
    // Collation clause that orders and compares text by its bytes, whatever
    // the database's locale (document numbers are compared in text order).
    QString byteOrder() const;

    // Quoted identifier (database names in CREATE/DROP DATABASE).
    static QString quoteIdentifier(const QString &name);

private:
    Kind m_kind;
};
