#include "toolkit/RowSet.h"
#include "core/data/Sql.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Statement handle of SQLite, finalised on every way out.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

DbError sqliteError(sqlite3 *db)
{
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

int RowSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArrayView RowSet::utf8(int row, int field) const
{
    const Cell &c = cell(row, field);
    if (c.type != Type::Text)
        return {};
    return QByteArrayView(m_text.constData() + c.offset, c.size);
}

QString RowSet::text(int row, int field) const
{
    const Cell &c = cell(row, field);
    switch (c.type) {
    case Type::Null: return {};
    case Type::Int: return QString::number(c.i);
    case Type::Real: return QString::number(c.d, 'g', 17);
    case Type::Text: return QString::fromUtf8(m_text.constData() + c.offset, c.size);
    }
    return {};
}

QVariant RowSet::value(int row, int field) const
{
    const Cell &c = cell(row, field);
    switch (c.type) {
    case Type::Null: return {};
    case Type::Int: return QVariant(c.i);
    case Type::Real: return QVariant(c.d);
    case Type::Text: return QString::fromUtf8(m_text.constData() + c.offset, c.size);
    }
    return {};
}

void RowSet::appendText(const char *data, qsizetype size)
{
    Cell c;
    c.type = Type::Text;
    c.offset = quint64(m_text.size());
    c.size = quint32(size);
    m_text.append(data, size);
    m_cells.push_back(c);
}

void RowSet::appendInt(qint64 v)
{
    Cell c;
    c.type = Type::Int;
    c.i = v;
    m_cells.push_back(c);
}

void RowSet::appendReal(double v)
{
    Cell c;
    c.type = Type::Real;
    c.d = v;
    m_cells.push_back(c);
}

void RowSet::setValue(int row, int field, const QVariant &v)
{
    Cell c;
    if (v.isNull() || !v.isValid()) {
        c.type = Type::Null;
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt) {
        c.type = Type::Int;
        c.i = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double) {
        c.type = Type::Real;
        c.d = v.toDouble();
    } else {
        const QByteArray u = v.toString().toUtf8();
        c.type = Type::Text;
        c.offset = quint64(m_text.size());
        c.size = quint32(u.size());
        m_text.append(u);
    }
    cell(row, field) = c;
}

RowSet RowSet::read(const QString &connection, const QString &sql, const QVariantList &givenValues)
{
    const QVariantList values = Sql::boundValues(givenValues);
    QSqlDatabase db = Db::database(connection);
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
        sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
        if (handle)
            return readSqlite(handle, sql, values);
    }
    if (db.driverName() == QLatin1String("QPSQL"))
        return readPostgres(connection, sql, values);
    return readGeneric(connection, sql, values);
}

RowSet RowSet::readSqlite(void *h, const QString &sql, const QVariantList &values)
{
    auto *db = static_cast<sqlite3 *>(h);
    Statement st;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st.stmt, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    if (sqlite3_bind_parameter_count(st.stmt) != values.size())
        throw DbError(QStringLiteral("参数个数不符: %1").arg(sql));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        int rc;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(st.stmt, i + 1);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = v.isNull() ? sqlite3_bind_null(st.stmt, i + 1) : sqlite3_bind_int64(st.stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = v.isNull() ? sqlite3_bind_null(st.stmt, i + 1) : sqlite3_bind_double(st.stmt, i + 1, v.toDouble());
            break;
        default: {
            if (v.isNull()) {
                rc = sqlite3_bind_null(st.stmt, i + 1);
                break;
            }
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text(st.stmt, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throw sqliteError(db);
    }
    RowSet r;
    const int n = sqlite3_column_count(st.stmt);
    for (int i = 0; i < n; ++i)
        r.m_fields << QString::fromUtf8(sqlite3_column_name(st.stmt, i));
    for (;;) {
        const int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw sqliteError(db);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st.stmt, i)) {
            case SQLITE_INTEGER: r.appendInt(sqlite3_column_int64(st.stmt, i)); break;
            case SQLITE_FLOAT: r.appendReal(sqlite3_column_double(st.stmt, i)); break;
            case SQLITE_NULL: r.appendNull(); break;
            default: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st.stmt, i));
                r.appendText(p ? p : "", sqlite3_column_bytes(st.stmt, i));
                break;
            }
            }
        }
        ++r.m_rows;
    }
    return r;
}

RowSet RowSet::readPostgres(const QString &connection, const QString &sql, const QVariantList &values)
{
    // The driver runs the statement with its bound values and keeps the
    // whole result; the cells are then read from it directly.
    SqlQuery q(connection);
    q.run(sql, values);
    const QVariant h = q.raw().result()->handle();
    // The driver names the type by its struct tag.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGresult*") != 0 && qstrcmp(h.typeName(), "pg_result*") != 0))
        return readGeneric(connection, sql, values);
    const PGresult *res = *static_cast<PGresult *const *>(h.constData());
    if (!res)
        return readGeneric(connection, sql, values);
    RowSet r;
    const int n = PQnfields(res);
    std::vector<int> kind(size_t(n), 0); // 0 text, 1 integer, 2 real, 3 bool
    for (int i = 0; i < n; ++i) {
        r.m_fields << QString::fromUtf8(PQfname(res, i));
        switch (PQftype(res, i)) {
        case 20: case 21: case 23: case 26: kind[size_t(i)] = 1; break; // int8, int2, int4, oid
        case 700: case 701: case 1700: kind[size_t(i)] = 2; break;     // float4, float8, numeric
        case 16: kind[size_t(i)] = 3; break;                             // bool
        default: break;
        }
    }
    const int rows = PQntuples(res);
    r.m_cells.reserve(size_t(rows) * size_t(n));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < n; ++i) {
            if (PQgetisnull(res, row, i)) {
                r.appendNull();
                continue;
            }
            const char *p = PQgetvalue(res, row, i);
            const int len = PQgetlength(res, row, i);
            switch (kind[size_t(i)]) {
            case 1: r.appendInt(QByteArrayView(p, len).toLongLong()); break;
            case 2: r.appendReal(QByteArrayView(p, len).toDouble()); break;
            case 3: r.appendInt(p[0] == 't' ? 1 : 0); break;
            default: r.appendText(p, len); break;
            }
        }
    }
    r.m_rows = rows;
    return r;
}

RowSet RowSet::readGeneric(const QString &connection, const QString &sql, const QVariantList &values)
{
    SqlQuery q(connection);
    q.raw().setForwardOnly(true);
    q.run(sql, values);
    RowSet r;
    const QSqlRecord rec = q.raw().record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i)
        r.m_fields << rec.fieldName(i);
    r.m_cells.resize(0);
    while (q.next()) {
        r.m_cells.resize(r.m_cells.size() + size_t(n));
        for (int i = 0; i < n; ++i)
            r.setValue(r.m_rows, i, q.value(i));
        ++r.m_rows;
    }
    return r;
}
