#include "toolkit/RowSet.h"
#include "core/data/Sql.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <cstring>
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
    return QByteArrayView(c.text, c.size);
}

QString RowSet::text(int row, int field) const
{
    const Cell &c = cell(row, field);
    switch (c.type) {
    case Type::Null: return {};
    case Type::Int: return QString::number(c.i);
    case Type::Real: return QString::number(c.d, 'g', 17);
    case Type::Text: return QString::fromUtf8(c.text, c.size);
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
    case Type::Text: return QString::fromUtf8(c.text, c.size);
    }
    return {};
}

void RowSet::startRows()
{
    // About 16,384 cells a block, whole rows.
    const size_t n = qMax<size_t>(1, fieldCountU());
    size_t bits = 14;
    while (bits > 0 && (size_t(1) << (14 - bits)) < n)
        --bits;
    m_rowBits = bits;
}

RowSet::Cell *RowSet::newRow()
{
    const size_t perBlock = size_t(1) << m_rowBits;
    const size_t row = size_t(m_rows);
    if (row == m_cellBlocks.size() * perBlock)
        m_cellBlocks.push_back(std::make_unique<Cell[]>(perBlock * qMax<size_t>(1, fieldCountU())));
    ++m_rows;
    return &m_cellBlocks.back()[(row & (perBlock - 1)) * fieldCountU()];
}

const char *RowSet::storeText(const char *data, qsizetype size)
{
    static const char empty[1] = {0};
    if (size <= 0)
        return empty;
    m_textBytes += size;
    if (size_t(size) > m_textLeft) {
        // A text larger than a block gets a block of its own; the rest of
        // the current block is then still used for the texts after it.
        if (size_t(size) > kTextBlock / 4) {
            m_textBlocks.push_back(std::make_unique<char[]>(size_t(size)));
            std::memcpy(m_textBlocks.back().get(), data, size_t(size));
            return m_textBlocks.back().get();
        }
        m_textBlocks.push_back(std::make_unique<char[]>(kTextBlock));
        m_textAt = m_textBlocks.back().get();
        m_textLeft = kTextBlock;
    }
    char *at = m_textAt;
    std::memcpy(at, data, size_t(size));
    m_textAt += size;
    m_textLeft -= size_t(size);
    return at;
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
        setText(c, u.constData(), u.size());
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
    r.startRows();
    for (;;) {
        const int rc = sqlite3_step(st.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw sqliteError(db);
        Cell *cells = r.newRow();
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st.stmt, i)) {
            case SQLITE_INTEGER: setInt(cells[i], sqlite3_column_int64(st.stmt, i)); break;
            case SQLITE_FLOAT: setReal(cells[i], sqlite3_column_double(st.stmt, i)); break;
            case SQLITE_NULL: break;
            default: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st.stmt, i));
                r.setText(cells[i], p ? p : "", sqlite3_column_bytes(st.stmt, i));
                break;
            }
            }
        }
    }
    return r;
}

namespace {

// A bound value as PostgreSQL reads it from text; the server infers its
// type from where it stands, as for a quoted literal.
struct PgValues {
    std::vector<QByteArray> text;
    std::vector<const char *> data;
    std::vector<int> lengths;
    std::vector<int> formats;
    explicit PgValues(const QVariantList &values)
    {
        const size_t n = size_t(values.size());
        text.resize(n);
        data.assign(n, nullptr);
        lengths.assign(n, 0);
        formats.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = values.at(qsizetype(i));
            if (!v.isValid() || v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Bool: text[i] = v.toBool() ? "true" : "false"; break;
            case QMetaType::Double: text[i] = QByteArray::number(v.toDouble(), 'g', 17); break;
            case QMetaType::QByteArray: text[i] = v.toByteArray(); formats[i] = 1; break;
            case QMetaType::QDate: text[i] = v.toDate().toString(Qt::ISODate).toUtf8(); break;
            case QMetaType::QDateTime: text[i] = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8(); break;
            default: text[i] = v.toString().toUtf8(); break;
            }
            data[i] = text[i].constData();
            lengths[i] = int(text[i].size());
        }
    }
};

struct PgResult {
    PGresult *res = nullptr;
    explicit PgResult(PGresult *r) : res(r) {}
    ~PgResult() { PQclear(res); }
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;
};

DbError pgError(PGconn *conn, const PGresult *res)
{
    QString t;
    if (res) {
        t = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
        if (t.isEmpty())
            t = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    }
    if (t.isEmpty())
        t = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return DbError(t.isEmpty() ? QStringLiteral("数据库错误") : t);
}

// Runs a statement without rows (BEGIN, CLOSE, ...); raises DbError.
void pgCommand(PGconn *conn, const char *sql)
{
    PgResult r(PQexec(conn, sql));
    if (PQresultStatus(r.res) != PGRES_COMMAND_OK)
        throw pgError(conn, r.res);
}

// Rows a FETCH asks for: few at first, so a short list costs one batch,
// then more, so a long one costs few round trips; a batch stays small
// beside the set.
constexpr int kFirstFetch = 2000;
constexpr int kMostFetch = 64000;

} // namespace

RowSet RowSet::readPostgres(const QString &connection, const QString &sql, const QVariantList &values)
{
    // The select runs as a cursor read in batches of rows; each batch
    // is copied into the set and freed, so the rows are never held twice
    // (the driver's own reading keeps the whole result until it is done).
    // The cursor needs a transaction: the caller's, or one of its own that
    // only reads.
    const QVariant h = Db::database(connection).driver()->handle();
    // The driver names the type by its struct tag.
    const bool isConn = h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
    PGconn *conn = isConn ? *static_cast<PGconn *const *>(h.constData()) : nullptr;
    // A connection still busy with another result is left to the driver.
    if (!conn || PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) == PQTRANS_ACTIVE)
        return readGeneric(connection, sql, values);
    const bool own = PQtransactionStatus(conn) == PQTRANS_IDLE;
    if (own)
        pgCommand(conn, "BEGIN READ ONLY");
    RowSet r;
    bool declared = false;
    bool inFlight = false;
    try {
        const PgValues params(values);
        const QByteArray declare = "DECLARE tarn_rowset NO SCROLL CURSOR FOR " + Sql::numberedMarks(sql).toUtf8();
        {
            PgResult d(PQexecParams(conn, declare.constData(), int(params.data.size()), nullptr, params.data.data(),
                                    params.lengths.data(), params.formats.data(), 0));
            if (PQresultStatus(d.res) != PGRES_COMMAND_OK)
                throw pgError(conn, d.res);
        }
        declared = true;
        std::vector<int> kind; // 0 text, 1 integer, 2 real, 3 bool
        // The next batch is asked for before the one received is copied,
        // so the server reads on while the rows are stored here.
        auto sendFetch = [conn](int rows) {
            const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(rows) + " FROM tarn_rowset";
            if (!PQsendQuery(conn, fetch.constData()))
                throw pgError(conn, nullptr);
        };
        int batch = kFirstFetch;
        sendFetch(batch);
        inFlight = true;
        for (;;) {
            PgResult b(PQgetResult(conn));
            for (PGresult *rest; (rest = PQgetResult(conn)) != nullptr;)
                PQclear(rest);
            inFlight = false;
            if (PQresultStatus(b.res) != PGRES_TUPLES_OK)
                throw pgError(conn, b.res);
            const PGresult *res = b.res;
            const bool more = PQntuples(res) == batch;
            if (more) {
                batch = qMin(batch * 2, kMostFetch);
                sendFetch(batch);
                inFlight = true;
            }
            const int n = PQnfields(res);
            if (kind.empty() && n > 0) {
                kind.assign(size_t(n), 0);
                for (int i = 0; i < n; ++i) {
                    r.m_fields << QString::fromUtf8(PQfname(res, i));
                    switch (PQftype(res, i)) {
                    case 20: case 21: case 23: case 26: kind[size_t(i)] = 1; break; // int8, int2, int4, oid
                    case 700: case 701: case 1700: kind[size_t(i)] = 2; break;     // float4, float8, numeric
                    case 16: kind[size_t(i)] = 3; break;                             // bool
                    default: break;
                    }
                }
                r.startRows();
            }
            const int rows = PQntuples(res);
            for (int row = 0; row < rows; ++row) {
                Cell *cells = r.newRow();
                for (int i = 0; i < n; ++i) {
                    if (PQgetisnull(res, row, i))
                        continue;
                    const char *p = PQgetvalue(res, row, i);
                    const int len = PQgetlength(res, row, i);
                    switch (kind[size_t(i)]) {
                    case 1: {
                        qint64 v = 0;
                        std::from_chars(p, p + len, v);
                        setInt(cells[i], v);
                        break;
                    }
                    case 2: {
                        // "NaN" and "Infinity" of float columns are read by Qt.
                        double v = 0;
                        if (std::from_chars(p, p + len, v).ec != std::errc())
                            v = QByteArrayView(p, len).toDouble();
                        setReal(cells[i], v);
                        break;
                    }
                    case 3: setInt(cells[i], p[0] == 't' ? 1 : 0); break;
                    default: r.setText(cells[i], p, len); break;
                    }
                }
            }
            if (!more)
                break;
        }
        pgCommand(conn, "CLOSE tarn_rowset");
        declared = false;
        if (own)
            pgCommand(conn, "COMMIT");
    } catch (...) {
        // A batch still on its way is read and dropped first.
        if (inFlight) {
            for (PGresult *rest; (rest = PQgetResult(conn)) != nullptr;)
                PQclear(rest);
        }
        if (own) {
            PQclear(PQexec(conn, "ROLLBACK"));
        } else if (declared && PQtransactionStatus(conn) == PQTRANS_INTRANS) {
            PQclear(PQexec(conn, "CLOSE tarn_rowset"));
        }
        throw;
    }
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
    r.startRows();
    while (q.next()) {
        r.newRow();
        for (int i = 0; i < n; ++i)
            r.setValue(r.m_rows - 1, i, q.value(i));
    }
    return r;
}
