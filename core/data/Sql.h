#pragma once
// Query helpers. Every value is bound; every failure raises DbError with the
// database's text. Queries are local objects of the action that runs them.

#include "core/common/Decimal.h"
#include "core/data/DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace Db {
inline const QString kConn = QStringLiteral("Conn");       // business connection
inline const QString kConnZt = QStringLiteral("Conn_zt");  // built-in database
QSqlDatabase database(const QString &connectionName = kConn);
}

class SqlQuery {
public:
    explicit SqlQuery(const QString &connectionName = Db::kConn);
    explicit SqlQuery(const QSqlDatabase &db);

    // Prepares a statement; raises DbError when the database refuses it.
    SqlQuery &prepare(const QString &sql);
    SqlQuery &bind(const QVariant &value);        // next positional "?"
    SqlQuery &bind(const Decimal &value) { return bind(value.toVariant()); }
    SqlQuery &bind(const QString &value) { return bind(QVariant(value)); }
    SqlQuery &bind(const char *value) { return bind(QVariant(QString::fromUtf8(value))); }
    SqlQuery &bindAll(const QVariantList &values);
    SqlQuery &exec();
    // prepare + bindAll + exec in one call.
    SqlQuery &run(const QString &sql, const QVariantList &values = {});

    bool next() { return m_q.next(); }
    bool first() { return m_q.first(); }
    // PostgreSQL hands NUMERIC over as text, which dec() reads exactly. For
    // value(), text() and integer() a NUMERIC within the money limit is the
    // double that gives it back exactly (so toInt() and plain display work
    // as for SQLite's REAL); a larger one stays text.
    QVariant value(int i) const { return numeric(i, m_q.value(i)); }
    QVariant value(const QString &name) const { return numeric(indexOf(name), m_q.value(name)); }
    QString text(int i) const { return value(i).toString(); }
    QString text(const QString &name) const { return value(name).toString(); }
    Decimal dec(int i) const { return Decimal::fromVariant(m_q.value(i)); }
    Decimal dec(const QString &name) const { return Decimal::fromVariant(m_q.value(name)); }
    qint64 integer(int i) const { return value(i).toLongLong(); }
    qint64 integer(const QString &name) const { return value(name).toLongLong(); }
    int rowsAffected() const { return m_q.numRowsAffected(); }

    QSqlQuery &raw() { return m_q; }
    QSqlDatabase db() const { return m_db; }

private:
    QVariant numeric(int i, const QVariant &v) const;
    int indexOf(const QString &name) const;
    void forgetColumns() { m_numeric.clear(); m_names.clear(); }
    QSqlDatabase m_db;
    QSqlQuery m_q;
    QString m_sql;
    // Per column of the current result, read once: NUMERIC or not, and the names.
    mutable std::vector<bool> m_numeric;
    mutable QStringList m_names;
};

namespace Sql {
// Runs a statement; returns the number of rows it changed.
int exec(const QString &sql, const QVariantList &values = {}, const QString &conn = Db::kConn);
// First column of the first row, or an invalid QVariant when no row came back.
QVariant scalar(const QString &sql, const QVariantList &values = {}, const QString &conn = Db::kConn);
// Runs "INSERT ... RETURNING id" and returns the new id.
qint64 insertReturningId(const QString &sql, const QVariantList &values = {}, const QString &conn = Db::kConn);
// INSERT INTO table (columns) VALUES (?, ...) RETURNING id, one value per
// column; table and column names are fixed text from code. Returns the new id.
qint64 insertRow(const QString &table, const QStringList &columns, const QVariantList &values,
                 const QString &conn = Db::kConn);
// UPDATE table SET column = ?, ... WHERE id = ?; returns the number of rows changed.
int updateRow(const QString &table, const QStringList &columns, const QVariantList &values, qint64 id,
              const QString &conn = Db::kConn);
// The statement with its "?" marks numbered as PostgreSQL's own interface
// wants them ($1, $2, ...); marks inside quoted text or names stay.
QString numberedMarks(const QString &sql);
// Escapes % and _ (and the escape character) for LIKE ... ESCAPE '\'.
QString likeEscape(const QString &text);

// A value as it reaches the database: text loses its NUL characters
// (PostgreSQL refuses them and SQLite cuts the text at the first). Every
// bound value passes through here. How long a text may be is the input
// fields' matter (toolkit/InputLimits.h).
QVariant boundValue(const QVariant &value);
QVariantList boundValues(const QVariantList &values);
}
