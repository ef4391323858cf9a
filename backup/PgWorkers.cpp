/*
 * Wraps libpq calls so that their failures become BackupError, and runs a body on several threads
 * beside the calling one. The first failure in a thread is kept and stops the group, and reaches
 * the caller only after finish() has joined them all. Stopping is cooperative: a body that does
 * not look at stopped() holds up the join until it returns.
 */
#include "backup/PgWorkers.h"

#include <chrono>

namespace BackupFormat::detail {

PgConnection::PgConnection(const DatabaseRef &ref)
{
    // These byte arrays must outlive the connect call, since `values` holds bare pointers into
    // them.
    const QByteArray host = ref.server.host.toUtf8(), port = QByteArray::number(ref.server.port), user = ref.server.login.toUtf8(),
                     password = ref.server.password.toUtf8(), dbname = ref.database.toUtf8();
    const char *keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout", "client_encoding", nullptr};
    // A null value leaves the parameter unset, so libpq falls back to its own sources such as
    // PGPASSWORD.
    const char *values[] = {host.constData(), port.constData(), user.constData(), password.isEmpty() ? nullptr : password.constData(),
                            dbname.constData(), "10", "UTF8", nullptr};
    m_conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The text lives in the connection, so it is copied before PQfinish frees it.
        const QString text = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw BackupError(text.isEmpty() ? QStringLiteral("无法连接数据库服务器") : text);
    }
    exec(QStringLiteral("SET client_min_messages TO WARNING"));
}

PgConnection::~PgConnection()
{
    if (m_conn)
        PQfinish(m_conn);
}

void PgConnection::exec(const QString &sql) const
{
    PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        // A null result, as after running out of memory, has no text of its own; the connection's
        // message stands in.
        throw BackupError(text.isEmpty() ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed() : text);
    }
    PQclear(r);
}

QStringList PgConnection::column(const QString &sql) const
{
    PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        throw BackupError(text);
    }
    QStringList out;
    // SQL NULL becomes a null QString; PQgetvalue alone would give it as empty text.
    for (int i = 0; i < PQntuples(r); ++i)
        out << (PQgetisnull(r, i, 0) ? QString() : QString::fromUtf8(PQgetvalue(r, i, 0)));
    PQclear(r);
    return out;
}

WorkerGroup::~WorkerGroup()
{
    requestStop();
    for (auto &t : m_threads) {
        if (t.joinable())
            t.join();
    }
}

void WorkerGroup::fail(const BackupError &e)
{
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        if (!m_error)
            m_error.emplace(e);
    }
    requestStop();
}

void WorkerGroup::requestStop()
{
    {
        // The flag is atomic, yet set under the mutex: a thread between testing its condition and
        // going to sleep would otherwise miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex);
        m_stop = true;
    }
    changed.notify_all();
}

void WorkerGroup::start(int n, const std::function<void(int)> &body)
{
    for (int w = 0; w < n; ++w) {
        // Counted before the thread exists, so zero cannot mean that a thread has yet to begin.
        ++m_running;
        m_threads.emplace_back([this, body, w] {
            try {
                body(w);
            } catch (const BackupError &e) {
                fail(e);
            } catch (const std::exception &e) {
                fail(BackupError(QString::fromLocal8Bit(e.what())));
            } catch (...) {
                fail(BackupError(QStringLiteral("备份或还原中断")));
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                --m_running;
            }
            changed.notify_all();
            {
                // The empty lock orders this end against run(), which either sees the new count
                // when it checks or is already asleep and gets the signal.
                std::lock_guard<std::mutex> lock(m_endedMutex);
            }
            m_ended.notify_all();
        });
    }
}

void WorkerGroup::finish()
{
    for (auto &t : m_threads) {
        if (t.joinable())
            t.join();
    }
    m_threads.clear();
    std::lock_guard<std::mutex> lock(m_errorMutex);
    if (m_error) {
        const BackupError e = *m_error;
        m_error.reset();
        throw e;
    }
}

void WorkerGroup::run(int n, const std::function<void(int)> &body, const std::function<void()> &tick)
{
    start(n, body);
    try {
        for (;;) {
            bool running;
            {
                // Not on `changed`, which the threads signal at every step.
                std::unique_lock<std::mutex> lock(m_endedMutex);
                m_ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return m_running.load() == 0; });
                // Read before tick(): if the last thread ends during a tick, `running` is still
                // true and one more round reports the final count.
                running = m_running.load() > 0;
            }
            if (tick && !stopped())
                tick();
            if (!running)
                break;
        }
    } catch (...) {
        requestStop();
        try {
            finish();
        } catch (const BackupError &) {
            // The failure of tick is the one to report.
        }
        throw;
    }
    finish();
}

void writeBeside(WorkerGroup &group, const std::function<void()> &writer)
{
    try {
        writer();
    } catch (...) {
        // Threads may be waiting for work the writer will no longer hand over; without the stop,
        // finish() could wait forever.
        group.requestStop();
        try {
            group.finish();
        } catch (const BackupError &) {
            // The writer's own failure is the one to report.
        }
        throw;
    }
    group.finish();
}

} // namespace BackupFormat::detail
