/*
 * Computes a SHA-256 over the SHA-256 digests of a file's consecutive pieces, so that several
 * threads can share the hashing of one file. One thread reads pieces in order into buffers that
 * circulate through PieceHasher: free list, reader, queue, worker and back. hashFile drives that
 * loop, and sealing, checking and copying a backup go through it, so their digests are comparable.
 * sealFile appends a mark and the digest, which trailerDigest reads back. copyDatabaseFile copies
 * without hashing, reading through SQLite's own file object.
 */
#include "backup/FileDigest.h"
#include "backup/BackupError.h"

#include <QFile>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupFormat::detail {

namespace {

// Threads hashing pieces at once, and buffers between them and the reader.
constexpr int kThreads = 4;
// With 4 threads this gives 9 buffers: four being hashed, four waiting and one for the reader to
// fill.
constexpr int kBuffers = 2 * kThreads + 1;

// Must run before another call can change errno.
QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads up to n bytes at `offset`, however many calls that takes.
qsizetype readAt(int fd, char *to, qsizetype n, qint64 offset)
{
    // A result below n means the file ended early; real read errors throw. The explicit offset
    // leaves the descriptor's file position alone.
    qsizetype got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, to + got, size_t(n - got), off_t(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw BackupError(QStringLiteral("无法读取文件: %1").arg(systemText()));
        if (r == 0)
            break;
        got += r;
    }
    return got;
}

void writeAt(int fd, const char *from, qsizetype n, qint64 offset)
{
    qsizetype put = 0;
    while (put < n) {
        const ssize_t w = ::pwrite(fd, from + put, size_t(n - put), off_t(offset + put));
        if (w < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, since retrying it could loop forever.
        if (w <= 0)
            throw BackupError(QStringLiteral("无法写入文件: %1").arg(systemText()));
        put += w;
    }
}

// Owns a descriptor for one scope. A failed open does not throw: get() is then negative and the
// caller decides what that means.
class Fd {
public:
    Fd(const QString &path, int flags) : m_fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC)) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

// An empty result means failure, as a real digest is 32 bytes even for empty input.
static QByteArray sha256(const char *data, size_t n)
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data, n, d, &len, EVP_sha256(), nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(d), int(len));
}

PieceHasher::PieceHasher()
{
    for (int i = 0; i < kBuffers; ++i) {
        m_buffers.push_back(std::make_unique<char[]>(size_t(kPieceBytes)));
        m_free.push_back(m_buffers.back().get());
    }
    // The threads start last because they use the buffer lists at once.
    for (int i = 0; i < kThreads; ++i)
        m_threads.emplace_back([this] { work(); });
}

PieceHasher::~PieceHasher()
{
    stop();
}

// Workers finish the queued pieces before they exit, so this may wait for hashing. A second call,
// as from the destructor after digest(), finds no joinable thread and does nothing.
void PieceHasher::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads) {
        if (t.joinable())
            t.join();
    }
}

// Blocks while no buffer is free, which bounds memory when reading outpaces hashing.
char *PieceHasher::take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_free.empty(); });
    char *b = m_free.back();
    m_free.pop_back();
    return b;
}

void PieceHasher::give(char *buffer, qsizetype n)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The index is the piece's place in the file: if piece 1 is hashed before piece 0, its
        // digest still lands in slot 1. Growing m_digests may move its elements, so it happens
        // under the lock that workers hold to store theirs.
        m_queue.push_back({m_given++, buffer, n});
        m_digests.resize(size_t(m_given));
    }
    // Reader and workers wait on the same condition variable for different things, so waking just
    // one could wake the wrong one.
    m_changed.notify_all();
}

void PieceHasher::work()
{
    for (;;) {
        Piece piece{};
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            piece = m_queue.front();
            m_queue.pop_front();
        }
        // Hashed without the lock, so that workers run in parallel.
        const QByteArray d = sha256(piece.buffer, size_t(piece.size));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_digests[size_t(piece.index)] = d;
            m_failed = m_failed || d.isEmpty();
            m_free.push_back(piece.buffer);
        }
        m_changed.notify_all();
    }
}

// Ends the hasher's use: once stop() has joined the workers, m_digests can be read without the
// lock and no later piece would be hashed.
QByteArray PieceHasher::digest()
{
    stop();
    QByteArray all;
    for (const QByteArray &d : m_digests)
        all += d;
    const QByteArray d = sha256(all.constData(), size_t(all.size()));
    if (m_failed || d.isEmpty())
        throw BackupError(QStringLiteral("无法计算校验和"));
    return d;
}

QByteArray hashFile(int fd, qint64 length, int copyTo, const std::function<void(qint64 done)> &progress)
{
    PieceHasher hasher;
    qint64 done = 0;
    while (done < length) {
        char *buffer = hasher.take();
        const qsizetype want = qsizetype(std::min<qint64>(PieceHasher::kPieceBytes, length - done));
        const qsizetype got = readAt(fd, buffer, want, done);
        if (got != want)
            throw BackupError(BackupError::Kind::Truncated, QStringLiteral("备份文件不完整,可能已被截断或损坏"));
        hasher.give(buffer, got);
        // The worker may already have put this buffer back on the free list, but its bytes stay
        // intact: only this thread fills buffers, and not before its next take().
        if (copyTo >= 0)
            writeAt(copyTo, buffer, got, done);
        done += got;
        if (progress)
            progress(done);
    }
    return hasher.digest();
}

void sealFile(const QString &path)
{
    const Fd f(path, O_RDWR);
    if (f.get() < 0)
        throw BackupError(QStringLiteral("无法写入备份文件: %1").arg(systemText()));
    struct stat st {};
    if (::fstat(f.get(), &st) != 0)
        throw BackupError(QStringLiteral("无法写入备份文件: %1").arg(systemText()));
    const qint64 length = st.st_size;
    // The pages go to the disk while they are hashed from the page cache.
    int syncError = 0;
    std::thread sync([&] {
        if (::fdatasync(f.get()) != 0)
            syncError = errno;
    });
    // The length was taken before the trailer exists, so the digest covers the content alone.
    QByteArray digest;
    try {
        digest = hashFile(f.get(), length);
    } catch (...) {
        // Destroying a thread that is still joinable would terminate the program.
        sync.join();
        throw;
    }
    sync.join();
    if (syncError != 0) {
        // errno is per thread, so the sync thread's value is carried over for systemText().
        errno = syncError;
        throw BackupError(QStringLiteral("无法写入备份文件: %1").arg(systemText()));
    }
    // The mark and digest add 8 + 32 = 40 bytes, written only after the content was synced and
    // hashed without error.
    const QByteArray trailer = QByteArray(kTrailerMark, 8) + digest;
    writeAt(f.get(), trailer.constData(), trailer.size(), length);
    if (::fsync(f.get()) != 0)
        throw BackupError(QStringLiteral("无法写入备份文件: %1").arg(systemText()));
}

QByteArray trailerDigest(const QString &path, qint64 databaseBytes)
{
    const Fd f(path, O_RDONLY);
    struct stat st {};
    // The size must match exactly; a file cut short or grown has no valid trailer here and yields
    // an empty result.
    if (f.get() < 0 || ::fstat(f.get(), &st) != 0 || st.st_size != databaseBytes + kTrailerBytes)
        return {};
    char trailer[kTrailerBytes];
    try {
        if (readAt(f.get(), trailer, kTrailerBytes, databaseBytes) != kTrailerBytes)
            return {};
    } catch (const BackupError &) {
        return {};
    }
    if (std::memcmp(trailer, kTrailerMark, 8) != 0)
        return {};
    return QByteArray(trailer + 8, int(kTrailerBytes - 8));
}

// Empty when the file can't be read, is shorter than `length` or `stop` was set. The flag is
// looked at after each piece, and throwing from the progress callback is what leaves hashFile.
QByteArray fileDigest(const QString &path, qint64 length, const std::atomic<bool> *stop)
{
    const Fd f(path, O_RDONLY);
    if (f.get() < 0)
        return {};
    try {
        return hashFile(f.get(), length, -1, [&](qint64) {
            if (stop && stop->load(std::memory_order_relaxed))
                throw BackupError(QStringLiteral("校验已中止"));
        });
    } catch (const BackupError &) {
        return {};
    }
}

QByteArray copyAndHash(const QString &from, qint64 length, const QString &to, const std::function<void(qint64 done)> &progress)
{
    const Fd in(from, O_RDONLY);
    if (in.get() < 0)
        throw BackupError(QStringLiteral("无法读取备份文件: %1").arg(systemText()));
    // Neither created nor truncated here: the target must already exist, and bytes beyond `length`
    // would remain.
    const Fd out(to, O_WRONLY);
    if (out.get() < 0)
        throw BackupError(QStringLiteral("无法写入文件: %1").arg(systemText()));
    return hashFile(in.get(), length, out.get(), progress);
}

void copyDatabaseFile(sqlite3_file *from, qint64 length, const QString &to, const std::function<void(qint64 done)> &progress)
{
    if (!from || !from->pMethods)
        throw BackupError(QStringLiteral("无法读取数据库文件"));
    const Fd out(to, O_WRONLY);
    if (out.get() < 0)
        throw BackupError(QStringLiteral("无法写入文件: %1").arg(systemText()));
    const auto buffer = std::make_unique<char[]>(size_t(PieceHasher::kPieceBytes));
    qint64 done = 0;
    while (done < length) {
        const int want = int(std::min<qint64>(PieceHasher::kPieceBytes, length - done));
        const int rc = from->pMethods->xRead(from, buffer.get(), want, done);
        // SQLite fills the missing part of a short read with zeros, which would otherwise be
        // copied as if they were pages.
        if (rc == SQLITE_IOERR_SHORT_READ)
            throw BackupError(QStringLiteral("数据库文件比其页数所示的短"));
        if (rc != SQLITE_OK)
            throw BackupError(QStringLiteral("无法读取数据库文件: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
        writeAt(out.get(), buffer.get(), want, done);
        done += want;
        if (progress)
            progress(done);
    }
}

} // namespace BackupFormat::detail
