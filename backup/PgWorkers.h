#pragma once
// Several libpq connections working on one backup or restore at once, each
// on a thread of its own (Qt's connections belong to the thread that opened
// them, so the workers use libpq directly). Used only inside the backup
// format.

#include "backup/BackupDatabase.h"
#include "backup/BackupError.h"

#include <QString>
#include <QStringList>
#include <libpq-fe.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace BackupFormat::detail {

// The most worker connections (each on a thread of its own) a backup or
// restore uses at once, as many as pg_restore -j6 uses; a backup's first
// connection, which holds the snapshot they share, comes besides.
inline constexpr int kMaxWorkers = 6;

class PgConnection {
public:
    // Opens a connection to `ref` with the login of the installation; the
    // password goes to libpq only. Raises BackupError with the server's text.
    explicit PgConnection(const DatabaseRef &ref);
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    PGconn *handle() const { return m_conn; }
    // Runs a statement that returns no rows.
    void exec(const QString &sql) const;
    // The first column of every row of a query, as text.
    QStringList column(const QString &sql) const;

private:
    PGconn *m_conn = nullptr;
};

// Threads that share one piece of work. The first failure sets `stop`, which
// the others check as they go, and is raised by finish() once all of them
// have ended. A group destroyed without finish() stops and joins its threads.
class WorkerGroup {
public:
    WorkerGroup() = default;
    ~WorkerGroup();
    WorkerGroup(const WorkerGroup &) = delete;
    WorkerGroup &operator=(const WorkerGroup &) = delete;

    // Runs body(w) for w = 0 .. n-1, each on a thread of its own.
    void start(int n, const std::function<void(int worker)> &body);
    // Asks every thread to stop and wakes those that wait on `changed`.
    void requestStop();
    // Waits for every thread and raises the first failure.
    void finish();
    // start(), then tick() on the calling thread every 50 ms until all have
    // ended (and once more at the end), then finish(). A failure of tick()
    // stops the threads and is raised once they have ended.
    void run(int n, const std::function<void(int worker)> &body, const std::function<void()> &tick);

    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }
    // The rows done so far, added to by the threads.
    std::atomic<qint64> done{0};
    // Guards what the threads and the caller share besides `done`; signalled
    // whenever that changes and when the group stops.
    std::mutex mutex;
    std::condition_variable changed;

private:
    void fail(const BackupError &e);
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_running{0};
    // Signalled when a thread ends (run() waits on it).
    std::mutex m_endedMutex;
    std::condition_variable m_ended;
    std::vector<std::thread> m_threads;
    std::mutex m_errorMutex;
    std::optional<BackupError> m_error;
};

// Runs `writer` on the calling thread while the threads of `group` work
// for it, then waits for them. A failure of the writer stops them and is
// the one raised; otherwise the first failure of a thread is.
void writeBeside(WorkerGroup &group, const std::function<void()> &writer);

// A piece of work that several workers share: the next index to take.
class TaskCounter {
public:
    explicit TaskCounter(int count) : m_count(count) {}
    // The next task, or -1 when none is left or the group stopped.
    int next(const WorkerGroup &group)
    {
        if (group.stopped())
            return -1;
        const int i = m_next.fetch_add(1);
        return i < m_count ? i : -1;
    }

private:
    int m_count;
    std::atomic<int> m_next{0};
};

} // namespace BackupFormat::detail
