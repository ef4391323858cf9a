/*
 * Wraps Qt's SQL classes so that a failed statement raises DbError instead of returning false.
 * SqlQuery checks its connection when built, then prepares, binds and executes, with run doing all
 * of it in one call. The functions in Sql build on run for common jobs such as a single value, an
 * inserted row's id or an update by id. Text passes through boundValue on its way to the driver,
 * and column details are remembered per statement.
 */
#include "core/data/Sql.h"

#include <QSqlError>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

QSqlDatabase Db::database(const QString &connectionName)
{
    // false keeps Qt from opening a closed connection by itself; the SqlQuery constructor then
    // reports it as not open.
    return QSqlDatabase::database(connectionName, false);
}

namespace {
QString errorText(const QSqlError &e)
{
    // The database's own message is preferred, then Qt's, then a fixed text, so a DbError made
    // from it has a message.
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("数据库错误");
    return t;
}
} // namespace

SqlQuery::SqlQuery(const QString &connectionName) : SqlQuery(Db::database(connectionName)) {}

SqlQuery::SqlQuery(const QSqlDatabase &db) : m_db(db), m_q(db)
{
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("数据库连接未打开"));
}

// Turns a PostgreSQL NUMERIC that arrived as text into a double, so that both engines hand out
// numbers alike. Other values, NULL included, come back unchanged.
QVariant SqlQuery::numeric(int i, const QVariant &v) const
{
    if (v.isNull() || v.typeId() != QMetaType::QString || i < 0)
        return v;
    if (m_numeric.empty()) {
        // Only PostgreSQL's NUMERIC comes as text; SQLite's REAL is a double.
        const QSqlRecord r = m_q.record();
        const bool postgres = m_q.driver() && m_q.driver()->dbmsType() == QSqlDriver::PostgreSQL;
        m_numeric.assign(size_t(r.count()), false);
        // The column's declared type decides, not the look of the text: "007" in a text column
        // stays text.
        for (int c = 0; postgres && c < r.count(); ++c)
            m_numeric[size_t(c)] = r.field(c).metaType().id() == QMetaType::Double;
    }
    if (size_t(i) >= m_numeric.size() || !m_numeric[size_t(i)])
        return v;
    const Decimal d = Decimal::fromString(v.toString());
    // A number beyond Decimal's limit is left as text rather than converted.
    return d.withinLimit() ? QVariant(d.toDouble()) : v;
}

int SqlQuery::indexOf(const QString &name) const
{
    if (m_names.isEmpty()) {
        const QSqlRecord r = m_q.record();
        for (int c = 0; c < r.count(); ++c)
            m_names << r.fieldName(c);
    }
    // Letter case is ignored because the engines report it differently: PostgreSQL folds unquoted
    // names to lower case. When two columns share a name, the first one is found.
    for (int c = 0; c < m_names.size(); ++c)
        if (m_names.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

SqlQuery &SqlQuery::prepare(const QString &sql)
{
    // The remembered names and types describe the previous result and would be wrong for the new
    // one.
    forgetColumns();
    m_sql = sql;
    if (!m_q.prepare(sql))
        throw DbError(errorText(m_q.lastError()));
    return *this;
}

SqlQuery &SqlQuery::bind(const QVariant &value)
{
    m_q.addBindValue(Sql::boundValue(value));
    return *this;
}

SqlQuery &SqlQuery::bindAll(const QVariantList &values)
{
    for (const QVariant &v : values) {
        // A Decimal inside a QVariant is a type of its own that the drivers do not know, so it is
        // changed to a plain value first.
        if (v.metaType() == QMetaType::fromType<Decimal>())
            m_q.addBindValue(v.value<Decimal>().toVariant());
        else
            m_q.addBindValue(Sql::boundValue(v));
    }
    return *this;
}

SqlQuery &SqlQuery::exec()
{
    forgetColumns();
    if (!m_q.exec())
        throw DbError(errorText(m_q.lastError()));
    return *this;
}

SqlQuery &SqlQuery::run(const QString &sql, const QVariantList &values)
{
    if (values.isEmpty()) {
        // Statements without values run unprepared: PostgreSQL cannot
        // prepare DDL such as CREATE DATABASE.
        forgetColumns();
        m_sql = sql;
        if (!m_q.exec(sql))
            throw DbError(errorText(m_q.lastError()));
        return *this;
    }
    prepare(sql);
    bindAll(values);
    return exec();
}

int Sql::exec(const QString &sql, const QVariantList &values, const QString &conn)
{
    SqlQuery q(conn);
    q.run(sql, values);
    return q.rowsAffected();
}

QVariant Sql::scalar(const QString &sql, const QVariantList &values, const QString &conn)
{
    SqlQuery q(conn);
    q.run(sql, values);
    // No row gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

qint64 Sql::insertReturningId(const QString &sql, const QVariantList &values, const QString &conn)
{
    SqlQuery q(conn);
    q.run(sql, values);
    // The statement must end in RETURNING with the id as its first column; an INSERT without it
    // yields no row and raises the error.
    if (!q.next())
        throw DbError(QStringLiteral("插入的记录没有返回编号"));
    return q.integer(0);
}

qint64 Sql::insertRow(const QString &table, const QStringList &columns, const QVariantList &values, const QString &conn)
{
    // Columns a and b of T give "INSERT INTO T (a, b) VALUES (?, ?) RETURNING id". The table needs
    // an id column, and values must hold one entry per column in the same order.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return insertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING id")
                                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             values, conn);
}

int Sql::updateRow(const QString &table, const QStringList &columns, const QVariantList &values, qint64 id,
                   const QString &conn)
{
    QVariantList binds = values;
    // The id goes last because its mark is the last one: a and b become "SET a = ?, b = ? WHERE id
    // = ?".
    binds << id;
    return exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, columns.join(QStringLiteral(" = ?, "))), binds,
                conn);
}

// Makes typed text match literally inside a LIKE pattern: "5%_a" becomes "5\%\_a". The backslash
// is escaped as well, or it would act on the character after it. SQLite has no default escape
// character, so a pattern there needs ESCAPE '\'.
QString Sql::likeEscape(const QString &text)
{
    QString r;
    r.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QVariant Sql::boundValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    // PostgreSQL text cannot hold a zero character, so it is taken out. Text without one is
    // returned as the original QVariant, which keeps a null string null.
    if (!text.contains(QChar(0)))
        return value;
    text.remove(QChar(0));
    return text;
}

QVariantList Sql::boundValues(const QVariantList &values)
{
    QVariantList out;
    out.reserve(values.size());
    for (const QVariant &v : values)
        out << boundValue(v);
    return out;
}

// Rewrites "?" marks into PostgreSQL's numbered ones, leaving quoted text alone: "a = ? AND b =
// '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
QString Sql::numberedMarks(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes and reopens it at once, so the text after it
            // still counts as quoted.
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += ch;
    }
    return out;
}
