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

    // Case-insensitive comparisons of a text column that an index can serve
    // (the forms the toolkit's text filters use):
    //   SQLite      col = ? COLLATE NOCASE, col LIKE ? ESCAPE '\'
    //               (served by an index on col COLLATE NOCASE)
    //   PostgreSQL  UPPER(col) = UPPER(?), UPPER(col) LIKE UPPER(?) ESCAPE '\'
    //               (served by an index on UPPER(col) text_pattern_ops)
    // Both fold the Latin letters only on SQLite, as its own LIKE does.
    // `column` must be a checked column reference.
    QString textEquals(const QString &column) const;
    QString textLike(const QString &column) const;
    // The same tests without regard to the engine (no index serves them).
    static QString portableTextEquals(const QString &column);
    static QString portableTextLike(const QString &column);

    // Quoted identifier (database names in CREATE/DROP DATABASE).
    static QString quoteIdentifier(const QString &name);

private:
    Kind m_kind;
};
