#include "toolkit/RowSet.h"
#include "core/data/Db.h"
#include "core/data/Sql.h"
#include "core/common/Decimal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QThread>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cstring>
#include <utility>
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

// Hands each row to a function instead of keeping it: one row of cells,
// reused, with texts pointing into the engine's buffer.
struct RowSet::ViewSink {
    const std::function<void(const RowView &)> &each;
    std::vector<Cell> cells;
    RowView view;
    void begin(const QStringList &names)
    {
        cells.assign(size_t(names.size()), Cell());
        view.m_cells = cells.data();
        view.m_count = int(cells.size());
    }
    Cell *newRow()
    {
        for (Cell &c : cells)
            c.type = Type::Null;
        return cells.data();
    }
    static void putText(Cell &c, const char *data, qsizetype size)
    {
        c.type = Type::Text;
        c.size = quint32(size);
        c.text = data;
    }
    void endRow(Cell *) { each(view); }
};

template <class Sink>
void RowSet::readInto(const QString &connection, const QString &sql, const QVariantList &givenValues, Sink &sink, Reading reading)
{
    const QVariantList values = Sql::boundValues(givenValues);
    QSqlDatabase db = Db::database(connection);
    if (!db.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
        sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
        if (handle) {
            readSqlite(handle, sql, values, sink);
            return;
        }
    }
    if (db.driverName() == QLatin1String("QPSQL") && readPostgres(connection, sql, values, sink, reading))
        return;
    // Any other driver: the rows are read value by value and passed on.
    const RowSet r = readGeneric(connection, sql, values);
    sink.begin(r.m_fields);
    for (int row = 0; row < r.m_rows; ++row) {
        Cell *cells = sink.newRow();
        for (int f = 0; f < r.fieldCount(); ++f) {
            const Cell &c = r.cell(row, f);
            if (c.type == Type::Text)
                sink.putText(cells[f], c.text, c.size);
            else
                cells[f] = c;
        }
        sink.endRow(cells);
    }
}

RowSet RowSet::read(const QString &connection, const QString &sql, const QVariantList &values, Reading reading)
{
    RowSet r;
    readInto(connection, sql, values, r, reading);
    return r;
}

void RowSet::scan(const QString &connection, const QString &sql, const QVariantList &values,
                  const std::function<void(const RowView &)> &each)
{
    ViewSink sink{each, {}, {}};
    readInto(connection, sql, values, sink);
}

void *RowSet::prepareSqlite(void *h, const QString &sql, const QVariantList &values)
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
    return std::exchange(st.stmt, nullptr);
}

template <class Sink>
bool RowSet::stepSqlite(void *h, void *statement, Sink &sink, bool first, qint64 rows)
{
    auto *db = static_cast<sqlite3 *>(h);
    auto *stmt = static_cast<sqlite3_stmt *>(statement);
    const int n = sqlite3_column_count(stmt);
    if (first) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        sink.begin(names);
    }
    for (qint64 taken = 0; rows < 0 || taken < rows; ++taken) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            throw sqliteError(db);
        Cell *cells = sink.newRow();
        // Each cell is taken once as the engine's value and read from
        // there: every sqlite3_column_* call takes and releases the
        // connection's mutex, three times a cell otherwise. The value is
        // unprotected, which is safe because only this thread uses the
        // connection while it reads.
        for (int i = 0; i < n; ++i) {
            sqlite3_value *v = sqlite3_column_value(stmt, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: setInt(cells[i], sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: setReal(cells[i], sqlite3_value_double(v)); break;
            case SQLITE_NULL: break;
            default: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
                sink.putText(cells[i], p ? p : "", sqlite3_value_bytes(v));
                break;
            }
            }
        }
        sink.endRow(cells);
    }
    return true;
}

template <class Sink>
void RowSet::readSqlite(void *h, const QString &sql, const QVariantList &values, Sink &sink)
{
    Statement st;
    st.stmt = static_cast<sqlite3_stmt *>(prepareSqlite(h, sql, values));
    stepSqlite(h, st.stmt, sink, true, -1);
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

// Rows a FETCH asks for. With FETCHes sent ahead in a pipeline, small
// batches keep the server, the connection and the copying busy at once
// (large ones leave each waiting for the others: 64,000-row batches made a
// list of 100,000 rows open a quarter slower than one plain select), and a
// batch stays small beside the set.
constexpr int kFetchRows = 4000;

} // namespace

namespace {

// Receives the batches of a cursor on a thread of its own while the
// caller stores the rows already received: the next FETCH is sent as soon
// as a batch has arrived, so the server, the connection and the copying
// work at once. At most two batches wait to be stored, so the rows are
// still held about once. Only this thread uses the connection until
// `finish` has returned.
class BatchReceiver {
public:
    explicit BatchReceiver(PGconn *conn) : m_conn(conn), m_thread([this] { run(); }) {}
    ~BatchReceiver() { finish(); }
    BatchReceiver(const BatchReceiver &) = delete;
    BatchReceiver &operator=(const BatchReceiver &) = delete;

    // The next batch (to be freed by the caller), or null after the last
    // one; raises DbError with the server's text.
    PGresult *next()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
        if (!m_ready.empty()) {
            PGresult *r = m_ready.front();
            m_ready.pop_front();
            m_changed.notify_all();
            return r;
        }
        if (!m_error.isEmpty())
            throw DbError(m_error);
        return nullptr;
    }
    // Asks the thread to stop after the batch on its way and waits for it;
    // the connection is idle afterwards.
    void finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
        for (PGresult *r : m_ready)
            PQclear(r);
        m_ready.clear();
    }

private:
    static constexpr size_t kWaiting = 2;
    // FETCHes sent ahead in one pipeline, so the server goes on with the
    // next batch while the last one travels and is read here.
    static constexpr size_t kAhead = 2;

    void run()
    {
        QString error;
        if (!PQenterPipelineMode(m_conn)) {
            finishRun(pgError(m_conn, nullptr).text());
            return;
        }
        std::deque<int> asked; // rows each FETCH on its way asks for
        bool last = false;     // a batch came back short: no more rows
        auto send = [&] {
            static const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(kFetchRows) + " FROM tarn_rowset";
            if (!PQsendQueryParams(m_conn, fetch.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                || !PQsendFlushRequest(m_conn) || PQflush(m_conn) != 0)
                return false;
            asked.push_back(kFetchRows);
            return true;
        };
        while (error.isEmpty() && asked.size() < kAhead) {
            if (!send())
                error = pgError(m_conn, nullptr).text();
        }
        while (!asked.empty()) {
            PGresult *b = PQgetResult(m_conn);
            // Each query's results end with a null.
            for (PGresult *rest; (rest = PQgetResult(m_conn)) != nullptr;)
                PQclear(rest);
            const int wanted = asked.front();
            asked.pop_front();
            if (!error.isEmpty() || last) { // read and dropped
                PQclear(b);
                continue;
            }
            if (PQresultStatus(b) != PGRES_TUPLES_OK) {
                error = pgError(m_conn, b).text();
                PQclear(b);
                continue;
            }
            last = PQntuples(b) < wanted;
            bool stop;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_ready.size() < kWaiting || m_stop; });
                stop = m_stop;
                if (!stop) {
                    m_ready.push_back(b);
                    m_changed.notify_all();
                }
            }
            if (stop) {
                PQclear(b);
                last = true;
                continue;
            }
            if (!last && !send())
                error = pgError(m_conn, nullptr).text();
        }
        // The pipeline ends with a sync; the connection is idle after it.
        if (!PQpipelineSync(m_conn)) {
            if (error.isEmpty())
                error = pgError(m_conn, nullptr).text();
        } else {
            for (int nothing = 0;;) {
                PGresult *r = PQgetResult(m_conn);
                if (!r) {
                    // Only a broken connection answers nothing twice here.
                    if (++nothing < 2 && PQstatus(m_conn) == CONNECTION_OK)
                        continue;
                    if (error.isEmpty())
                        error = pgError(m_conn, nullptr).text();
                    break;
                }
                nothing = 0;
                const ExecStatusType status = PQresultStatus(r);
                PQclear(r);
                if (status == PGRES_PIPELINE_SYNC)
                    break;
                if (status == PGRES_FATAL_ERROR && PQstatus(m_conn) != CONNECTION_OK) {
                    if (error.isEmpty())
                        error = pgError(m_conn, nullptr).text();
                    break;
                }
            }
        }
        if (!PQexitPipelineMode(m_conn) && error.isEmpty())
            error = pgError(m_conn, nullptr).text();
        finishRun(error);
    }
    void finishRun(const QString &error)
    {
        std::lock_guard lock(m_mutex);
        m_error = error;
        m_done = true;
        m_changed.notify_all();
    }

    PGconn *m_conn;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PGresult *> m_ready;
    QString m_error;
    bool m_stop = false;
    bool m_done = false;
    std::thread m_thread; // last: starts once the rest is made
};

} // namespace

template <class Sink>
void RowSet::takePostgresRows(const void *result, std::vector<int> &kind, Sink &sink)
{
    const auto *res = static_cast<const PGresult *>(result);
    const int n = PQnfields(res);
    if (kind.empty() && n > 0) {
        kind.assign(size_t(n), 0);
        QStringList names;
        for (int i = 0; i < n; ++i) {
            names << QString::fromUtf8(PQfname(res, i));
            switch (PQftype(res, i)) {
            case 20: case 21: case 23: case 26: kind[size_t(i)] = 1; break; // int8, int2, int4, oid
            case 700: case 701: kind[size_t(i)] = 2; break;                // float4, float8
            case 1700: kind[size_t(i)] = 4; break;                         // numeric
            case 16: kind[size_t(i)] = 3; break;                             // bool
            default: break;
            }
        }
        sink.begin(names);
    }
    const int rows = PQntuples(res);
    for (int row = 0; row < rows; ++row) {
        Cell *cells = sink.newRow();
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
            case 4: {
                // NUMERIC arrives as text and is read exactly. A value within
                // the money limit is held as the double that gives it back
                // exactly; anything larger stays text, so no digit is lost.
                const Decimal d = Decimal::fromString(QString::fromLatin1(p, len));
                if (d.withinLimit())
                    setReal(cells[i], d.toDouble());
                else
                    sink.putText(cells[i], p, len);
                break;
            }
            default: sink.putText(cells[i], p, len); break;
            }
        }
        sink.endRow(cells);
    }
}

template <class Sink>
bool RowSet::readPostgres(const QString &connection, const QString &sql, const QVariantList &values, Sink &sink, Reading reading)
{
    const QVariant h = Db::database(connection).driver()->handle();
    // The driver names the type by its struct tag.
    const bool isConn = h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
    PGconn *conn = isConn ? *static_cast<PGconn *const *>(h.constData()) : nullptr;
    // A connection still busy with another result is left to the driver.
    if (!conn || PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) == PQTRANS_ACTIVE)
        return false;
    const PgValues params(values);
    std::vector<int> kind; // 0 text, 1 integer, 2 real, 3 bool
    if (reading == Reading::OneStatement) {
        // The statement alone, its whole result at once: in the caller's
        // transaction or, outside one, in a transaction of its own.
        const QByteArray text = Sql::numberedMarks(sql).toUtf8();
        PgResult r(PQexecParams(conn, text.constData(), int(params.data.size()), nullptr, params.data.data(),
                                params.lengths.data(), params.formats.data(), 0));
        if (PQresultStatus(r.res) != PGRES_TUPLES_OK)
            throw pgError(conn, r.res);
        takePostgresRows(r.res, kind, sink);
        return true;
    }
    // The select runs as a cursor read in batches of rows; each batch
    // is copied into the set and freed, so the rows are never held twice
    // (the driver's own reading keeps the whole result until it is done).
    // The cursor needs a transaction: the caller's, or one of its own that
    // only reads.
    const bool own = PQtransactionStatus(conn) == PQTRANS_IDLE;
    if (own)
        pgCommand(conn, "BEGIN READ ONLY");
    bool declared = false;
    try {
        const QByteArray declare = "DECLARE tarn_rowset NO SCROLL CURSOR FOR " + Sql::numberedMarks(sql).toUtf8();
        {
            PgResult d(PQexecParams(conn, declare.constData(), int(params.data.size()), nullptr, params.data.data(),
                                    params.lengths.data(), params.formats.data(), 0));
            if (PQresultStatus(d.res) != PGRES_COMMAND_OK)
                throw pgError(conn, d.res);
        }
        declared = true;
        {
            BatchReceiver receiver(conn);
            while (PGresult *received = receiver.next()) {
                const PgResult b(received);
                takePostgresRows(b.res, kind, sink);
            }
        } // the receiver has stopped: the connection is this thread's again
        pgCommand(conn, "CLOSE tarn_rowset");
        declared = false;
        if (own)
            pgCommand(conn, "COMMIT");
    } catch (...) {
        // The receiver has stopped and read what was on its way.
        if (own) {
            PQclear(PQexec(conn, "ROLLBACK"));
        } else if (declared && PQtransactionStatus(conn) == PQTRANS_INTRANS) {
            PQclear(PQexec(conn, "CLOSE tarn_rowset"));
        }
        throw;
    }
    return true;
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

namespace {

// Rows a pager's FETCH asks for when it reads all the rest.
constexpr qint64 kPagerBatch = 4000;

bool sqliteInWal(sqlite3 *db)
{
    Statement st;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st.stmt, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    if (sqlite3_step(st.stmt) != SQLITE_ROW)
        throw sqliteError(db);
    const auto *mode = reinterpret_cast<const char *>(sqlite3_column_text(st.stmt, 0));
    return mode && qstricmp(mode, "wal") == 0;
}

void sqliteCommand(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw sqliteError(db);
}

} // namespace

// The second reader of a pager and, once runAside started, its thread.
// Shared by the Aside, the thread and the reader's closing call.
struct RowSet::AsideState {
    QString reader;
    void *handle = nullptr; // sqlite3* or PGconn*
    bool postgres = false;
    PGcancel *cancel = nullptr;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> lost{false}; // the reader was closed from outside
    QThread *thread = nullptr;
    std::function<void(RowSet &, const QString &)> done;
    RowSet rows;
    QString error;
    bool sound = true;
    ~AsideState()
    {
        if (cancel)
            PQfreeCancel(cancel);
    }
    // Stops the running statement (a request; the statement ends with an error).
    void interrupt()
    {
        cancelled = true;
        if (!thread || lost)
            return;
        if (postgres) {
            char text[256];
            if (cancel)
                PQcancel(cancel, text, int(sizeof text));
        } else {
            sqlite3_interrupt(static_cast<sqlite3 *>(handle));
        }
    }
    // Ends the reader's read transaction (on the thread using it).
    void endReading()
    {
        if (!postgres) {
            auto *db = static_cast<sqlite3 *>(handle);
            if (!sqlite3_get_autocommit(db) && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                sound = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
            return;
        }
        auto *conn = static_cast<PGconn *>(handle);
        if (PQtransactionStatus(conn) != PQTRANS_IDLE) {
            const PgResult r(PQexec(conn, PQtransactionStatus(conn) == PQTRANS_INTRANS ? "COMMIT" : "ROLLBACK"));
            sound = PQresultStatus(r.res) == PGRES_COMMAND_OK;
        }
        sound = sound && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE;
    }
};

std::unique_ptr<RowSet::Pager> RowSet::Pager::open(const QString &connection, const QString &sql, const QString &orderBy,
                                                   const QVariantList &givenValues, RowSet &set, int rows, bool aside)
{
    {
        const QSqlDatabase main = Db::database(connection);
        if (!main.isOpen())
            throw DbError(QStringLiteral("数据库未连接"));
        if (main.driverName() != QLatin1String("QSQLITE") && main.driverName() != QLatin1String("QPSQL"))
            return nullptr;
    }
    std::unique_ptr<Pager> p(new Pager);
    Pager *self = p.get();
    p->m_reader = Db::takeReader(connection, [self] { self->lost(); });
    if (p->m_reader.isEmpty())
        return nullptr;
    p->m_sql = sql;
    p->m_values = Sql::boundValues(givenValues);
    p->m_order = orderBy.trimmed();
    if (!p->m_order.isEmpty()) {
        for (const QString &part : p->m_order.split(QLatin1Char(','))) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            Key k;
            k.name = words.first().section(QLatin1Char('.'), -1);
            k.descending = words.size() > 1 && words.at(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            p->m_keys.push_back(k);
        }
    }
    try {
        const QSqlDatabase db = QSqlDatabase::database(p->m_reader, false);
        const QVariant h = db.driver()->handle();
        if (db.driverName() == QLatin1String("QSQLITE")) {
            auto *handle = *static_cast<sqlite3 *const *>(h.constData());
            p->m_handle = handle;
            // Outside WAL mode a reading held open would keep writers out.
            if (!handle || !sqliteInWal(handle)) {
                Db::giveBackReader(std::exchange(p->m_reader, QString()));
                return nullptr;
            }
            sqliteCommand(handle, "BEGIN");
        } else {
            const bool isConn = h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0);
            auto *conn = isConn ? *static_cast<PGconn *const *>(h.constData()) : nullptr;
            if (!conn || PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) {
                Db::giveBackReader(std::exchange(p->m_reader, QString()), false);
                return nullptr;
            }
            p->m_handle = conn;
            p->m_postgres = true;
            // One snapshot for every batch and the totals.
            pgCommand(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        }
        if (aside)
            p->takeAside(connection);
        p->read(set, rows);
    } catch (...) {
        p.reset(); // given back in the state it was left in
        throw;
    }
    return p;
}

void RowSet::Pager::takeAside(const QString &connection)
{
    auto state = std::make_shared<AsideState>();
    const std::weak_ptr<AsideState> weak = state;
    // Closed from outside (the database switched): the running statement
    // is stopped and waited for before the connection goes.
    state->reader = Db::takeReader(connection, [weak] {
        if (const auto s = weak.lock()) {
            s->interrupt();
            if (s->thread)
                s->thread->wait();
            s->lost = true;
        }
    });
    if (state->reader.isEmpty())
        return;
    m_aside = state;
    const QVariant h = QSqlDatabase::database(state->reader, false).driver()->handle();
    state->postgres = m_postgres;
    if (!m_postgres) {
        // Both read transactions are begun by a read of the schema, one
        // right after the other, before the rows are read.
        auto *db = *static_cast<sqlite3 *const *>(h.constData());
        state->handle = db;
        sqliteCommand(static_cast<sqlite3 *>(m_handle), "SELECT 1 FROM sqlite_schema LIMIT 1");
        sqliteCommand(db, "BEGIN");
        sqliteCommand(db, "SELECT 1 FROM sqlite_schema LIMIT 1");
        return;
    }
    // The second reader reads in the snapshot of the first.
    auto *conn = *static_cast<PGconn *const *>(h.constData());
    state->handle = conn;
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        throw DbError(QStringLiteral("读取连接不空闲"));
    const PgResult r(PQexec(static_cast<PGconn *>(m_handle), "SELECT pg_export_snapshot()"));
    if (PQresultStatus(r.res) != PGRES_TUPLES_OK)
        throw pgError(static_cast<PGconn *>(m_handle), r.res);
    pgCommand(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    const QByteArray set = "SET TRANSACTION SNAPSHOT '" + QByteArray(PQgetvalue(r.res, 0, 0)) + "'";
    pgCommand(conn, set.constData());
}

RowSet::Pager::~Pager()
{
    if (!m_reader.isEmpty())
        finish();
    if (m_ahead)
        PQclear(m_ahead);
    if (m_aside && !m_aside->lost) {
        // Not used: its reading is ended here.
        m_aside->endReading();
        Db::giveBackReader(m_aside->reader, m_aside->sound);
    }
}

void RowSet::Pager::read(RowSet &set, qint64 rows)
{
    if (m_lost)
        throw DbError(QStringLiteral("数据库连接已关闭, 列表没有读完"));
    if (m_end || rows == 0)
        return;
    const int before = set.rowCount();
    if (m_postgres && (m_begun || rows < 0)) {
        // After the first batch, or every row at once: one cursor.
        readOnByCursor(set, rows);
        m_begun = true;
    } else if (!m_begun || m_keys.empty()) {
        // The first batch (planned for the rows wanted, so a list ordered
        // by an index walks it and any other keeps its first rows only),
        // or on SQLite an order that cannot be read on by key: by offset.
        const QString order = m_order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_order;
        const QString page = rows < 0 ? QStringLiteral(" LIMIT %1 OFFSET %2").arg(m_postgres ? QStringLiteral("ALL") : QStringLiteral("-1")).arg(m_offset)
                                      : QStringLiteral(" LIMIT %1 OFFSET %2").arg(rows).arg(m_offset);
        runBatch(set, m_sql + order + page, m_values, rows);
        if (!m_begun) {
            m_begun = true;
            for (Key &k : m_keys) {
                k.field = set.fieldIndex(k.name);
                if (k.field < 0) {
                    m_keys.clear(); // read on by offset
                    break;
                }
            }
        }
    } else {
        readAfterLast(set, rows);
    }
    const int taken = set.rowCount() - before;
    m_offset += taken;
    if (rows < 0 || taken < rows)
        finish();
}

qint64 RowSet::Pager::runBatch(RowSet &set, const QString &sql, const QVariantList &values, qint64 rows)
{
    const int before = set.rowCount();
    if (!m_postgres) {
        Statement st;
        st.stmt = static_cast<sqlite3_stmt *>(prepareSqlite(m_handle, sql, values));
        stepSqlite(m_handle, st.stmt, set, !m_begun && set.fieldCount() == 0, rows);
        return set.rowCount() - before;
    }
    auto *conn = static_cast<PGconn *>(m_handle);
    const PgValues params(values);
    const QByteArray text = Sql::numberedMarks(sql).toUtf8();
    // A batch with a row limit: the rest is read through readOnByCursor.
    const PgResult r(PQexecParams(conn, text.constData(), int(params.data.size()), nullptr, params.data.data(),
                                  params.lengths.data(), params.formats.data(), 0));
    if (PQresultStatus(r.res) != PGRES_TUPLES_OK)
        throw pgError(conn, r.res);
    takePostgresRows(r.res, m_kind, set);
    if (!m_begun && m_kind.empty() && set.fieldCount() == 0)
        set.begin({}); // a result of no columns
    return set.rowCount() - before;
}

qint64 RowSet::Pager::readOnByCursor(RowSet &set, qint64 rows)
{
    auto *conn = static_cast<PGconn *>(m_handle);
    qint64 taken = 0;
    if (!m_cursorOpen) {
        // The whole list in its order, in this reading's snapshot, past the
        // rows read already. The server plans a cursor for its first tenth,
        // so an order an index gives is walked on that index, and every
        // page after is the next rows of one plan, never planned again.
        const PgValues params(m_values);
        const QString order = m_order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_order;
        const QByteArray declare = "DECLARE tarn_pager_rest NO SCROLL CURSOR FOR " + Sql::numberedMarks(m_sql + order).toUtf8();
        const PgResult d(PQexecParams(conn, declare.constData(), int(params.data.size()), nullptr, params.data.data(),
                                      params.lengths.data(), params.formats.data(), 0));
        if (PQresultStatus(d.res) != PGRES_COMMAND_OK)
            throw pgError(conn, d.res);
        m_cursorOpen = true;
        const QByteArray move = "MOVE FORWARD " + QByteArray::number(m_offset) + " FROM tarn_pager_rest";
        pgCommand(conn, move.constData());
    }
    // The next page of the same size is asked for as soon as this read has
    // its last rows from the server, before they go into the set: the
    // server reads it while these rows are taken and shown, and the next
    // scroll finds it waiting.
    const auto askAhead = [&] {
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(rows) + " FROM tarn_pager_rest";
        if (PQsendQuery(conn, fetch.constData()) == 1) {
            m_aheadRows = rows;
            m_aheadSent = true;
        }
        // Not sent: the page is asked for when it is wanted and fails there.
    };
    // The page asked for ahead comes first: the cursor is past its rows.
    collectAhead();
    if (m_ahead) {
        const PgResult a(std::exchange(m_ahead, nullptr));
        const qint64 asked = std::exchange(m_aheadRows, 0);
        if (PQresultStatus(a.res) != PGRES_TUPLES_OK)
            throw pgError(conn, a.res);
        const qint64 got = PQntuples(a.res);
        if (got == asked && rows > 0 && got >= rows)
            askAhead();
        takePostgresRows(a.res, m_kind, set);
        taken = got;
        if (got < asked)
            return taken; // the end
    }
    while (rows < 0 || taken < rows) {
        const qint64 want = rows < 0 ? kPagerBatch : std::min<qint64>(rows - taken, kPagerBatch);
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(want) + " FROM tarn_pager_rest";
        const PgResult b(PQexec(conn, fetch.constData()));
        if (PQresultStatus(b.res) != PGRES_TUPLES_OK)
            throw pgError(conn, b.res);
        const qint64 got = PQntuples(b.res);
        if (got == want && rows > 0 && taken + got >= rows)
            askAhead();
        takePostgresRows(b.res, m_kind, set);
        taken += got;
        if (got < want)
            return taken; // the end
    }
    return taken;
}

void RowSet::Pager::collectAhead()
{
    if (!m_aheadSent)
        return;
    m_aheadSent = false;
    auto *conn = static_cast<PGconn *>(m_handle);
    // The result, then the null that ends it; the last result tells.
    while (PGresult *r = PQgetResult(conn)) {
        if (m_ahead)
            PQclear(m_ahead);
        m_ahead = r;
    }
}

qint64 RowSet::Pager::readAfterLast(RowSet &set, qint64 rows)
{
    const int last = set.rowCount() - 1;
    if (last < 0)
        return 0;
    // The last row's key values. A number read from PostgreSQL goes back
    // as its shortest text, which the server reads as the same number.
    QVariantList key;
    for (const Key &k : m_keys) {
        QVariant v = set.value(last, k.field);
        if (m_postgres && v.typeId() == QMetaType::Double)
            v = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        key << v;
    }
    // Where the empty values of a column come: SQLite sorts them before
    // every value, PostgreSQL after.
    auto nullsAfter = [this](const Key &k) { return m_postgres != k.descending; };
    auto column = [](const Key &k) { return QStringLiteral("tarn_page.") + k.name; };
    // Rows after the last one in column i's order alone; empty for none.
    auto after = [&](size_t i, QVariantList &values) -> QString {
        const Key &k = m_keys[i];
        const QVariant &v = key.at(qsizetype(i));
        if (v.isNull())
            return nullsAfter(k) ? QString() : column(k) + QStringLiteral(" IS NOT NULL");
        values << v;
        const QString beyond = column(k) + (k.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
        return nullsAfter(k) ? QStringLiteral("(%1 OR %2 IS NULL)").arg(beyond, column(k)) : beyond;
    };
    auto same = [&](size_t i, QVariantList &values) -> QString {
        const QVariant &v = key.at(qsizetype(i));
        if (v.isNull())
            return column(m_keys[i]) + QStringLiteral(" IS NULL");
        values << v;
        return column(m_keys[i]) + QStringLiteral(" = ?");
    };
    // Rows after the last one by the columns from i on, the columns before
    // being equal; empty for none.
    std::function<QString(size_t, QVariantList &)> afterFrom = [&](size_t i, QVariantList &values) -> QString {
        if (i + 1 == m_keys.size())
            return after(i, values);
        QStringList either;
        QVariantList a;
        const QString beyond = after(i, a);
        if (!beyond.isEmpty()) {
            either << beyond;
            values << a;
        }
        QVariantList b;
        const QString eq = same(i, b);
        const QString rest = afterFrom(i + 1, b);
        if (!rest.isEmpty()) {
            either << QStringLiteral("(%1 AND %2)").arg(eq, rest);
            values << b;
        }
        return either.isEmpty() ? QString() : QStringLiteral("(") + either.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    };
    // The rows after the last one, as up to three ranges of the first
    // column read one after the other, each a plain range of an index on
    // the order: the rest of the last row's group of equal first values,
    // the rows beyond that value, and the empty values where they come last.
    struct Range {
        QString where;
        QVariantList values;
    };
    std::vector<Range> ranges;
    const Key &first = m_keys.front();
    if (m_keys.size() > 1) {
        Range r;
        const QString eq = same(0, r.values);
        const QString rest = afterFrom(1, r.values);
        if (!rest.isEmpty()) {
            r.where = eq + QStringLiteral(" AND ") + rest;
            ranges.push_back(r);
        }
    }
    if (!key.front().isNull()) {
        ranges.push_back({column(first) + (first.descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?")), {key.front()}});
        if (nullsAfter(first))
            ranges.push_back({column(first) + QStringLiteral(" IS NULL"), {}});
    } else if (!nullsAfter(first)) {
        ranges.push_back({column(first) + QStringLiteral(" IS NOT NULL"), {}});
    }
    QStringList order;
    for (const Key &k : m_keys)
        order << column(k) + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    qint64 taken = 0;
    for (const Range &r : ranges) {
        const qint64 want = rows < 0 ? -1 : rows - taken;
        QString sql = QStringLiteral("SELECT * FROM (") + m_sql + QStringLiteral(") tarn_page WHERE ") + r.where
            + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        if (want > 0)
            sql += QStringLiteral(" LIMIT ") + QString::number(want);
        taken += runBatch(set, sql, m_values + r.values, want);
        if (rows >= 0 && taken >= rows)
            break;
    }
    return taken;
}

RowSet RowSet::Pager::readOther(const QString &sql, const QVariantList &givenValues)
{
    if (m_lost)
        throw DbError(QStringLiteral("数据库连接已关闭, 列表没有读完"));
    if (m_reader.isEmpty())
        throw DbError(QStringLiteral("列表已读完"));
    const QVariantList values = Sql::boundValues(givenValues);
    RowSet r;
    if (!m_postgres) {
        Statement st;
        st.stmt = static_cast<sqlite3_stmt *>(prepareSqlite(m_handle, sql, values));
        stepSqlite(m_handle, st.stmt, r, true, -1);
        return r;
    }
    auto *conn = static_cast<PGconn *>(m_handle);
    collectAhead(); // the page asked for ahead is kept for the next read
    const PgValues params(values);
    const QByteArray text = Sql::numberedMarks(sql).toUtf8();
    // A failure here must not end the reading: it is undone alone.
    pgCommand(conn, "SAVEPOINT tarn_other");
    const PgResult res(PQexecParams(conn, text.constData(), int(params.data.size()), nullptr, params.data.data(),
                                    params.lengths.data(), params.formats.data(), 0));
    if (PQresultStatus(res.res) != PGRES_TUPLES_OK) {
        const DbError e = pgError(conn, res.res);
        pgCommand(conn, "ROLLBACK TO SAVEPOINT tarn_other");
        throw e;
    }
    pgCommand(conn, "RELEASE SAVEPOINT tarn_other");
    std::vector<int> kind;
    takePostgresRows(res.res, kind, r);
    return r;
}

void RowSet::Pager::finish()
{
    m_end = true;
    if (m_reader.isEmpty())
        return;
    bool sound = true;
    if (!m_postgres) {
        auto *db = static_cast<sqlite3 *>(m_handle);
        if (!sqlite3_get_autocommit(db) && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sound = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    } else {
        auto *conn = static_cast<PGconn *>(m_handle);
        collectAhead(); // a page asked for ahead and not wanted
        if (PQtransactionStatus(conn) == PQTRANS_INTRANS) {
            const PgResult c(PQexec(conn, "COMMIT")); // closes the cursor
            sound = PQresultStatus(c.res) == PGRES_COMMAND_OK;
        } else if (PQtransactionStatus(conn) == PQTRANS_INERROR) {
            const PgResult c(PQexec(conn, "ROLLBACK"));
            sound = PQresultStatus(c.res) == PGRES_COMMAND_OK;
        }
        sound = sound && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE;
    }
    Db::giveBackReader(std::exchange(m_reader, QString()), sound);
}

std::unique_ptr<RowSet::Aside> RowSet::Pager::runAside(const QString &sql, const QVariantList &givenValues,
                                                     std::function<void(RowSet &, const QString &)> done)
{
    if (!m_aside || m_aside->lost)
        return nullptr;
    const std::shared_ptr<AsideState> state = std::exchange(m_aside, nullptr);
    state->done = std::move(done);
    if (state->postgres)
        state->cancel = PQgetCancel(static_cast<PGconn *>(state->handle));
    const QVariantList values = Sql::boundValues(givenValues);
    // The thread uses the reader's engine handle only, and nothing else
    // uses it until the thread has ended.
    state->thread = QThread::create([state, sql, values] {
        try {
            if (state->cancelled)
                throw DbError(QStringLiteral("已取消"));
            if (!state->postgres) {
                Statement st;
                st.stmt = static_cast<sqlite3_stmt *>(prepareSqlite(state->handle, sql, values));
                stepSqlite(state->handle, st.stmt, state->rows, true, -1);
            } else {
                auto *conn = static_cast<PGconn *>(state->handle);
                const PgValues params(values);
                const QByteArray text = Sql::numberedMarks(sql).toUtf8();
                const PgResult r(PQexecParams(conn, text.constData(), int(params.data.size()), nullptr, params.data.data(),
                                              params.lengths.data(), params.formats.data(), 0));
                if (PQresultStatus(r.res) != PGRES_TUPLES_OK)
                    throw pgError(conn, r.res);
                std::vector<int> kind;
                takePostgresRows(r.res, kind, state->rows);
            }
        } catch (const DbError &e) {
            state->error = e.text();
        } catch (const std::exception &e) {
            state->error = QString::fromLocal8Bit(e.what());
        }
        state->endReading();
    });
    QObject::connect(state->thread, &QThread::finished, QCoreApplication::instance(), [state] {
        state->thread->deleteLater();
        state->thread = nullptr;
        if (!state->lost)
            Db::giveBackReader(state->reader, state->sound);
        if (!state->cancelled && state->done)
            state->done(state->rows, state->error);
        state->done = nullptr;
    }, Qt::QueuedConnection);
    state->thread->start();
    return std::make_unique<Aside>(state);
}

RowSet::Aside::~Aside()
{
    m_state->interrupt();
}

void RowSet::Pager::lost()
{
    // The reader is being closed; no statement of it is open between reads.
    m_reader.clear();
    m_lost = true;
}
